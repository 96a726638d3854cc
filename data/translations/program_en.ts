<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LoginDialog</name>
    <message>
        <source>Quorvex</source>
        <translation>Quorvex</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please input the user name and try again.</source>
        <translation>Please input the user name and try again.</translation>
    </message>
    <message>
        <source>Please input the password and try again.</source>
        <translation>Please input the password and try again.</translation>
    </message>
    <message>
        <source>The user name can&apos;t be used, please input another one and try again.</source>
        <translation>The user name can&apos;t be used, please input another one and try again.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The folder of the user can&apos;t be prepared, please check the data folder.</source>
        <translation>The folder of the user can&apos;t be prepared, please check the data folder.</translation>
    </message>
    <message>
        <source>The settings file of the user can&apos;t be created from the template, please check the installation.</source>
        <translation>The settings file of the user can&apos;t be created from the template, please check the installation.</translation>
    </message>
    <message>
        <source>The current user has logged into server.</source>
        <translation>The current user has logged into server.</translation>
    </message>
    <message>
        <source>Failed to connect to server, please 
check the IP and port and try again.</source>
        <translation>Failed to connect to server, please 
check the IP and port and try again.</translation>
    </message>
    <message>
        <source>The server did not answer the login in time, please try again.</source>
        <translation>The server did not answer the login in time, please try again.</translation>
    </message>
    <message>
        <source>The connection to the server was lost during the login, please try again.</source>
        <translation>The connection to the server was lost during the login, please try again.</translation>
    </message>
</context>
<context>
    <name>QMainWidget</name>
    <message>
        <source>show the hot quotes.</source>
        <translation>show the hot quotes.</translation>
    </message>
    <message>
        <source>show the chart window.</source>
        <translation>show the chart window.</translation>
    </message>
    <message>
        <source>add hot quotes.</source>
        <translation>add hot quotes.</translation>
    </message>
    <message>
        <source>remove hot quotes.</source>
        <translation>remove hot quotes.</translation>
    </message>
    <message>
        <source>add separator.</source>
        <translation>add separator.</translation>
    </message>
    <message>
        <source>remove separator.</source>
        <translation>remove separator.</translation>
    </message>
    <message>
        <source>move up quotes.</source>
        <translation>move up quotes.</translation>
    </message>
    <message>
        <source>move down quotes.</source>
        <translation>move down quotes.</translation>
    </message>
    <message>
        <source>show or hide the trade window.</source>
        <translation>show or hide the trade window.</translation>
    </message>
    <message>
        <source>show or hide the depth window.</source>
        <translation>show or hide the depth window.</translation>
    </message>
    <message>
        <source>show normal mouse arrow.</source>
        <translation>show normal mouse arrow.</translation>
    </message>
    <message>
        <source>show cross cursor.</source>
        <translation>show cross cursor.</translation>
    </message>
    <message>
        <source>draw horizontal line.</source>
        <translation>draw horizontal line.</translation>
    </message>
    <message>
        <source>draw vertical line.</source>
        <translation>draw vertical line.</translation>
    </message>
    <message>
        <source>draw oblique line.</source>
        <translation>draw oblique line.</translation>
    </message>
    <message>
        <source>draw hand up image.</source>
        <translation>draw hand up image.</translation>
    </message>
    <message>
        <source>draw hand down image.</source>
        <translation>draw hand down image.</translation>
    </message>
    <message>
        <source>draw arrow up image.</source>
        <translation>draw arrow up image.</translation>
    </message>
    <message>
        <source>draw arrow down image.</source>
        <translation>draw arrow down image.</translation>
    </message>
    <message>
        <source>draw stop sign image.</source>
        <translation>draw stop sign image.</translation>
    </message>
    <message>
        <source>draw check sign image.</source>
        <translation>draw check sign image.</translation>
    </message>
    <message>
        <source>CandleStick Chart.</source>
        <translation>CandleStick Chart.</translation>
    </message>
    <message>
        <source>Bar Line Chart.</source>
        <translation>Bar Line Chart.</translation>
    </message>
    <message>
        <source>Curve Line Chart.</source>
        <translation>Curve Line Chart.</translation>
    </message>
    <message>
        <source>Jump to The Left-Most.</source>
        <translation>Jump to The Left-Most.</translation>
    </message>
    <message>
        <source>Jump to The Right-Most.</source>
        <translation>Jump to The Right-Most.</translation>
    </message>
    <message>
        <source>Zoom In.</source>
        <translation>Zoom In.</translation>
    </message>
    <message>
        <source>Zoom Out.</source>
        <translation>Zoom Out.</translation>
    </message>
    <message>
        <source>Default Zoom.</source>
        <translation>Default Zoom.</translation>
    </message>
    <message>
        <source>Working-Orders</source>
        <translation>Working-Orders</translation>
    </message>
    <message>
        <source>Completed-Orders</source>
        <translation>Completed-Orders</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>Nimbal Quotes</source>
        <translation>Nimbal Quotes</translation>
    </message>
    <message>
        <source>Nimbal Charts</source>
        <translation>Nimbal Charts</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source> - Reconnecting </source>
        <translation> - Reconnecting </translation>
    </message>
    <message>
        <source>User Disabled</source>
        <translation>User Disabled</translation>
    </message>
    <message>
        <source>The trader has been disabled in the server side.</source>
        <translation>The trader has been disabled in the server side.</translation>
    </message>
    <message>
        <source>please close the Quorvex.</source>
        <translation>please close the Quorvex.</translation>
    </message>
    <message>
        <source>User Logon</source>
        <translation>User Logon</translation>
    </message>
    <message>
        <source>The trader has logged into the server in another place.</source>
        <translation>The trader has logged into the server in another place.</translation>
    </message>
    <message>
        <source>Force Logout</source>
        <translation>Force Logout</translation>
    </message>
    <message>
        <source>The trader has been forcedly logged out in the server side.</source>
        <translation>The trader has been forcedly logged out in the server side.</translation>
    </message>
    <message>
        <source>EOD Process</source>
        <translation>EOD Process</translation>
    </message>
    <message>
        <source>The trader has been temporarily paused 
because of the end of day process.</source>
        <translation>The trader has been temporarily paused 
because of the end of day process.</translation>
    </message>
    <message>
        <source>please restart and try again later.</source>
        <translation>please restart and try again later.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>The network is OK currently.</source>
        <translation>The network is OK currently.</translation>
    </message>
    <message>
        <source>Update All Information</source>
        <translation>Update All Information</translation>
    </message>
    <message>
        <source>Do you want to update contracts and orders from server?</source>
        <translation>Do you want to update contracts and orders from server?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The program could not be restarted, please start it again.</source>
        <translation>The program could not be restarted, please start it again.</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>close application</source>
        <translation>close application</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;ReConnect</source>
        <translation>&amp;ReConnect</translation>
    </message>
    <message>
        <source>recover network connection</source>
        <translation>recover network connection</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>&amp;Change Password</translation>
    </message>
    <message>
        <source>Theme Settings</source>
        <translation>Theme Settings</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Currency Settings</source>
        <translation>Currency Settings</translation>
    </message>
    <message>
        <source>Font Size Settings</source>
        <translation>Font Size Settings</translation>
    </message>
    <message>
        <source>Export Orders</source>
        <translation>Export Orders</translation>
    </message>
    <message>
        <source>Export Fills</source>
        <translation>Export Fills</translation>
    </message>
    <message>
        <source>Export Orders and Fills</source>
        <translation>Export Orders and Fills</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>About Us</source>
        <translation>About Us</translation>
    </message>
    <message>
        <source>Show the software information</source>
        <translation>Show the software information</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>&amp;Indicators</source>
        <translation>&amp;Indicators</translation>
    </message>
    <message>
        <source>&amp;Themes</source>
        <translation>&amp;Themes</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Exports</source>
        <translation>&amp;Exports</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Add </source>
        <translation>Add </translation>
    </message>
    <message>
        <source>Chart Operation</source>
        <translation>Chart Operation</translation>
    </message>
    <message>
        <source>Chart Style</source>
        <translation>Chart Style</translation>
    </message>
    <message>
        <source>Bar Data Type</source>
        <translation>Bar Data Type</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Csv Files (*.csv);;All Files (*.*)</source>
        <translation>Csv Files (*.csv);;All Files (*.*)</translation>
    </message>
    <message>
        <source>The file could not be written, please choose another one and try again.</source>
        <translation>The file could not be written, please choose another one and try again.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>This version of Quorvex is deprecated and 
will not be supported, do you want to upgrade now?</source>
        <translation>This version of Quorvex is deprecated and 
will not be supported, do you want to upgrade now?</translation>
    </message>
</context>
</TS>
