-- The configuration database "NimbalConfig.dat": the program version in table versions, and the template
-- of every per-user database (each user's database starts as a copy of this file).

-- The version of this template; the data folder is named after the highest row, and a user database of
-- another version is replaced by a fresh copy at login.
create table versions (
    VersionNumber text not null primary key
);
insert into versions (VersionNumber) values ('1.0.0');

-- Instrument definitions as the server sent them, one row per instrument id.
create table instruments (
    ID integer not null primary key,
    ExchangeID integer not null default 0,
    GroupID integer not null default 0,
    SecurityType text not null default '',
    DecimalPlace integer not null default 0,
    TickSize real not null default 0,
    TickValue real not null default 0,
    StrikePrice real not null default 0,
    ExpireDate text not null default '0',
    Symbol text not null default '',
    Currency text not null default '',
    Code text not null default '',
    ExchSecurityID text not null default '',
    SecurityExchange text not null default '',
    OrdTypeMask integer not null default 0,
    LegInformation text not null default '',
    VersionNumber integer not null default 0
);

-- Every order message sent or received, in arrival order (ID grows with every insert and is never reused).
-- TradeDate is the server's trade date of the logon during which the message was stored.
create table messages (
    ID integer primary key autoincrement,
    MsgID integer not null default 0,
    MsgType text not null default ' ',
    ExecType text not null default ' ',
    OrdStatus text not null default ' ',
    Side text not null default ' ',
    OrdType text not null default ' ',
    UserID integer not null default 0,
    OrderID integer not null default 0,
    ClOrdID integer not null default 0,
    OrigClOrdID integer not null default 0,
    AccountID integer not null default 0,
    ExchangeID integer not null default 0,
    StrategyID integer not null default 0,
    InstrumentID integer not null default 0,
    Price real not null default 0,
    Price2 real not null default 0,
    LastPx real not null default 0,
    AvgPx real not null default 0,
    LastShares integer not null default 0,
    LeavesQty integer not null default 0,
    OrderQty integer not null default 0,
    CumQty integer not null default 0,
    MinQty integer not null default 0,
    TimeInForce text not null default ' ',
    OrderInfoMask text not null default '0',
    OrdRejReason text not null default ' ',
    ExpireDate integer not null default 0,
    TransactTime integer not null default 0,
    Fees real not null default 0,
    Margin real not null default 0,
    Symbol text not null default '',
    IDSource text not null default '',
    SecurityID text not null default '',
    SecurityExchange text not null default '',
    ExecID text not null default '',
    Account text not null default '',
    ExchOrderID text not null default '',
    ExchClOrdID text not null default '',
    ReserveBits text not null default '0',
    Reserve1 text not null default '',
    Reserve2 text not null default '',
    Reserve3 text not null default '',
    Reserve4 text not null default '',
    Reserve5 text not null default '',
    Reserve6 text not null default '',
    Reserve7 text not null default '',
    Reserve8 text not null default '',
    Text text not null default '',
    TradeDate integer not null default 0
);
create index messages_by_trade_date on messages (TradeDate);
create index messages_by_account on messages (AccountID, ID);

-- The server ("host:port") of the last logon that changed the cached data. The shipped row matches no
-- server, so the first logon of a new user records its server.
create table info (
    INFO text not null primary key,
    DateCreated text not null default (strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'))
);
insert into info (INFO, DateCreated) values ('', '1970-01-01T00:00:00.000');

-- One row: above the highest client order id the user has used.
create table user_order_sequence (
    UserOrderIDSequence integer not null default 0,
    DateLastUpdated text
);
insert into user_order_sequence (UserOrderIDSequence, DateLastUpdated) values (0, null);

-- Names offered as order tags.
create table tag_list (
    Name text not null primary key
);

-- The accounts the user has enabled.
create table account_list (
    AccountID integer not null primary key,
    Enabled integer not null default 0
);

-- The price ladders open when the main window last closed, with their window geometry.
create table reflectors (
    UUID text not null primary key,
    AccountID integer not null default 0,
    InstrumentID integer not null default 0,
    Quantity integer not null default 0,
    PriceCount integer not null default 0,
    Left integer not null default 0,
    Top integer not null default 0,
    Width integer not null default 0,
    Height integer not null default 0,
    EnableMktOrder integer not null default 0
);

-- Chart drawings per instrument and bar type (the bar type's character code); DateCreated is the time of
-- the row's last save in seconds since 1970 UTC, so drawings not saved for 30 days can be purged.
create table chart_drawings (
    InstrumentID integer not null,
    BarDataType integer not null,
    DrawingList text not null default '',
    DateCreated integer not null default (cast(strftime('%s', 'now') as integer)),
    primary key (InstrumentID, BarDataType)
);
