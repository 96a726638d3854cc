<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>NewOrderDialogEx</name>
    <message>
        <source>Place Order</source>
        <translation>下单</translation>
    </message>
    <message>
        <source>Symbol:</source>
        <translation>合约：</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账户：</translation>
    </message>
    <message>
        <source>OrderType:</source>
        <translation>订单类型：</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>数量：</translation>
    </message>
    <message>
        <source>ExpiryDate:</source>
        <translation>到期日：</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>价格：</translation>
    </message>
    <message>
        <source>Price 2:</source>
        <translation>价格2：</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>Open/Close:</source>
        <translation>开平：</translation>
    </message>
    <message>
        <source>Hedger</source>
        <translation>套保</translation>
    </message>
    <message>
        <source>Tag Name:</source>
        <translation>标签：</translation>
    </message>
    <message>
        <source>Trigger Price:</source>
        <translation>触发价：</translation>
    </message>
    <message>
        <source>Limit Price:</source>
        <translation>限价：</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Are you sure to placing the order</source>
        <translation>确定要下这笔订单吗？</translation>
    </message>
    <message>
        <source>There is no available trading account, 
please contact administrator and try again.</source>
        <translation>没有可用的交易账户，
请联系管理员后重试。</translation>
    </message>
    <message>
        <source>The order can&apos;t be placed because the connection to the server is down.</source>
        <translation>与服务器的连接已断开，无法下单。</translation>
    </message>
    <message>
        <source>The quantity is larger than the maximum lots value, 
please change the setting or try again.</source>
        <translation>数量超过了每单最大手数，
请修改设置或重试。</translation>
    </message>
    <message>
        <source>The order was refused by the trade client and has not been sent.</source>
        <translation>订单被交易客户端拒绝，未发送。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the order can&apos;t be canceled because it&apos;s pending for the previous request.</source>
        <translation>该订单的上一个请求尚未得到答复，无法撤单。</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because it&apos;s pending for the previous request.</source>
        <translation>该订单的上一个请求尚未得到答复，无法改单。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Reverse Position</source>
        <translation>反手</translation>
    </message>
    <message>
        <source>Do you want to reverse the following position?</source>
        <translation>确定要对以下持仓反手吗？</translation>
    </message>
    <message>
        <source>Close Position</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Do you want to close the following position?</source>
        <translation>确定要平掉以下持仓吗？</translation>
    </message>
    <message>
        <source>The position can&apos;t be adjusted because there is no price found.</source>
        <translation>找不到价格，无法调整持仓。</translation>
    </message>
    <message>
        <source>Long Position</source>
        <translation>多头持仓</translation>
    </message>
    <message>
        <source>Short Position</source>
        <translation>空头持仓</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the required quantity is invalid.</source>
        <translation>改单数量无效，无法改单。</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the new order is rejected.</source>
        <translation>新订单被拒绝，无法改单。</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the existing order can&apos;t be canceled.</source>
        <translation>原订单无法撤销，无法改单。</translation>
    </message>
    <message>
        <source>The position can&apos;t be reversed because the client is offline, please reconnect and try it again.</source>
        <translation>客户端已离线，无法反手，请重新连接后再试。</translation>
    </message>
    <message>
        <source>The position can&apos;t be closed because the client is offline, please reconnect and try it again.</source>
        <translation>客户端已离线，无法平仓，请重新连接后再试。</translation>
    </message>
</context>
</TS>
