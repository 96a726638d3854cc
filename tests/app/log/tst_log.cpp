/*
 * Checks the diagnostic log: which levels reach the file, the form of a line, the choice of file
 * names and the deletion of old files. The log is a single one per process, opened by
 * openDiagnosticLog(), written by writeLog() and ended by closeDiagnosticLog(), so tests that open
 * a file close it before reading it. Each test works in a temporary folder of its own.
 */
#include "app/core/Logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>

class TestLog : public QObject {
    Q_OBJECT

private:
    // An unreadable file gives an empty text, so the checks for content fail instead of passing
    // unnoticed.
    static QString readAll(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll());
    }
    // The file gets the present time as its modification time, whatever date its name carries.
    static void touch(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private Q_SLOTS:
    void levelsAndLineFormat() {
        QTemporaryDir data;
        const QString logDir = data.filePath("log");
        const QString path = openDiagnosticLog(logDir);
        QVERIFY(!path.isEmpty());
        QVERIFY(QFileInfo(path).fileName().startsWith("diagnostic-"));
        writeLog(LM_DEBUG, "Test - debug line");
        // The percent sign is in an argument, not in the format, and must come out unchanged.
        writeLog(LM_INFO, "Test - info line - value: %d, text: <%s>", 42, "50% off");
        writeLog(LM_WARNING, "Test - warning line");
        writeLog(LM_ERROR, "Test - error line - %c %u %.2f", 'X', 7u, 1.5);
        writeLog(LM_CRITICAL, "Test - critical line");
        closeDiagnosticLog();
        writeLog(LM_INFO, "Test - after close");

        const QStringList lines = readAll(path).split('\n', Qt::SkipEmptyParts);
        // Five levels are written but only the info and error lines arrive; debug, warning and
        // critical are filtered out. The line written after closing must be missing too.
        QCOMPARE(lines.size(), 2);
        // A matching line starts like "[INF 09:05:07.000123 4711] Test - ": a three-letter level,
        // the time with six decimals and a number.
        static const QRegularExpression shape(
            "^\\[(INF|ERR) \\d{2}:\\d{2}:\\d{2}\\.\\d{6} \\d+\\] Test - .*$");
        for (const QString& line : lines) {
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        }
        QVERIFY(lines[0].endsWith("] Test - info line - value: 42, text: <50% off>"));
        QVERIFY(lines[1].endsWith("] Test - error line - X 7 1.50"));
        // The log may hold private details, so group and others must have neither read nor write
        // permission.
        QCOMPARE(QFile::permissions(path) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // The log library reads "%l" as a directive of its own (the source line), so "%lld" would print
    // "ld": a 64-bit number goes in as its decimal text and comes back whole from the file.
    void sixtyFourBitNumbersReachTheFile() {
        QTemporaryDir data;
        const QString path = openDiagnosticLog(data.filePath("log"));
        QVERIFY(!path.isEmpty());
        // The temporary strings live until the end of the whole call, so the pointers from c_str()
        // stay valid while the line is formatted. The values are the smallest signed and the
        // largest unsigned number, where a cut to 32 bits would show.
        writeLog(LM_INFO, "Test - numbers %s and %s",
                 std::to_string(std::numeric_limits<std::int64_t>::min()).c_str(),
                 std::to_string(std::numeric_limits<std::uint64_t>::max()).c_str());
        closeDiagnosticLog();
        QVERIFY(readAll(path).endsWith("] Test - numbers -9223372036854775808 and 18446744073709551615\n"));
    }

    void linesFromForeignThreadsReachTheFile() {
        QTemporaryDir data;
        const QString path = openDiagnosticLog(data.filePath("log"));
        QVERIFY(!path.isEmpty());
        std::thread worker([] { writeLog(LM_INFO, "Test - from std::thread"); });
        // The thread is joined before the log is closed, so its line is written while the file is
        // still open.
        worker.join();
        closeDiagnosticLog();
        QVERIFY(readAll(path).contains("Test - from std::thread"));
    }

    // The two runs normally fall within one second and would get the same time stamp, yet the
    // second must not reuse or overwrite the first file.
    void twoRunsInOneSecondKeepBothFiles() {
        QTemporaryDir data;
        const QString first = openDiagnosticLog(data.filePath("log"));
        writeLog(LM_INFO, "Test - first run");
        closeDiagnosticLog();
        const QString second = openDiagnosticLog(data.filePath("log"));
        writeLog(LM_INFO, "Test - second run");
        closeDiagnosticLog();
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(first != second);
        QVERIFY(readAll(first).contains("first run"));
        QVERIFY(readAll(second).contains("second run"));
        // The ending must stay .log even for a changed name, because purging leaves other endings
        // alone.
        QVERIFY(QFileInfo(second).fileName().endsWith(".log"));
    }

    void purgeBoundary_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        // The limit is midnight at the start of the day seven days ago. On the 10th that is the
        // 3rd at 00:00:00: a file stamped with that second stays, and one stamped 23:59:59 on the
        // 2nd goes.
        const QDate threshold = QDate::currentDate().addDays(-7);
        const QDateTime midnight(threshold, QTime(0, 0));
        const auto stamp = [](const QDateTime& t) { return t.toString("yyyyMMddhhmmss"); };
        QTest::newRow("exactly midnight") << "diagnostic-" + stamp(midnight) + ".log" << true;
        QTest::newRow("one second before") << "diagnostic-" + stamp(midnight.addSecs(-1)) + ".log" << false;
        // Prefix and ending are matched without regard to case.
        QTest::newRow("upper case name") << "DIAGNOSTIC-" + stamp(midnight.addSecs(-1)) + ".LOG" << false;
        QTest::newRow("later same day")
            << "diagnostic-" + stamp(midnight.addSecs(23 * 3600)) + ".log" << true;
        QTest::newRow("today") << "diagnostic-" + stamp(QDateTime::currentDateTime()) + ".log" << true;
        // Names with a run number after the stamp are old logs too and must go; a different prefix
        // or ending keeps even a very old file.
        QTest::newRow("numbered old run") << "diagnostic-" + stamp(midnight.addDays(-3)) + "-2.log" << false;
        QTest::newRow("other name, old") << "notes-" + stamp(midnight.addDays(-30)) + ".log" << true;
        QTest::newRow("other extension") << "diagnostic-" + stamp(midnight.addDays(-30)) + ".txt" << true;
    }

    void purgeBoundary() {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QTemporaryDir data;
        const QString logDir = data.filePath("log");
        QVERIFY(QDir().mkdir(logDir));
        const QString path = logDir + "/" + name;
        touch(path);
        // The file was created just now, so only the stamp in its name can make it old. The age is
        // not taken from the file system.
        purgeDiagnosticLogs(logDir, 7);
        QCOMPARE(QFile::exists(path), kept);
    }

    // A missing folder is no error, and purging must not create it.
    void purgeWithoutFolderDoesNothing() {
        QTemporaryDir data;
        purgeDiagnosticLogs(data.filePath("log"), 7);
        QVERIFY(!QDir(data.filePath("log")).exists());
    }

    void purgeSkipsSymbolicLinks() {
        QTemporaryDir data;
        const QString logDir = data.filePath("log");
        QVERIFY(QDir().mkdir(logDir));
        const QString target = data.filePath("precious.txt");
        touch(target);
        // Name and date both qualify for deletion, so only the fact that it is a link can save it.
        const QString link = logDir + "/diagnostic-20000101000000.log";
        QVERIFY(QFile::link(target, link));
        purgeDiagnosticLogs(logDir, 7);
        QVERIFY(QFile::exists(target));
        // QFile::exists() would follow the link, so the link itself is checked with isSymLink().
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void unopenableFolderFallsBackToStandardError() {
        QTemporaryDir data;
        // A path under a missing parent cannot be created in one level.
        QCOMPARE(openDiagnosticLog(data.filePath("missing/log")), QString());
        // Logging must remain callable with no file open, so callers need not check whether
        // opening worked.
        writeLog(LM_INFO, "Test - still logs to standard error");
        QCOMPARE(diagnosticLogPath(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
