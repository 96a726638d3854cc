// Shared by the chart model tests: a plain series that tests fill point by point, settings files on a
// temporary folder registered for the chart configuration, and small SQLite files made from SQL text.
#pragma once

#include "app/core/DBOperator.h"
#include "app/core/IniSetting.h"
#include "client/core/DataAdaptor.h"
#include "shell/colours/ColorSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace charttest {

// A bar series filled by the test, in double precision.
class TestSeries : public DataAdaptor {
public:
    explicit TestSeries(bool tickMode = false) : DataAdaptor(tickMode) {}
    void append(std::uint32_t time, double open, double high, double low, double close, double volume) {
        const int i = sizeUnlocked();
        writeBarValues(i, time, open, high, low, close, volume);
        setSizeUnlocked(i + 1);
    }
    void appendTick(std::uint32_t time, float price, std::int32_t volume) {
        const int i = sizeUnlocked();
        writeTick(i, TickRecord{time, price, volume});
        setSizeUnlocked(i + 1);
    }
};

// A settings file of its own per call, registered with setChartIniSetting for as long as it lives.
class ChartIni {
public:
    ChartIni(const QTemporaryDir& dir, const QByteArray& content) {
        static int files = 0;
        m_path = dir.filePath(QString("chart%1-Quorvex.ini").arg(++files));
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
        file.close();
        m_settings = std::make_unique<IniSetting>(m_path);
        setChartIniSetting(m_settings.get());
    }
    ~ChartIni() { setChartIniSetting(nullptr); }
    ChartIni(const ChartIni&) = delete;
    ChartIni& operator=(const ChartIni&) = delete;

    IniSetting& settings() { return *m_settings; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<IniSetting> m_settings;
};

// Runs SQL statements on a database file (created when missing); false at the first that fails.
inline bool runSql(const QString& file, const QStringList& statements) {
    DBOperator db(file, QStringLiteral("ChartTestSql-") + QString::number(reinterpret_cast<quintptr>(&file)));
    if (!db.createConnection()) {
        return false;
    }
    for (const QString& sql : statements) {
        if (!db.executeNonQuery(sql)) {
            qWarning() << sql << db.lastError();
            return false;
        }
    }
    return true;
}

// The built template databases beside the test programs.
inline QString builtFile(const char* name) {
    return QStringLiteral(QUORVEX_BIN_DIR) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace charttest
