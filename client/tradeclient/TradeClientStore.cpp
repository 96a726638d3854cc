// The trade client's local store: instruments and today's order messages read back from the user
// database, the order tags, the base currency in the data database, the reset of the user's tables and the
// lifetime of the background writer.

#include "client/tradeclient/TradeClient.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DataPersistor.h"
#include "app/core/DbStatements.h"
#include "app/core/Digest.h"
#include "app/core/Logger.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

// Each user has a database of their own; the users table with the base currency is in the common
// data database instead.
QString userDatabase(const std::string& user) {
    return AppDataHelper::userConfigDbPath(QString::fromStdString(user));
}

// A character field stored as a one-character text (a blank for a zero byte).
char firstChar(const QVariant& value) {
    // Blank and empty text both come back as a zero byte, which reverses the blank written for
    // zero. Of a longer text only the first byte is kept.
    const QByteArray bytes = value.toString().toUtf8();
    return bytes.isEmpty() || bytes[0] == ' ' ? '\0' : bytes[0];
}

// A stored text back into its field, up to the field's full capacity: the wire carries that many
// characters without a terminator, so "USDT" in a field of 4 stays "USDT".
template <std::size_t N> void loadText(char (&field)[N], const QVariant& value) {
    // The bytes are held in a local because the view passed on points into them, and the length
    // goes along so that no terminator is needed.
    const QByteArray bytes = value.toString().toUtf8();
    setFieldText(field, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// "2[1001/1/1;1002/1/-1]": the leg count before "[", then SecurityID/PriceFactor/LegRatio per leg. A part
// that is not three pieces leaves its leg zero. At most kMaxLegs legs, also when the count says more.
void loadLegs(SecurityDefinition& definition, const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('['));
    // Without a bracket nothing is set, so LegNumber keeps the 0 the caller's zeroed record gave
    // it.
    if (open < 0) {
        return;
    }
    // Text that is no number converts to 0. The count is clamped before the narrowing cast, so a
    // large stored number cannot wrap into a wrong or negative one.
    const int declared = text.left(open).trimmed().toInt();
    definition.LegNumber = static_cast<std::int8_t>(std::clamp(declared, 0, kMaxLegs));
    // Drops everything up to "[" and the closing "]". In the example above, 21 characters long
    // with the bracket at 1, this takes 18 characters from position 2: "1001/1/1;1002/1/-1".
    const QString inner = text.mid(open + 1, text.size() - open - 2);
    const QStringList parts = inner.split(QLatin1Char(';'));
    // Bounded by the parts found and by kMaxLegs, not by the declared count, so LegNumber and the
    // number of filled legs are independent of each other.
    for (qsizetype i = 0; i < parts.size() && i < kMaxLegs; ++i) {
        const QStringList pieces = parts[i].split(QLatin1Char('/'));
        // A bad part still uses up its index: "2[x;1002/1/-1]" leaves leg 0 zero and puts 1002 in
        // leg 1, so the later legs do not move up.
        if (pieces.size() != 3) {
            continue;
        }
        SecurityLeg& leg = definition.Legs[i];
        leg.SecurityID = pieces[0].toUInt();
        leg.PriceFactor = pieces[1].toDouble();
        leg.LegRatio = static_cast<std::int8_t>(pieces[2].toInt());
    }
}

} // namespace

// Fills m_cachedDefinitions, not the cache of live definitions that the message handlers look in.
// A failure is logged and leaves what has been loaded so far; the caller gets no result to test.
void TradeClient::loadSecurities() {
    writeLog(LM_INFO, "Trade Client - Load all securities from client database ...");
    DBOperator db(userDatabase(userName()), loadSecuritiesConnectionName());
    if (!db.createConnection()) {
        writeLog(LM_ERROR, "Trade Client - failed to open the database connection %s on %s.",
                 db.connectionName().toStdString().c_str(), db.databaseFile().toStdString().c_str());
        return;
    }
    QSqlQuery query;
    const QString sql = selectInstrumentsSql();
    if (!db.executeQuery(query, sql)) {
        writeLog(LM_ERROR, "Trade Client - failed to execute sql <%s> on %s.", sql.toStdString().c_str(),
                 db.databaseFile().toStdString().c_str());
        return;
    }
    // Columns are read by position, so the order here has to match the column list of
    // selectInstrumentsSql; a column added in the middle there shifts every later field.
    while (query.next()) {
        SecurityDefinition d;
        // Clears what the row does not set, above all the legs and their count, which most types
        // never fill.
        zeroRecord(d);
        d.MsgType = SECURITY_DEFINITION;
        d.SecurityID = query.value(0).toUInt();
        d.ExchangeID = static_cast<std::int8_t>(query.value(1).toInt());
        d.GroupID = query.value(2).toUInt();
        d.SecurityType = firstChar(query.value(3));
        d.DecimalPlace = static_cast<std::int8_t>(query.value(4).toInt());
        d.TickSize = static_cast<float>(query.value(5).toDouble());
        d.TickValue = static_cast<float>(query.value(6).toDouble());
        d.StrikePrice = static_cast<float>(query.value(7).toDouble());
        d.ExpireDate = query.value(8).toUInt();
        loadText(d.Symbol, query.value(9));
        loadText(d.Currency, query.value(10));
        loadText(d.InstrumentCode, query.value(11));
        loadText(d.ExchSecurityID, query.value(12));
        loadText(d.SecurityExchange, query.value(13));
        // Read through 64 bits because an unsigned value with its top bit set, such as 2147483648,
        // does not fit an int. The cast back keeps the low 32 bits, so a value stored as negative
        // also returns to its unsigned form.
        d.OrdTypeMask = static_cast<std::uint32_t>(query.value(14).toLongLong());
        d.VersionNumber = static_cast<std::uint32_t>(query.value(15).toLongLong());
        // Only these two types have their leg text parsed; any other definition keeps a leg count
        // of 0.
        if (d.SecurityType == kSecurityTypeBasket || d.SecurityType == kSecurityTypeSpread) {
            loadLegs(d, query.value(16).toString());
        }
        // An entry already present wins over the stored row, so loading never overwrites a
        // definition that is already in the map.
        m_cachedDefinitions.try_emplace(d.SecurityID, d);
    }
}

// Reads the stored messages of the current trade date for the known accounts and appends them to
// m_storedOrderMessages. Trade date and accounts must be set before the call. The result tells
// whether that list holds anything, not whether this load worked: after a failure it is still true
// if messages were there before.
bool TradeClient::loadTodayOrders() {
    writeLog(LM_INFO, "Trade Client - Load all today orders from client database ...");
    DBOperator db(userDatabase(userName()), loadAllTodayOrdersConnectionName());
    if (!db.createConnection()) {
        writeLog(LM_ERROR, "Trade Client - failed to open the database connection %s on %s.",
                 db.connectionName().toStdString().c_str(), db.databaseFile().toStdString().c_str());
        return !m_storedOrderMessages.empty();
    }
    const int tradeDate = m_tradeDate.load();
    // The clean-up has to come first and succeed: the select below is given only the accounts and
    // no date, so rows left from another day would be taken for today's.
    if (!db.executeNonQuery(deleteMessagesOfOtherDaysSql(tradeDate))) {
        // The trade date is a count of seconds since 1970. It is made unsigned before it is
        // widened, so a value with the top bit set does not turn into a date before 1970.
        const QString when =
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<unsigned>(tradeDate)))
                .toString(Qt::ISODate);
        writeLog(LM_ERROR, "Trade Client - Failed to clear order messages by trade date %d or %s", tradeDate,
                 when.toStdString().c_str());
        return !m_storedOrderMessages.empty();
    }
    // Accounts missing from the cache at this moment have their messages left in the database and
    // not loaded.
    const std::set<std::uint32_t> accounts = m_caches.accounts.keys();
    const SqlStatement statement = selectAccountMessagesSql(accounts);
    QSqlQuery query;
    if (!db.executeQuery(query, statement)) {
        writeLog(LM_ERROR, "Trade Client - failed to execute sql <%s> on %s.",
                 statement.sql.toStdString().c_str(), db.databaseFile().toStdString().c_str());
        return !m_storedOrderMessages.empty();
    }
    // Positions are looked up once by name, so the column order of the select does not matter
    // except for the reserve fields. A missing name gives -1, and reading a value at -1 yields an
    // invalid variant that converts to zero or empty text.
    const QSqlRecord columns = query.record();
    const auto column = [&columns](const char* name) { return columns.indexOf(QLatin1String(name)); };
    const int cMsgID = column("MsgID"), cUserID = column("UserID"), cOrderID = column("OrderID"),
              cClOrdID = column("ClOrdID"), cOrigClOrdID = column("OrigClOrdID"),
              cAccountID = column("AccountID"), cExchangeID = column("ExchangeID"),
              cStrategyID = column("StrategyID"), cInstrumentID = column("InstrumentID"),
              cMsgType = column("MsgType"), cExecType = column("ExecType"), cOrdStatus = column("OrdStatus"),
              cSide = column("Side"), cOrdType = column("OrdType"), cTimeInForce = column("TimeInForce"),
              cOrdRejReason = column("OrdRejReason"), cPrice = column("Price"), cPrice2 = column("Price2"),
              cLastPx = column("LastPx"), cAvgPx = column("AvgPx"), cFees = column("Fees"),
              cMargin = column("Margin"), cLastShares = column("LastShares"),
              cLeavesQty = column("LeavesQty"), cOrderQty = column("OrderQty"), cCumQty = column("CumQty"),
              cMinQty = column("MinQty"), cOrderInfoMask = column("OrderInfoMask"),
              cExpireDate = column("ExpireDate"), cTransactTime = column("TransactTime"),
              cExecID = column("ExecID"), cAccount = column("Account"), cExchOrderID = column("ExchOrderID"),
              cExchClOrdID = column("ExchClOrdID"), cReserveBits = column("ReserveBits"),
              cReserve1 = column("Reserve1"), cText = column("Text");
    while (query.next()) {
        Order o;
        // Zeroing matters for the reserve fields below, which are copied without a terminator or
        // padding.
        zeroRecord(o);
        o.MsgID = query.value(cMsgID).toUInt();
        o.UserID = query.value(cUserID).toUInt();
        o.OrderID = query.value(cOrderID).toUInt();
        o.ClOrdID = query.value(cClOrdID).toUInt();
        o.OrigClOrdID = query.value(cOrigClOrdID).toUInt();
        o.AccountID = query.value(cAccountID).toUInt();
        o.ExchangeID = query.value(cExchangeID).toUInt();
        o.StrategyID = query.value(cStrategyID).toUInt();
        o.InstrumentID = query.value(cInstrumentID).toUInt();
        o.MsgType = firstChar(query.value(cMsgType));
        o.ExecType = firstChar(query.value(cExecType));
        o.OrdStatus = firstChar(query.value(cOrdStatus));
        o.Side = firstChar(query.value(cSide));
        o.OrdType = firstChar(query.value(cOrdType));
        o.TimeInForce = firstChar(query.value(cTimeInForce));
        o.OrdRejReason = firstChar(query.value(cOrdRejReason));
        o.Price = query.value(cPrice).toDouble();
        o.Price2 = query.value(cPrice2).toDouble();
        o.LastPx = query.value(cLastPx).toDouble();
        o.AvgPx = query.value(cAvgPx).toDouble();
        o.Fees = query.value(cFees).toDouble();
        o.Margin = query.value(cMargin).toDouble();
        o.LastShares = query.value(cLastShares).toInt();
        o.LeavesQty = query.value(cLeavesQty).toInt();
        o.OrderQty = query.value(cOrderQty).toInt();
        o.CumQty = query.value(cCumQty).toInt();
        o.MinQty = query.value(cMinQty).toInt();
        // The masks and dates are unsigned 32-bit fields and take the same way through 64 bits as
        // the masks in loadSecurities.
        o.OrderInfoMask = static_cast<std::uint32_t>(query.value(cOrderInfoMask).toLongLong());
        o.ExpireDate = static_cast<std::uint32_t>(query.value(cExpireDate).toLongLong());
        o.TransactTime = static_cast<std::uint32_t>(query.value(cTransactTime).toLongLong());
        loadText(o.ExecID, query.value(cExecID));
        loadText(o.Account, query.value(cAccount));
        loadText(o.ExchOrderID, query.value(cExchOrderID));
        loadText(o.ExchClOrdID, query.value(cExchClOrdID));
        o.ReserveBits = static_cast<std::uint8_t>(query.value(cReserveBits).toUInt());
        // Only the first reserve column is found by name; the others are read from the positions
        // right after it, so the select must keep them together and in order. If the first is
        // missing, the loop does not run and the fields stay zero.
        for (int i = 0; i < kReserveFieldCount && cReserve1 >= 0; ++i) {
            const QByteArray bytes = query.value(cReserve1 + i).toString().toUtf8();
            char* field = orderReserveField(o, i);
            // Longer text is cut to the field's length. Text that fills the field has no
            // terminator, and shorter text is followed by the zeros set above.
            const std::size_t n =
                std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), kReserveFieldLength);
            std::memcpy(field, bytes.constData(), n);
        }
        // The text column is stored in Base64 and must be decoded before it goes into the field.
        const std::string text = fromBase64String(query.value(cText).toString().toStdString());
        setFieldText(o.Text, text);
        // Stored messages move these marks just as received reports do. The ClOrdID mark only
        // rises: at 50, a row with 42 changes nothing and one with 57 makes it 57, so the order of
        // the rows does not matter to it.
        m_lastMessages.record(o.AccountID, o.MsgID);
        raiseHighestClOrdID(o.ClOrdID);
        m_storedOrderMessages.push_back(o);
    }
    return !m_storedOrderMessages.empty();
}

// Returns the stored tags without touching m_tagList; setTagList installs them. A database that
// cannot be read gives an empty set, the same as a user without tags.
std::set<std::string> TradeClient::loadTagList() {
    std::set<std::string> tags;
    DBOperator db(userDatabase(userName()), loadTagListConnectionName());
    if (!db.createConnection()) {
        return tags;
    }
    const QString sql = QStringLiteral("select Name from tag_list order by Name asc");
    QSqlQuery query;
    if (!db.executeQuery(query, sql)) {
        writeLog(LM_ERROR, "Trade Client - Failed to execute the tag list load sql <%s>",
                 sql.toStdString().c_str());
        return tags;
    }
    // The set drops duplicate names and keeps its own order, whatever order the rows come in.
    while (query.next()) {
        tags.insert(query.value(0).toString().toStdString());
    }
    return tags;
}

// Replaces the whole set. Tags that onExecutionReport has added since the last call are lost
// unless the caller's set contains them.
void TradeClient::setTagList(const std::set<std::string>& tags) {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    m_tagList = tags;
}

// Returns a copy made under the lock, so the caller can walk it while reports add new tags.
std::set<std::string> TradeClient::getTagList() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_tagList;
}

// Needs the currencies in the cache first, because selectBaseCurrency looks the stored code up
// there. The user's name is bound as a parameter, so quotes in it cannot break the statement.
void TradeClient::loadBaseCurrency() {
    DBOperator db(AppDataHelper::dataDbPath(), userLoadConnectionName());
    if (!db.createConnection()) {
        return;
    }
    QSqlQuery query;
    if (!db.executeQuery(query, QStringLiteral("select BaseCurrency from users where Name = ?"),
                         QVariantList{QString::fromStdString(userName())})) {
        writeLog(LM_INFO, "Trade Client - Failed to load the base currency of the user %s",
                 userName().c_str());
        return;
    }
    if (query.next()) {
        const std::string code = query.value(0).toString().toStdString();
        // An empty code means no base currency was chosen; the current one is left alone and no
        // currency event is posted.
        if (!code.empty()) {
            // Not saved, since the code has just been read from the same row.
            selectBaseCurrency(code, false);
        }
    }
}

// Changes the currency in memory, optionally stores it, and then tells the windows. An empty code
// clears the choice.
void TradeClient::selectBaseCurrency(const std::string& code, bool save) {
    {
        // The lock ends with this block, before saveBaseCurrency asks for the currency again
        // through baseCurrency() and before any window is told: a std::mutex must not be locked
        // twice by one thread.
        std::lock_guard<std::mutex> lock(m_baseCurrencyMutex);
        if (code.empty()) {
            zeroRecord(m_baseCurrency);
        } else {
            // A code that matches no cached currency leaves the former one in place, and the steps
            // below still run with that one.
            for (const CurrencyRecord& currency : m_caches.currenciesById.values()) {
                if (fieldText(currency.Code) == code) {
                    m_baseCurrency = currency;
                    break;
                }
            }
        }
    }
    if (save) {
        saveBaseCurrency();
    }
    receiverList(ReceiverKind::Currency).post(CurrencyOKEvent());
}

// Stores what is in memory, not a code passed in. A cleared currency is written as empty text,
// which loadBaseCurrency reads back as no choice.
void TradeClient::saveBaseCurrency() {
    DBOperator db(AppDataHelper::dataDbPath(), userSaveConnectionName());
    if (!db.createConnection()) {
        return;
    }
    const CurrencyRecord base = baseCurrency();
    const std::string code(fieldText(base.Code));
    // An update changes only a row that exists. For a user without one it alters nothing, and SQL
    // does not count that as an error, so nothing is logged.
    if (!db.executeNonQuery(QStringLiteral("update users set BaseCurrency = ? where Name = ?"),
                            QVariantList{QString::fromStdString(code), QString::fromStdString(userName())})) {
        writeLog(LM_INFO, "Trade Client - Failed to save the base currency %s on the user %s", code.c_str(),
                 userName().c_str());
    }
}

// Empties the two tables in the user's database only; definitions and messages already loaded into
// memory stay. The deletes are separate statements, so the second runs even if the first fails.
void TradeClient::clearSecuritiesAndOrders() {
    writeLog(LM_INFO, "Trade Client - Clear all securities and orders from client database ...");
    DBOperator db(userDatabase(userName()), clearSecuritiesAndOrdersConnectionName());
    if (!db.createConnection()) {
        return;
    }
    db.executeNonQuery(deleteInstrumentsSql());
    db.executeNonQuery(deleteMessagesSql());
}

// Creates the writer once; a further call keeps the one that exists. Until then both persist
// methods find no writer and store nothing. The user name is taken at this moment, so it must be
// set before.
void TradeClient::startDataPersistor() {
    if (!m_dataPersistor) {
        m_dataPersistor = std::make_unique<DataPersistor>(userName());
    }
}

// The writer object stays in place and is only switched off. sendOrderMessage persists under the
// same mutex, so the switch cannot fall in the middle of its work.
void TradeClient::disableDataPersistor() {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    if (m_dataPersistor) {
        m_dataPersistor->setEnabled(false);
    }
}

// Destroys the writer; persist finds a null pointer from then on and skips storing. A later
// startDataPersistor builds a new one with the user name of that time.
void TradeClient::stopDataPersistor() {
    m_dataPersistor.reset();
}
