/*
 * Checks that startUpdaterIn() starts the program Updater.exe in a given folder with the right
 * arguments, and reports failure if there is none. A shell script takes the program's place and
 * writes its arguments to a file, which the test waits for because the script runs as a separate
 * process.
 */
#include "app/core/UpdateLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestLauncher : public QObject {
    Q_OBJECT

    // A stand-in for the update program that writes its arguments, one a line, beside itself.
    static void writeFakeUpdater(const QString& folder) {
        QFile script(folder + QStringLiteral("/Updater.exe"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The arguments go to a temporary name first and are then renamed, so args.txt is complete
        // as soon as it exists.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                     "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        // Closed before it is started: the content must be on disk, and a system may refuse to run
        // a file that is open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Looks every 20 ms for at most 10 seconds. If the file never appears the result is empty,
    // which fails the caller's comparison.
    static QByteArray waitForArguments(const QString& folder) {
        QFile args(folder + QStringLiteral("/args.txt"));
        QElapsedTimer timer;
        timer.start();
        while (!args.exists() && timer.elapsed() < 10000) {
            QTest::qWait(20);
        }
        if (!args.open(QIODevice::ReadOnly)) {
            return QByteArray();
        }
        return args.readAll();
    }

private Q_SLOTS:
    void startsWithTheArguments_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("trailingSlash");
        QTest::addColumn<QByteArray>("arguments");
        QTest::newRow("silent") << true << false << QByteArray("Quorvex.xml\nsilence\n");
        QTest::newRow("interactive") << false << false << QByteArray("Quorvex.xml\ninteractive\n");
        QTest::newRow("folder ending in a slash") << true << true << QByteArray("Quorvex.xml\nsilence\n");
    }

    void startsWithTheArguments() {
        QFETCH(bool, silent);
        QFETCH(bool, trailingSlash);
        QFETCH(QByteArray, arguments);
        // Blanks in the path show that it reaches the system as one piece. The folder is deleted
        // at the end of each row, after the wait.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/with blanks XXXXXX"));
        writeFakeUpdater(folder.path());
        QVERIFY(startUpdaterIn(folder.path() + (trailingSlash ? "/" : ""), silent));
        QCOMPARE(waitForArguments(folder.path()), arguments);
    }

    void missingProgramChangesNothing() {
        QTemporaryDir folder;
        QVERIFY(!startUpdaterIn(folder.path(), true));
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
