/*
 * Turns orders and instrument definitions into text and answers questions about working orders
 * from the caches. For an order, orderFieldValues looks up the account and instrument and converts
 * the fields, and orderToText joins the result with names from the table that orderCsvHeader also
 * prints. A failed lookup travels along that path as an empty list and ends as an empty text. The
 * working-order queries reach an order book only inside a callback handed to withOrderBook, and
 * copy out what they need.
 */
#include "app/core/OrderTexts.h"

#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/TradeCaches.h"
#include "app/core/Vocabulary.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/OrderBook.h"
#include "client/wire/SessionRecords.h"
#include "client/wire/WireCodec.h"

#include <QCoreApplication>
#include <QStringList>

#include <sstream>

namespace {

std::string narrow(const QString& text) {
    return text.toStdString();
}

// The position is the link between a name and its value: orderToText labels value i with name i.
// The order here must match the list returned by orderFieldValues.
const char* const kOrderFieldNames[] = {
    "OrdStatus",  "Side",         "OrdType",  "UserID", "OrderID",     "AccountID",
    "ExchangeID", "InstrumentID", "Price",    "Price2", "LastPx",      "AvgPx",
    "LastShares", "LeavesQty",    "OrderQty", "CumQty", "TimeInForce", "RejectReason",
    "ExpireDate", "TransactTime", "ExecID",   "Text",
};
constexpr size_t kOrderFieldCount = sizeof(kOrderFieldNames) / sizeof(kOrderFieldNames[0]);
// Catches an added or dropped name at compile time. It counts the names only, so the value list
// has to be changed together with them.
static_assert(kOrderFieldCount == 22);

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
QString limitUtf8(const QString& text, qsizetype maxBytes) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes) {
        return text;
    }
    qsizetype n = maxBytes;
    // bytes[n] is the first byte to be dropped. If it is a continuation byte, the cut lies inside
    // a character, so n moves back to the lead byte and the whole character goes. For "abc" plus a
    // three-byte character and a limit of 4, n goes from 4 to 3 and "abc" remains.
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    bytes.truncate(n);
    return QString::fromUtf8(bytes);
}

} // namespace

std::string orderCsvHeader() {
    std::string header;
    for (size_t i = 0; i < kOrderFieldCount; ++i) {
        header += kOrderFieldNames[i];
        if (i + 1 < kOrderFieldCount) {
            header += ", ";
        }
    }
    return header;
}

std::vector<std::string> orderFieldValues(const TradeCaches& caches, const Order& order, int priceDigits) {
    const std::optional<AccountRecord> account = caches.account(order.AccountID);
    const std::optional<SecurityDefinition> security = caches.security(order.InstrumentID);
    // Both records are needed for the code and exchange columns. Callers recognise the failure by
    // the empty list, since a successful result has an entry for each name.
    if (!account || !security) {
        return {};
    }
    // Precision in the stream's default notation counts significant digits, not decimals. With 6
    // digits 3456.25 stays "3456.25", but 1234567.5 becomes "1.23457e+06".
    const auto price = [priceDigits](double value) {
        std::ostringstream out;
        out.precision(priceDigits);
        out << value;
        return out.str();
    };
    // Keep this sequence equal to kOrderFieldNames. The UserID column is filled with the user name
    // from the caches, not with a number from the order, and only the low 32 bits of TransactTime
    // are taken as seconds.
    return {
        narrow(ordStatusText(order.OrdStatus)),
        narrow(sideText(order.Side)),
        narrow(ordTypeText(order.OrdType)),
        caches.userName(),
        std::to_string(order.OrderID),
        std::string(fieldText(account->AccountCode)),
        std::string(fieldText(security->SecurityExchange)),
        std::string(fieldText(security->InstrumentCode)),
        price(order.Price),
        price(order.Price2),
        price(order.LastPx),
        price(order.AvgPx),
        std::to_string(order.LastShares),
        std::to_string(order.LeavesQty),
        std::to_string(order.OrderQty),
        std::to_string(order.CumQty),
        narrow(timeInForceText(order.TimeInForce)),
        narrow(rejectReasonText(order.OrdRejReason)),
        std::to_string(order.ExpireDate),
        narrow(timeText(static_cast<unsigned>(order.TransactTime & 0xFFFFFFFFu), false)),
        std::string(fieldText(order.ExecID)),
        std::string(fieldText(order.Text)),
    };
}

std::string orderToText(const TradeCaches& caches, const Order& order, bool withLabels) {
    const std::vector<std::string> values = orderFieldValues(caches, order, 6);
    std::string text;
    // An empty value list skips the loop, so an order that could not be resolved gives an empty
    // text and no stray labels.
    for (size_t field = 0; field < values.size(); ++field) {
        if (field > 0) {
            text += ", ";
        }
        if (withLabels) {
            text += kOrderFieldNames[field];
            text += ": ";
        }
        text += values[field];
    }
    return text;
}

std::string securityDefinitionText(const SecurityDefinition& d) {
    std::ostringstream out;
    out << "MsgType: " << narrow(msgTypeName(d.MsgType)) << ", ";
    out << "RequestID: " << d.RequestID << ", ";
    // The casts to int on the small fields make the stream print a number; a char type would come
    // out as a character.
    out << "ExchangeID: " << static_cast<int>(d.ExchangeID) << ", ";
    out << "SecurityType: " << narrow(securityTypeName(d.SecurityType)) << ", ";
    out << "DecimalPlace: " << static_cast<int>(d.DecimalPlace) << ", ";
    out << "TickSize: " << d.TickSize << ", ";
    out << "TickValue: " << d.TickValue << ", ";
    out << "StrikePrice: " << d.StrikePrice << ", ";
    out << "Version: " << d.VersionNumber << ", ";
    out << "GroupID: " << d.GroupID << ", ";
    out << "SecurityID: " << d.SecurityID << ", ";
    out << "ExpiredDate: " << d.ExpireDate << ", ";
    out << "OrdTypeMask: " << d.OrdTypeMask << ", ";
    out << "Symbol: " << fieldText(d.Symbol) << ", ";
    out << "Currency: " << fieldText(d.Currency) << ", ";
    out << "InstrumentCode: " << fieldText(d.InstrumentCode) << ", ";
    out << "ExchSecurityID: " << fieldText(d.ExchSecurityID) << ", ";
    out << "SecurityExchange: " << fieldText(d.SecurityExchange) << ", ";
    out << "LegNumber: " << static_cast<int>(d.LegNumber) << " - ";
    // A leg count beyond the array (a record not from the decoder) never reads past it.
    const int legs = d.LegNumber < kMaxLegs ? d.LegNumber : kMaxLegs;
    // LegNumber is printed above as received, while this loop stops at kMaxLegs, so the stated
    // count can exceed the legs listed. Legs are numbered from 1 in the text, and each one ends
    // with ", ", which leaves a separator at the end.
    for (int i = 0; i < legs; ++i) {
        const SecurityLeg& leg = d.Legs[i];
        out << "Leg[" << (i + 1) << "]<SecurityID: " << leg.SecurityID << ", PriceFactor: " << leg.PriceFactor
            << ", LegRatio: " << static_cast<int>(leg.LegRatio) << ">, ";
    }
    return out.str();
}

void logOrderMessage(const TradeCaches& caches, const Order& order) {
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // valid during the call.
    writeLog(LM_INFO, "%s", orderToText(caches, order, true).c_str());
}

void logSecurityDefinition(const SecurityDefinition& definition) {
    writeLog(LM_INFO, "%s", securityDefinitionText(definition).c_str());
}

QString orderConfirmationText(char ordType, char timeInForce, char decimals, char side, int quantity,
                              double price, double price2) {
    const QString format = QCoreApplication::translate(
        "QObject", "Order Type:\t%1\nBuy or Sell:\t%2\nQuantity:\t%3\nPrice:\t%4\nPrice2:\t%5\t");
    const signed char places = static_cast<signed char>(decimals);
    // Any side code other than '1' is shown as a sale.
    const QString sideName = QCoreApplication::translate("QObject", side == '1' ? "Buy" : "Sell");
    // One replacement pass over the translated text: a "%" inside a value is never read as a placeholder,
    // and a translation cannot make the text read arguments that are not there.
    const QString text = format.arg(orderTypeText(ordType, timeInForce), sideName, QString::number(quantity),
                                    priceText(places, static_cast<float>(price)),
                                    priceText(places, static_cast<float>(price2)));
    return limitUtf8(text, 1023);
}

QString orderExtraText(const Order&, const SecurityDefinition&) {
    return QString();
}

QString orderExtraTooltip(const Order&, const SecurityDefinition&) {
    return QString();
}

QString chinaExchangeFlagText(const TradeCaches& caches, const QString& key) {
    // Empty parts are kept so that the count of three reflects the colons: "ChinaExchangeFlag::5"
    // still passes the test below, with an empty instrument id.
    const QStringList parts = key.split(QLatin1Char(':'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 3 || parts[0] != QLatin1String("ChinaExchangeFlag")) {
        return QString();
    }
    bool ok = false;
    unsigned instrumentId = parts[1].toUInt(&ok);
    // An unreadable id does not end the function; it becomes a lookup of instrument 0, and the
    // cache decides the result.
    if (!ok) {
        instrumentId = 0;
    }
    unsigned infoMask = parts[2].toUInt(&ok);
    // An unreadable mask is treated as 0, so a cached instrument still gets a text.
    if (!ok) {
        infoMask = 0;
    }
    const std::optional<SecurityDefinition> definition = caches.security(instrumentId);
    return definition ? openCloseHedgeText(*definition, infoMask) : QString();
}

QString openCloseHedgeText(const SecurityDefinition& definition, unsigned infoMask) {
    // Starting values for the two output parameters, so both characters are defined whatever the
    // call writes.
    char openClose = '0';
    char hedge = '1';
    getOpenCloseAndHedge(infoMask, &openClose, &hedge);
    QString text;
    if (definition.SecurityType != kSecurityTypeSpread) {
        text = positionEffectText(openClose);
    }
    // The slash is added even when the first half was left out, so the text of a spread begins
    // with "/".
    return text + QLatin1Char('/') + hedgeFlagText(hedge);
}

bool isWorkingOrder(const Order& order) {
    return !OrdStatus::isEnded(order.OrdStatus);
}

bool hasWorkingOrders(const TradeCaches& caches, unsigned accountId, unsigned instrumentId) {
    bool working = false;
    // The lambda writes to a local variable by reference, so it has to run before withOrderBook
    // returns. Without a book the initial false stands.
    caches.withOrderBook(instrumentId,
                         [&](const OrderBook& book) { working = book.hasWorkingOrders(accountId); });
    return working;
}

bool workingOrders(const TradeCaches& caches, unsigned accountId, unsigned instrumentId,
                   std::vector<Order>& out) {
    // The orders are copied into out within the callback, so nothing belonging to the book is used
    // after it. A false from withOrderBook means there is no book, which is kept apart from a book
    // without matching orders.
    if (!caches.withOrderBook(instrumentId,
                              [&](const OrderBook& book) { out = book.workingOrders(accountId); })) {
        return false;
    }
    return !out.empty();
}

bool isSpread(const TradeCaches& caches, unsigned instrumentId) {
    // Id 0 stands for no instrument and is answered without a cache lookup.
    if (instrumentId == 0) {
        return false;
    }
    const std::optional<SecurityDefinition> definition = caches.security(instrumentId);
    return definition && definition->SecurityType == kSecurityTypeSpread;
}
