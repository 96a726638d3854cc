<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>HotQuotesDialog</name>
    <message>
        <source>Configure Hot Quote Columns</source>
        <translation>Configure Hot Quote Columns</translation>
    </message>
    <message>
        <source>Resize Columns To Content</source>
        <translation>Resize Columns To Content</translation>
    </message>
    <message>
        <source>Resize Columns To Screen</source>
        <translation>Resize Columns To Screen</translation>
    </message>
    <message>
        <source>Add Contracts</source>
        <translation>Add Contracts</translation>
    </message>
    <message>
        <source>Delete From Hot Quotes</source>
        <translation>Delete From Hot Quotes</translation>
    </message>
    <message>
        <source>Open Nimbal Ladder</source>
        <translation>Open Nimbal Ladder</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>You can&apos;t place orders when the client is offline, please reconnect and try it again.</source>
        <translation>You can&apos;t place orders when the client is offline, please reconnect and try it again.</translation>
    </message>
    <message>
        <source>You can&apos;t subscribe contracts when the client is offline, please reconnect and try it again.</source>
        <translation>You can&apos;t subscribe contracts when the client is offline, please reconnect and try it again.</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>You can&apos;t subscribe more instruments in 
hot quotes dialog, please contact with 
your administrator if really needed.</source>
        <translation>You can&apos;t subscribe more instruments in 
hot quotes dialog, please contact with 
your administrator if really needed.</translation>
    </message>
    <message>
        <source>At least one column must be shown. The quote board keeps its current columns.</source>
        <translation>At least one column must be shown. The quote board keeps its current columns.</translation>
    </message>
</context>
<context>
    <name>HotQuotesPanel</name>
    <message>
        <source>Hot Quotes</source>
        <translation>Hot Quotes</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Exchange</source>
        <translation>Exchange</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Bid Px</source>
        <translation>Bid Px</translation>
    </message>
    <message>
        <source>Bid Vol</source>
        <translation>Bid Vol</translation>
    </message>
    <message>
        <source>Bid Total</source>
        <translation>Bid Total</translation>
    </message>
    <message>
        <source>Ask Px</source>
        <translation>Ask Px</translation>
    </message>
    <message>
        <source>Ask Vol</source>
        <translation>Ask Vol</translation>
    </message>
    <message>
        <source>Ask Total</source>
        <translation>Ask Total</translation>
    </message>
    <message>
        <source>Last Px</source>
        <translation>Last Px</translation>
    </message>
    <message>
        <source>Last Vol</source>
        <translation>Last Vol</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Closing</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>YDSP</source>
        <translation>YDSP</translation>
    </message>
    <message>
        <source>Ref Px</source>
        <translation>Ref Px</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Total Vol</source>
        <translation>Total Vol</translation>
    </message>
    <message>
        <source>STOCK</source>
        <translation>STOCK</translation>
    </message>
    <message>
        <source>FOREX</source>
        <translation>FOREX</translation>
    </message>
</context>
<context>
    <name>SelectorDialog</name>
    <message>
        <source>Contracts</source>
        <translation>Contracts</translation>
    </message>
</context>
<context>
    <name>SelectorWidget</name>
    <message>
        <source>Selector</source>
        <translation>Selector</translation>
    </message>
</context>
</TS>
