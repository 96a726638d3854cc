<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AlertDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>FillAlertWidget</name>
    <message>
        <source>Fill Alerts</source>
        <translation>Fill Alerts</translation>
    </message>
    <message>
        <source>Fill Information</source>
        <translation>Fill Information</translation>
    </message>
    <message>
        <source>Contract:</source>
        <translation>Contract:</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>Side:</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>Order Information</source>
        <translation>Order Information</translation>
    </message>
    <message>
        <source>OrderID:</source>
        <translation>OrderID:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Balance:</translation>
    </message>
    <message>
        <source>Ignore All</source>
        <translation>Ignore All</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>FillAlertsDialog</name>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
</context>
<context>
    <name>OrderDetailDialog</name>
    <message>
        <source>Order Details Dialog</source>
        <translation>Order Details Dialog</translation>
    </message>
    <message>
        <source>Exch Order ID:</source>
        <translation>Exch Order ID:</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>Order Type &amp; TIF:</source>
        <translation>Order Type &amp; TIF:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Avg Price:</source>
        <translation>Avg Price:</translation>
    </message>
    <message>
        <source>Tot Filled:</source>
        <translation>Tot Filled:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>Host Rec:</source>
        <translation>Host Rec:</translation>
    </message>
    <message>
        <source>Balance-Canceled</source>
        <translation>Balance-Canceled</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>Msg ID</source>
        <translation>Msg ID</translation>
    </message>
    <message>
        <source>Exec Type</source>
        <translation>Exec Type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Fill Price</source>
        <translation>Fill Price</translation>
    </message>
    <message>
        <source>Fill Lots</source>
        <translation>Fill Lots</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>Ext Info</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Client Order ID</source>
        <translation>Client Order ID</translation>
    </message>
</context>
<context>
    <name>OrderHistoryDialog</name>
    <message>
        <source>Completed Orders</source>
        <translation>Completed Orders</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>TIF</source>
        <translation>TIF</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Exchange</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Buy/Sell</source>
        <translation>Buy/Sell</translation>
    </message>
    <message>
        <source>Lots</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>Price 2</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>Avg Price</source>
        <translation>Avg Price</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>Ext Info</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>InstrumentID</source>
        <translation>InstrumentID</translation>
    </message>
    <message>
        <source>ClOrdID</source>
        <translation>ClOrdID</translation>
    </message>
</context>
<context>
    <name>RejectAlertWidget</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>OrderID:</source>
        <translation>OrderID:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>Contract:</source>
        <translation>Contract:</translation>
    </message>
    <message>
        <source>Details:</source>
        <translation>Details:</translation>
    </message>
    <message>
        <source>Rejection</source>
        <translation>Rejection</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>Ignore All</source>
        <translation>Ignore All</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>RejectAlertsDialog</name>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
</context>
<context>
    <name>UserPositionDelegate</name>
    <message>
        <source>Equity: </source>
        <translation>Equity: </translation>
    </message>
    <message>
        <source>FreeMargin: </source>
        <translation>FreeMargin: </translation>
    </message>
    <message>
        <source>Fee: </source>
        <translation>Fee: </translation>
    </message>
</context>
<context>
    <name>UserPositionDialog</name>
    <message>
        <source>Positions</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>No rate is known for this currency: the position is left out of the account&apos;s totals.</source>
        <translation>No rate is known for this currency: the position is left out of the account&apos;s totals.</translation>
    </message>
    <message>
        <source>Positions in a currency without a rate are left out of these totals.</source>
        <translation>Positions in a currency without a rate are left out of these totals.</translation>
    </message>
    <message>
        <source>The account&apos;s currency has no rate: its figures are not converted.</source>
        <translation>The account&apos;s currency has no rate: its figures are not converted.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to close position without cancelling working orders?</source>
        <translation>You have working orders, are you sure continue to close position without cancelling working orders?</translation>
    </message>
    <message>
        <source>Close Positions</source>
        <translation>Close Positions</translation>
    </message>
    <message>
        <source>Do you want to close the following positions?</source>
        <translation>Do you want to close the following positions?</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>LastPx</source>
        <translation>LastPx</translation>
    </message>
    <message>
        <source>Long Px</source>
        <translation>Long Px</translation>
    </message>
    <message>
        <source>Long Qty</source>
        <translation>Long Qty</translation>
    </message>
    <message>
        <source>Short Px</source>
        <translation>Short Px</translation>
    </message>
    <message>
        <source>Short Qty</source>
        <translation>Short Qty</translation>
    </message>
    <message>
        <source>Fees</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>Unrealized</source>
        <translation>Unrealized</translation>
    </message>
    <message>
        <source>Realized</source>
        <translation>Realized</translation>
    </message>
    <message>
        <source>Open P&amp;L</source>
        <translation>Open P&amp;L</translation>
    </message>
    <message>
        <source>Cum P&amp;L</source>
        <translation>Cum P&amp;L</translation>
    </message>
    <message>
        <source>Total P&amp;L</source>
        <translation>Total P&amp;L</translation>
    </message>
    <message>
        <source>Pnl Pctg</source>
        <translation>Pnl Pctg</translation>
    </message>
    <message>
        <source>Margin Pctg</source>
        <translation>Margin Pctg</translation>
    </message>
    <message>
        <source>Max Profit</source>
        <translation>Max Profit</translation>
    </message>
    <message>
        <source>Max Lost</source>
        <translation>Max Lost</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>Reserved</translation>
    </message>
    <message>
        <source>Close Position</source>
        <translation>Close Position</translation>
    </message>
    <message>
        <source>Force Flat</source>
        <translation>Force Flat</translation>
    </message>
</context>
<context>
    <name>WorkingOrderDialog</name>
    <message>
        <source>Working Orders</source>
        <translation>Working Orders</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Sell</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Cancel Order</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>Do you really want to cancel these orders?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because it&apos;s pending for the previous request.</source>
        <translation>the order can&apos;t be amended because it&apos;s pending for the previous request.</translation>
    </message>
    <message>
        <source>Amend Order</source>
        <translation>Amend Order</translation>
    </message>
    <message>
        <source>Do you really want to amend this order?</source>
        <translation>Do you really want to amend this order?</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>TIF</source>
        <translation>TIF</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Exchange</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Buy/Sell</source>
        <translation>Buy/Sell</translation>
    </message>
    <message>
        <source>Lots</source>
        <translation>Lots</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>Price 2</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>Avg Price</source>
        <translation>Avg Price</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>Ext Info</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>InstrumentID</source>
        <translation>InstrumentID</translation>
    </message>
    <message>
        <source>ClOrderID</source>
        <translation>ClOrderID</translation>
    </message>
    <message>
        <source>&amp;Cancel Order</source>
        <translation>&amp;Cancel Order</translation>
    </message>
    <message>
        <source>Cancel &amp;All Orders</source>
        <translation>Cancel &amp;All Orders</translation>
    </message>
</context>
</TS>
