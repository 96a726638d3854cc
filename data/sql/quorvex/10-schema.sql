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
-- default: the exchanges whose orders carry the open/close and hedge flags, and the trading server (the
-- simulator's address and port, so a new user of a fresh installation reaches the simulator that ./run.sh
-- starts).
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
');
