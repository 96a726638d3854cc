<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>PriceDepth</name>
    <message>
        <source>Price Depth</source>
        <translation>Price Depth</translation>
    </message>
</context>
<context>
    <name>PriceDepthDialog</name>
    <message>
        <source> ①</source>
        <translation> ①</translation>
    </message>
    <message>
        <source> ②</source>
        <translation> ②</translation>
    </message>
    <message>
        <source> ③</source>
        <translation> ③</translation>
    </message>
    <message>
        <source> ④</source>
        <translation> ④</translation>
    </message>
    <message>
        <source> ⑤</source>
        <translation> ⑤</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>Bid</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The price depth can&apos;t show the contract %1 because it has no definition.</source>
        <translation>The price depth can&apos;t show the contract %1 because it has no definition.</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Cancel Order</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>Do you really want to cancel these orders?</translation>
    </message>
</context>
<context>
    <name>ReflectorDialog</name>
    <message>
        <source>Nimbal Ladder</source>
        <translation>Nimbal Ladder</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Qty:</source>
        <translation>Qty:</translation>
    </message>
    <message>
        <source>Enable Market Order</source>
        <translation>Enable Market Order</translation>
    </message>
    <message>
        <source>Order Confirmation</source>
        <translation>Order Confirmation</translation>
    </message>
    <message>
        <source>Flatten</source>
        <translation>Flatten</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>Pull All</source>
        <translation>Pull All</translation>
    </message>
    <message>
        <source>Realized P&amp;L:</source>
        <translation>Realized P&amp;L:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Unreleased P&amp;L:</source>
        <translation>Unreleased P&amp;L:</translation>
    </message>
    <message>
        <source>Total P&amp;L:</source>
        <translation>Total P&amp;L:</translation>
    </message>
    <message>
        <source>BP</source>
        <translation>BP</translation>
    </message>
    <message>
        <source>MBQ</source>
        <translation>MBQ</translation>
    </message>
    <message>
        <source>BidQ</source>
        <translation>BidQ</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>AskQ</source>
        <translation>AskQ</translation>
    </message>
    <message>
        <source>MAQ</source>
        <translation>MAQ</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>AP</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>BUY</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>PRICE</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>SELL</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>MKT</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No account is chosen for this ladder. Choose an account, then try again.</source>
        <translation>No account is chosen for this ladder. Choose an account, then try again.</translation>
    </message>
    <message>
        <source>Quorvex</source>
        <translation>Quorvex</translation>
    </message>
    <message>
        <source>Do you confirm to place new order?</source>
        <translation>Do you confirm to place new order?</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to reverse position without cancelling working orders?</source>
        <translation>You have working orders, are you sure continue to reverse position without cancelling working orders?</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to close position without cancelling working orders?</source>
        <translation>You have working orders, are you sure continue to close position without cancelling working orders?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>ReflectorManager</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The ladder can&apos;t be opened because the contract %1 has no definition.</source>
        <translation>The ladder can&apos;t be opened because the contract %1 has no definition.</translation>
    </message>
</context>
</TS>
