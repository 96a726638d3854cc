<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>GeneralSetting</name>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Lots Per Order</source>
        <translation>Lots Per Order</translation>
    </message>
    <message>
        <source>Default: </source>
        <translation>Default: </translation>
    </message>
    <message>
        <source>Maximum: </source>
        <translation>Maximum: </translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Double Confirmation</source>
        <translation>Double Confirmation</translation>
    </message>
    <message>
        <source>Auto Direction</source>
        <translation>Auto Direction</translation>
    </message>
    <message>
        <source>Order/Close(China Markets Only)</source>
        <translation>Order/Close(China Markets Only)</translation>
    </message>
    <message>
        <source>Enable Auto-Open/Close</source>
        <translation>Enable Auto-Open/Close</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Cumulative Volume</source>
        <translation>Cumulative Volume</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Open Previous Chart</source>
        <translation>Open Previous Chart</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Enable Fill Alerts</source>
        <translation>Enable Fill Alerts</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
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
    <name>QObject</name>
    <message>
        <source>Black Theme</source>
        <translation>Black Theme</translation>
    </message>
    <message>
        <source>White Theme</source>
        <translation>White Theme</translation>
    </message>
    <message>
        <source>Custom Indicators</source>
        <translation>Custom Indicators</translation>
    </message>
    <message>
        <source>Math Operators</source>
        <translation>Math Operators</translation>
    </message>
    <message>
        <source>Math Transform</source>
        <translation>Math Transform</translation>
    </message>
    <message>
        <source>Momentum Indicators</source>
        <translation>Momentum Indicators</translation>
    </message>
    <message>
        <source>Overlap Studies</source>
        <translation>Overlap Studies</translation>
    </message>
    <message>
        <source>Pattern Recognition</source>
        <translation>Pattern Recognition</translation>
    </message>
    <message>
        <source>Price Transform</source>
        <translation>Price Transform</translation>
    </message>
    <message>
        <source>Statistic Functions</source>
        <translation>Statistic Functions</translation>
    </message>
    <message>
        <source>Volatility Indicators</source>
        <translation>Volatility Indicators</translation>
    </message>
    <message>
        <source>Volume Indicators</source>
        <translation>Volume Indicators</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Limit-FAK</source>
        <translation>Limit-FAK</translation>
    </message>
    <message>
        <source>Limit-FOK</source>
        <translation>Limit-FOK</translation>
    </message>
    <message>
        <source>Limit-GTC</source>
        <translation>Limit-GTC</translation>
    </message>
    <message>
        <source>Limit-GTD</source>
        <translation>Limit-GTD</translation>
    </message>
    <message>
        <source>Limit-On-Close</source>
        <translation>Limit-On-Close</translation>
    </message>
    <message>
        <source>Limit-If-Touched</source>
        <translation>Limit-If-Touched</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>Market-FAK</source>
        <translation>Market-FAK</translation>
    </message>
    <message>
        <source>Market-FOK</source>
        <translation>Market-FOK</translation>
    </message>
    <message>
        <source>Market-On-Open</source>
        <translation>Market-On-Open</translation>
    </message>
    <message>
        <source>Market-On-Close</source>
        <translation>Market-On-Close</translation>
    </message>
    <message>
        <source>Market-To-Limit</source>
        <translation>Market-To-Limit</translation>
    </message>
    <message>
        <source>Market-If-Touched</source>
        <translation>Market-If-Touched</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop-GTC</source>
        <translation>Stop-GTC</translation>
    </message>
    <message>
        <source>Stop-GTD</source>
        <translation>Stop-GTD</translation>
    </message>
    <message>
        <source>Stop-Limit</source>
        <translation>Stop-Limit</translation>
    </message>
    <message>
        <source>Stop-Limit-GTC</source>
        <translation>Stop-Limit-GTC</translation>
    </message>
    <message>
        <source>Stop-Limit-GTD</source>
        <translation>Stop-Limit-GTD</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Good-Till-Cancel</source>
        <translation>Good-Till-Cancel</translation>
    </message>
    <message>
        <source>At-The-Opening</source>
        <translation>At-The-Opening</translation>
    </message>
    <message>
        <source>IOC</source>
        <translation>IOC</translation>
    </message>
    <message>
        <source>FOK</source>
        <translation>FOK</translation>
    </message>
    <message>
        <source>Good-Till-Crossing</source>
        <translation>Good-Till-Crossing</translation>
    </message>
    <message>
        <source>Good-Till-Date</source>
        <translation>Good-Till-Date</translation>
    </message>
    <message>
        <source>At-The-Close</source>
        <translation>At-The-Close</translation>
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
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Patially-Filled</source>
        <translation>Patially-Filled</translation>
    </message>
    <message>
        <source>Filled</source>
        <translation>Filled</translation>
    </message>
    <message>
        <source>Done-For-Day</source>
        <translation>Done-For-Day</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Replaced</translation>
    </message>
    <message>
        <source>Pending-Cancel</source>
        <translation>Pending-Cancel</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Suspended</source>
        <translation>Suspended</translation>
    </message>
    <message>
        <source>Pending-New</source>
        <translation>Pending-New</translation>
    </message>
    <message>
        <source>Calculated</source>
        <translation>Calculated</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>Accepted-For-Bidding</source>
        <translation>Accepted-For-Bidding</translation>
    </message>
    <message>
        <source>Pending-Replace</source>
        <translation>Pending-Replace</translation>
    </message>
    <message>
        <source>Balance-Canceled</source>
        <translation>Balance-Canceled</translation>
    </message>
    <message>
        <source>Patial-Fill</source>
        <translation>Patial-Fill</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Restated</source>
        <translation>Restated</translation>
    </message>
    <message>
        <source>Trade</source>
        <translation>Trade</translation>
    </message>
    <message>
        <source>Trade-Correct</source>
        <translation>Trade-Correct</translation>
    </message>
    <message>
        <source>Trade-Cancel</source>
        <translation>Trade-Cancel</translation>
    </message>
    <message>
        <source>Order-Status</source>
        <translation>Order-Status</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source> Open</source>
        <translation> Open</translation>
    </message>
    <message>
        <source> Open-Today</source>
        <translation> Open-Today</translation>
    </message>
    <message>
        <source> Close</source>
        <translation> Close</translation>
    </message>
    <message>
        <source> Close-Today</source>
        <translation> Close-Today</translation>
    </message>
    <message>
        <source> Close-Yesterday</source>
        <translation> Close-Yesterday</translation>
    </message>
    <message>
        <source> Auto</source>
        <translation> Auto</translation>
    </message>
    <message>
        <source>Speculator</source>
        <translation>Speculator</translation>
    </message>
    <message>
        <source>Hedger</source>
        <translation>Hedger</translation>
    </message>
    <message>
        <source>Pre-Open</source>
        <translation>Pre-Open</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Pre-Close</source>
        <translation>Pre-Close</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Log-Off</source>
        <translation>Log-Off</translation>
    </message>
    <message>
        <source>Invalid-User-Name</source>
        <translation>Invalid-User-Name</translation>
    </message>
    <message>
        <source>Invalid-Password</source>
        <translation>Invalid-Password</translation>
    </message>
    <message>
        <source>User-Disabled</source>
        <translation>User-Disabled</translation>
    </message>
    <message>
        <source>User-Already-Logoned</source>
        <translation>User-Already-Logoned</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>System-Error</source>
        <translation>System-Error</translation>
    </message>
    <message>
        <source>Function-Not-Implemented</source>
        <translation>Function-Not-Implemented</translation>
    </message>
    <message>
        <source>Routing-Failure</source>
        <translation>Routing-Failure</translation>
    </message>
    <message>
        <source>Invalid-Msg-Size</source>
        <translation>Invalid-Msg-Size</translation>
    </message>
    <message>
        <source>Exchange-Not-Available</source>
        <translation>Exchange-Not-Available</translation>
    </message>
    <message>
        <source>Invalid-Exchange-ID</source>
        <translation>Invalid-Exchange-ID</translation>
    </message>
    <message>
        <source>Invalid-Security-ID</source>
        <translation>Invalid-Security-ID</translation>
    </message>
    <message>
        <source>Invalid-Account-ID</source>
        <translation>Invalid-Account-ID</translation>
    </message>
    <message>
        <source>Order-Not-Found</source>
        <translation>Order-Not-Found</translation>
    </message>
    <message>
        <source>Account-Blocked</source>
        <translation>Account-Blocked</translation>
    </message>
    <message>
        <source>Limit-Breached</source>
        <translation>Limit-Breached</translation>
    </message>
    <message>
        <source>Limit-Not-Assigned</source>
        <translation>Limit-Not-Assigned</translation>
    </message>
    <message>
        <source>Rating-Not-Assigned</source>
        <translation>Rating-Not-Assigned</translation>
    </message>
    <message>
        <source>Cash-Limit-Breached</source>
        <translation>Cash-Limit-Breached</translation>
    </message>
    <message>
        <source>Clip-Limit-Breached</source>
        <translation>Clip-Limit-Breached</translation>
    </message>
    <message>
        <source>Limit-Price-Too-High</source>
        <translation>Limit-Price-Too-High</translation>
    </message>
    <message>
        <source>Limit-Price-Too-Low</source>
        <translation>Limit-Price-Too-Low</translation>
    </message>
    <message>
        <source>Trigger-Price-Too-High</source>
        <translation>Trigger-Price-Too-High</translation>
    </message>
    <message>
        <source>Trigger-Price-Too-Low</source>
        <translation>Trigger-Price-Too-Low</translation>
    </message>
    <message>
        <source>Invalid-Order-State</source>
        <translation>Invalid-Order-State</translation>
    </message>
    <message>
        <source>Invalid-Limit-Price</source>
        <translation>Invalid-Limit-Price</translation>
    </message>
    <message>
        <source>Invalid-Order-Size</source>
        <translation>Invalid-Order-Size</translation>
    </message>
    <message>
        <source>Invalid-Order-Type</source>
        <translation>Invalid-Order-Type</translation>
    </message>
    <message>
        <source>Invalid-Client-Order-ID</source>
        <translation>Invalid-Client-Order-ID</translation>
    </message>
    <message>
        <source>Invalid-Order-ID</source>
        <translation>Invalid-Order-ID</translation>
    </message>
    <message>
        <source>Incorrect-Order-Info</source>
        <translation>Incorrect-Order-Info</translation>
    </message>
    <message>
        <source>Order-Is-Filled</source>
        <translation>Order-Is-Filled</translation>
    </message>
    <message>
        <source>Order-Is-Canceled</source>
        <translation>Order-Is-Canceled</translation>
    </message>
    <message>
        <source>Order-Is-Rejected</source>
        <translation>Order-Is-Rejected</translation>
    </message>
    <message>
        <source>Order-In-Pending-New</source>
        <translation>Order-In-Pending-New</translation>
    </message>
    <message>
        <source>Order-In-Penging-Cancel</source>
        <translation>Order-In-Penging-Cancel</translation>
    </message>
    <message>
        <source>Order-In-Pending-Replace</source>
        <translation>Order-In-Pending-Replace</translation>
    </message>
    <message>
        <source>Market-Closed</source>
        <translation>Market-Closed</translation>
    </message>
    <message>
        <source>Instrument-Suspended</source>
        <translation>Instrument-Suspended</translation>
    </message>
    <message>
        <source>Not-Enough-Position-To-Close</source>
        <translation>Not-Enough-Position-To-Close</translation>
    </message>
    <message>
        <source>Invalid-Bar-Interval</source>
        <translation>Invalid-Bar-Interval</translation>
    </message>
    <message>
        <source>Bar-Not-Available</source>
        <translation>Bar-Not-Available</translation>
    </message>
    <message>
        <source>User-Not-Allow-To-Trade</source>
        <translation>User-Not-Allow-To-Trade</translation>
    </message>
    <message>
        <source>User/Account-Not-Allow-Open-Position</source>
        <translation>User/Account-Not-Allow-Open-Position</translation>
    </message>
    <message>
        <source>Long-Limit-Breached</source>
        <translation>Long-Limit-Breached</translation>
    </message>
    <message>
        <source>Short-Limit-Breached</source>
        <translation>Short-Limit-Breached</translation>
    </message>
    <message>
        <source>Order Type:	%1
Buy or Sell:	%2
Quantity:	%3
Price:	%4
Price2:	%5	</source>
        <translation>Order Type:	%1
Buy or Sell:	%2
Quantity:	%3
Price:	%4
Price2:	%5	</translation>
    </message>
    <message>
        <source>SHFE</source>
        <translation>Shanghai Futures Exchange</translation>
    </message>
    <message>
        <source>CFFEX</source>
        <translation>China Financial Futures Exchange</translation>
    </message>
    <message>
        <source>CZCE</source>
        <translation>Zhengzhou Commodity Exchange</translation>
    </message>
    <message>
        <source>DCE</source>
        <translation>Dalian Commodity Exchange</translation>
    </message>
    <message>
        <source>IF</source>
        <translation>CSI 300 Index Futures</translation>
    </message>
    <message>
        <source>TF</source>
        <translation>5-Year Treasury Bond Futures</translation>
    </message>
    <message>
        <source>CF</source>
        <translation>Cotton</translation>
    </message>
    <message>
        <source>FG</source>
        <translation>Glass</translation>
    </message>
    <message>
        <source>JR</source>
        <translation>Japonica Rice</translation>
    </message>
    <message>
        <source>ME</source>
        <translation>Methanol</translation>
    </message>
    <message>
        <source>OI</source>
        <translation>Rapeseed Oil</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>Common Wheat</translation>
    </message>
    <message>
        <source>RI</source>
        <translation>Early Indica Rice</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>Rapeseed Meal</translation>
    </message>
    <message>
        <source>RS</source>
        <translation>Rapeseed</translation>
    </message>
    <message>
        <source>SR</source>
        <translation>White Sugar</translation>
    </message>
    <message>
        <source>TA</source>
        <translation>PTA</translation>
    </message>
    <message>
        <source>TC</source>
        <translation>Thermal Coal</translation>
    </message>
    <message>
        <source>WH</source>
        <translation>Premium Strong Gluten Wheat</translation>
    </message>
    <message>
        <source>WS</source>
        <translation>Strong Gluten Wheat</translation>
    </message>
    <message>
        <source>BB</source>
        <translation>Blockboard</translation>
    </message>
    <message>
        <source>FB</source>
        <translation>Fiberboard</translation>
    </message>
    <message>
        <source>I</source>
        <translation>Iron Ore</translation>
    </message>
    <message>
        <source>J</source>
        <translation>Coke</translation>
    </message>
    <message>
        <source>JD</source>
        <translation>Egg</translation>
    </message>
    <message>
        <source>JM</source>
        <translation>Coking Coal</translation>
    </message>
    <message>
        <source>PP</source>
        <translation>Polypropylene</translation>
    </message>
    <message>
        <source>a</source>
        <translation>No. 1 Soybean</translation>
    </message>
    <message>
        <source>b</source>
        <translation>No. 2 Soybean</translation>
    </message>
    <message>
        <source>c</source>
        <translation>Corn</translation>
    </message>
    <message>
        <source>l</source>
        <translation>Linear Low-Density Polyethylene</translation>
    </message>
    <message>
        <source>m</source>
        <translation>Soybean Meal</translation>
    </message>
    <message>
        <source>p</source>
        <translation>RBD Palm Olein</translation>
    </message>
    <message>
        <source>v</source>
        <translation>Polyvinyl Chloride</translation>
    </message>
    <message>
        <source>y</source>
        <translation>Soybean Oil</translation>
    </message>
    <message>
        <source>AG</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>AU</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>BU</source>
        <translation>Bitumen</translation>
    </message>
    <message>
        <source>CU</source>
        <translation>Copper</translation>
    </message>
    <message>
        <source>FU</source>
        <translation>Fuel Oil</translation>
    </message>
    <message>
        <source>HC</source>
        <translation>Hot-Rolled Coil</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>Lead</translation>
    </message>
    <message>
        <source>RB</source>
        <translation>Steel Rebar</translation>
    </message>
    <message>
        <source>RU</source>
        <translation>Natural Rubber</translation>
    </message>
    <message>
        <source>WR</source>
        <translation>Wire Rod</translation>
    </message>
    <message>
        <source>ZN</source>
        <translation>Zinc</translation>
    </message>
    <message>
        <source>al</source>
        <translation>Aluminum</translation>
    </message>
</context>
</TS>
