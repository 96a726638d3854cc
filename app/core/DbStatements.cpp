/*
 * Builds SQL text and bound value lists without opening or touching a database; the caller runs
 * the results through a DBOperator. Fixed queries come back as plain strings, while those that
 * depend on ids or a date come back as SqlStatement. Both id-list builders size their "?" list to
 * the values they bind, and they part ways once a list exceeds kMaxBoundValuesPerStatement: the
 * delete is split, the select switches to a JSON array.
 */
#include "app/core/DbStatements.h"

#include <QStringList>

namespace {

// Joins `count` question marks with commas: 3 gives "?,?,?". Zero gives an empty text, and SQLite
// accepts the resulting "in ()" as a list that matches no row.
QString placeholders(int count) {
    QString text;
    text.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return text;
}

} // namespace

// Within an exchange, rows of SecurityType 'S' sort by Code and the others by Symbol, with
// ExpireDate settling ties.
QString selectInstrumentsSql() {
    return QStringLiteral("select ID, ExchangeID, GroupID, SecurityType, DecimalPlace, TickSize, TickValue, "
                          "StrikePrice, ExpireDate, "
                          "Symbol, Currency, Code, ExchSecurityID, SecurityExchange, OrdTypeMask, "
                          "VersionNumber, LegInformation from "
                          "instruments order by SecurityExchange asc, (case when SecurityType = 'S' then "
                          "Code else Symbol end) asc, "
                          "ExpireDate asc");
}

QString deleteInstrumentsSql() {
    return QStringLiteral("delete from instruments");
}

QString deleteMessagesSql() {
    return QStringLiteral("delete from messages");
}

// On an empty table max(ID) is null, the comparison matches nothing and the query returns no row.
QString selectIniTemplateSql() {
    return QStringLiteral("select IniTemplate from templates where ID = (select max(ID) from templates)");
}

QString selectLanguagesSql() {
    return QStringLiteral("select ID, Language, TranslationFile, LastUsed from Languages");
}

QString selectFontSettingsSql() {
    return QStringLiteral(
        "select f.WidgetName, f.LanguageID, f.FontName, f.FontSize, f.FontBold, f.FontItalic, "
        "f.FontUnderline, f.FontStrikeOut, f.FontKerning from fonts f order by f.LanguageID asc ");
}

// "desc" applies to Name alone; LastUsed sorts ascending, so the largest value comes last.
QString selectLoginUsersSql() {
    return QStringLiteral(
        "select u.Name as Name, u.Password as Password from users u order by u.LastUsed, u.Name desc");
}

QString countInstrumentsSql() {
    return QStringLiteral("select count(*) from instruments i");
}

QList<SqlStatement> deleteInstrumentsByIdValues(const QVariantList& ids) {
    QList<SqlStatement> statements;
    // 1200 ids give three statements of 500, 500 and 200 values, as mid() stops at the end of the
    // list. They are atomic together only inside a transaction of the caller.
    for (int start = 0; start < ids.size(); start += kMaxBoundValuesPerStatement) {
        const QVariantList chunk = ids.mid(start, kMaxBoundValuesPerStatement);
        statements.append(SqlStatement{
            QStringLiteral("delete from instruments where ID in (%1)").arg(placeholders(int(chunk.size()))),
            chunk});
    }
    return statements;
}

SqlStatement deleteMessagesOfOtherDaysSql(int tradeDate) {
    return SqlStatement{QStringLiteral("delete from messages where TradeDate <> ?"), {tradeDate}};
}

SqlStatement selectAccountMessagesValues(const QVariantList& accountIds) {
    static const QString columns = QStringLiteral(
        "select MsgID, MsgType, ExecType, OrdStatus, Side, OrdType, UserID, OrderID, ClOrdID, OrigClOrdID, "
        "AccountID, ExchangeID, StrategyID, InstrumentID, Price, Price2, LastPx, AvgPx, LastShares, "
        "LeavesQty, "
        "OrderQty, CumQty, MinQty, TimeInForce, OrderInfoMask, OrdRejReason, ExpireDate, TransactTime, "
        "Symbol, "
        "IDSource, SecurityID, SecurityExchange, ExecID, Account, ExchOrderID, ExchClOrdID, ReserveBits, "
        "Reserve1, "
        "Reserve2, Reserve3, Reserve4, Reserve5, Reserve6, Reserve7, Reserve8, Text, Fees, Margin from "
        "messages ");
    // Rows whose ExecType is null are left out too, since "<>" is not true for null.
    static const QString tail = QStringLiteral(" and ExecType <> 'D' order by ID asc");
    if (accountIds.size() <= kMaxBoundValuesPerStatement) {
        return SqlStatement{
            columns + QStringLiteral("where AccountID in (%1)").arg(placeholders(int(accountIds.size()))) +
                tail,
            accountIds};
    }
    QStringList numbers;
    numbers.reserve(accountIds.size());
    for (const QVariant& id : accountIds) {
        // Converting to a number first means only digits and a sign reach the JSON text: ids 5, 7
        // and 9 become [5,7,9].
        numbers.append(QString::number(id.toLongLong()));
    }
    const QString array = QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
    return SqlStatement{
        columns + QStringLiteral("where AccountID in (select value from json_each(?))") + tail, {array}};
}
