/*
 * Turns an instrument id into the path, connection name and SQL text needed for its cached bars or
 * ticks, and reads the rows of such a file into memory. The id is first resolved to exchange and
 * code through a lookup that is shared by the whole process and guarded by a mutex, so it has to
 * be registered before ids can be resolved. Failures in building a path or a statement travel as
 * empty texts, which the reader turns into a plain false.
 */
#include "app/core/HistoryCache.h"

#include "app/core/DBOperator.h"
#include "app/core/Logger.h"
#include "client/wire/InstrumentRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <limits>
#include <mutex>

namespace {

struct LookupHolder {
    std::mutex mutex;
    HistoryInstrumentLookup lookup;
};

// The holder is built on first use, so a lookup can be registered even during static
// initialisation of another source file.
LookupHolder& lookupHolder() {
    static LookupHolder holder;
    return holder;
}

bool findNames(std::uint32_t instrumentId, HistoryInstrumentNames* names) {
    HistoryInstrumentLookup lookup;
    {
        LookupHolder& holder = lookupHolder();
        std::lock_guard<std::mutex> lock(holder.mutex);
        // The lookup is copied under the lock and called after its release, so a slow lookup
        // blocks nobody and one that registers a new lookup does not deadlock.
        lookup = holder.lookup;
    }
    return lookup && lookup(instrumentId, names);
}

// Gives the shared index into the two arrays below, or -1: '3' becomes 3, which selects "30mins"
// and "bar_data_30min". Accepted characters must stay within the arrays' eight entries.
int barTypeIndex(char barType) {
    return isAcceptedBarType(barType) ? barType - '0' : -1;
}

// Both arrays follow the same order, so an entry added to one needs its partner at the same
// position in the other.
const char* const kPeriodFolders[] = {"1min", "5mins", "15mins", "30mins", "hour", "day", "month", "year"};
const char* const kBarTables[] = {"bar_data_1min",  "bar_data_5min", "bar_data_15min",  "bar_data_30min",
                                  "bar_data_60min", "bar_data_1day", "bar_data_1month", "bar_data_1year"};

QString historyRoot() {
    return QDir::currentPath() + QStringLiteral("/HistoryData");
}

} // namespace

void setHistoryInstrumentLookup(HistoryInstrumentLookup lookup) {
    LookupHolder& holder = lookupHolder();
    std::lock_guard<std::mutex> lock(holder.mutex);
    holder.lookup = std::move(lookup);
}

QString barPeriodFolder(char barType) {
    const int index = barTypeIndex(barType);
    return index < 0 ? QString() : QString::fromLatin1(kPeriodFolders[index]);
}

QString barTableName(char barType) {
    const int index = barTypeIndex(barType);
    return index < 0 ? QString() : QString::fromLatin1(kBarTables[index]);
}

// Two dots in a row are refused anywhere, so "A..B" fails while "A.B" and an empty text pass.
bool isSafeHistoryKeyPart(const QString& text) {
    return !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) &&
           !text.contains(QLatin1String(".."));
}

// Names "X" and "AB" with id 7 give "X-AB-7". Even two empty names give "--7", so an empty result
// means only that a part was refused.
QString historyCacheKey(const HistoryInstrumentNames& names, std::uint32_t instrumentId) {
    if (!isSafeHistoryKeyPart(names.securityExchange) || !isSafeHistoryKeyPart(names.instrumentCode)) {
        writeLog(LM_ERROR, "History Cache - refused the cache key of the instrument %u: <%s>, <%s>",
                 instrumentId, names.securityExchange.toUtf8().constData(),
                 names.instrumentCode.toUtf8().constData());
        return QString();
    }
    return names.securityExchange + QLatin1Char('-') + names.instrumentCode + QLatin1Char('-') +
           QString::number(instrumentId);
}

QString barDataFilePath(const HistoryInstrumentNames& names, std::uint32_t instrumentId, char barType) {
    const QString period = barPeriodFolder(barType);
    // Checking the period first means an unknown bar type returns before the key is built and logs
    // no refusal.
    if (period.isEmpty()) {
        return QString();
    }
    const QString key = historyCacheKey(names, instrumentId);
    if (key.isEmpty()) {
        return QString();
    }
    return historyRoot() + QStringLiteral("/BarData/") + period + QLatin1Char('/') + key +
           QStringLiteral(".dat");
}

QString tickDataFilePath(const HistoryInstrumentNames& names, std::uint32_t instrumentId) {
    const QString key = historyCacheKey(names, instrumentId);
    if (key.isEmpty()) {
        return QString();
    }
    return historyRoot() + QStringLiteral("/TickData/") + key + QStringLiteral(".dat");
}

QString barDataFilePath(std::uint32_t instrumentId, char barType) {
    HistoryInstrumentNames names;
    return findNames(instrumentId, &names) ? barDataFilePath(names, instrumentId, barType) : QString();
}

QString tickDataFilePath(std::uint32_t instrumentId) {
    HistoryInstrumentNames names;
    return findNames(instrumentId, &names) ? tickDataFilePath(names, instrumentId) : QString();
}

QString barDataConnectionName(std::uint32_t instrumentId, char barType, const char* suffix) {
    HistoryInstrumentNames names;
    if (!findNames(instrumentId, &names)) {
        return QStringLiteral("BarData");
    }
    // The cast through unsigned char keeps the number from going negative where char is signed.
    // For "X", "AB", type '3' and id 7 the result is "BarDataXAB517", 51 being the code of '3'.
    return QStringLiteral("BarData") + names.securityExchange + names.instrumentCode +
           QString::number(static_cast<int>(static_cast<unsigned char>(barType))) +
           QString::number(instrumentId) + QString::fromUtf8(suffix != nullptr ? suffix : "");
}

QString tickDataConnectionName(std::uint32_t instrumentId, const char* suffix) {
    HistoryInstrumentNames names;
    if (!findNames(instrumentId, &names)) {
        return QStringLiteral("TickData");
    }
    return QStringLiteral("TickData") + names.securityExchange + names.instrumentCode +
           QString::number(instrumentId) + QString::fromUtf8(suffix != nullptr ? suffix : "");
}

// The table name is joined into the text because SQL cannot bind one as a parameter; it comes only
// from the fixed array.
QString selectBarDataSql(char barType) {
    const QString table = barTableName(barType);
    return table.isEmpty() ? QString()
                           : QStringLiteral("select Timestamp, BinaryData from ") + table +
                                 QStringLiteral(" order by Timestamp asc");
}

QString selectTickDataSql() {
    return QStringLiteral("select Timestamp, BinaryData from ") + QStringLiteral("tick_data") +
           QStringLiteral(" order by Timestamp asc");
}

bool readHistoryCache(const QString& filePath, const QString& connectionName, const QString& sql,
                      std::vector<HistoryCacheRow>* rows, QString* error) {
    // Cleared before any return, so a text left from an earlier call cannot be taken for this
    // call's failure.
    if (error != nullptr) {
        error->clear();
    }
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || sql.isEmpty() || rows == nullptr || !info.isFile()) {
        return false;
    }
    DBOperator db(filePath, connectionName);
    db.setReadOnly(true);
    if (!db.createConnection()) {
        if (error != nullptr) {
            *error = db.lastError();
        }
        return false;
    }
    // Declared after the database object, so it is destroyed before it on every return path.
    QSqlQuery query;
    if (!db.executeQuery(query, sql)) {
        if (error != nullptr) {
            *error = db.lastError();
        }
        return false;
    }
    // Rows are appended; entries already in the vector stay in front of them.
    while (query.next()) {
        // Timestamps are local date and time without a zone.
        const QDateTime stamp = QDateTime::fromString(query.value(0).toString(), Qt::ISODate);
        if (!stamp.isValid()) {
            continue;
        }
        const qint64 seconds = stamp.toSecsSinceEpoch();
        // The time must fit 32 unsigned bits, or the cast would wrap: 4294967296 would become 0.
        // In a UTC+8 zone "1970-01-01T08:00:00" gives 0 and is kept, while one second earlier
        // gives -1 and is skipped.
        if (seconds < 0 || seconds > std::numeric_limits<std::uint32_t>::max()) {
            continue;
        }
        rows->push_back(HistoryCacheRow{static_cast<std::uint32_t>(seconds), query.value(1).toByteArray()});
    }
    return true;
}
