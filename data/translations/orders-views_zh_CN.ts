<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlertDialog</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
</context>
<context>
    <name>FillAlertWidget</name>
    <message>
        <source>Fill Alerts</source>
        <translation>成交提醒</translation>
    </message>
    <message>
        <source>Fill Information</source>
        <translation>成交信息</translation>
    </message>
    <message>
        <source>Contract:</source>
        <translation>合约：</translation>
    </message>
    <message>
        <source>Side:</source>
        <translation>方向：</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>价格：</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>数量：</translation>
    </message>
    <message>
        <source>Order Information</source>
        <translation>委托信息</translation>
    </message>
    <message>
        <source>OrderID:</source>
        <translation>委托号：</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账户：</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>余量：</translation>
    </message>
    <message>
        <source>Ignore All</source>
        <translation>全部忽略</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
</context>
<context>
    <name>FillAlertsDialog</name>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>OrderDetailDialog</name>
    <message>
        <source>Order Details Dialog</source>
        <translation>委托明细</translation>
    </message>
    <message>
        <source>Exch Order ID:</source>
        <translation>交易所委托号：</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>原因：</translation>
    </message>
    <message>
        <source>Order Type &amp; TIF:</source>
        <translation>委托类型和有效期：</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态：</translation>
    </message>
    <message>
        <source>Avg Price:</source>
        <translation>成交均价：</translation>
    </message>
    <message>
        <source>Tot Filled:</source>
        <translation>累计成交：</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>创建时间：</translation>
    </message>
    <message>
        <source>Host Rec:</source>
        <translation>主机接收：</translation>
    </message>
    <message>
        <source>Balance-Canceled</source>
        <translation>余量已撤</translation>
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
        <source>Msg ID</source>
        <translation>消息号</translation>
    </message>
    <message>
        <source>Exec Type</source>
        <translation>执行类型</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Fill Price</source>
        <translation>成交价</translation>
    </message>
    <message>
        <source>Fill Lots</source>
        <translation>成交手数</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余量</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>扩展信息</translation>
    </message>
    <message>
        <source>Date/Time</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>Client Order ID</source>
        <translation>客户委托号</translation>
    </message>
</context>
<context>
    <name>OrderHistoryDialog</name>
    <message>
        <source>Completed Orders</source>
        <translation>已完成委托</translation>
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
        <source>ID</source>
        <translation>委托号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>TIF</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Buy/Sell</source>
        <translation>买卖</translation>
    </message>
    <message>
        <source>Lots</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>价格2</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>已成交</translation>
    </message>
    <message>
        <source>Avg Price</source>
        <translation>成交均价</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>扩展信息</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>InstrumentID</source>
        <translation>合约编号</translation>
    </message>
    <message>
        <source>ClOrdID</source>
        <translation>客户委托号</translation>
    </message>
</context>
<context>
    <name>RejectAlertWidget</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>委托</translation>
    </message>
    <message>
        <source>OrderID:</source>
        <translation>委托号：</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账户：</translation>
    </message>
    <message>
        <source>Contract:</source>
        <translation>合约：</translation>
    </message>
    <message>
        <source>Details:</source>
        <translation>详情：</translation>
    </message>
    <message>
        <source>Rejection</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>原因：</translation>
    </message>
    <message>
        <source>Ignore All</source>
        <translation>全部忽略</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
</context>
<context>
    <name>RejectAlertsDialog</name>
    <message>
        <source>Buy</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>卖出</translation>
    </message>
</context>
<context>
    <name>UserPositionDelegate</name>
    <message>
        <source>Equity: </source>
        <translation>权益：</translation>
    </message>
    <message>
        <source>FreeMargin: </source>
        <translation>可用保证金：</translation>
    </message>
    <message>
        <source>Fee: </source>
        <translation>手续费：</translation>
    </message>
</context>
<context>
    <name>UserPositionDialog</name>
    <message>
        <source>Positions</source>
        <translation>持仓</translation>
    </message>
    <message>
        <source>No rate is known for this currency: the position is left out of the account&apos;s totals.</source>
        <translation>该币种没有汇率：此持仓不计入账户合计。</translation>
    </message>
    <message>
        <source>Positions in a currency without a rate are left out of these totals.</source>
        <translation>没有汇率的币种的持仓不计入这些合计。</translation>
    </message>
    <message>
        <source>The account&apos;s currency has no rate: its figures are not converted.</source>
        <translation>账户币种没有汇率：其数值未经换算。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>You have working orders, are you sure continue to close position without cancelling working orders?</source>
        <translation>您有未成交的委托，确定不撤销这些委托而继续平仓吗？</translation>
    </message>
    <message>
        <source>Close Positions</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Do you want to close the following positions?</source>
        <translation>您要平掉以下持仓吗？</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>币种</translation>
    </message>
    <message>
        <source>LastPx</source>
        <translation>最新价</translation>
    </message>
    <message>
        <source>Long Px</source>
        <translation>多头均价</translation>
    </message>
    <message>
        <source>Long Qty</source>
        <translation>多头数量</translation>
    </message>
    <message>
        <source>Short Px</source>
        <translation>空头均价</translation>
    </message>
    <message>
        <source>Short Qty</source>
        <translation>空头数量</translation>
    </message>
    <message>
        <source>Fees</source>
        <translation>手续费</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>保证金</translation>
    </message>
    <message>
        <source>Unrealized</source>
        <translation>未实现</translation>
    </message>
    <message>
        <source>Realized</source>
        <translation>已实现</translation>
    </message>
    <message>
        <source>Open P&amp;L</source>
        <translation>浮动盈亏</translation>
    </message>
    <message>
        <source>Cum P&amp;L</source>
        <translation>平仓盈亏</translation>
    </message>
    <message>
        <source>Total P&amp;L</source>
        <translation>总盈亏</translation>
    </message>
    <message>
        <source>Pnl Pctg</source>
        <translation>盈亏比例</translation>
    </message>
    <message>
        <source>Margin Pctg</source>
        <translation>保证金比例</translation>
    </message>
    <message>
        <source>Max Profit</source>
        <translation>最大盈利</translation>
    </message>
    <message>
        <source>Max Lost</source>
        <translation>最大亏损</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Close Position</source>
        <translation>平仓</translation>
    </message>
    <message>
        <source>Force Flat</source>
        <translation>强平</translation>
    </message>
</context>
<context>
    <name>WorkingOrderDialog</name>
    <message>
        <source>Working Orders</source>
        <translation>工作委托</translation>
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
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>您确定要撤销这些委托吗？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because it&apos;s pending for the previous request.</source>
        <translation>该委托正在等待上一个请求的回应，不能改单。</translation>
    </message>
    <message>
        <source>Amend Order</source>
        <translation>改单</translation>
    </message>
    <message>
        <source>Do you really want to amend this order?</source>
        <translation>您确定要修改这笔委托吗？</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>委托号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>TIF</source>
        <translation>有效期</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Buy/Sell</source>
        <translation>买卖</translation>
    </message>
    <message>
        <source>Lots</source>
        <translation>手数</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>价格2</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>已成交</translation>
    </message>
    <message>
        <source>Avg Price</source>
        <translation>成交均价</translation>
    </message>
    <message>
        <source>Ext Info</source>
        <translation>扩展信息</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>InstrumentID</source>
        <translation>合约编号</translation>
    </message>
    <message>
        <source>ClOrderID</source>
        <translation>客户委托号</translation>
    </message>
    <message>
        <source>&amp;Cancel Order</source>
        <translation>撤单(&amp;C)</translation>
    </message>
    <message>
        <source>Cancel &amp;All Orders</source>
        <translation>全部撤单(&amp;A)</translation>
    </message>
</context>
</TS>
