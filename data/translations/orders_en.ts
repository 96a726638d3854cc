<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</context>
</TS>
