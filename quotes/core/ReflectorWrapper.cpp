/*
 * Keeps the reflector records in a process-wide map and mirrors each change to a database table.
 * load() fills the map from the table, save() and remove() change the map first and then the row,
 * and records() hands out a copy, so callers cannot alter the shared map through it. The SQL
 * texts, the column numbers in load() and the bound values in save() depend on one another by
 * position, so a new column has to be added in all of them in the same place.
 */
#include "quotes/core/ReflectorWrapper.h"

#include "app/core/DBOperator.h"
#include "app/core/Logger.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// load() reads by position: UUID is value(0) and EnableMktOrder is value(9), so this order must
// match its reads.
const char* const kLoadSql = "select UUID, AccountID, InstrumentID, Quantity, PriceCount, Left, Top, Width, "
                             "Height, EnableMktOrder from reflectors";
// "insert or replace" replaces an old row only through a unique key on the table; without one on
// UUID each save would add another row.
const char* const kSaveSql = "insert or replace into reflectors (UUID, AccountID, InstrumentID, Quantity, "
                             "PriceCount, Left, Top, Width, Height, EnableMktOrder) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kRemoveSql = "delete from reflectors where UUID = ?";

// A function-local static is built on first use, so the map exists whenever a caller first needs
// it.
std::map<QString, ReflectorRecord>& recordMap() {
    static std::map<QString, ReflectorRecord> map;
    return map;
}

// An unsigned 32-bit column; anything else (negative, too large, not a number) reads 0.
std::uint32_t unsignedColumn(const QVariant& value) {
    // The signed 64-bit read keeps the upper half of the unsigned range: 4294967295 is kept, while
    // -1 and 4294967296 give 0.
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return (ok && n >= 0 && n <= 0xFFFFFFFFLL) ? static_cast<std::uint32_t>(n) : 0u;
}

} // namespace

void ReflectorWrapper::load(const QString& databaseFile) {
    DBOperator db(databaseFile, loadReflectorConnectionName());
    if (!db.createConnection()) {
        return;
    }
    QSqlQuery query;
    if (!db.executeQuery(query, QString::fromLatin1(kLoadSql))) {
        writeLog(LM_ERROR, "Reflector Wrapper - Failed to execute the reflector load sql <%s>", kLoadSql);
        return;
    }
    // Rows are merged in: a record already in the map stays if the table has no row for it.
    std::map<QString, ReflectorRecord>& map = recordMap();
    while (query.next()) {
        ReflectorRecord r;
        r.UUID = query.value(0).toString();
        r.AccountID = unsignedColumn(query.value(1));
        r.InstrumentID = unsignedColumn(query.value(2));
        r.Quantity = query.value(3).toInt();
        r.PriceCount = query.value(4).toInt();
        r.Left = query.value(5).toInt();
        r.Top = query.value(6).toInt();
        r.Width = query.value(7).toInt();
        r.Height = query.value(8).toInt();
        r.EnableMktOrder = query.value(9).toLongLong() == 1;
        map[r.UUID] = r;
    }
}

bool ReflectorWrapper::save(const QString& databaseFile, const ReflectorRecord& record) {
    recordMap()[record.UUID] = record;
    DBOperator db(databaseFile, updateReflectorConnectionName());
    if (!db.createConnection()) {
        return false;
    }
    // Bound to the ten placeholders in order. The ids are widened to 64 bits, so one above
    // 2147483647 is not stored as a negative number.
    const QVariantList values{record.UUID,
                              static_cast<qlonglong>(record.AccountID),
                              static_cast<qlonglong>(record.InstrumentID),
                              record.Quantity,
                              record.PriceCount,
                              record.Left,
                              record.Top,
                              record.Width,
                              record.Height,
                              record.EnableMktOrder ? 1 : 0};
    if (!db.executeNonQuery(QString::fromLatin1(kSaveSql), values)) {
        writeLog(LM_ERROR, "Reflector Wrapper - Failed to execute the reflector update sql <%s>", kSaveSql);
        return false;
    }
    return true;
}

bool ReflectorWrapper::remove(const QString& databaseFile, const QString& uuid) {
    recordMap().erase(uuid);
    DBOperator db(databaseFile, removeReflectorConnectionName());
    if (!db.createConnection()) {
        return false;
    }
    if (!db.executeNonQuery(QString::fromLatin1(kRemoveSql), {uuid})) {
        writeLog(LM_ERROR, "Reflector Wrapper - Failed to execute the reflector remove sql <%s>", kRemoveSql);
        return false;
    }
    return true;
}

std::map<QString, ReflectorRecord> ReflectorWrapper::records() {
    return recordMap();
}

void ReflectorWrapper::clear() {
    recordMap().clear();
}
