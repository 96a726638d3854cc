/*
 * Checks how cache files for price history are located, named and read. A lookup callback backed
 * by a map turns an instrument id into its names; the path and connection-name functions build on
 * that, and the reader takes their results together with a matching select. Paths start at the
 * current directory, so a fresh temporary folder is made current before each test. Failures are
 * told apart by the returned flag, the error text and the rows.
 */
#include "StoreTestSupport.h"

#include "app/core/HistoryCache.h"

#include <QDateTime>
#include <QtTest>

#include <map>

using namespace storetest;

class TestHistoryCache : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LogTap> m_log;
    // Replaced in init before each test function and data row, so no test sees cache files of an
    // earlier one.
    std::unique_ptr<QTemporaryDir> m_work;
    std::map<std::uint32_t, HistoryInstrumentNames> m_known;

    QString work() const { return m_work->path(); }

    // Gives text such as 2023-03-01T09:00:00, whose alphabetical order is also the order in time,
    // so "order by Timestamp" sorts it correctly.
    static QString stamp(const QDateTime& time) { return time.toString(Qt::ISODate); }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<LogTap>();
        m_known[1001] = {"SHFE", "au2306"};
        // Only 1001 has names that can be used in a file name. This entry and the next two contain
        // a parent path or a separator and feed the refusal test.
        m_known[1002] = {"../..", "x"};
        m_known[1003] = {"CFFEX", "IF/2301"};
        m_known[1004] = {"CZCE", "a\\b"};
        // The callback captures this and reads m_known at each call. For an unknown id it returns
        // false and leaves the output untouched.
        setHistoryInstrumentLookup([this](std::uint32_t id, HistoryInstrumentNames* names) {
            const auto found = m_known.find(id);
            if (found == m_known.end()) {
                return false;
            }
            *names = found->second;
            return true;
        });
    }
    void cleanupTestCase() {
        // The callback points into this object, so it is taken out before the object goes away.
        setHistoryInstrumentLookup(nullptr);
        m_log.reset();
    }

    void init() {
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(work()));
    }
    // Runs after failed reads too, so readHistoryCache has to remove its connection on each way
    // out that the tests take.
    void cleanup() { QCOMPARE(QSqlDatabase::connectionNames(), QStringList()); }

    void barTypes_data() {
        QTest::addColumn<char>("type");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("table");
        QTest::newRow("1 minute") << '0' << "1min"
                                  << "bar_data_1min";
        QTest::newRow("5 minutes") << '1' << "5mins"
                                   << "bar_data_5min";
        // Folder and table are spelled separately and one can't be derived from the other: here
        // "15mins" goes with "bar_data_15min", and '4' pairs "hour" with "bar_data_60min".
        QTest::newRow("15 minutes") << '2' << "15mins"
                                    << "bar_data_15min";
        QTest::newRow("30 minutes") << '3' << "30mins"
                                    << "bar_data_30min";
        QTest::newRow("hour") << '4' << "hour"
                              << "bar_data_60min";
        QTest::newRow("day") << '5' << "day"
                             << "bar_data_1day";
        QTest::newRow("month") << '6' << "month"
                               << "bar_data_1month";
        QTest::newRow("year") << '7' << "year"
                              << "bar_data_1year";
        // The first character past the known range; empty results mark it as unknown.
        QTest::newRow("unknown") << '8' << ""
                                 << "";
    }
    void barTypes() {
        QFETCH(char, type);
        QFETCH(QString, folder);
        QFETCH(QString, table);
        QCOMPARE(barPeriodFolder(type), folder);
        QCOMPARE(barTableName(type), table);
        // An empty expected table stands for an unknown type, for which the path and the select
        // must be empty as well, even though the instrument is known.
        if (table.isEmpty()) {
            QVERIFY(barDataFilePath(1001, type).isEmpty());
            QVERIFY(selectBarDataSql(type).isEmpty());
        } else {
            QCOMPARE(barDataFilePath(1001, type),
                     work() + "/HistoryData/BarData/" + folder + "/SHFE-au2306-1001.dat");
            QCOMPARE(selectBarDataSql(type),
                     "select Timestamp, BinaryData from " + table + " order by Timestamp asc");
        }
    }

    void namesOfAKnownInstrument() {
        QCOMPARE(tickDataFilePath(1001), work() + "/HistoryData/TickData/SHFE-au2306-1001.dat");
        // The type goes in as its character code: '4' is 52, so the name is BarData, SHFE, au2306,
        // 52, 1001 and then the suffix.
        QCOMPARE(barDataConnectionName(1001, '4', "LoadBarData"),
                 QString("BarDataSHFEau2306521001LoadBarData"));
        QCOMPARE(tickDataConnectionName(1001, "LoadTickData"), QString("TickDataSHFEau23061001LoadTickData"));
        QCOMPARE(selectTickDataSql(),
                 QString("select Timestamp, BinaryData from tick_data order by Timestamp asc"));
    }

    void unknownInstrumentHasNoFile() {
        QVERIFY(barDataFilePath(42, '0').isEmpty());
        QVERIFY(tickDataFilePath(42).isEmpty());
        // Without names only the fixed prefix is left; the id and the suffix are dropped too.
        QCOMPARE(barDataConnectionName(42, '0', "LoadBarData"), QString("BarData"));
        QCOMPARE(tickDataConnectionName(42, "LoadTickData"), QString("TickData"));
        std::vector<HistoryCacheRow> rows;
        // The empty path of an unknown instrument can go straight to the reader, which returns
        // false.
        QVERIFY(!readHistoryCache(barDataFilePath(42, '0'), barDataConnectionName(42, '0'),
                                  selectBarDataSql('0'), &rows));
    }

    void keysThatLeaveTheFolderAreRefused_data() {
        QTest::addColumn<uint>("id");
        QTest::newRow("dot dot exchange") << 1002u;
        QTest::newRow("slash in code") << 1003u;
        QTest::newRow("backslash in code") << 1004u;
    }
    void keysThatLeaveTheFolderAreRefused() {
        QFETCH(uint, id);
        const qint64 mark = m_log->mark();
        // With "../.." as exchange the path would climb out of the cache folder, and a slash would
        // add a folder level. The backslash is refused as well, though it separates folders only
        // on Windows.
        QVERIFY(barDataFilePath(id, '0').isEmpty());
        QVERIFY(tickDataFilePath(id).isEmpty());
        // The log line names the id, so the refused instrument can be found.
        QVERIFY(m_log->since(mark).contains(
            QString("History Cache - refused the cache key of the instrument %1").arg(id)));
    }

    void missingFilesAreNeverCreated() {
        std::vector<HistoryCacheRow> rows;
        QString error;
        // No HistoryData folder at all.
        QVERIFY(!readHistoryCache(barDataFilePath(1001, '0'), barDataConnectionName(1001, '0', "LoadBarData"),
                                  selectBarDataSql('0'), &rows, &error));
        // A cache file that does not exist is a normal case: the read returns false but sets no
        // error.
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(work() + "/HistoryData"));
        // The period folder exists, the file does not.
        QVERIFY(QDir().mkpath(work() + "/HistoryData/BarData/1min"));
        QVERIFY(!readHistoryCache(barDataFilePath(1001, '0'), barDataConnectionName(1001, '0', "LoadBarData"),
                                  selectBarDataSql('0'), &rows, &error));
        QVERIFY(!QFileInfo::exists(barDataFilePath(1001, '0')));
        QVERIFY(rows.empty());
    }

    void rowsComeInTimestampOrder() {
        const QString path = barDataFilePath(1001, '4');
        const QDateTime base(QDate(2023, 3, 1), QTime(9, 0));
        QVERIFY(runSql(path, {"create table bar_data_60min (Timestamp datetime not null primary key, "
                              "BinaryData blob not null, TextInfo varchar(256))"}));
        // The rows go in as 11:00, 9:00, 10:00, so insertion order can't pass for timestamp order.
        QVERIFY(runSql(path, {"insert into bar_data_60min (Timestamp, BinaryData) values (?, ?)"},
                       {stamp(base.addSecs(7200)), QByteArray("third")}));
        // The explicit length of 7 keeps the zero byte and the x after it; a blob handled as a C
        // string would come back as "first".
        QVERIFY(runSql(path, {"insert into bar_data_60min (Timestamp, BinaryData) values (?, ?)"},
                       {stamp(base), QByteArray("first\0x", 7)}));
        QVERIFY(runSql(path, {"insert into bar_data_60min (Timestamp, BinaryData) values (?, ?)"},
                       {stamp(base.addSecs(3600)), QByteArray("second")}));
        // The column accepts any text. A timestamp that can't be parsed drops its own row without
        // failing the read, so four rows stored give three read.
        QVERIFY(runSql(path, {"insert into bar_data_60min (Timestamp, BinaryData) values (?, ?)"},
                       {QString("not a time"), QByteArray("skipped")}));
        // Taken after the last insert, to show at the end that reading leaves each byte of the
        // file unchanged.
        const QByteArray before = readFile(path);

        std::vector<HistoryCacheRow> rows;
        QString error;
        QVERIFY(readHistoryCache(path, barDataConnectionName(1001, '4', "LoadBarData"), selectBarDataSql('4'),
                                 &rows, &error));
        QCOMPARE(rows.size(), std::size_t(3));
        // Times come back as whole seconds since the epoch in 32 bits; the next row is 3600
        // higher.
        QCOMPARE(rows[0].time, std::uint32_t(base.toSecsSinceEpoch()));
        QCOMPARE(rows[0].binaryData, QByteArray("first\0x", 7));
        QCOMPARE(rows[1].time, std::uint32_t(base.toSecsSinceEpoch() + 3600));
        QCOMPARE(rows[2].binaryData, QByteArray("third"));
        QCOMPARE(readFile(path), before);
    }

    void fileWithoutTheTableOrNotADatabase() {
        const QString path = tickDataFilePath(1001);
        // A valid database that lacks the expected table, so the select fails and the error names
        // tick_data.
        QVERIFY(runSql(path, {"create table other (x)"}));
        std::vector<HistoryCacheRow> rows;
        QString error;
        QVERIFY(!readHistoryCache(path, tickDataConnectionName(1001, "LoadTickData"), selectTickDataSql(),
                                  &rows, &error));
        QVERIFY(error.contains("tick_data"));
        // Now the same path holds 1024 equal bytes, which is no database at all. Only a non-empty
        // error is expected, since its wording is left to the driver.
        QVERIFY(writeFile(path, QByteArray(1024, '\x7f')));
        QVERIFY(!readHistoryCache(path, tickDataConnectionName(1001, "LoadTickData"), selectTickDataSql(),
                                  &rows, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(rows.empty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryCache)
#include "tst_historycache.moc"
