<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Us</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Quorvex Version XXX</source>
        <translation>Quorvex 版本 XXX</translation>
    </message>
    <message>
        <source>A trading terminal for futures.
Copyright (C) the Quorvex developers.</source>
        <translation>期货交易终端。
版权所有 (C) Quorvex 开发者。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ConfigColumnDialog</name>
    <message>
        <source>Column Configuration Dialog</source>
        <translation>列配置</translation>
    </message>
    <message>
        <source>Column Configuration</source>
        <translation>列配置</translation>
    </message>
    <message>
        <source>[All Available Columns]</source>
        <translation>[所有可选列]</translation>
    </message>
    <message>
        <source>[Selected Columns]</source>
        <translation>[已选列]</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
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
    <name>CurrencyListDialog</name>
    <message>
        <source>Currency List</source>
        <translation>货币列表</translation>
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
    <message>
        <source>Base</source>
        <translation>基准</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>汇率</translation>
    </message>
</context>
<context>
    <name>ModifyFontSizeDialog</name>
    <message>
        <source>Modify Font Size</source>
        <translation>修改字体大小</translation>
    </message>
    <message>
        <source>Please input the font size:</source>
        <translation>请输入字体大小：</translation>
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
    <name>NetworkIssueDialog</name>
    <message>
        <source>Network Issues</source>
        <translation>网络问题</translation>
    </message>
    <message>
        <source>Connected to the server ... </source>
        <translation>连接服务器 ... </translation>
    </message>
    <message>
        <source>Logon to the system ... </source>
        <translation>登录系统 ... </translation>
    </message>
    <message>
        <source>Synchronized on messages ... </source>
        <translation>同步消息 ... </translation>
    </message>
    <message>
        <source>Re-Connect</source>
        <translation>重新连接</translation>
    </message>
    <message>
        <source>Stay Offline</source>
        <translation>保持离线</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>PasswordChange</name>
    <message>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>旧密码：</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>新密码：</translation>
    </message>
    <message>
        <source>Verify Password:</source>
        <translation>确认密码：</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PasswordChangeDialog</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please input the old password and try again.</source>
        <translation>请输入旧密码后重试。</translation>
    </message>
    <message>
        <source>Please input the new password and try again.</source>
        <translation>请输入新密码后重试。</translation>
    </message>
    <message>
        <source>Please input the verified password and try again.</source>
        <translation>请输入确认密码后重试。</translation>
    </message>
    <message>
        <source>The verified password doesn&apos;t equal to the new password.</source>
        <translation>确认密码与新密码不一致。</translation>
    </message>
    <message>
        <source>Failed to send message to server, please try it again.</source>
        <translation>无法向服务器发送消息，请重试。</translation>
    </message>
    <message>
        <source>The server did not answer the password change, please try again.</source>
        <translation>服务器未响应密码修改请求，请重试。</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Succeed to change the password.</source>
        <translation>密码修改成功。</translation>
    </message>
    <message>
        <source>Failed to change the password, please try again.</source>
        <translation>密码修改失败，请重试。</translation>
    </message>
</context>
<context>
    <name>PriceTicksWidget</name>
    <message>
        <source>Price Ticks</source>
        <translation>价位</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>this is the price ticks window.</source>
        <translation>这是价位窗口。</translation>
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
        <translation>自定义颜色...</translation>
    </message>
</context>
<context>
    <name>QNetworkIssueDialog</name>
    <message>
        <source>Trying ...</source>
        <translation>正在连接…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>ServerSetting</name>
    <message>
        <source>Server Setting</source>
        <translation>服务器设置</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>服务器信息</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP 地址：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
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
    <name>ServerSettingDialog</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>the IP address is invalid, please input again.</source>
        <translation>IP 地址无效，请重新输入。</translation>
    </message>
    <message>
        <source>the port number is invalid, please input again.</source>
        <translation>端口号无效，请重新输入。</translation>
    </message>
</context>
<context>
    <name>StartupProgressDialog</name>
    <message>
        <source>Please Wait</source>
        <translation>请稍候</translation>
    </message>
    <message>
        <source>Loaded %1 of all the %2 messages ...</source>
        <translation>已加载 %1 条，共 %2 条消息 ...</translation>
    </message>
</context>
</TS>
