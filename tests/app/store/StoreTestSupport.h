#pragma once
// Helpers of the store tests: raw SQLite access that does not go through the code under test, a tap on the
// diagnostic log, and the templates the build made.

#include "app/core/Logger.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <QtTest>

#include <memory>

namespace storetest {

inline QString shippedTemplate(const QString& name) {
    return QStringLiteral(QUORVEX_BIN_DIR) + QLatin1Char('/') + name;
}

// A fresh copy of the shipped user database template in dir, writable by its owner; each call gives a new
// file. Empty when the copy fails.
inline QString freshUserDb(const QTemporaryDir& dir) {
    static int serial = 0;
    const QString path = dir.filePath(QString("user-%1.dat").arg(++serial));
    if (!QFile::copy(shippedTemplate("NimbalConfig.dat"), path)) {
        return QString();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// A private "QSQLITE" connection to a file under a name of its own, not made by the code under test;
// closed and unregistered when it goes. Queries on it must go first.
class RawConnection {
public:
    explicit RawConnection(const QString& path, const QString& connectOptions = QString())
        : m_name(QStringLiteral("storetest-") + QUuid::createUuid().toString()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (!connectOptions.isEmpty()) {
            m_db.setConnectOptions(connectOptions);
        }
        m_open = m_db.open();
    }
    ~RawConnection() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase& database() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_open = false;
};

// Runs statements on a file with a private connection; fails the test on the first error.
inline bool runSql(const QString& path, const QStringList& statements, const QVariantList& values = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    RawConnection db(path);
    bool ok = db.isOpen();
    for (const QString& sql : statements) {
        if (!ok) {
            break;
        }
        QSqlQuery query(db.database());
        ok = query.prepare(sql);
        for (int i = 0; ok && i < values.size() && sql.contains(QLatin1Char('?')); ++i) {
            query.bindValue(i, values.at(i));
        }
        ok = ok && query.exec();
        if (!ok) {
            qWarning("SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        }
    }
    return ok;
}

// The rows of a query, each row's columns joined by "|".
inline QStringList rows(const QString& path, const QString& sql) {
    RawConnection db(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    QStringList result;
    if (!db.isOpen()) {
        result.append(QStringLiteral("ERROR: ") + db.database().lastError().text());
        return result;
    }
    QSqlQuery query(db.database());
    if (query.exec(sql)) {
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i) {
                columns.append(query.value(i).toString());
            }
            result.append(columns.join(QLatin1Char('|')));
        }
    } else {
        result.append(QStringLiteral("ERROR: ") + query.lastError().text());
    }
    return result;
}

inline QString single(const QString& path, const QString& sql) {
    const QStringList all = rows(path, sql);
    return all.isEmpty() ? QString() : all.first();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The diagnostic log of the test process, opened in a temporary folder. mark() notes the current end;
// since(mark) gives what was logged after it.
class LogTap {
public:
    LogTap() : m_dir(std::make_unique<QTemporaryDir>()) {
        m_path = openDiagnosticLog(m_dir->filePath("log"));
    }
    ~LogTap() { closeDiagnosticLog(); }
    bool isOpen() const { return !m_path.isEmpty(); }
    qint64 mark() const { return QFileInfo(m_path).size(); }
    QString since(qint64 mark) const { return QString::fromUtf8(readFile(m_path).mid(mark)); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

} // namespace storetest
