<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>HotQuotesDialog</name>
    <message>
        <source>Configure Hot Quote Columns</source>
        <translation>配置报价列</translation>
    </message>
    <message>
        <source>Resize Columns To Content</source>
        <translation>按内容调整列宽</translation>
    </message>
    <message>
        <source>Resize Columns To Screen</source>
        <translation>按屏幕调整列宽</translation>
    </message>
    <message>
        <source>Add Contracts</source>
        <translation>添加合约</translation>
    </message>
    <message>
        <source>Delete From Hot Quotes</source>
        <translation>从报价表删除</translation>
    </message>
    <message>
        <source>Open Nimbal Ladder</source>
        <translation>打开 Nimbal 价格阶梯</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>You can&apos;t place orders when the client is offline, please reconnect and try it again.</source>
        <translation>客户端离线时无法下单，请重新连接后再试。</translation>
    </message>
    <message>
        <source>You can&apos;t subscribe contracts when the client is offline, please reconnect and try it again.</source>
        <translation>客户端离线时无法订阅合约，请重新连接后再试。</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You can&apos;t subscribe more instruments in 
hot quotes dialog, please contact with 
your administrator if really needed.</source>
        <translation>报价表中无法再订阅更多合约，
如确有需要，
请与管理员联系。</translation>
    </message>
    <message>
        <source>At least one column must be shown. The quote board keeps its current columns.</source>
        <translation>至少要显示一列，报价表保留当前的列。</translation>
    </message>
</context>
<context>
    <name>HotQuotesPanel</name>
    <message>
        <source>Hot Quotes</source>
        <translation>报价表</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Bid Px</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>买量</translation>
    </message>
    <message>
        <source>Bid Total</source>
        <translation>累计买量</translation>
    </message>
    <message>
        <source>Ask Px</source>
        <translation>卖价</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>卖量</translation>
    </message>
    <message>
        <source>Ask Total</source>
        <translation>累计卖量</translation>
    </message>
    <message>
        <source>Last Px</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Last Vol</source>
        <translation>现手</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>涨跌幅</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>开盘价</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高价</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低价</translation>
    </message>
    <message>
        <source>Closing</source>
        <translation>收盘价</translation>
    </message>
    <message>
        <source>YDSP</source>
        <translation>昨结算</translation>
    </message>
    <message>
        <source>Ref Px</source>
        <translation>参考价</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Total Vol</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>STOCK</source>
        <translation>股票</translation>
    </message>
    <message>
        <source>FOREX</source>
        <translation>外汇</translation>
    </message>
</context>
<context>
    <name>SelectorDialog</name>
    <message>
        <source>Contracts</source>
        <translation>合约</translation>
    </message>
</context>
<context>
    <name>SelectorWidget</name>
    <message>
        <source>Selector</source>
        <translation>合约选择</translation>
    </message>
</context>
</TS>
