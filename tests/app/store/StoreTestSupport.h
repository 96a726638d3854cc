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

// Runs statements on a file with a private connection; fails the test on the first error.
inline bool runSql(const QString& path, const QStringList& statements, const QVariantList& values = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString name = QStringLiteral("storetest-") + QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& sql : statements) {
            if (!ok) {
                break;
            }
            QSqlQuery query(db);
            ok = query.prepare(sql);
            for (int i = 0; ok && i < values.size() && sql.contains(QLatin1Char('?')); ++i) {
                query.bindValue(i, values.at(i));
            }
            ok = ok && query.exec();
            if (!ok) {
                qWarning("SQL failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The rows of a query, each row's columns joined by "|".
inline QStringList rows(const QString& path, const QString& sql) {
    const QString name = QStringLiteral("storetest-") + QUuid::createUuid().toString();
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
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
            db.close();
        } else {
            result.append(QStringLiteral("ERROR: ") + db.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(name);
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
