<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Us</source>
        <translation>About Us</translation>
    </message>
    <message>
        <source>Quorvex Version XXX</source>
        <translation>Quorvex Version XXX</translation>
    </message>
    <message>
        <source>A trading terminal for futures.
Copyright (C) the Quorvex developers.</source>
        <translation>A trading terminal for futures.
Copyright (C) the Quorvex developers.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConfigColumnDialog</name>
    <message>
        <source>Column Configuration Dialog</source>
        <translation>Column Configuration Dialog</translation>
    </message>
    <message>
        <source>Column Configuration</source>
        <translation>Column Configuration</translation>
    </message>
    <message>
        <source>[All Available Columns]</source>
        <translation>[All Available Columns]</translation>
    </message>
    <message>
        <source>[Selected Columns]</source>
        <translation>[Selected Columns]</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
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
    <name>CurrencyListDialog</name>
    <message>
        <source>Currency List</source>
        <translation>Currency List</translation>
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
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
</context>
<context>
    <name>ModifyFontSizeDialog</name>
    <message>
        <source>Modify Font Size</source>
        <translation>Modify Font Size</translation>
    </message>
    <message>
        <source>Please input the font size:</source>
        <translation>Please input the font size:</translation>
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
    <name>NetworkIssueDialog</name>
    <message>
        <source>Network Issues</source>
        <translation>Network Issues</translation>
    </message>
    <message>
        <source>Connected to the server ... </source>
        <translation>Connected to the server ... </translation>
    </message>
    <message>
        <source>Logon to the system ... </source>
        <translation>Logon to the system ... </translation>
    </message>
    <message>
        <source>Synchronized on messages ... </source>
        <translation>Synchronized on messages ... </translation>
    </message>
    <message>
        <source>Re-Connect</source>
        <translation>Re-Connect</translation>
    </message>
    <message>
        <source>Stay Offline</source>
        <translation>Stay Offline</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>PasswordChange</name>
    <message>
        <source>Change Password</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>Old Password:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>New Password:</translation>
    </message>
    <message>
        <source>Verify Password:</source>
        <translation>Verify Password:</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PasswordChangeDialog</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Please input the old password and try again.</source>
        <translation>Please input the old password and try again.</translation>
    </message>
    <message>
        <source>Please input the new password and try again.</source>
        <translation>Please input the new password and try again.</translation>
    </message>
    <message>
        <source>Please input the verified password and try again.</source>
        <translation>Please input the verified password and try again.</translation>
    </message>
    <message>
        <source>The verified password doesn&apos;t equal to the new password.</source>
        <translation>The verified password doesn&apos;t equal to the new password.</translation>
    </message>
    <message>
        <source>Failed to send message to server, please try it again.</source>
        <translation>Failed to send message to server, please try it again.</translation>
    </message>
    <message>
        <source>The server did not answer the password change, please try again.</source>
        <translation>The server did not answer the password change, please try again.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Succeed to change the password.</source>
        <translation>Succeed to change the password.</translation>
    </message>
    <message>
        <source>Failed to change the password, please try again.</source>
        <translation>Failed to change the password, please try again.</translation>
    </message>
</context>
<context>
    <name>PriceTicksWidget</name>
    <message>
        <source>Price Ticks</source>
        <translation>Price Ticks</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>this is the price ticks window.</source>
        <translation>this is the price ticks window.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
</context>
<context>
    <name>QColorComboBox</name>
    <message>
        <source>Custom Color...</source>
        <translation>Custom Color...</translation>
    </message>
</context>
<context>
    <name>QNetworkIssueDialog</name>
    <message>
        <source>Trying ...</source>
        <translation>Trying ...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Server Setting</source>
        <translation>Server Setting</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>Server Information</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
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
    <name>ServerSettingDialog</name>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>the IP address is invalid, please input again.</source>
        <translation>the IP address is invalid, please input again.</translation>
    </message>
    <message>
        <source>the port number is invalid, please input again.</source>
        <translation>the port number is invalid, please input again.</translation>
    </message>
</context>
<context>
    <name>StartupProgressDialog</name>
    <message>
        <source>Please Wait</source>
        <translation>Please Wait</translation>
    </message>
    <message>
        <source>Loaded %1 of all the %2 messages ...</source>
        <translation>Loaded %1 of all the %2 messages ...</translation>
    </message>
</context>
</TS>
