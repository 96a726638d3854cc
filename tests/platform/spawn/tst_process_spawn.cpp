// spawnDetached: the input arrives on the program's standard input and nowhere else, the program is
// detached (own session, not our child), keeps nothing of ours open, and failures are reported.

#include "platform/ProcessSpawn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Waits until the file exists and holds a line feed, at most 10 s.
QByteArray waitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n')) {
                return text;
            }
        }
        QThread::msleep(10);
    }
    return QByteArray();
}

QByteArray procText(pid_t pid, const char* entry) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's command line. The spawn returns once the program is executed, but the kernel fills the
// command line of the new image in a moment later: until then it reads empty. At most 5 s.
QByteArray waitForCommandLine(pid_t pid) {
    QElapsedTimer timer;
    timer.start();
    QByteArray text = procText(pid, "cmdline");
    while (text.isEmpty() && timer.elapsed() < 5000) {
        QThread::msleep(5);
        text = procText(pid, "cmdline");
    }
    return text;
}

} // namespace

class TestProcessSpawn : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void inputArrivesOnStandardInputOnly() {
        const QString out = m_dir.filePath(QStringLiteral("out.txt"));
        // The program reads its input, then shows what it was started with.
        const QString script =
            QStringLiteral("IFS= read -r line; printf '%s|%s|%s\\n' \"$line\" \"$#\" \"$1\" > \"$0\"; "
                           "sleep 1");
        pid_t pid = 0;
        QString error;
        QVERIFY2(spawnDetached(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), script, out, QStringLiteral("a-b")},
                               QByteArray("Pass word-1\n"), &pid, &error),
                 qPrintable(error));
        QVERIFY(pid > 0);
        // While it runs: its command line holds the arguments, never the input.
        const QByteArray commandLine = waitForCommandLine(pid);
        QVERIFY(!commandLine.isEmpty());
        QVERIFY(!commandLine.contains("Pass word-1"));
        QVERIFY(commandLine.contains("a-b"));
        QCOMPARE(waitForFile(out), QByteArray("Pass word-1|1|a-b\n"));
    }

    void programIsDetached() {
        const QString out = m_dir.filePath(QStringLiteral("ids.txt"));
        pid_t pid = 0;
        QVERIFY(spawnDetached(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("sleep 0.5; echo done > \"$0\""), out},
                              QByteArray(), &pid));
        // Not our child: a session of its own (led by the process that started it and is gone, so it can
        // take no terminal), and no child of ours to wait for.
        const pid_t session = ::getsid(pid);
        const pid_t parentOfIt = ::waitpid(pid, nullptr, WNOHANG);
        QCOMPARE(waitForFile(out), QByteArray("done\n"));
        QVERIFY(session > 0);
        QVERIFY(session != ::getsid(0));
        QVERIFY(session != pid);
        QCOMPARE(parentOfIt, pid_t(-1));
    }

    void nothingElseOfOursStaysOpen() {
        // A descriptor opened without close-on-exec, like a lock file could be.
        const QString held = m_dir.filePath(QStringLiteral("held.lock"));
        const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QString out = m_dir.filePath(QStringLiteral("fds.txt"));
        pid_t pid = 0;
        QVERIFY(spawnDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("ls -l /proc/$$/fd > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; echo >> \"$0\""), out},
            QByteArray("x\n"), &pid));
        const QByteArray listing = waitForFile(out);
        ::close(fd);
        QVERIFY(!listing.isEmpty());
        QVERIFY2(!listing.contains("held.lock"), listing.constData());
    }

    void failuresAreReported_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("missing program") << QStringLiteral("/nonexistent/program") << QByteArray("x\n");
        QTest::newRow("not executable") << QFINDTESTDATA("tst_process_spawn.cpp") << QByteArray("x\n");
        QTest::newRow("no program") << QString() << QByteArray();
        QTest::newRow("input too long") << QStringLiteral("/bin/true") << QByteArray(kMaxSpawnInput + 1, 'x');
    }

    void failuresAreReported() {
        QFETCH(QString, program);
        QFETCH(QByteArray, input);
        pid_t pid = 0;
        QString error;
        QVERIFY(!spawnDetached(program, {}, input, &pid, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(pid, pid_t(0));
    }

    void programThatIgnoresItsInputDoesNotHurtUs() {
        // The program closes its standard input at once; the write must not kill us with SIGPIPE.
        for (int i = 0; i < 5; ++i) {
            pid_t pid = 0;
            spawnDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec 0<&-")},
                          QByteArray(64, 'p'), &pid);
        }
        QVERIFY(true);
    }
};

QTEST_GUILESS_MAIN(TestProcessSpawn)
#include "tst_process_spawn.moc"
