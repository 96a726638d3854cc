/*
 * Stores simulated trading days in an SQLite file and reads them back. DayStore::open takes a lock
 * file first, then connects and lets prepare create the tables and check the format, so a caller
 * only gets a store that passed all of this. Rows belong to a day key made by dayKey; beginDay
 * writes the start of a day, saveOrders and saveMarkets add to it as it goes on, and load returns
 * the whole as one TradingDay. Each writing method is a single transaction that is rolled back on
 * failure. The id counters stand outside the days and outlive them.
 */
#include "sim/DayStore.h"

#include "app/core/Digest.h"
#include "app/core/Logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>

namespace quorvex::sim {

namespace {

// The layout of the file; a file of another format is refused rather than misread. Orders are kept as
// the bytes of the fixed 464-byte record.
constexpr int kFormat = 1;

// Runs at each open, where IF NOT EXISTS leaves existing tables as they are. A changed column
// therefore does not reach an older file, and such a change needs a new kFormat. In the tables of
// a day the primary key begins with day, which is how the same order or account id can occur under
// several days.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS store_info (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS days (day TEXT PRIMARY KEY, trade_date INTEGER NOT NULL, "
    "anchor_time INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS day_accounts (day TEXT NOT NULL, account_id INTEGER NOT NULL, "
    "sod_nlv REAL NOT NULL, warning_level REAL NOT NULL, force_flat_level REAL NOT NULL, "
    "PRIMARY KEY (day, account_id))",
    "CREATE TABLE IF NOT EXISTS day_positions (day TEXT NOT NULL, seq INTEGER NOT NULL, "
    "account_id INTEGER NOT NULL, instrument_id INTEGER NOT NULL, strategy_id INTEGER NOT NULL, "
    "position_type INTEGER NOT NULL, net_pos INTEGER NOT NULL, avg_price REAL NOT NULL, margin REAL NOT "
    "NULL, "
    "PRIMARY KEY (day, seq))",
    "CREATE TABLE IF NOT EXISTS orders (day TEXT NOT NULL, order_id INTEGER NOT NULL, "
    "taken_cl_ord_id INTEGER NOT NULL, price_ticks INTEGER NOT NULL, working INTEGER NOT NULL, "
    "current BLOB NOT NULL, first_answer BLOB NOT NULL, PRIMARY KEY (day, order_id))",
    "CREATE TABLE IF NOT EXISTS journal (day TEXT NOT NULL, account_id INTEGER NOT NULL, "
    "msg_id INTEGER NOT NULL, message BLOB NOT NULL, PRIMARY KEY (day, account_id, msg_id))",
    "CREATE TABLE IF NOT EXISTS markets (day TEXT NOT NULL, instrument_id INTEGER NOT NULL, "
    "bid_ticks INTEGER NOT NULL, last_px REAL NOT NULL, last_vol INTEGER NOT NULL, "
    "PRIMARY KEY (day, instrument_id))",
    "CREATE TABLE IF NOT EXISTS minutes (day TEXT NOT NULL, instrument_id INTEGER NOT NULL, "
    "time INTEGER NOT NULL, open REAL NOT NULL, close REAL NOT NULL, high REAL NOT NULL, low REAL NOT NULL, "
    "volume INTEGER NOT NULL, PRIMARY KEY (day, instrument_id, time))",
};

// Every table that holds a day's rows, for dropping a day.
const char* const kDayTables[] = {"days",    "day_accounts", "day_positions", "orders",
                                  "journal", "markets",      "minutes"};

// Copies the memory of the record as it stands, so the order of its fields, their padding and
// their byte order are part of the file format. orderFromBytes notices a changed size only; fields
// swapped at equal size would be read into the wrong places unless kFormat changes too.
QByteArray orderBytes(const Order& o) {
    return QByteArray(reinterpret_cast<const char*>(&o), static_cast<qsizetype>(sizeof(Order)));
}

// The size is compared first because memcpy reads sizeof(Order) bytes however short the blob is.
// On false, *o is left as it was.
bool orderFromBytes(const QByteArray& bytes, Order* o) {
    if (bytes.size() != static_cast<qsizetype>(sizeof(Order))) {
        return false;
    }
    std::memcpy(o, bytes.constData(), sizeof(Order));
    return true;
}

// Widens to signed 64 bits before binding, so large ids stay positive in the file: 4294967295 is
// stored as that number, not as -1, and toUInt reads it back unchanged.
qlonglong u(uint32_t v) {
    return static_cast<qlonglong>(v);
}

} // namespace

// The lock is already held when it is passed in, and the store owns it from here on, so the file
// stays locked for as long as the store lives.
DayStore::DayStore(const QString& file, std::unique_ptr<QLockFile> lock)
    : m_file(file), m_lock(std::move(lock)),
      m_db(file, QStringLiteral("quorvex-sim-state-") + makeUuidText()) {}

// The body runs before the members are destroyed, so the connection is closed while the lock is
// still held. In the reverse order another simulator could open the file before this one had let
// go of it.
DayStore::~DayStore() {
    m_db.closeConnection();
}

// Goes from folder to lock to database, so the database is not touched before the lock is held. On
// failure it returns null, with the reason in *error unless error is null; the local objects are
// destroyed on the way out, which closes the connection and frees the lock.
std::unique_ptr<DayStore> DayStore::open(const QString& file, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<DayStore>();
    };
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        return fail(QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    }
    // A lock left by a simulator that was killed is taken over: QLockFile sees that its process is gone.
    auto lock = std::make_unique<QLockFile>(info.absoluteFilePath() + QStringLiteral(".lock"));
    // By default QLockFile also counts a lock as stale once it is 30 seconds old, which a running
    // simulator soon exceeds. 0 switches off the test by age, so only a vanished process makes a
    // lock stale.
    lock->setStaleLockTime(0);
    // A timeout of 0 gives up at once instead of waiting for the other simulator to end.
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host, application;
        lock->getLockInfo(&pid, &host, &application);
        // LockFailedError means that somebody else holds the lock, and only then is the process
        // number worth showing. Other errors, such as a folder without write permission, get the
        // general text.
        return fail(
            lock->error() == QLockFile::LockFailedError
                ? QStringLiteral("the state file %1 is in use by another simulator (process %2); give "
                                 "this one a state file of its own with --state")
                      .arg(info.absoluteFilePath())
                      .arg(pid)
                : QStringLiteral("cannot lock the state file %1").arg(info.absoluteFilePath()));
    }
    std::unique_ptr<DayStore> store(new DayStore(info.absoluteFilePath(), std::move(lock)));
    QString why;
    if (!store->prepare(&why)) {
        return fail(QStringLiteral("cannot use the state file %1: %2").arg(info.absoluteFilePath(), why));
    }
    return store;
}

// Binds values to the question marks in order and logs a failure itself. Callers chain it as ok =
// ok && run(...), so after the first failure no further statement is run and lastError still
// describes that failure when they build their message.
bool DayStore::run(const QString& sql, const QVariantList& values) {
    if (m_db.executeNonQuery(sql, values)) {
        return true;
    }
    writeLog(LM_ERROR, "Simulator - State - statement failed - %s - %s", sql.toUtf8().constData(),
             m_db.lastError().toUtf8().constData());
    return false;
}

// Works in a fixed order: connection, journal mode, sync level, tables, format. The tables must
// come before the format check, which reads store_info. Each false return sets *error, which must
// not be null.
bool DayStore::prepare(QString* error) {
    if (!m_db.createConnection()) {
        *error = m_db.lastError();
        return false;
    }
    QSqlQuery query;
    // Write-ahead logging: a transaction that has committed survives the process being killed, and a
    // half-written one is rolled back when the file is next opened.
    if (!m_db.executeQuery(query, QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
        *error = m_db.lastError().isEmpty() ? QStringLiteral("not an SQLite database") : m_db.lastError();
        return false;
    }
    // Replacing the query ends its statement, which was read only as far as its first row, before
    // the next statements use the connection.
    query = QSqlQuery();
    // Under write-ahead logging this level syncs at checkpoints and not at each commit. A power
    // cut can cost the latest commits but does not corrupt the database.
    if (!m_db.executeNonQuery(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        *error = m_db.lastError();
        return false;
    }
    for (const char* statement : kSchema) {
        if (!m_db.executeNonQuery(QString::fromLatin1(statement))) {
            *error = m_db.lastError();
            return false;
        }
    }
    QSqlQuery format;
    if (!m_db.executeQuery(format, QStringLiteral("SELECT value FROM store_info WHERE key = 'format'"))) {
        *error = m_db.lastError();
        return false;
    }
    // A file without a format row is new and gets one below. Text that is not a number becomes 0
    // in toInt, which differs from kFormat and is refused like a foreign format.
    if (format.next()) {
        if (format.value(0).toInt() != kFormat) {
            *error = QStringLiteral("it was written in format %1 (this simulator reads format %2)")
                         .arg(format.value(0).toString())
                         .arg(kFormat);
            return false;
        }
        return true;
    }
    format = QSqlQuery();
    // If the insert fails, the right side of || stores the message and the comma operator makes
    // the result false.
    return m_db.executeNonQuery(QStringLiteral("INSERT INTO store_info (key, value) VALUES ('format', ?)"),
                                {QString::number(kFormat)}) ||
           (*error = m_db.lastError(), false);
}

// Joins the chosen settings into one text and shortens its SHA-256 to twelve hex digits, so trade
// date 20240315 gives "20240315-" and those digits. The order of users, accounts and instruments
// counts as well. A changed setting leads to another key, under which load finds no day, while the
// rows of the old key stay in the file.
QString DayStore::dayKey(uint32_t tradeDate, const SimConfig& c) {
    // Only what decides which orders, accounts and markets a day can have; the start-of-day balances and
    // positions are kept with the day itself, and the rates and limits of the market do not matter.
    QByteArray text;
    // The semicolon ends each number; without it the ids 1 and 23 would give the same text as 12
    // and 3.
    auto add = [&](const auto& value) {
        text.append(QByteArray::number(value));
        text.append(';');
    };
    add(static_cast<qulonglong>(c.seed));
    add(c.market.historyDays);
    add(c.market.minuteVolatility);
    for (const UserSpec& user : c.users) {
        text.append(user.name.c_str());
        add(user.userId);
        for (const uint32_t account : user.accounts) {
            add(account);
        }
        text.append('|');
    }
    for (const AccountSpec& a : c.accounts) {
        add(a.id);
        add(a.currencyId);
    }
    text.append('|');
    for (const InstrumentSpec& i : c.instruments) {
        add(i.id);
        add(i.tickSize);
        add(i.decimals);
        add(i.referencePrice);
        // The number of legs comes before the legs, so an instrument without legs and one with
        // legs differ in the text even before the closing bar.
        add(static_cast<int>(i.legs.size()));
        for (const LegSpec& leg : i.legs) {
            add(leg.securityId);
            add(static_cast<int>(leg.ratio));
        }
        text.append('|');
    }
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(12);
    return QString::number(tradeDate) + QLatin1Char('-') + QString::fromLatin1(digest);
}

// Fills a local TradingDay table by table and hands it over at the very end, so *result is either
// empty or complete. A key without a row in days is not an error: the method returns true and
// *result stays empty. False means that a read failed or that a row did not pass its checks. The
// braces around each query end it before the next one starts.
bool DayStore::load(const QString& key, std::optional<TradingDay>* result, QString* error) {
    result->reset();
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("cannot read %1 of day %2: %3").arg(what, key, m_db.lastError());
        return false;
    };
    TradingDay day;
    {
        QSqlQuery q;
        if (!m_db.executeQuery(q, QStringLiteral("SELECT trade_date, anchor_time FROM days WHERE day = ?"),
                               {key})) {
            return fail(QStringLiteral("the day"));
        }
        if (!q.next()) {
            return true;
        }
        day.tradeDate = q.value(0).toUInt();
        day.anchorTime = q.value(1).toUInt();
    }
    {
        QSqlQuery q;
        if (!m_db.executeQuery(
                q,
                QStringLiteral("SELECT account_id, sod_nlv, warning_level, force_flat_level FROM "
                               "day_accounts WHERE day = ? ORDER BY account_id"),
                {key})) {
            return fail(QStringLiteral("the accounts"));
        }
        while (q.next()) {
            AccountSpec a;
            a.id = q.value(0).toUInt();
            a.sodNlv = q.value(1).toDouble();
            // The two levels were widened from float to double when written, so narrowing them
            // here gives back the same value. The prices of markets and minutes are handled in the
            // same way.
            a.warningLevel = q.value(2).toFloat();
            a.forceFlatLevel = q.value(3).toFloat();
            day.accounts.push_back(a);
        }
    }
    {
        // Sorting by seq restores the order in which beginDay received the positions.
        QSqlQuery q;
        if (!m_db.executeQuery(q,
                               QStringLiteral("SELECT account_id, instrument_id, strategy_id, position_type, "
                                              "net_pos, avg_price, margin FROM day_positions WHERE day = ? "
                                              "ORDER BY seq"),
                               {key})) {
            return fail(QStringLiteral("the positions"));
        }
        while (q.next()) {
            PositionSpec p;
            p.accountId = q.value(0).toUInt();
            p.instrumentId = q.value(1).toUInt();
            p.strategyId = q.value(2).toUInt();
            // The character is stored as its integer code: '1' is kept as 49 and turned back here.
            p.positionType = static_cast<char>(q.value(3).toInt());
            p.netPos = q.value(4).toInt();
            p.avgPrice = q.value(5).toDouble();
            p.margin = q.value(6).toDouble();
            day.positions.push_back(p);
        }
    }
    {
        QSqlQuery q;
        if (!m_db.executeQuery(
                q,
                QStringLiteral("SELECT order_id, taken_cl_ord_id, price_ticks, working, current, "
                               "first_answer FROM orders WHERE day = ? ORDER BY order_id"),
                {key})) {
            return fail(QStringLiteral("the orders"));
        }
        while (q.next()) {
            SavedOrder o;
            o.takenClOrdId = q.value(1).toUInt();
            o.priceTicks = q.value(2).toLongLong();
            o.working = q.value(3).toInt() != 0;
            // The order id is stored twice, in its column and inside the record, and both must
            // agree. One bad row refuses the whole day instead of loading it with an order
            // missing. The message is written directly, without fail, because the statement itself
            // succeeded and lastError would not explain the damage.
            if (!orderFromBytes(q.value(4).toByteArray(), &o.current) ||
                !orderFromBytes(q.value(5).toByteArray(), &o.firstAnswer) ||
                o.current.OrderID != q.value(0).toUInt()) {
                *error = QStringLiteral("order %1 of day %2 is damaged").arg(q.value(0).toString(), key);
                return false;
            }
            day.orders.push_back(o);
        }
    }
    {
        QSqlQuery q;
        if (!m_db.executeQuery(q,
                               QStringLiteral("SELECT account_id, msg_id, message FROM journal WHERE day = ? "
                                              "ORDER BY account_id, msg_id"),
                               {key})) {
            return fail(QStringLiteral("the journals"));
        }
        while (q.next()) {
            const uint32_t account = q.value(0).toUInt();
            // The first row of an account creates its empty journal here. As the rows come sorted
            // by account and msg_id, size() + 1 is the number the next message must have: after
            // two messages, the third row needs 3 both in its column and in its record.
            std::vector<Order>& journal = day.journals[account];
            Order message;
            // MsgIDs of an account run 1, 2, 3, ...: a gap would shift every later message of the replay.
            if (!orderFromBytes(q.value(2).toByteArray(), &message) ||
                q.value(1).toUInt() != journal.size() + 1 || message.MsgID != journal.size() + 1) {
                *error = QStringLiteral("the journal of account %1 of day %2 is damaged at message %3")
                             .arg(account)
                             .arg(key)
                             .arg(q.value(1).toString());
                return false;
            }
            journal.push_back(message);
        }
    }
    {
        QSqlQuery q;
        if (!m_db.executeQuery(
                q,
                QStringLiteral("SELECT instrument_id, bid_ticks, last_px, last_vol FROM markets "
                               "WHERE day = ? ORDER BY instrument_id"),
                {key})) {
            return fail(QStringLiteral("the markets"));
        }
        while (q.next()) {
            SavedMarket m;
            m.instrumentId = q.value(0).toUInt();
            m.bidTicks = q.value(1).toLongLong();
            m.lastPx = q.value(2).toFloat();
            m.lastVol = q.value(3).toInt();
            day.markets.push_back(m);
        }
    }
    // The minutes are read in a second pass, one query per market already loaded, so minutes of an
    // instrument without a markets row are not returned.
    for (SavedMarket& m : day.markets) {
        QSqlQuery q;
        if (!m_db.executeQuery(
                q,
                QStringLiteral("SELECT time, open, close, high, low, volume FROM minutes WHERE "
                               "day = ? AND instrument_id = ? ORDER BY time"),
                {key, u(m.instrumentId)})) {
            return fail(QStringLiteral("the minutes"));
        }
        while (q.next()) {
            // The values are given by position, so the columns of the SELECT must keep the order
            // time, open, close, high, low, volume.
            m.minutes.push_back({q.value(0).toUInt(), q.value(1).toFloat(), q.value(2).toFloat(),
                                 q.value(3).toFloat(), q.value(4).toFloat(), q.value(5).toInt()});
        }
    }
    *result = std::move(day);
    return true;
}

// Removes the day from all the tables of kDayTables or from none of them. Dropping a key that is
// not stored succeeds, since a DELETE that matches no row is no error. The counters are left
// alone, so their ids do not start again.
bool DayStore::dropDay(const QString& key, QString* error) {
    bool ok = m_db.transaction();
    for (const char* table : kDayTables) {
        // SQL cannot bind a table name as a value, so the name from the constant list is put into
        // the text and only the key is bound.
        ok = ok && run(QStringLiteral("DELETE FROM %1 WHERE day = ?").arg(QLatin1String(table)), {key});
    }
    ok = ok && m_db.commit();
    // The message is built before the rollback, which is a database call of its own and could
    // replace lastError.
    if (!ok) {
        *error = QStringLiteral("cannot drop day %1: %2").arg(key, m_db.lastError());
        m_db.rollback();
    }
    return ok;
}

// Replaces what is stored under the key. The deletes and inserts share one transaction, so a
// failure leaves the earlier rows in place. Only the dates, accounts and positions of day are
// written; its orders, journals and markets are not, as these reach the file through saveOrders
// and saveMarkets.
bool DayStore::beginDay(const QString& key, const TradingDay& day, QString* error) {
    bool ok = m_db.transaction();
    for (const char* table : kDayTables) {
        ok = ok && run(QStringLiteral("DELETE FROM %1 WHERE day = ?").arg(QLatin1String(table)), {key});
    }
    ok = ok && run(QStringLiteral("INSERT INTO days (day, trade_date, anchor_time) VALUES (?, ?, ?)"),
                   {key, u(day.tradeDate), u(day.anchorTime)});
    for (const AccountSpec& a : day.accounts) {
        ok = ok && run(QStringLiteral("INSERT INTO day_accounts (day, account_id, sod_nlv, warning_level, "
                                      "force_flat_level) VALUES (?, ?, ?, ?, ?)"),
                       {key, u(a.id), a.sodNlv, static_cast<double>(a.warningLevel),
                        static_cast<double>(a.forceFlatLevel)});
    }
    // The running number completes the primary key, so two positions that are alike in all their
    // columns can both be stored.
    int seq = 0;
    for (const PositionSpec& p : day.positions) {
        ok = ok &&
             run(QStringLiteral("INSERT INTO day_positions (day, seq, account_id, instrument_id, "
                                "strategy_id, position_type, net_pos, avg_price, margin) VALUES (?, ?, ?, "
                                "?, ?, ?, ?, ?, ?)"),
                 {key, seq++, u(p.accountId), u(p.instrumentId), u(p.strategyId),
                  static_cast<int>(p.positionType), p.netPos, p.avgPrice, p.margin});
    }
    ok = ok && m_db.commit();
    if (!ok) {
        *error = QStringLiteral("cannot start day %1: %2").arg(key, m_db.lastError());
        m_db.rollback();
    }
    return ok;
}

// A counter that was never written has no row and gives 1, and so does a failed read. A stored 0
// is raised to 1 as well, so the result is at least 1.
uint32_t DayStore::counter(const char* name) {
    QSqlQuery q;
    if (!m_db.executeQuery(q, QStringLiteral("SELECT value FROM counters WHERE name = ?"),
                           {QString::fromLatin1(name)}) ||
        !q.next()) {
        return 1;
    }
    return std::max<uint32_t>(1, q.value(0).toUInt());
}

// Reads the number without using it up: two calls in a row return the same id until saveOrders
// stores a higher one.
uint32_t DayStore::nextOrderId() {
    return counter("next_order_id");
}

uint32_t DayStore::nextExecId() {
    return counter("next_exec_id");
}

// Writes the orders, the journal messages and both counters in one transaction, so the file never
// holds part of a change. An order saved again replaces its row, because day and order_id are the
// primary key; a journal message does the same by account and MsgID. Failures are logged and
// reported only through the result.
bool DayStore::saveOrders(const QString& key, const OrderChanges& changes) {
    bool ok = m_db.transaction();
    for (const SavedOrder& o : changes.orders) {
        ok = ok &&
             run(QStringLiteral("INSERT OR REPLACE INTO orders (day, order_id, taken_cl_ord_id, price_ticks, "
                                "working, current, first_answer) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {key, u(o.current.OrderID), u(o.takenClOrdId), static_cast<qlonglong>(o.priceTicks),
                  o.working ? 1 : 0, orderBytes(o.current), orderBytes(o.firstAnswer)});
    }
    for (const Order& message : changes.journal) {
        ok = ok &&
             run(QStringLiteral("INSERT OR REPLACE INTO journal (day, account_id, msg_id, message) VALUES "
                                "(?, ?, ?, ?)"),
                 {key, u(message.AccountID), u(message.MsgID), orderBytes(message)});
    }
    // The counters only ever grow, whatever day writes them.
    const QString raise =
        QStringLiteral("INSERT INTO counters (name, value) VALUES (?, ?) ON CONFLICT(name) DO "
                       "UPDATE SET value = MAX(value, excluded.value)");
    // excluded.value is the number offered by this insert: with 120 stored, offering 95 leaves
    // 120, and offering 130 stores 130.
    ok = ok && run(raise, {QStringLiteral("next_order_id"), u(changes.nextOrderId)});
    ok = ok && run(raise, {QStringLiteral("next_exec_id"), u(changes.nextExecId)});
    ok = ok && m_db.commit();
    if (!ok) {
        writeLog(LM_ERROR, "Simulator - State - the orders of day %s were not written: %s",
                 key.toUtf8().constData(), m_db.lastError().toUtf8().constData());
        m_db.rollback();
    }
    return ok;
}

// Adds to what is stored or overwrites it, and deletes nothing: a minute saved again replaces the
// row with the same time, and minutes not passed this time stay. An empty list returns true
// without opening a transaction.
bool DayStore::saveMarkets(const QString& key, const std::vector<SavedMarket>& markets) {
    if (markets.empty()) {
        return true;
    }
    bool ok = m_db.transaction();
    for (const SavedMarket& m : markets) {
        ok = ok &&
             run(QStringLiteral("INSERT OR REPLACE INTO markets (day, instrument_id, bid_ticks, last_px, "
                                "last_vol) VALUES (?, ?, ?, ?, ?)"),
                 {key, u(m.instrumentId), static_cast<qlonglong>(m.bidTicks), static_cast<double>(m.lastPx),
                  m.lastVol});
        // The bars share the transaction of their market row, so a failed bar also undoes the
        // prices written before it, including those of earlier markets in the list.
        for (const SimBar& b : m.minutes) {
            ok = ok &&
                 run(QStringLiteral("INSERT OR REPLACE INTO minutes (day, instrument_id, time, open, close, "
                                    "high, low, volume) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {key, u(m.instrumentId), u(b.time), static_cast<double>(b.open),
                      static_cast<double>(b.close), static_cast<double>(b.high), static_cast<double>(b.low),
                      b.volume});
        }
    }
    ok = ok && m_db.commit();
    if (!ok) {
        writeLog(LM_ERROR, "Simulator - State - the markets of day %s were not written: %s",
                 key.toUtf8().constData(), m_db.lastError().toUtf8().constData());
        m_db.rollback();
    }
    return ok;
}

} // namespace quorvex::sim
