// The machine-wide single-instance lock, between processes: the test binary starts copies of itself as
// the other holder ("--helper ...").

#include "UpdaterTestSupport.h"
#include "platform/NamedMutex.h"
#include "updater/IUpdater.h"
#include "updater/UpdaterImp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include <sys/types.h>

namespace {

// The helper process. Modes:
//   mutex NAME FOLDER      take a NamedMutex
//   spawn NAME FOLDER      take it, then start a long-running child and print its pid
//   instance MODULEFILE    take the instance lock through IUpdater
// It prints "locked" or "refused", then follows commands on standard input: "release" gives the lock
// up; the end of input ends the process.
int runHelper(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[2] : "";
    std::unique_ptr<NamedMutex> mutex;
    std::unique_ptr<IUpdater> updater;
    bool locked = false;
    if ((mode == "mutex" || mode == "spawn") && argc > 4) {
        mutex =
            std::make_unique<NamedMutex>(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        locked = mutex->tryLock();
    } else if (mode == "instance" && argc > 3) {
        updater.reset(IUpdater::CreateUpdater());
        locked = updater->lockInstance(argv[3]);
    } else {
        return 2;
    }
    std::printf("%s\n", locked ? "locked" : "refused");
    if (mode == "spawn") {
        qint64 pid = 0;
        QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("60")}, QString(), &pid);
        std::printf("%lld\n", static_cast<long long>(pid));
    }
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "release") {
            mutex.reset();
            updater.reset();
            std::printf("released\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

class TestUpdaterLock : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess*> m_helpers;

    QString moduleFile(const QString& name) {
        const QString path = m_dir.filePath(name + QStringLiteral(".xml"));
        if (!QFileInfo::exists(path)) {
            updatertest::ModuleFields fields;
            fields.url = QStringLiteral("http://127.0.0.1:9/");
            updatertest::writeFile(path, updatertest::moduleXml(fields));
        }
        return path;
    }

    // Starts a helper and returns it with its first line read ("locked" or "refused").
    QProcess* startHelper(const QStringList& arguments, QString* firstLine) {
        auto* helper = new QProcess(this);
        helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper->start(QCoreApplication::applicationFilePath(), QStringList{"--helper"} + arguments);
        m_helpers.append(helper);
        *firstLine = readLine(helper);
        return helper;
    }

    static QString readLine(QProcess* helper) {
        QDeadlineTimer deadline(15000);
        while (!helper->canReadLine() && !deadline.hasExpired()) {
            if (!helper->waitForReadyRead(100) && helper->state() == QProcess::NotRunning) {
                break;
            }
        }
        return QString::fromLocal8Bit(helper->readLine()).trimmed();
    }

    static bool endHelper(QProcess* helper, bool kill) {
        if (kill) {
            helper->kill();
        } else {
            helper->closeWriteChannel();
        }
        return helper->waitForFinished(15000);
    }

    // Another process's answer for the same lock, taken and given up at once.
    QString otherProcessTakes(const QStringList& arguments) {
        QString answer;
        QProcess* helper = startHelper(arguments, &answer);
        endHelper(helper, false);
        return answer;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanup() {
        for (QProcess* helper : m_helpers) {
            if (helper->state() != QProcess::NotRunning) {
                helper->kill();
                helper->waitForFinished(5000);
            }
            delete helper;
        }
        m_helpers.clear();
    }

    void lockFileStaysInItsFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "QVX-Updater-Quorvex"
                               << "QVX-Updater-Quorvex.lock";
        QTest::newRow("blank") << "QVX-Updater-My Module"
                               << "QVX-Updater-My%20Module.lock";
        QTest::newRow("climbing") << "../../etc/x"
                                  << "..%2F..%2Fetc%2Fx.lock";
        QTest::newRow("percent") << "a%2Fb"
                                 << "a%252Fb.lock";
    }
    void lockFileStaysInItsFolder() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        const NamedMutex mutex(name, m_dir.path());
        QCOMPARE(mutex.lockFilePath(), m_dir.filePath(fileName));
    }

    void defaultFolderIsTheRuntimeFolder() {
        QCOMPARE(NamedMutex::defaultFolder(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    }

    void secondProcessIsRefusedWhileTheFirstHolds() {
        NamedMutex mutex(QStringLiteral("held-here"), m_dir.path());
        QVERIFY(mutex.tryLock());
        QVERIFY(mutex.tryLock()); // holding it already
        QCOMPARE(otherProcessTakes({"mutex", "held-here", m_dir.path()}), QStringLiteral("refused"));
        QCOMPARE(otherProcessTakes({"mutex", "another-name", m_dir.path()}), QStringLiteral("locked"));
        mutex.unlock();
        QCOMPARE(otherProcessTakes({"mutex", "held-here", m_dir.path()}), QStringLiteral("locked"));
        QVERIFY(mutex.tryLock());
    }

    // The kernel gives the lock back however the holder ends.
    void lockIsReleasedWhenTheHolderEnds_data() {
        QTest::addColumn<bool>("kill");
        QTest::newRow("exits") << false;
        QTest::newRow("killed") << true;
    }
    void lockIsReleasedWhenTheHolderEnds() {
        QFETCH(bool, kill);
        const QString name = QStringLiteral("held-there-%1").arg(QTest::currentDataTag());
        QString answer;
        QProcess* helper = startHelper({"mutex", name, m_dir.path()}, &answer);
        QCOMPARE(answer, QStringLiteral("locked"));
        NamedMutex mutex(name, m_dir.path());
        QVERIFY(!mutex.tryLock());
        QVERIFY(endHelper(helper, kill));
        QVERIFY(mutex.tryLock());
    }

    // A program started while the lock is held (the installer) must not keep it after its parent ends.
    void childrenDoNotInheritTheLock() {
        QString answer;
        QProcess* helper = startHelper({"spawn", "spawning", m_dir.path()}, &answer);
        QCOMPARE(answer, QStringLiteral("locked"));
        const qint64 grandchild = readLine(helper).toLongLong();
        QVERIFY(grandchild > 0);
        QVERIFY(endHelper(helper, true));
        NamedMutex mutex(QStringLiteral("spawning"), m_dir.path());
        const bool free = mutex.tryLock();
        ::kill(static_cast<pid_t>(grandchild), SIGKILL);
        QVERIFY(free);
    }

    void instanceLockAcrossProcesses() {
        const QString quorvex = moduleFile(QStringLiteral("Quorvex"));
        QString answer;
        QProcess* helper = startHelper({"instance", quorvex}, &answer);
        QCOMPARE(answer, QStringLiteral("locked"));

        UpdaterImp updater;
        QVERIFY(!updater.lockInstance(quorvex.toStdString()));
        QVERIFY(!updater.holdsInstanceLock());
        // Another module has a lock of its own.
        UpdaterImp other;
        QVERIFY(other.lockInstance(moduleFile(QStringLiteral("Other")).toStdString()));

        // The first process deletes its updater and runs on: the lock is free.
        helper->write("release\n");
        helper->waitForBytesWritten(5000);
        QCOMPARE(readLine(helper), QStringLiteral("released"));
        QVERIFY(updater.lockInstance(quorvex.toStdString()));
        QVERIFY(updater.holdsInstanceLock());
        QCOMPARE(otherProcessTakes({"instance", quorvex}), QStringLiteral("refused"));
        // Locking again on the same object replaces the kept lock and still holds it.
        QVERIFY(updater.lockInstance(quorvex.toStdString()));
        QCOMPARE(otherProcessTakes({"instance", quorvex}), QStringLiteral("refused"));
    }

    void deletingTheUpdaterReleasesTheLock() {
        const QString module = moduleFile(QStringLiteral("Deleted"));
        std::unique_ptr<IUpdater> updater(IUpdater::CreateUpdater());
        QVERIFY(updater->lockInstance(module.toStdString()));
        QCOMPARE(otherProcessTakes({"instance", module}), QStringLiteral("refused"));
        updater.reset();
        QCOMPARE(otherProcessTakes({"instance", module}), QStringLiteral("locked"));
    }

    void invalidDescriptionTakesNoLock() {
        UpdaterImp updater;
        QVERIFY(!updater.lockInstance(m_dir.filePath("missing/Quorvex.xml").toStdString()));
        QVERIFY(!updater.holdsInstanceLock());
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--helper") == 0) {
        QCoreApplication application(argc, argv);
        return runHelper(argc, argv);
    }
    QCoreApplication application(argc, argv);
    TestUpdaterLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updater_lock.moc"
