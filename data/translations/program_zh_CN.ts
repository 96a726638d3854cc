<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LoginDialog</name>
    <message>
        <source>Quorvex</source>
        <translation>Quorvex</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please input the user name and try again.</source>
        <translation>请输入用户名后重试。</translation>
    </message>
    <message>
        <source>Please input the password and try again.</source>
        <translation>请输入密码后重试。</translation>
    </message>
    <message>
        <source>The user name can&apos;t be used, please input another one and try again.</source>
        <translation>该用户名无法使用，请输入其他用户名后重试。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The folder of the user can&apos;t be prepared, please check the data folder.</source>
        <translation>无法准备该用户的文件夹，请检查数据文件夹。</translation>
    </message>
    <message>
        <source>The settings file of the user can&apos;t be created from the template, please check the installation.</source>
        <translation>无法从模板创建该用户的设置文件，请检查安装。</translation>
    </message>
    <message>
        <source>The current user has logged into server.</source>
        <translation>当前用户已登录到服务器。</translation>
    </message>
    <message>
        <source>Failed to connect to server, please 
check the IP and port and try again.</source>
        <translation>连接服务器失败，请
检查 IP 地址和端口后重试。</translation>
    </message>
    <message>
        <source>The server did not answer the login in time, please try again.</source>
        <translation>服务器未及时响应登录，请重试。</translation>
    </message>
    <message>
        <source>The connection to the server was lost during the login, please try again.</source>
        <translation>登录过程中与服务器的连接已断开，请重试。</translation>
    </message>
</context>
<context>
    <name>QMainWidget</name>
    <message>
        <source>show the hot quotes.</source>
        <translation>显示报价列表。</translation>
    </message>
    <message>
        <source>show the chart window.</source>
        <translation>显示图表窗口。</translation>
    </message>
    <message>
        <source>add hot quotes.</source>
        <translation>添加报价。</translation>
    </message>
    <message>
        <source>remove hot quotes.</source>
        <translation>删除报价。</translation>
    </message>
    <message>
        <source>add separator.</source>
        <translation>添加分隔行。</translation>
    </message>
    <message>
        <source>remove separator.</source>
        <translation>删除分隔行。</translation>
    </message>
    <message>
        <source>move up quotes.</source>
        <translation>上移报价。</translation>
    </message>
    <message>
        <source>move down quotes.</source>
        <translation>下移报价。</translation>
    </message>
    <message>
        <source>show or hide the trade window.</source>
        <translation>显示或隐藏交易窗口。</translation>
    </message>
    <message>
        <source>show or hide the depth window.</source>
        <translation>显示或隐藏深度窗口。</translation>
    </message>
    <message>
        <source>show normal mouse arrow.</source>
        <translation>显示普通鼠标箭头。</translation>
    </message>
    <message>
        <source>show cross cursor.</source>
        <translation>显示十字光标。</translation>
    </message>
    <message>
        <source>draw horizontal line.</source>
        <translation>画水平线。</translation>
    </message>
    <message>
        <source>draw vertical line.</source>
        <translation>画垂直线。</translation>
    </message>
    <message>
        <source>draw oblique line.</source>
        <translation>画斜线。</translation>
    </message>
    <message>
        <source>draw hand up image.</source>
        <translation>画向上手势图。</translation>
    </message>
    <message>
        <source>draw hand down image.</source>
        <translation>画向下手势图。</translation>
    </message>
    <message>
        <source>draw arrow up image.</source>
        <translation>画向上箭头。</translation>
    </message>
    <message>
        <source>draw arrow down image.</source>
        <translation>画向下箭头。</translation>
    </message>
    <message>
        <source>draw stop sign image.</source>
        <translation>画停止标记。</translation>
    </message>
    <message>
        <source>draw check sign image.</source>
        <translation>画对勾标记。</translation>
    </message>
    <message>
        <source>CandleStick Chart.</source>
        <translation>蜡烛图。</translation>
    </message>
    <message>
        <source>Bar Line Chart.</source>
        <translation>折线图。</translation>
    </message>
    <message>
        <source>Curve Line Chart.</source>
        <translation>曲线图。</translation>
    </message>
    <message>
        <source>Jump to The Left-Most.</source>
        <translation>跳到最左边。</translation>
    </message>
    <message>
        <source>Jump to The Right-Most.</source>
        <translation>跳到最右边。</translation>
    </message>
    <message>
        <source>Zoom In.</source>
        <translation>放大。</translation>
    </message>
    <message>
        <source>Zoom Out.</source>
        <translation>缩小。</translation>
    </message>
    <message>
        <source>Default Zoom.</source>
        <translation>默认缩放。</translation>
    </message>
    <message>
        <source>Working-Orders</source>
        <translation>挂单</translation>
    </message>
    <message>
        <source>Completed-Orders</source>
        <translation>已完成订单</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>持仓</translation>
    </message>
    <message>
        <source>Nimbal Quotes</source>
        <translation>Nimbal 报价</translation>
    </message>
    <message>
        <source>Nimbal Charts</source>
        <translation>Nimbal 图表</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>模拟</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>实盘</translation>
    </message>
    <message>
        <source> - Reconnecting </source>
        <translation> - 正在重新连接 </translation>
    </message>
    <message>
        <source>User Disabled</source>
        <translation>用户已停用</translation>
    </message>
    <message>
        <source>The trader has been disabled in the server side.</source>
        <translation>该交易员已在服务器端被停用。</translation>
    </message>
    <message>
        <source>please close the Quorvex.</source>
        <translation>请关闭 Quorvex。</translation>
    </message>
    <message>
        <source>User Logon</source>
        <translation>用户登录</translation>
    </message>
    <message>
        <source>The trader has logged into the server in another place.</source>
        <translation>该交易员已在其他地方登录服务器。</translation>
    </message>
    <message>
        <source>Force Logout</source>
        <translation>强制退出</translation>
    </message>
    <message>
        <source>The trader has been forcedly logged out in the server side.</source>
        <translation>该交易员已在服务器端被强制退出。</translation>
    </message>
    <message>
        <source>EOD Process</source>
        <translation>日终处理</translation>
    </message>
    <message>
        <source>The trader has been temporarily paused 
because of the end of day process.</source>
        <translation>由于日终处理，
该交易员已被暂停。</translation>
    </message>
    <message>
        <source>please restart and try again later.</source>
        <translation>请稍后重新启动再试。</translation>
    </message>
    <message>
        <source>Notify</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>The network is OK currently.</source>
        <translation>当前网络正常。</translation>
    </message>
    <message>
        <source>Update All Information</source>
        <translation>更新全部信息</translation>
    </message>
    <message>
        <source>Do you want to update contracts and orders from server?</source>
        <translation>是否从服务器重新更新合约和订单？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The program could not be restarted, please start it again.</source>
        <translation>程序无法重新启动，请再次启动它。</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>close application</source>
        <translation>关闭程序</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>重置(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;ReConnect</source>
        <translation>重新连接(&amp;C)</translation>
    </message>
    <message>
        <source>recover network connection</source>
        <translation>恢复网络连接</translation>
    </message>
    <message>
        <source>&amp;Change Password</source>
        <translation>修改密码(&amp;P)</translation>
    </message>
    <message>
        <source>Theme Settings</source>
        <translation>主题设置</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Currency Settings</source>
        <translation>货币设置</translation>
    </message>
    <message>
        <source>Font Size Settings</source>
        <translation>字体大小设置</translation>
    </message>
    <message>
        <source>Export Orders</source>
        <translation>导出订单</translation>
    </message>
    <message>
        <source>Export Fills</source>
        <translation>导出成交</translation>
    </message>
    <message>
        <source>Export Orders and Fills</source>
        <translation>导出订单和成交</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>About Us</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Show the software information</source>
        <translation>显示软件信息</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Indicators</source>
        <translation>指标(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Themes</source>
        <translation>主题(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Exports</source>
        <translation>导出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Add </source>
        <translation>添加 </translation>
    </message>
    <message>
        <source>Chart Operation</source>
        <translation>图表操作</translation>
    </message>
    <message>
        <source>Chart Style</source>
        <translation>图表样式</translation>
    </message>
    <message>
        <source>Bar Data Type</source>
        <translation>K线周期</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Csv Files (*.csv);;All Files (*.*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>The file could not be written, please choose another one and try again.</source>
        <translation>无法写入该文件，请选择其他文件后重试。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>This version of Quorvex is deprecated and 
will not be supported, do you want to upgrade now?</source>
        <translation>此版本的 Quorvex 已过时，
将不再受支持，是否现在升级？</translation>
    </message>
</context>
</TS>
