-- The data database "Quorvex.dat", shared by every user of one program version: the users who logged on
-- here, the languages and their fonts, and the settings-file templates. The rows of Languages and fonts
-- follow in their own file; the indicator catalogue views are added from generated SQL.

-- One row per user who logged on with this version. Password is always written as an empty text: the
-- program never keeps a password. LastUsed is 1 on the row of the latest successful logon.
create table users (
    Name text not null primary key,
    Password text not null default '',
    LastUsed integer not null default 0,
    DateLastUpdated text,
    BaseCurrency text not null default ''
);

-- The languages of the user interface; TranslationFile is the compiled translation loaded for it.
create table Languages (
    ID integer primary key,
    Language text not null,
    TranslationFile text not null default '',
    LastUsed integer not null default 0
);

-- Fonts per language and widget class ("QWidget" is the fallback class). Flags are 0 or 1.
create table fonts (
    WidgetName text not null,
    LanguageID integer not null,
    FontName text not null,
    FontSize integer not null,
    FontBold integer not null default 0,
    FontItalic integer not null default 0,
    FontUnderline integer not null default 0,
    FontStrikeOut integer not null default 0,
    FontKerning integer not null default 0
);
create index fonts_by_language on fonts (LanguageID, WidgetName);

-- Templates of the per-user settings file; a new user's file is a copy of the one with the highest ID.
-- Every reader of the file passes its own default, so the template only holds what has no sensible
-- default: the exchanges whose orders carry the open/close and hedge flags, the trading server (the
-- simulator's address and port, so a new user of a fresh installation reaches the simulator that ./run.sh
-- starts), and the two colour themes with their chart templates (the colours of the theme dialog's black
-- and white presets; without a theme every chart colour and the board's price colours would be black).
create table templates (
    ID integer primary key,
    IniTemplate text not null
);
insert into templates (ID, IniTemplate) values (1,
'[ExchangeConfig]
ChineseExchangeCount=3
ChineseExchange_1=CFFEX
ChineseExchange_2=SHFE
ChineseExchange_3=CZCE

[Server]
IPAddress=127.0.0.1
PortNumber=7200

[Configuration]
ActiveConfig=1

[Configuration_1]
ConfigName=Black Theme
MainChartTemplate=BlackMainChart
TickDataChartTemplate=BlackTickChart
IncreasedPriceColor=255 0 0
DecreasedPriceColor=0 255 0

[Configuration_2]
ConfigName=White Theme
MainChartTemplate=WhiteMainChart
TickDataChartTemplate=WhiteTickChart
IncreasedPriceColor=255 0 0
DecreasedPriceColor=0 128 0

[BlackMainChart]
TickDataLineColor=255 255 255
BullishAxisColor=128 128 128
BullishColor=0 255 0
BearishAxisColor=128 128 128
BearishColor=255 0 0
BullishFilled=N
BearishFilled=Y
ShowGridLine=Y
GridLineColor=64 64 64
ShowCrossLine=Y
CrossLineColor=255 255 255
ShowOrderLine=Y
BorderColor=255 255 255
AxisXLabelColor=255 255 255
AxisYLabelColor=255 255 255
BackgroundColor=16 16 16
ChartInfoColor=255 255 255
DrawLineColor=255 0 0
OrderTextColor=255 255 255
BuyOrderLineColor=0 0 255
SellOrderLineColor=255 0 0
ShowActiveFilledOrder=Y
ShowActiveNonFilledOrder=Y
ShowInactiveFilledOrder=Y
ShowInactiveNonFilledOrder=N
BuyActiveNonFilledTriangleBorderColor=0 0 255
BuyActiveNonFilledTriangleInsideColor=0 0 255
BuyActiveFilledTriangleBorderColor=0 0 255
BuyActiveFilledTriangleInsideColor=0 0 255
BuyInactiveNonFilledTriangleBorderColor=128 128 128
BuyInactiveNonFilledTriangleInsideColor=128 128 128
BuyInactiveFilledTriangleBorderColor=128 128 128
BuyInactiveFilledTriangleInsideColor=128 128 128
SellActiveNonFilledTriangleBorderColor=255 0 0
SellActiveNonFilledTriangleInsideColor=255 0 0
SellActiveFilledTriangleBorderColor=255 0 0
SellActiveFilledTriangleInsideColor=255 0 0
SellInactiveNonFilledTriangleBorderColor=128 128 128
SellInactiveNonFilledTriangleInsideColor=128 128 128
SellInactiveFilledTriangleBorderColor=128 128 128
SellInactiveFilledTriangleInsideColor=128 128 128

[BlackTickChart]
TickDataLineColor=255 255 255
BullishAxisColor=128 128 128
BullishColor=0 255 0
BearishAxisColor=128 128 128
BearishColor=255 0 0
BullishFilled=N
BearishFilled=Y
ShowGridLine=Y
GridLineColor=64 64 64
ShowCrossLine=Y
CrossLineColor=255 255 255
ShowOrderLine=Y
BorderColor=255 255 255
AxisXLabelColor=255 255 255
AxisYLabelColor=255 255 255
BackgroundColor=16 16 16
ChartInfoColor=255 255 255
DrawLineColor=255 0 0
OrderTextColor=255 255 255
BuyOrderLineColor=0 0 255
SellOrderLineColor=255 0 0
ShowActiveFilledOrder=Y
ShowActiveNonFilledOrder=Y
ShowInactiveFilledOrder=Y
ShowInactiveNonFilledOrder=N
BuyActiveNonFilledTriangleBorderColor=0 0 255
BuyActiveNonFilledTriangleInsideColor=0 0 255
BuyActiveFilledTriangleBorderColor=0 0 255
BuyActiveFilledTriangleInsideColor=0 0 255
BuyInactiveNonFilledTriangleBorderColor=128 128 128
BuyInactiveNonFilledTriangleInsideColor=128 128 128
BuyInactiveFilledTriangleBorderColor=128 128 128
BuyInactiveFilledTriangleInsideColor=128 128 128
SellActiveNonFilledTriangleBorderColor=255 0 0
SellActiveNonFilledTriangleInsideColor=255 0 0
SellActiveFilledTriangleBorderColor=255 0 0
SellActiveFilledTriangleInsideColor=255 0 0
SellInactiveNonFilledTriangleBorderColor=128 128 128
SellInactiveNonFilledTriangleInsideColor=128 128 128
SellInactiveFilledTriangleBorderColor=128 128 128
SellInactiveFilledTriangleInsideColor=128 128 128

[WhiteMainChart]
TickDataLineColor=0 0 0
BullishAxisColor=64 64 64
BullishColor=0 0 0
BearishAxisColor=64 64 64
BearishColor=128 128 128
BullishFilled=Y
BearishFilled=N
ShowGridLine=Y
GridLineColor=64 64 64
ShowCrossLine=Y
CrossLineColor=0 0 0
ShowOrderLine=Y
BorderColor=0 0 0
AxisXLabelColor=0 0 0
AxisYLabelColor=0 0 0
BackgroundColor=255 255 255
ChartInfoColor=0 0 0
DrawLineColor=255 0 0
OrderTextColor=128 0 128
BuyOrderLineColor=0 0 255
SellOrderLineColor=255 0 0
ShowActiveFilledOrder=Y
ShowActiveNonFilledOrder=Y
ShowInactiveFilledOrder=Y
ShowInactiveNonFilledOrder=N
BuyActiveNonFilledTriangleBorderColor=0 0 255
BuyActiveNonFilledTriangleInsideColor=0 0 255
BuyActiveFilledTriangleBorderColor=0 0 255
BuyActiveFilledTriangleInsideColor=0 0 255
BuyInactiveNonFilledTriangleBorderColor=128 128 128
BuyInactiveNonFilledTriangleInsideColor=128 128 128
BuyInactiveFilledTriangleBorderColor=128 128 128
BuyInactiveFilledTriangleInsideColor=128 128 128
SellActiveNonFilledTriangleBorderColor=255 0 0
SellActiveNonFilledTriangleInsideColor=255 0 0
SellActiveFilledTriangleBorderColor=255 0 0
SellActiveFilledTriangleInsideColor=255 0 0
SellInactiveNonFilledTriangleBorderColor=128 128 128
SellInactiveNonFilledTriangleInsideColor=128 128 128
SellInactiveFilledTriangleBorderColor=128 128 128
SellInactiveFilledTriangleInsideColor=128 128 128

[WhiteTickChart]
TickDataLineColor=0 0 0
BullishAxisColor=64 64 64
BullishColor=0 0 0
BearishAxisColor=64 64 64
BearishColor=128 128 128
BullishFilled=Y
BearishFilled=N
ShowGridLine=Y
GridLineColor=64 64 64
ShowCrossLine=Y
CrossLineColor=0 0 0
ShowOrderLine=Y
BorderColor=0 0 0
AxisXLabelColor=0 0 0
AxisYLabelColor=0 0 0
BackgroundColor=255 255 255
ChartInfoColor=0 0 0
DrawLineColor=255 0 0
OrderTextColor=128 0 128
BuyOrderLineColor=0 0 255
SellOrderLineColor=255 0 0
ShowActiveFilledOrder=Y
ShowActiveNonFilledOrder=Y
ShowInactiveFilledOrder=Y
ShowInactiveNonFilledOrder=N
BuyActiveNonFilledTriangleBorderColor=0 0 255
BuyActiveNonFilledTriangleInsideColor=0 0 255
BuyActiveFilledTriangleBorderColor=0 0 255
BuyActiveFilledTriangleInsideColor=0 0 255
BuyInactiveNonFilledTriangleBorderColor=128 128 128
BuyInactiveNonFilledTriangleInsideColor=128 128 128
BuyInactiveFilledTriangleBorderColor=128 128 128
BuyInactiveFilledTriangleInsideColor=128 128 128
SellActiveNonFilledTriangleBorderColor=255 0 0
SellActiveNonFilledTriangleInsideColor=255 0 0
SellActiveFilledTriangleBorderColor=255 0 0
SellActiveFilledTriangleInsideColor=255 0 0
SellInactiveNonFilledTriangleBorderColor=128 128 128
SellInactiveNonFilledTriangleInsideColor=128 128 128
SellInactiveFilledTriangleBorderColor=128 128 128
SellInactiveFilledTriangleInsideColor=128 128 128
');
