<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CustomizeThemes</name>
    <message>
        <source>Themes</source>
        <translation>Themes</translation>
    </message>
    <message>
        <source>Customize Themes</source>
        <translation>Customize Themes</translation>
    </message>
    <message>
        <source>Color Theme:</source>
        <translation>Color Theme:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>Bullish Axis:</source>
        <translation>Bullish Axis:</translation>
    </message>
    <message>
        <source>Bullish Fill:</source>
        <translation>Bullish Fill:</translation>
    </message>
    <message>
        <source>Bearish Axis:</source>
        <translation>Bearish Axis:</translation>
    </message>
    <message>
        <source>Bearish Fill:</source>
        <translation>Bearish Fill:</translation>
    </message>
    <message>
        <source>Grid Line:</source>
        <translation>Grid Line:</translation>
    </message>
    <message>
        <source>Cross Line:</source>
        <translation>Cross Line:</translation>
    </message>
    <message>
        <source>Border:</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>AxisX Label:</source>
        <translation>AxisX Label:</translation>
    </message>
    <message>
        <source>AxisY Label:</source>
        <translation>AxisY Label:</translation>
    </message>
    <message>
        <source>Chart Info:</source>
        <translation>Chart Info:</translation>
    </message>
    <message>
        <source>Drawings:</source>
        <translation>Drawings:</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>IndicatorProperties</name>
    <message>
        <source>Indicator Properties</source>
        <translation>Indicator Properties</translation>
    </message>
    <message>
        <source>Optional Parameters</source>
        <translation>Optional Parameters</translation>
    </message>
    <message>
        <source>OptInParameter1:</source>
        <translation>OptInParameter1:</translation>
    </message>
    <message>
        <source>OptInParameter2:</source>
        <translation>OptInParameter2:</translation>
    </message>
    <message>
        <source>OptInParameter3:</source>
        <translation>OptInParameter3:</translation>
    </message>
    <message>
        <source>OptInParameter4:</source>
        <translation>OptInParameter4:</translation>
    </message>
    <message>
        <source>OptInParameter5:</source>
        <translation>OptInParameter5:</translation>
    </message>
    <message>
        <source>OptInParameter6:</source>
        <translation>OptInParameter6:</translation>
    </message>
    <message>
        <source>OptInParameter7:</source>
        <translation>OptInParameter7:</translation>
    </message>
    <message>
        <source>OptInParameter8:</source>
        <translation>OptInParameter8:</translation>
    </message>
    <message>
        <source>OutSeries1</source>
        <translation>OutSeries1</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>OutSeries2</source>
        <translation>OutSeries2</translation>
    </message>
    <message>
        <source>OutSeries3</source>
        <translation>OutSeries3</translation>
    </message>
    <message>
        <source>OutSeries4</source>
        <translation>OutSeries4</translation>
    </message>
    <message>
        <source>OutSeries5</source>
        <translation>OutSeries5</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>DotLine</source>
        <translation>DotLine</translation>
    </message>
    <message>
        <source>DashLine</source>
        <translation>DashLine</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>Dot</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>Histogram</translation>
    </message>
</context>
<context>
    <name>QCandleStick</name>
    <message>
        <source>OrderID: </source>
        <translation>OrderID: </translation>
    </message>
    <message>
        <source>,Price: </source>
        <translation>,Price: </translation>
    </message>
    <message>
        <source>,Quantity: </source>
        <translation>,Quantity: </translation>
    </message>
    <message>
        <source>,Filled: </source>
        <translation>,Filled: </translation>
    </message>
    <message>
        <source>,Time: </source>
        <translation>,Time: </translation>
    </message>
    <message>
        <source>Cancel Order</source>
        <translation>Cancel Order</translation>
    </message>
    <message>
        <source>Cancel the selected order.</source>
        <translation>Cancel the selected order.</translation>
    </message>
    <message>
        <source>Delete the drawing object.</source>
        <translation>Delete the drawing object.</translation>
    </message>
    <message>
        <source>&amp;Save Chart</source>
        <translation>&amp;Save Chart</translation>
    </message>
    <message>
        <source>Add </source>
        <translation>Add </translation>
    </message>
    <message>
        <source>Modify </source>
        <translation>Modify </translation>
    </message>
    <message>
        <source>Delete </source>
        <translation>Delete </translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>PNG Files (*.png);;JPG Files (*.jpg);;BMP Files (*.bmp);;All Files (*.*)</source>
        <translation>PNG Files (*.png);;JPG Files (*.jpg);;BMP Files (*.bmp);;All Files (*.*)</translation>
    </message>
    <message>
        <source>The chart picture could not be saved to %1.</source>
        <translation>The chart picture could not be saved to %1.</translation>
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
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>QChart</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The indicator with the same properties already exists, please try again.</source>
        <translation>The indicator with the same properties already exists, please try again.</translation>
    </message>
</context>
<context>
    <name>QIndicatorProperties</name>
    <message>
        <source>Please enter a value for %1.</source>
        <translation>Please enter a value for %1.</translation>
    </message>
    <message>
        <source>The value of %1 is not a number.</source>
        <translation>The value of %1 is not a number.</translation>
    </message>
    <message>
        <source>The value of %1 must be a whole number.</source>
        <translation>The value of %1 must be a whole number.</translation>
    </message>
    <message>
        <source>The value of %1 must lie between %2 and %3.</source>
        <translation>The value of %1 must lie between %2 and %3.</translation>
    </message>
    <message>
        <source>The value of %1 has more digits than a chart template keeps (6 significant digits).</source>
        <translation>The value of %1 has more digits than a chart template keeps (6 significant digits).</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cancel Order</source>
        <translation>Cancel Order</translation>
    </message>
    <message>
        <source>Do you really want to cancel these orders?</source>
        <translation>Do you really want to cancel these orders?</translation>
    </message>
    <message>
        <source>Amend Order</source>
        <translation>Amend Order</translation>
    </message>
    <message>
        <source>Do you really want to amend this order?</source>
        <translation>Do you really want to amend this order?</translation>
    </message>
</context>
<context>
    <name>QTIndicator</name>
    <message>
        <source>Delete Indicator</source>
        <translation>Delete Indicator</translation>
    </message>
    <message>
        <source>Delete the current indicator.</source>
        <translation>Delete the current indicator.</translation>
    </message>
    <message>
        <source>Modify Indicator</source>
        <translation>Modify Indicator</translation>
    </message>
    <message>
        <source>Modify the current indicator.</source>
        <translation>Modify the current indicator.</translation>
    </message>
</context>
</TS>
