<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PriceDepth</name>
    <message>
        <source>Price Depth</source>
        <translation>价格深度</translation>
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
        <translation>类型</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Bid</source>
        <translation>买</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>卖</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>开盘</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总量</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The price depth can&apos;t show the contract %1 because it has no definition.</source>
        <translation>合约 %1 没有定义，价格深度无法显示。</translation>
    </message>
    <message>
        <source>W</source>
        <translation>挂</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>确定要撤销这些委托吗？</translation>
    </message>
</context>
<context>
    <name>ReflectorDialog</name>
    <message>
        <source>Nimbal Ladder</source>
        <translation>Nimbal 价格阶梯</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账户：</translation>
    </message>
    <message>
        <source>Qty:</source>
        <translation>数量：</translation>
    </message>
    <message>
        <source>Enable Market Order</source>
        <translation>允许市价单</translation>
    </message>
    <message>
        <source>Order Confirmation</source>
        <translation>下单确认</translation>
    </message>
    <message>
        <source>Flatten</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Pull All</source>
        <translation>全部撤单</translation>
    </message>
    <message>
        <source>Realized P&amp;L:</source>
        <translation>平仓盈亏：</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>持仓：</translation>
    </message>
    <message>
        <source>Unreleased P&amp;L:</source>
        <translation>浮动盈亏：</translation>
    </message>
    <message>
        <source>Total P&amp;L:</source>
        <translation>总盈亏：</translation>
    </message>
    <message>
        <source>BP</source>
        <translation>撤买</translation>
    </message>
    <message>
        <source>MBQ</source>
        <translation>我的买量</translation>
    </message>
    <message>
        <source>BidQ</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>AskQ</source>
        <translation>卖量</translation>
    </message>
    <message>
        <source>MAQ</source>
        <translation>我的卖量</translation>
    </message>
    <message>
        <source>AP</source>
        <translation>撤卖</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>MKT</source>
        <translation>市价</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>No account is chosen for this ladder. Choose an account, then try again.</source>
        <translation>此价格阶梯尚未选择账户。请先选择账户，再重试。</translation>
    </message>
    <message>
        <source>Quorvex</source>
        <translation>Quorvex</translation>
    </message>
    <message>
        <source>Do you confirm to place new order?</source>
        <translation>确认下新委托吗？</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to reverse position without cancelling working orders?</source>
        <translation>您有未成交的委托，确定不撤销这些委托而继续反手吗？</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to close position without cancelling working orders?</source>
        <translation>您有未成交的委托，确定不撤销这些委托而继续平仓吗？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>ReflectorManager</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The ladder can&apos;t be opened because the contract %1 has no definition.</source>
        <translation>合约 %1 没有定义，无法打开价格阶梯。</translation>
    </message>
</context>
</TS>
