/*
 * Runs a DataPersistor against a temporary user database and checks what reaches the SQLite tables
 * and the log. Records go in through the writer's queue from the test thread, and results are read
 * back over separate connections. A writer usually lives in an inner block, because its destructor
 * stops it and flushes what is left, so the checks after the block see the final state. Checks
 * made while it still runs first wait on handledRecords(), which tells that records were taken off
 * the queue, not that they were stored. The flush interval given to the constructor decides
 * whether the timer, the batch size or the shutdown does the writing.
 */
#include "StoreTestSupport.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DataPersistor.h"
#include "client/wire/WireCodec.h"

#include <QElapsedTimer>
#include <QtTest>

#include <thread>
#include <vector>

using namespace storetest;
namespace adh = AppDataHelper;

namespace {

// Builds a cleared record in which only the client order id varies, so tests can count distinct
// ClOrdID values to detect lost or doubled rows. The same id also drives the stored order
// sequence.
Order executionReport(std::uint32_t clOrdId) {
    Order o;
    zeroRecord(o);
    o.MsgType = '8';
    o.ExecType = 'F';
    o.OrdStatus = '1';
    o.Side = '1';
    o.OrdType = '2';
    o.ClOrdID = clOrdId;
    o.AccountID = 7;
    o.InstrumentID = 1001;
    o.Price = 100.5;
    o.LastPx = 100.5;
    o.LastShares = 1;
    setFieldText(o.ExecID, "E");
    return o;
}

// The id becomes the key of the instruments table, so tests that count rows must pass a different
// id for each record. TickSize is a float on purpose: 0.2f is not exactly 0.2 and must still be
// stored as 0.2.
SecurityDefinition security(std::uint32_t id) {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = 'd';
    d.SecurityType = 'F';
    d.SecurityID = id;
    d.TickSize = 0.2f;
    setFieldText(d.SecurityExchange, "CFFEX");
    return d;
}

// One hour, far longer than any wait in these tests. With this interval the timer plays no part,
// leaving a full batch or the shutdown to cause a write.
const ACE_Time_Value kNever(3600);

} // namespace

// Qt Test runs init() and cleanup() around each test slot and the two TestCase slots once around
// them all. Tests therefore share the log tap but not the data directory.
class TestPersistor : public QObject {
    Q_OBJECT

private:
    // Lives across all tests, so a test takes a mark() first and reads since(mark) to see its own
    // lines and not those of earlier tests.
    std::unique_ptr<LogTap> m_log;
    // Replaced before each test; assigning the new directory deletes the previous one with its
    // database.
    std::unique_ptr<QTemporaryDir> m_home;

    // Computed on every call rather than stored, because init() moves the data directory for each
    // test.
    static QString db() { return adh::userConfigDbPath("alice"); }
    // Reads through its own connection, so rows the writer has inserted but not yet committed are
    // not counted.
    static int count(const QString& table) { return single(db(), "select count(*) from " + table).toInt(); }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<LogTap>();
        adh::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    }
    void cleanupTestCase() {
        adh::setAppDir(QString());
        m_log.reset();
    }
    // The order matters: XDG_DATA_HOME must point at the new directory before the data and user
    // directories are set up, or alice's database would be created elsewhere and shared between
    // tests.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path()));
        adh::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
        adh::initDataDir();
        QVERIFY(adh::initUserDir("alice"));
    }
    // The list of connection names is global to the process. A name left behind here means that a
    // writer or a helper did not remove its connection, and it fails the test that caused it.
    void cleanup() { QCOMPARE(QSqlDatabase::connectionNames(), QStringList()); }

    void startAndStopLines() {
        const qint64 mark = m_log->mark();
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(writer.isDatabaseOpen());
        }
        // Read after the writer is gone, since the close and stop lines are logged by its
        // shutdown.
        const QString logged = m_log->since(mark);
        const int open = logged.indexOf("Data Persister - Succeeded to open shared data db connection for " +
                                        db() + ", ConfigDbConnection{");
        const int started = logged.indexOf("Data Persister - started - buffer size: 100, thread count: 1");
        const int closed = logged.indexOf("Data Persister - Close shared data db connection for " + db() +
                                          ", ConfigDbConnection{");
        const int stopped = logged.indexOf("Data Persister - stopped - buffer size: 100, thread count: 1");
        // indexOf() gives -1 for a line that is not there, so the chain checks presence and order
        // together: a missing start line has -1, which is not greater than a found open line.
        QVERIFY2(open >= 0 && started > open && closed > started && stopped > closed, qPrintable(logged));
    }

    // Pins the order batch at 200: 199 records stay in memory, the 200th writes them all, and the
    // 201st starts a new batch.
    void orderBatchSizeTrigger() {
        {
            DataPersistor writer("alice", kNever);
            for (std::uint32_t i = 1; i <= 199; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 20230102));
            }
            // Without this wait a count of 0 could just mean that the writer had not yet got to
            // the queue.
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(199), 10000);
            QCOMPARE(count("messages"), 0);
            QVERIFY(writer.queueOrderMessage(executionReport(200), 20230102));
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(200), 10000);
            // Compared at once and without a retry, so the counter may reach 200 only after the
            // batch has been committed. Counting a record before its flush would make this check
            // fail at random.
            QCOMPARE(count("messages"), 200);
            QVERIFY(writer.queueOrderMessage(executionReport(201), 20230102));
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(201), 10000);
            QCOMPARE(count("messages"), 200);
        }
        // The 201st waited in the next batch and was written by the last flush.
        QCOMPARE(count("messages"), 201);
        // An ID span of 200 over 201 rows means the numbers have no gap, so the two flushes
        // inserted each record once.
        QCOMPARE(single(db(), "select min(ClOrdID), max(ClOrdID), max(ID) - min(ID) from messages"),
                 QString("1|201|200"));
    }

    // Securities have a batch of their own with a limit of 500, checked in the same way as the
    // orders: nothing is stored at 499 and everything at 500.
    void securityBatchSizeTrigger() {
        const qint64 mark = m_log->mark();
        DataPersistor writer("alice", kNever);
        for (std::uint32_t i = 1; i <= 499; ++i) {
            QVERIFY(writer.queueSecurityDefinition(security(i)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(499), 10000);
        QCOMPARE(count("instruments"), 0);
        QVERIFY(writer.queueSecurityDefinition(security(500)));
        QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(500), 10000);
        QCOMPARE(count("instruments"), 500);
        // Widened to double, 0.2f is about 0.200000003; the stored value has to be rounded to read
        // back as 0.2.
        QCOMPARE(single(db(), "select TickSize, SecurityExchange from instruments where ID = 500"),
                 QString("0.2|CFFEX"));
        QVERIFY(m_log->since(mark).contains(
            "Data Persister - security definition - insert 500 securities in data persistor"));
    }

    // Uses the default interval. The 199 orders and 3 securities stay below both batch limits and
    // the writer is still alive during the checks, so only the timer can have written them.
    void timerFlushesWithinTwoSeconds() {
        DataPersistor writer("alice");
        QElapsedTimer clock;
        clock.start();
        for (std::uint32_t i = 1; i <= 199; ++i) {
            QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
        }
        for (std::uint32_t i = 1; i <= 3; ++i) {
            QVERIFY(writer.queueSecurityDefinition(security(i)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(202), 10000);
        // On a slow machine the timer may already have fired by now, which would make a count of 0
        // wrong, so the check is made only early in the interval.
        if (clock.elapsed() < 1500) {
            QCOMPARE(count("messages"), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(count("messages"), 199, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(count("instruments"), 3, 5000);
    }

    void emptyFlushWritesAndLogsNothing() {
        const qint64 mark = m_log->mark();
        {
            // The second argument is in microseconds, so this is a flush every 20 ms, and the 300
            // ms wait leaves room for about fifteen of them with nothing queued.
            DataPersistor writer("alice", ACE_Time_Value(0, 20000));
            QTest::qWait(300);
        }
        QVERIFY(!m_log->since(mark).contains("security definition"));
        QCOMPARE(count("messages"), 0);
    }

    // 150 orders and 30 securities are both short of a full batch and the timer is out of play, so
    // the shutdown alone must drain the queue and write both kinds.
    void stopWritesWhatWasQueued() {
        {
            DataPersistor writer("alice", kNever);
            for (std::uint32_t i = 1; i <= 150; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            for (std::uint32_t i = 1; i <= 30; ++i) {
                QVERIFY(writer.queueSecurityDefinition(security(i)));
            }
        }
        QCOMPARE(count("messages"), 150);
        QCOMPARE(count("instruments"), 30);
    }

    void disabledWriterWritesNothing() {
        {
            DataPersistor writer("alice", ACE_Time_Value(0, 20000));
            for (std::uint32_t i = 1; i <= 10; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            // Both waits are needed before disabling: the first ten records must be in the table
            // by then, or they could be dropped with the later ones.
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(10), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(count("messages"), 10, 5000);
            writer.setEnabled(false);
            // These 390 records would fill an order batch, so the batch size trigger is covered as
            // well as the timer. Queueing still succeeds while disabled.
            for (std::uint32_t i = 11; i <= 400; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            QVERIFY(writer.queueSecurityDefinition(security(1)));
            // 10 + 390 + 1 records: dropped ones are counted as handled too, which lets the test
            // know that the queue has been worked off.
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(401), 10000);
            QTest::qWait(100); // flush requests arrive and are dropped too
        }
        QCOMPARE(count("messages"), 10);
        QCOMPARE(count("instruments"), 0);
    }

    // The stored sequence is the next free order id. It moves to the highest ClOrdID plus one and
    // does not go back. Each step has its own writer, so that the shutdown flush is done before
    // the value is read.
    void orderIdSequenceRises() {
        QVERIFY(runSql(db(), {"update user_order_sequence set UserOrderIDSequence = 10"}));
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(writer.queueOrderMessage(executionReport(5), 1));
        }
        // Id 5 is below 10, so the row must stay untouched: the trailing 1 says that
        // DateLastUpdated is still null.
        QCOMPARE(single(db(), "select UserOrderIDSequence, DateLastUpdated is null from user_order_sequence"),
                 QString("10|1"));
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(writer.queueOrderMessage(executionReport(10), 1));
        }
        // Id 10 equals the stored value, so that id is now taken and the next free one is 11.
        QCOMPARE(single(db(), "select UserOrderIDSequence from user_order_sequence"), QString("11"));
        const QDateTime updated = QDateTime::fromString(
            single(db(), "select DateLastUpdated from user_order_sequence"), Qt::ISODate);
        QVERIFY(updated.isValid());
        QVERIFY(qAbs(updated.secsTo(QDateTime::currentDateTime())) < 60);
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(writer.queueOrderMessage(executionReport(20), 1));
            QVERIFY(writer.queueOrderMessage(executionReport(15), 1));
            QVERIFY(writer.queueOrderMessage(executionReport(0xFFFFFFFFu), 1));
        }
        // The highest of the three wins whatever their order, and 0xFFFFFFFF + 1 = 4294967296 no
        // longer fits in 32 bits, so the sum has to be made in a wider type.
        QCOMPARE(single(db(), "select UserOrderIDSequence from user_order_sequence"), QString("4294967296"));
    }

    // Both records land in one batch with different dates, so the date has to travel with each
    // record and cannot be taken once per flush.
    void tradeDateComesWithTheRecord() {
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(writer.queueOrderMessage(executionReport(1), 20230102));
            QVERIFY(writer.queueOrderMessage(executionReport(2), 20230103));
        }
        QCOMPARE(rows(db(), "select ClOrdID, TradeDate from messages order by ID"),
                 (QStringList{"1|20230102", "2|20230103"}));
    }

    void blocksOfUnknownKindOrSizeAreDropped() {
        {
            DataPersistor writer("alice", kNever);
            // An order of the bare record's size carries no trade date.
            Order bare = executionReport(1);
            // copy() moves the write pointer, so the block's length is exactly sizeof(Order).
            // After a successful putq() the block belongs to the writer, and the test neither
            // touches nor releases it.
            auto* noDate = new ACE_Message_Block(sizeof(Order));
            noDate->copy(reinterpret_cast<const char*>(&bare), sizeof(Order));
            QVERIFY(writer.putq(noDate) != -1);
            // A block of the right size whose first byte, the one that tells the kind, is
            // overwritten. This is done before putq(), as the writer's thread may read the block
            // right after.
            auto* unknown = DataPersistor::makeOrderBlock(executionReport(2), 1);
            *unknown->rd_ptr() = 'x';
            QVERIFY(writer.putq(unknown) != -1);
            // Has no first byte at all, so the length must be checked before the kind is read.
            auto* empty = new ACE_Message_Block(std::size_t(0));
            QVERIFY(writer.putq(empty) != -1);
            QVERIFY(writer.queueOrderMessage(executionReport(3), 1));
            // Dropped blocks are not counted, so the total is 1. The valid order was queued last,
            // which shows that the bad ones did not stop the writer.
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(1), 10000);
        }
        QCOMPARE(rows(db(), "select ClOrdID from messages"), QStringList{"3"});
    }

    // Four threads queue while a 50 ms timer flushes, so size and timer flushes mix with
    // concurrent queueing.
    void manyProducers() {
        {
            DataPersistor writer("alice", ACE_Time_Value(0, 50000));
            std::vector<std::thread> producers;
            for (std::uint32_t t = 0; t < 4; ++t) {
                // The thread number is captured by value because the loop changes it. It spaces
                // the ids apart: thread 0 uses 1 to 250, thread 1 uses 1001 to 1250, and so on.
                producers.emplace_back([&writer, t] {
                    for (std::uint32_t i = 0; i < 250; ++i) {
                        writer.queueOrderMessage(executionReport(t * 1000 + i + 1), 1);
                        if (i % 50 == 0) {
                            writer.queueSecurityDefinition(security(t * 1000 + i + 1));
                        }
                    }
                });
            }
            // All producers must be joined before the block ends, since they hold a reference to
            // the writer.
            for (std::thread& producer : producers) {
                producer.join();
            }
        }
        QCOMPARE(single(db(), "select count(*), count(distinct ClOrdID) from messages"),
                 QString("1000|1000"));
        // Each thread queues a security at i = 0, 50, 100, 150 and 200, so 4 * 5 = 20.
        QCOMPARE(count("instruments"), 20);
    }

    // SQLite by default creates a file that is missing when it is opened, so the writer has to
    // look for it first. The 250 orders exceed a batch, which makes flushes run with no database;
    // queueing must still succeed.
    void missingUserDatabaseIsLoggedAndNotCreated() {
        const QString path = adh::userConfigDbPath("bob");
        const qint64 mark = m_log->mark();
        {
            DataPersistor writer("bob", ACE_Time_Value(0, 20000));
            QVERIFY(!writer.isDatabaseOpen());
            for (std::uint32_t i = 1; i <= 250; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            QVERIFY(writer.queueSecurityDefinition(security(1)));
        }
        QVERIFY(!QFileInfo::exists(path));
        const QString logged = m_log->since(mark);
        QVERIFY2(logged.contains("Data Persister - the user database of bob is missing: " + path),
                 qPrintable(logged));
        QVERIFY(logged.contains("Data Persister - Failed to open shared data db connection for " + path));
        QVERIFY(logged.contains("Data Persister - stopped"));
    }

    // A name with a path in it would lead out of the user's own directory. It yields an empty
    // path, which is why the log line has nothing between "for" and the comma, and alice's
    // database stays empty.
    void refusedUserNameOpensNothing() {
        const qint64 mark = m_log->mark();
        {
            DataPersistor writer("../alice", kNever);
            QVERIFY(!writer.isDatabaseOpen());
            QVERIFY(writer.queueOrderMessage(executionReport(1), 1));
        }
        QVERIFY(
            m_log->since(mark).contains("Data Persister - Failed to open shared data db connection for , "));
        QCOMPARE(count("messages"), 0);
    }

    void corruptUserDatabaseIsLogged() {
        // Fills the file with bytes that lack the SQLite header, so the file exists but reading it
        // fails.
        QVERIFY(writeFile(db(), QByteArray(8192, '\x5a')));
        const qint64 mark = m_log->mark();
        {
            DataPersistor writer("alice", kNever);
            QVERIFY(!writer.isDatabaseOpen());
            for (std::uint32_t i = 1; i <= 200; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(200), 10000);
        }
        const QString logged = m_log->since(mark);
        QVERIFY2(logged.contains("Data Persister - the user database " + db() +
                                 " cannot be read: file is not a database"),
                 qPrintable(logged.left(2000)));
        QVERIFY(logged.contains("Data Persister - Failed to open shared data db connection for " + db()));
        // No statement may be tried on the unopened database, even though 200 orders fill a batch.
        QVERIFY(!logged.contains("sql"));
        QVERIFY(logged.contains("Data Persister - stopped"));
        // The damaged file must be left as it was, neither repaired nor replaced.
        QCOMPARE(readFile(db()), QByteArray(8192, '\x5a'));
    }

    void writerUsesAWriteAheadLog() {
        DataPersistor writer("alice", kNever);
        QCOMPARE(single(db(), "pragma journal_mode"), QString("wal"));
        // Another connection reads while a batch is written, and the batch does not wait for it.
        RawConnection reader(db());
        QVERIFY(reader.isOpen());
        QSqlQuery hold(reader.database());
        // A plain begin takes no lock yet; the read snapshot starts with the select and is held
        // while its row is open.
        QVERIFY(hold.exec("begin"));
        QVERIFY(hold.exec("select count(*) from messages"));
        QVERIFY(hold.next());
        for (std::uint32_t i = 1; i <= 200; ++i) {
            QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
        }
        QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(200), 10000);
        // The reader is still in its transaction here, which a write-ahead log allows while a
        // batch is committed.
        QCOMPARE(count("messages"), 200);
        hold.finish();
        QVERIFY(hold.exec("rollback"));
    }

    void batchThatCannotStartIsKeptAndRetried() {
        const qint64 mark = m_log->mark();
        {
            DataPersistor writer("alice", kNever);
            RawConnection locker(db());
            QVERIFY(locker.isOpen());
            QSqlQuery hold(locker.database());
            // Takes the write lock at once, so the writer cannot begin its own transaction.
            QVERIFY(hold.exec("begin immediate"));
            for (std::uint32_t i = 1; i <= 200; ++i) {
                QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
            }
            // The long limit leaves room for the writer to wait for the lock. The records count as
            // handled although the batch failed, so the counter must not be read as proof of
            // storage.
            QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(200), 30000);
            QVERIFY2(m_log->since(mark).contains(
                         "Data Persister - order message - failed to start a transaction for 200 records"),
                     qPrintable(m_log->since(mark)));
            // The lock has to go before the writer does, because the last flush at shutdown is the
            // retry that stores the batch.
            QVERIFY(hold.exec("rollback"));
            hold = QSqlQuery();
        }
        QCOMPARE(single(db(), "select count(*), count(distinct ClOrdID) from messages"), QString("200|200"));
    }

    void failedCommitIsRolledBackAndRetried() {
        // A reader in the middle of a transaction keeps the writer from committing (rollback journal):
        // the commit waits for the busy time-out, fails, and must not count as written.
        {
            // The reader is opened before the writer here. Its open read keeps the database from
            // being switched to a write-ahead log, which needs exclusive access, so the writer
            // stays on the rollback journal.
            RawConnection reader(db(), "QSQLITE_BUSY_TIMEOUT=0");
            QVERIFY(reader.isOpen());
            QSqlQuery hold(reader.database());
            QVERIFY(hold.exec("begin"));
            QVERIFY(hold.exec("select count(*) from messages"));
            QVERIFY(hold.next());
            const qint64 mark = m_log->mark();
            {
                DataPersistor writer("alice", kNever);
                QVERIFY(m_log->since(mark).contains("Data Persister - the user database " + db() +
                                                    " keeps its rollback journal"));
                for (std::uint32_t i = 1; i <= 200; ++i) {
                    QVERIFY(writer.queueOrderMessage(executionReport(i), 1));
                }
                QTRY_COMPARE_WITH_TIMEOUT(writer.handledRecords(), std::uint64_t(200), 30000);
                const QString logged = m_log->since(mark);
                QVERIFY2(logged.contains(
                             "Data Persister - order message - failed to commit 200 records, rolled back"),
                         qPrintable(logged));
                // The select is closed before the rollback so that its read lock is released. This
                // must happen while the writer still lives, or its last flush would meet the same
                // lock.
                hold.finish();
                QVERIFY(hold.exec("rollback"));
                QCOMPARE(count("messages"), 0);
                // The sequence is updated in the same transaction as the messages, so the rollback
                // takes back both.
                QCOMPARE(single(db(), "select UserOrderIDSequence from user_order_sequence"), QString("0"));
            }
            // The kept batch went in with the last flush, once.
            QCOMPARE(single(db(), "select count(*), count(distinct ClOrdID) from messages"),
                     QString("200|200"));
            QCOMPARE(single(db(), "select UserOrderIDSequence from user_order_sequence"), QString("201"));
        }
    }
};

// A core application is enough, as no test shows a window. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPersistor)
#include "tst_persistor.moc"
