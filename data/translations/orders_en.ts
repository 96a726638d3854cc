<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>NewOrderDialogEx</name>
    <message>
        <source>Place Order</source>
        <translation>Place Order</translation>
    </message>
    <message>
        <source>Symbol:</source>
        <translation>Symbol:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>OrderType:</source>
        <translation>OrderType:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>ExpiryDate:</source>
        <translation>ExpiryDate:</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>Price 2:</source>
        <translation>Price 2:</translation>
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
        <source>Open/Close:</source>
        <translation>Open/Close:</translation>
    </message>
    <message>
        <source>Hedger</source>
        <translation>Hedger</translation>
    </message>
    <message>
        <source>Tag Name:</source>
        <translation>Tag Name:</translation>
    </message>
    <message>
        <source>Trigger Price:</source>
        <translation>Trigger Price:</translation>
    </message>
    <message>
        <source>Limit Price:</source>
        <translation>Limit Price:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Are you sure to placing the order</source>
        <translation>Are you sure to placing the order</translation>
    </message>
    <message>
        <source>There is no available trading account, 
please contact administrator and try again.</source>
        <translation>There is no available trading account, 
please contact administrator and try again.</translation>
    </message>
    <message>
        <source>The order can&apos;t be placed because the connection to the server is down.</source>
        <translation>The order can&apos;t be placed because the connection to the server is down.</translation>
    </message>
    <message>
        <source>The quantity is larger than the maximum lots value, 
please change the setting or try again.</source>
        <translation>The quantity is larger than the maximum lots value, 
please change the setting or try again.</translation>
    </message>
    <message>
        <source>The order was refused by the trade client and has not been sent.</source>
        <translation>The order was refused by the trade client and has not been sent.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>the order can&apos;t be canceled because it&apos;s pending for the previous request.</source>
        <translation>the order can&apos;t be canceled because it&apos;s pending for the previous request.</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because it&apos;s pending for the previous request.</source>
        <translation>the order can&apos;t be amended because it&apos;s pending for the previous request.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Reverse Position</source>
        <translation>Reverse Position</translation>
    </message>
    <message>
        <source>Do you want to reverse the following position?</source>
        <translation>Do you want to reverse the following position?</translation>
    </message>
    <message>
        <source>Close Position</source>
        <translation>Close Position</translation>
    </message>
    <message>
        <source>Do you want to close the following position?</source>
        <translation>Do you want to close the following position?</translation>
    </message>
    <message>
        <source>The position can&apos;t be adjusted because there is no price found.</source>
        <translation>The position can&apos;t be adjusted because there is no price found.</translation>
    </message>
    <message>
        <source>Long Position</source>
        <translation>Long Position</translation>
    </message>
    <message>
        <source>Short Position</source>
        <translation>Short Position</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the required quantity is invalid.</source>
        <translation>the order can&apos;t be amended because the required quantity is invalid.</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the new order is rejected.</source>
        <translation>the order can&apos;t be amended because the new order is rejected.</translation>
    </message>
    <message>
        <source>the order can&apos;t be amended because the existing order can&apos;t be canceled.</source>
        <translation>the order can&apos;t be amended because the existing order can&apos;t be canceled.</translation>
    </message>
    <message>
        <source>The position can&apos;t be reversed because the client is offline, please reconnect and try it again.</source>
        <translation>The position can&apos;t be reversed because the client is offline, please reconnect and try it again.</translation>
    </message>
    <message>
        <source>The position can&apos;t be closed because the client is offline, please reconnect and try it again.</source>
        <translation>The position can&apos;t be closed because the client is offline, please reconnect and try it again.</translation>
    </message>
</context>
</TS>
