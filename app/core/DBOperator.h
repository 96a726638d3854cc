#pragma once
// One SQLite connection for one operation. Every operation that touches a database builds a DBOperator on
// its stack, opens it under a connection name nobody else uses (a fixed prefix and a new UUID), runs its
// statements and lets the destructor close and unregister the connection. Registering and opening, and
// closing and unregistering, happen under one process-wide mutex; statements run without it.
//
// Values that come from users, the server, records or files are always bound as parameters: statements
// carry "?" placeholders and the values travel beside them (SqlStatement).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>
#include <mutex>

// The process-wide mutex around the registration and opening, and the closing and unregistration, of
// every connection. Not recursive.
std::mutex& sqlConnectionMutex();

// Registers a "QSQLITE" connection under `connectionName` on `databaseFile` and opens it, under
// sqlConnectionMutex. `connectOptions` are the driver's options ("QSQLITE_OPEN_READONLY", ...). A
// connection that does not open is unregistered again at once and an invalid handle is returned, with the
// driver's error text in `error` when given: a failed open leaves nothing behind in the registry.
QSqlDatabase openSqliteDatabase(const QString& databaseFile, const QString& connectionName,
                                const QString& connectOptions = QString(), QString* error = nullptr);

// Closes the handle's connection if it is open and unregisters it, under sqlConnectionMutex. The handle is
// released (left invalid) before the connection is unregistered, so the registry keeps no user of it.
void closeSqliteDatabase(QSqlDatabase& database);

// A statement with the values bound to its placeholders, in placeholder order.
struct SqlStatement {
    QString sql;
    QVariantList values;
};

class DBOperator {
public:
    DBOperator() = default;
    // Stores the file and the name; nothing is opened yet.
    DBOperator(const QString& databaseFile, const QString& connectionName);
    // Closes the connection when it is open.
    ~DBOperator();

    // A DBOperator owns its registered connection: a copy would close the original's connection when it
    // goes away, so operators only move. The moved-from operator is closed and names nothing.
    DBOperator(const DBOperator&) = delete;
    DBOperator& operator=(const DBOperator&) = delete;
    DBOperator(DBOperator&& other) noexcept;
    DBOperator& operator=(DBOperator&& other) noexcept;

    // Opens the file read-only: nothing is ever written, and a missing file fails to open instead of
    // being created. Takes effect at the next createConnection.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Opens the connection; false (nothing registered, nothing logged) for an empty file or name; false with
    // an error line and the driver's text in lastError() when the database does not open. True when it is
    // already open.
    bool createConnection();
    bool isOpen() const;

    // Runs one statement that returns no rows, with the values bound in order. A statement that fails
    // answers false without a log line (the caller logs its own); lastError() has the driver's text.
    // Statements with values are prepared once per operator and reused, so a batch of rows pays the
    // statement compilation once.
    bool executeNonQuery(const QString& sql, const QVariantList& values = QVariantList());
    bool executeNonQuery(const SqlStatement& statement) {
        return executeNonQuery(statement.sql, statement.values);
    }

    // Makes `query` a new query on this connection and runs the statement; on true the caller steps through
    // the rows. The caller's query must go before the operator does.
    bool executeQuery(QSqlQuery& query, const QString& sql, const QVariantList& values = QVariantList());
    bool executeQuery(QSqlQuery& query, const SqlStatement& statement) {
        return executeQuery(query, statement.sql, statement.values);
    }

    // True when the database holds a table of that name (the name is bound, never spliced in).
    bool tableExists(const QString& tableName);

    bool transaction();
    bool commit();
    bool rollback();

    // Closes and unregisters the connection when it is open.
    void closeConnection();

    const QString& databaseFile() const { return m_databaseFile; }
    const QString& connectionName() const { return m_connectionName; }
    // The driver's text of the failure of the latest statement (empty when it succeeded).
    const QString& lastError() const { return m_lastError; }

private:
    QSqlQuery* preparedQuery(const QString& sql);
    void dropPreparedQueries();

    QString m_databaseFile;
    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_readOnly = false;
    QString m_lastError;
    // Prepared statements by their text; emptied before the connection closes.
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
};

// Connection names: each function gives its fixed prefix followed by a new braced UUID text.
QString syncLogonAndIniConnectionName();
QString checkVersionConnectionName();
QString configDbConnectionName();
QString userLoginConnectionName();
QString userLoadConnectionName();
QString userSaveConnectionName();
QString clearSecuritiesAndOrdersConnectionName();
QString loadSecuritiesConnectionName();
QString removeSecuritiesConnectionName();
QString loadAllTodayOrdersConnectionName();
QString loadIndicatorsConnectionName();
QString loadLanguagesConnectionName();
QString loadIniTemplateConnectionName();
QString loadFontSettingConnectionName();
QString updateFontSettingConnectionName();
QString loadAccountListConnectionName();
QString updateAccountListConnectionName();
QString removeAccountListConnectionName();
QString loadReflectorConnectionName();
QString updateReflectorConnectionName();
QString removeReflectorConnectionName();
QString loadCyclicOrderConnectionName();
QString loadTagListConnectionName();
