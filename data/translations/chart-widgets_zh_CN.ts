<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CustomizeThemes</name>
    <message>
        <source>Themes</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Customize Themes</source>
        <translation>自定义主题</translation>
    </message>
    <message>
        <source>Color Theme:</source>
        <translation>颜色主题：</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>背景：</translation>
    </message>
    <message>
        <source>Bullish Axis:</source>
        <translation>阳线影线：</translation>
    </message>
    <message>
        <source>Bullish Fill:</source>
        <translation>阳线实体：</translation>
    </message>
    <message>
        <source>Bearish Axis:</source>
        <translation>阴线影线：</translation>
    </message>
    <message>
        <source>Bearish Fill:</source>
        <translation>阴线实体：</translation>
    </message>
    <message>
        <source>Grid Line:</source>
        <translation>网格线：</translation>
    </message>
    <message>
        <source>Cross Line:</source>
        <translation>十字线：</translation>
    </message>
    <message>
        <source>Border:</source>
        <translation>边框：</translation>
    </message>
    <message>
        <source>AxisX Label:</source>
        <translation>X轴标签：</translation>
    </message>
    <message>
        <source>AxisY Label:</source>
        <translation>Y轴标签：</translation>
    </message>
    <message>
        <source>Chart Info:</source>
        <translation>图表信息：</translation>
    </message>
    <message>
        <source>Drawings:</source>
        <translation>画线：</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>IndicatorProperties</name>
    <message>
        <source>Indicator Properties</source>
        <translation>指标属性</translation>
    </message>
    <message>
        <source>Optional Parameters</source>
        <translation>可选参数</translation>
    </message>
    <message>
        <source>OptInParameter1:</source>
        <translation>参数1：</translation>
    </message>
    <message>
        <source>OptInParameter2:</source>
        <translation>参数2：</translation>
    </message>
    <message>
        <source>OptInParameter3:</source>
        <translation>参数3：</translation>
    </message>
    <message>
        <source>OptInParameter4:</source>
        <translation>参数4：</translation>
    </message>
    <message>
        <source>OptInParameter5:</source>
        <translation>参数5：</translation>
    </message>
    <message>
        <source>OptInParameter6:</source>
        <translation>参数6：</translation>
    </message>
    <message>
        <source>OptInParameter7:</source>
        <translation>参数7：</translation>
    </message>
    <message>
        <source>OptInParameter8:</source>
        <translation>参数8：</translation>
    </message>
    <message>
        <source>OutSeries1</source>
        <translation>输出序列1</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>样式：</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度：</translation>
    </message>
    <message>
        <source>OutSeries2</source>
        <translation>输出序列2</translation>
    </message>
    <message>
        <source>OutSeries3</source>
        <translation>输出序列3</translation>
    </message>
    <message>
        <source>OutSeries4</source>
        <translation>输出序列4</translation>
    </message>
    <message>
        <source>OutSeries5</source>
        <translation>输出序列5</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>实线</translation>
    </message>
    <message>
        <source>DotLine</source>
        <translation>点线</translation>
    </message>
    <message>
        <source>DashLine</source>
        <translation>虚线</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>圆点</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>柱状图</translation>
    </message>
</context>
<context>
    <name>QCandleStick</name>
    <message>
        <source>OrderID: </source>
        <translation>委托号：</translation>
    </message>
    <message>
        <source>,Price: </source>
        <translation>，价格：</translation>
    </message>
    <message>
        <source>,Quantity: </source>
        <translation>，数量：</translation>
    </message>
    <message>
        <source>,Filled: </source>
        <translation>，已成交：</translation>
    </message>
    <message>
        <source>,Time: </source>
        <translation>，时间：</translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Cancel the selected order.</source>
        <translation>撤销选中的委托。</translation>
    </message>
    <message>
        <source>Delete the drawing object.</source>
        <translation>删除该画线对象。</translation>
    </message>
    <message>
        <source>&amp;Save Chart</source>
        <translation>保存图表(&amp;S)</translation>
    </message>
    <message>
        <source>Add </source>
        <translation>添加 </translation>
    </message>
    <message>
        <source>Modify </source>
        <translation>修改 </translation>
    </message>
    <message>
        <source>Delete </source>
        <translation>删除 </translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>PNG Files (*.png);;JPG Files (*.jpg);;BMP Files (*.bmp);;All Files (*.*)</source>
        <translation>PNG 文件 (*.png);;JPG 文件 (*.jpg);;BMP 文件 (*.bmp);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>The chart picture could not be saved to %1.</source>
        <translation>无法将图表图片保存到 %1。</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>QChart</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The indicator with the same properties already exists, please try again.</source>
        <translation>已存在相同属性的指标，请重试。</translation>
    </message>
</context>
<context>
    <name>QIndicatorProperties</name>
    <message>
        <source>Please enter a value for %1.</source>
        <translation>请输入 %1 的值。</translation>
    </message>
    <message>
        <source>The value of %1 is not a number.</source>
        <translation>%1 的值不是数字。</translation>
    </message>
    <message>
        <source>The value of %1 must be a whole number.</source>
        <translation>%1 的值必须是整数。</translation>
    </message>
    <message>
        <source>The value of %1 must lie between %2 and %3.</source>
        <translation>%1 的值必须介于 %2 和 %3 之间。</translation>
    </message>
    <message>
        <source>The value of %1 has more digits than a chart template keeps (6 significant digits).</source>
        <translation>%1 的值超出图表模板可保存的位数（6 位有效数字）。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cancel Order</source>
        <translation>撤单</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>确定要撤销这些委托吗？</translation>
    </message>
    <message>
        <source>Amend Order</source>
        <translation>改单</translation>
    </message>
    <message>
        <source>Do you really want to amend this order?</source>
        <translation>确定要修改此委托吗？</translation>
    </message>
</context>
<context>
    <name>QTIndicator</name>
    <message>
        <source>Delete Indicator</source>
        <translation>删除指标</translation>
    </message>
    <message>
        <source>Delete the current indicator.</source>
        <translation>删除当前指标。</translation>
    </message>
    <message>
        <source>Modify Indicator</source>
        <translation>修改指标</translation>
    </message>
    <message>
        <source>Modify the current indicator.</source>
        <translation>修改当前指标。</translation>
    </message>
</context>
</TS>
