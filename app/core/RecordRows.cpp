/*
 * Converts instrument definitions and order messages into SQL insert statements with bound values.
 * Each builder pairs a fixed SQL text with a value list that is matched by position, so column
 * names, question marks and values must agree in order and number. Small helpers first bring the
 * record fields into the form the columns hold, and legInformationText packs the legs into a
 * single text column. Nothing is executed here: the caller receives the finished statement.
 */
#include "app/core/RecordRows.h"

#include "app/core/Digest.h"
#include "client/wire/WireCodec.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The array size is deduced from the field, so fieldText receives the array itself and not a bare
// pointer. The length is passed on explicitly, so the conversion does not look for a terminating
// zero.
template <std::size_t N> QString textColumn(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString charColumn(char value) {
    // A zero code is stored as a blank, so the column holds one visible position instead of an
    // embedded zero character.
    return QString(QLatin1Char(value == 0 ? ' ' : value));
}

// The driver binds a null text as NULL; the columns hold empty texts instead.
QString notNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

qint32 integer(std::uint32_t value) {
    // Keeps the 32 bits and changes only their reading: 4294967295 is stored as -1. Whoever reads
    // the column must cast back to unsigned to get the original id.
    return static_cast<qint32>(value);
}

QString priceFactorText(double value) {
    // The classic locale: the program runs under the user's locale, whose decimal comma must not reach
    // the stored text.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Default stream notation with six significant digits, so 0.1234567 is stored as "0.123457".
    out << value;
    return QString::fromStdString(out.str());
}

} // namespace

double roundedToSixDecimals(double value) {
    // From 1e15 on, neighbouring doubles are already 0.125 or more apart, so there are no six
    // decimals to round. Infinities and NaN also pass through unchanged.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        return value;
    }
    // Removes the noise of a widened float: 0.10000000149 becomes 100000.00149, rounds to 100000
    // and returns as 0.1.
    const double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0.0 ? 0.0 : rounded; // no negative zero in the tables
}

QString legInformationText(const SecurityDefinition& definition) {
    // Other security types give a null text, which insertInstrumentSql turns into an empty one
    // through notNull.
    if (definition.SecurityType != kSecurityTypeBasket && definition.SecurityType != kSecurityTypeSpread) {
        return QString();
    }
    // The form is count[id/factor/ratio;...], for example "2[101/1/1;102/-1/1]". The count is
    // written as received, even when the loop below stops earlier at kMaxLegs.
    QString text = QString::number(definition.LegNumber) + QLatin1Char('[');
    const int legs = definition.LegNumber < kMaxLegs ? definition.LegNumber : kMaxLegs;
    for (int i = 0; i < legs; ++i) {
        const SecurityLeg& leg = definition.Legs[i];
        if (i > 0) {
            text += QLatin1Char(';');
        }
        text += QString::number(leg.SecurityID) + QLatin1Char('/') + priceFactorText(leg.PriceFactor) +
                QLatin1Char('/') + QString::number(leg.LegRatio);
    }
    text += QLatin1Char(']');
    return text;
}

SqlStatement insertInstrumentSql(const SecurityDefinition& d) {
    // "insert or replace" lets a new definition take the place of a row that clashes with it on a
    // unique key.
    static const QString sql = QStringLiteral(
        "insert or replace into instruments (ID, ExchangeID, GroupID, SecurityType, DecimalPlace, TickSize, "
        "TickValue, StrikePrice, ExpireDate, Symbol, Currency, Code, ExchSecurityID, SecurityExchange, "
        "OrdTypeMask, "
        "LegInformation, VersionNumber) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement statement{sql, {}};
    statement.values.reserve(17);
    // One value for each of the 17 columns, in their order. ExpireDate goes in as text, unlike in
    // the messages table, where it is an integer.
    statement.values << integer(d.SecurityID) << qint32(d.ExchangeID) << integer(d.GroupID)
                     << QString(QLatin1Char(d.SecurityType)) << qint32(d.DecimalPlace)
                     << roundedToSixDecimals(d.TickSize) << roundedToSixDecimals(d.TickValue)
                     << roundedToSixDecimals(d.StrikePrice) << QString::number(d.ExpireDate)
                     << textColumn(d.Symbol) << textColumn(d.Currency) << textColumn(d.InstrumentCode)
                     << textColumn(d.ExchSecurityID) << textColumn(d.SecurityExchange)
                     << integer(d.OrdTypeMask) << notNull(legInformationText(d)) << integer(d.VersionNumber);
    return statement;
}

SqlStatement insertOrderMessageSql(const Order& o, int tradeDate) {
    // A plain insert, so unlike an instrument a message never overwrites an earlier row.
    static const QString sql = QStringLiteral(
        "insert into messages (MsgID, MsgType, ExecType, OrdStatus, Side, OrdType, UserID, OrderID, ClOrdID, "
        "OrigClOrdID, AccountID, ExchangeID, StrategyID, InstrumentID, Price, Price2, LastPx, AvgPx, "
        "LastShares, "
        "LeavesQty, OrderQty, CumQty, MinQty, TimeInForce, OrderInfoMask, OrdRejReason, ExpireDate, "
        "TransactTime, "
        "Fees, Margin, Symbol, IDSource, SecurityID, SecurityExchange, ExecID, Account, ExchOrderID, "
        "ExchClOrdID, "
        "ReserveBits, Reserve1, Reserve2, Reserve3, Reserve4, Reserve5, Reserve6, Reserve7, Reserve8, Text, "
        "TradeDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::string_view text = fieldText(o.Text);
    SqlStatement statement{sql, {}};
    statement.values.reserve(49);
    // The 49 values follow the column list. The four notNull({}) entries hold the places of
    // Symbol, IDSource, SecurityID and SecurityExchange; removing one would shift all later values
    // into the wrong columns. OrderInfoMask and ReserveBits are written as decimal text and so
    // avoid the signed 32-bit conversion. The order's Text goes through toBase64String, so a
    // reader of that column has to decode it.
    statement.values << integer(o.MsgID) << charColumn(o.MsgType) << charColumn(o.ExecType)
                     << charColumn(o.OrdStatus) << charColumn(o.Side) << charColumn(o.OrdType)
                     << integer(o.UserID) << integer(o.OrderID) << integer(o.ClOrdID)
                     << integer(o.OrigClOrdID) << integer(o.AccountID) << integer(o.ExchangeID)
                     << integer(o.StrategyID) << integer(o.InstrumentID) << roundedToSixDecimals(o.Price)
                     << roundedToSixDecimals(o.Price2) << roundedToSixDecimals(o.LastPx)
                     << roundedToSixDecimals(o.AvgPx) << qint32(o.LastShares) << qint32(o.LeavesQty)
                     << qint32(o.OrderQty) << qint32(o.CumQty) << qint32(o.MinQty)
                     << charColumn(o.TimeInForce) << QString::number(o.OrderInfoMask)
                     << charColumn(o.OrdRejReason) << integer(o.ExpireDate)
                     << integer(static_cast<std::uint32_t>(o.TransactTime & 0xFFFFFFFFu))
                     << roundedToSixDecimals(o.Fees) << roundedToSixDecimals(o.Margin) << notNull({})
                     << notNull({}) << notNull({}) << notNull({}) << textColumn(o.ExecID)
                     << textColumn(o.Account) << textColumn(o.ExchOrderID) << textColumn(o.ExchClOrdID)
                     << QString::number(o.ReserveBits) << textColumn(o.Reserve1) << textColumn(o.Reserve2)
                     << textColumn(o.Reserve3) << textColumn(o.Reserve4) << textColumn(o.Reserve5)
                     << textColumn(o.Reserve6) << textColumn(o.Reserve7) << textColumn(o.Reserve8)
                     << QString::fromLatin1(toBase64String(std::string(text)).c_str()) << qint32(tradeDate);
    return statement;
}
