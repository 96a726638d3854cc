<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
</context>
</TS>
