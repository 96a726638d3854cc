/*
 * Opens, uses and closes SQLite databases through Qt's SQL classes, with one named connection per
 * DBOperator. createConnection() has to succeed before statements can run; without an open
 * connection they return false. Opening and closing go through two free functions that hold one
 * process-wide mutex while Qt's connection list changes. Queries refer to their connection, so
 * they must be gone before it is removed: closeConnection() drops the prepared ones, and callers
 * have to release those they got from executeQuery(). Failures are mostly reported as false with a
 * text in m_lastError.
 */
#include "app/core/DBOperator.h"

#include "app/core/Digest.h"
#include "app/core/Logger.h"

#include <QSqlError>

#include <utility>

namespace {

// Prepared statements kept per operator; a long-lived operator that runs many different texts starts over
// rather than growing without end.
constexpr std::size_t kMaxPreparedStatements = 32;

// Qt replaces an existing connection when another is added under the same name, so operators alive
// at the same time need different names. Two calls give two names, so a caller has to keep the
// result to refer to the same connection again.
QString withNewUuid(const char* prefix) {
    return QString::fromLatin1(prefix) + makeUuidText();
}

// Trimming makes an error that consists of blanks count as empty and keeps a trailing line break
// out of the log.
QString errorText(const QSqlError& error) {
    return error.text().trimmed();
}

} // namespace

// One mutex for the whole process, created at first use. It is not recursive, so the open and
// close functions below must not be called by code that already holds it.
std::mutex& sqlConnectionMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns either an open connection or an invalid handle. After a failure the name is no longer
// registered, so the caller has nothing to clean up.
QSqlDatabase openSqliteDatabase(const QString& databaseFile, const QString& connectionName,
                                const QString& connectOptions, QString* error) {
    std::lock_guard<std::mutex> lock(sqlConnectionMutex());
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(databaseFile);
    // Connect options take effect when the connection opens, so they have to be set before open().
    if (!connectOptions.isEmpty()) {
        database.setConnectOptions(connectOptions);
    }
    if (database.open()) {
        return database;
    }
    // The error is read while the handle still refers to the failed connection; the reset below
    // would lose it.
    if (error != nullptr) {
        *error = errorText(database.lastError());
        if (error->isEmpty() && !database.isValid()) {
            *error = QStringLiteral("the SQLite driver is not available");
        }
    }
    // Qt expects no handle to be left when a connection is removed and warns that it is still in
    // use otherwise, so the local handle is emptied first.
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    return QSqlDatabase();
}

// The caller's handle is invalid afterwards. Queries on the connection have to be destroyed before
// this call.
void closeSqliteDatabase(QSqlDatabase& database) {
    std::lock_guard<std::mutex> lock(sqlConnectionMutex());
    // Read first, because the emptied handle no longer knows its name, which removeDatabase needs.
    // A handle that was never assigned has an empty name and is skipped below.
    const QString name = database.connectionName();
    if (database.isOpen()) {
        database.close();
    }
    database = QSqlDatabase();
    if (!name.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
    }
}

// Only stores the two texts; the file is first touched by createConnection(), which is also when
// the read-only setting is applied.
DBOperator::DBOperator(const QString& databaseFile, const QString& connectionName)
    : m_databaseFile(databaseFile), m_connectionName(connectionName) {}

DBOperator::~DBOperator() {
    closeConnection();
}

DBOperator::DBOperator(DBOperator&& other) noexcept
    : m_databaseFile(std::move(other.m_databaseFile)), m_connectionName(std::move(other.m_connectionName)),
      m_database(std::move(other.m_database)), m_readOnly(other.m_readOnly),
      m_lastError(std::move(other.m_lastError)), m_prepared(std::move(other.m_prepared)) {
    // The source is emptied explicitly because a moved-from object may still hold its old value. A
    // database handle left in it would let its destructor close the connection that now belongs
    // here. With both texts empty, createConnection() on the source returns false.
    other.m_databaseFile.clear();
    other.m_connectionName.clear();
    other.m_database = QSqlDatabase();
    other.m_prepared.clear();
}

DBOperator& DBOperator::operator=(DBOperator&& other) noexcept {
    if (this != &other) {
        // The connection held so far must be closed while its name and handle are still here;
        // overwriting them would leave it registered with Qt. The self-assignment test above keeps
        // an object from closing the connection it is meant to keep.
        closeConnection();
        m_databaseFile = std::move(other.m_databaseFile);
        m_connectionName = std::move(other.m_connectionName);
        m_database = std::move(other.m_database);
        m_readOnly = other.m_readOnly;
        m_lastError = std::move(other.m_lastError);
        m_prepared = std::move(other.m_prepared);
        other.m_databaseFile.clear();
        other.m_connectionName.clear();
        other.m_database = QSqlDatabase();
        other.m_prepared.clear();
    }
    return *this;
}

// Calling it again on an open connection changes nothing and returns true. Success does not prove
// that the file is a database: SQLite reads the content only when a statement needs it, so a
// damaged file shows up as an error of the first query.
bool DBOperator::createConnection() {
    if (m_databaseFile.isEmpty() || m_connectionName.isEmpty()) {
        return false;
    }
    if (isOpen()) {
        return true;
    }
    try {
        QString error;
        // Without the read-only option SQLite creates a missing file; with it, opening a missing
        // file fails.
        m_database =
            openSqliteDatabase(m_databaseFile, m_connectionName,
                               m_readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString(), &error);
        if (!m_database.isOpen()) {
            m_lastError = error;
            writeLog(LM_ERROR, "DB Operator - Create Connection<%s - %s>, Error<%s>",
                     m_databaseFile.toUtf8().constData(), m_connectionName.toUtf8().constData(),
                     m_lastError.toUtf8().constData());
            return false;
        }
        return true;
    } catch (...) {
        writeLog(LM_ERROR, "DB Operator - Create Connection<%s - %s>, Error<%s>",
                 m_databaseFile.toUtf8().constData(), m_connectionName.toUtf8().constData(),
                 m_lastError.toUtf8().constData());
        return false;
    }
}

bool DBOperator::isOpen() const {
    return m_database.isValid() && m_database.isOpen();
}

// The SQL text is the key, so texts that differ in a single blank are prepared separately. The
// returned pointer belongs to m_prepared and is valid until the cache is emptied; null means that
// preparing failed, with the reason in m_lastError.
QSqlQuery* DBOperator::preparedQuery(const QString& sql) {
    auto found = m_prepared.find(sql);
    if (found != m_prepared.end()) {
        return found->second.get();
    }
    // With 32 statements kept, a 33rd new text empties the cache and becomes its only entry. This
    // comes before the new statement is stored, so the pointer returned here is not affected.
    if (m_prepared.size() >= kMaxPreparedStatements) {
        dropPreparedQueries();
    }
    auto query = std::make_unique<QSqlQuery>(m_database);
    // A failed statement is not stored, so the next call with the same text tries to prepare it
    // again.
    if (!query->prepare(sql)) {
        m_lastError = errorText(query->lastError());
        return nullptr;
    }
    return m_prepared.emplace(sql, std::move(query)).first->second.get();
}

void DBOperator::dropPreparedQueries() {
    m_prepared.clear();
}

// A statement without values runs directly and is not cached; one with values is prepared once and
// reused with new values.
bool DBOperator::executeNonQuery(const QString& sql, const QVariantList& values) {
    m_lastError.clear();
    if (!isOpen()) {
        m_lastError = QStringLiteral("the connection is not open");
        return false;
    }
    // Declared outside the try block so that the handler can still read its error; it stays null
    // if the exception came before a statement was obtained.
    QSqlQuery* query = nullptr;
    try {
        if (values.isEmpty()) {
            QSqlQuery plain(m_database);
            if (!plain.exec(sql)) {
                m_lastError = errorText(plain.lastError());
                return false;
            }
            return true;
        }
        query = preparedQuery(sql);
        if (query == nullptr) {
            return false;
        }
        // Values are bound by position: the first one goes to the first "?" in the text.
        for (int i = 0; i < values.size(); ++i) {
            query->bindValue(i, values.at(i));
        }
        const bool ok = query->exec();
        if (!ok) {
            m_lastError = errorText(query->lastError());
        }
        // Releases the statement's read or write state at once instead of at the next run.
        query->finish();
        return ok;
    } catch (...) {
        writeLog(LM_ERROR, "DB Operator - Non-Query Sql<%s>, Error<%s>", sql.toUtf8().constData(),
                 query != nullptr ? errorText(query->lastError()).toUtf8().constData() : "");
        return false;
    }
}

// On success the query stands before the first row, so the caller has to call next() before
// reading. The caller owns the query and must let it go before this operator closes its
// connection.
bool DBOperator::executeQuery(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    m_lastError.clear();
    if (!isOpen()) {
        m_lastError = QStringLiteral("the connection is not open");
        // Drops an earlier result, so that the caller cannot go on reading old rows after a
        // failure.
        query = QSqlQuery();
        return false;
    }
    try {
        // Binds the caller's query to this connection and ends whatever it held before. It is not
        // taken from the prepared statements, because the caller may keep reading it while other
        // statements run.
        query = QSqlQuery(m_database);
        bool ok = false;
        if (values.isEmpty()) {
            ok = query.exec(sql);
        } else if (query.prepare(sql)) {
            for (int i = 0; i < values.size(); ++i) {
                query.bindValue(i, values.at(i));
            }
            ok = query.exec();
        }
        if (!ok) {
            m_lastError = errorText(query.lastError());
        }
        return ok;
    } catch (...) {
        writeLog(LM_ERROR, "DB Operator - Query Sql<%s>, Error<%s>", sql.toUtf8().constData(),
                 errorText(query.lastError()).toUtf8().constData());
        return false;
    }
}

// False means either no such table or a failed lookup; lastError() tells them apart, being empty
// after a lookup that worked. Views do not count, and the comparison is case-sensitive: "Users"
// does not find "users".
bool DBOperator::tableExists(const QString& tableName) {
    if (tableName.isEmpty()) {
        return false;
    }
    QSqlQuery query;
    if (!executeQuery(query,
                      QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
                      {tableName})) {
        return false;
    }
    return query.next() && query.value(0).toInt() > 0;
}

// SQLite does not nest transactions, so a second call before commit() or rollback() fails. With no
// open connection it returns false and leaves m_lastError as it was.
bool DBOperator::transaction() {
    if (!isOpen()) {
        return false;
    }
    if (!m_database.transaction()) {
        m_lastError = errorText(m_database.lastError());
        return false;
    }
    return true;
}

// A commit refused because the database is busy leaves the transaction open, so the caller can try
// again or roll back.
bool DBOperator::commit() {
    if (!isOpen()) {
        return false;
    }
    if (!m_database.commit()) {
        m_lastError = errorText(m_database.lastError());
        return false;
    }
    return true;
}

// Only the operator's own prepared statements are finished here. Queries handed out by
// executeQuery() are not known to it and have to be ended by their owners.
bool DBOperator::rollback() {
    if (!isOpen()) {
        return false;
    }
    // Statements still holding a result would keep SQLite from rolling back.
    for (auto& entry : m_prepared) {
        entry.second->finish();
    }
    if (!m_database.rollback()) {
        m_lastError = errorText(m_database.lastError());
        return false;
    }
    return true;
}

// May be called repeatedly; the destructor and the move assignment both rely on it. Exceptions are
// caught here because one leaving either of those would end the program.
void DBOperator::closeConnection() {
    if (!isOpen()) {
        // A handle that never opened was never registered (openSqliteDatabase unregisters it at once).
        m_database = QSqlDatabase();
        return;
    }
    try {
        // Prepared statements hold on to the connection, so they go first; otherwise it would
        // still be in use when its name is removed.
        dropPreparedQueries();
        closeSqliteDatabase(m_database);
    } catch (...) {
        writeLog(LM_ERROR, "DB Operator - Close Connection<%s - %s>, Error<%s>",
                 m_databaseFile.toUtf8().constData(), m_connectionName.toUtf8().constData(),
                 m_lastError.toUtf8().constData());
    }
}

// This and the functions below differ only in the prefix, which shows in the log lines of
// createConnection() and closeConnection() what a connection was opened for.
QString syncLogonAndIniConnectionName() {
    return withNewUuid("SyncLogonAndIniConnection");
}
QString checkVersionConnectionName() {
    return withNewUuid("CheckVerionConnection");
}
QString configDbConnectionName() {
    return withNewUuid("ConfigDbConnection");
}
QString userLoginConnectionName() {
    return withNewUuid("UserLoginConnection");
}
QString userLoadConnectionName() {
    return withNewUuid("UserLoadConnection");
}
QString userSaveConnectionName() {
    return withNewUuid("UserSaveConnection");
}
QString clearSecuritiesAndOrdersConnectionName() {
    return withNewUuid("ClearSecuritiesAndOrders");
}
QString loadSecuritiesConnectionName() {
    return withNewUuid("LoadSecuritiesConnection");
}
QString removeSecuritiesConnectionName() {
    return withNewUuid("RemoveSecuritiesConnection");
}
QString loadAllTodayOrdersConnectionName() {
    return withNewUuid("LoadAllTodayOrders");
}
QString loadIndicatorsConnectionName() {
    return withNewUuid("LoadIndicatorsConnection");
}
QString loadLanguagesConnectionName() {
    return withNewUuid("LoadLanguagesConnection");
}
QString loadIniTemplateConnectionName() {
    return withNewUuid("LoadIniTemplateConnName");
}
QString loadFontSettingConnectionName() {
    return withNewUuid("LoadFontSettingConnName");
}
QString updateFontSettingConnectionName() {
    return withNewUuid("UpdateFontSettingConnName");
}
QString loadAccountListConnectionName() {
    return withNewUuid("LoadAccountListConnName-");
}
QString updateAccountListConnectionName() {
    return withNewUuid("UpdateAccountListConnName-");
}
QString removeAccountListConnectionName() {
    return withNewUuid("RemoveAccountListConnName-");
}
QString loadReflectorConnectionName() {
    return withNewUuid("LoadReflectorConnName-");
}
QString updateReflectorConnectionName() {
    return withNewUuid("UpdateReflectorConnName-");
}
QString removeReflectorConnectionName() {
    return withNewUuid("RemoveReflectorConnName-");
}
QString loadCyclicOrderConnectionName() {
    return withNewUuid("LoadCyclicOrderConnName-");
}
QString loadTagListConnectionName() {
    return withNewUuid("LoadTagList-");
}
