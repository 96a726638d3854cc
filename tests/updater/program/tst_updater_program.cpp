// The outside update program "Updater.exe", run as the terminal runs it, against a local HTTP server.
// Runs that would stop at a question are left to the library's own tests.

#include "TestHttpServer.h"
#include "UpdaterTestSupport.h"
#include "platform/NamedMutex.h"
#include "updater/UpdaterProgram.h"
#include "updater/UpdaterSettings.h"

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using updatertest::ModuleFields;
using updatertest::moduleXml;
using updatertest::publisherDigest;
using updatertest::writeFile;

// The program is a separate process, so the tests judge it only by its exit status, its error
// output and the requests that reach the server. Apart from the usage rows, the runs use the
// "silence" mode.
class TestUpdaterProgram : public QObject {
    Q_OBJECT

private:
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    int m_serial = 0;

    static QString program() { return QStringLiteral(QUORVEX_BIN_DIR "/Updater.exe"); }

    // The program keeps its module folders in its own data folder.
    static QString programModuleDir(const QString& name) {
        // The child process inherits XDG_DATA_HOME, but its folder is built from its own
        // application names and not from those of this test.
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quorvex/Updater/") + name;
    }

    QString freshName() { return QStringLiteral("Program%1").arg(++m_serial); }

    // The version is the installed one; the server's offer is set separately. A second call with
    // the same name rewrites the same file.
    QString installModule(const QString& name, const QString& version) {
        ModuleFields fields;
        fields.version = version;
        fields.url = m_server.url("/" + name + "/");
        const QString path = m_dir.filePath(name + ".xml");
        writeFile(path, moduleXml(fields));
        return path;
    }

    // Returns the program's exit code, or a negative number of its own: -1 when it did not finish
    // in time, -2 when it crashed. A test that compares with an UpdaterExit then fails instead of
    // hanging.
    static int run(const QStringList& arguments, QString* errors = nullptr) {
        QProcess process;
        process.start(program(), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waits for the killed process to go, so it does not run on into the next test.
            process.waitForFinished(5000);
            return -1;
        }
        if (errors) {
            *errors = QString::fromLocal8Bit(process.readAllStandardError());
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    static int status(UpdaterExit exit) { return static_cast<int>(exit); }

private slots:
    void initTestCase() {
        QVERIFY(QFileInfo(program()).isExecutable());
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.port() != 0);
    }

    // The program needs exactly two arguments, a description and a known mode. Quorvex.xml need
    // not exist, since the arguments are judged first.
    void wrongArgumentsGiveUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("file only") << QStringList{"Quorvex.xml"};
        QTest::newRow("unknown mode") << QStringList{"Quorvex.xml", "loud"};
        QTest::newRow("too many") << QStringList{"Quorvex.xml", "silence", "more"};
    }
    void wrongArgumentsGiveUsage() {
        QFETCH(QStringList, arguments);
        QString errors;
        QCOMPARE(run(arguments, &errors), status(UpdaterExit::Usage));
        QVERIFY(errors.contains("usage: Updater.exe"));
    }

    void upToDateEndsQuietly() {
        const QString name = freshName();
        m_server.setFile("/" + name + "/version.txt", "1.2.3\n");
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}), status(UpdaterExit::NothingToDo));
        // With equal versions the check ends after the version file; the server's description is
        // not requested.
        QCOMPARE(m_server.requestCount("/" + name + "/version.txt"), 1);
        QCOMPARE(m_server.requestCount("/" + name + "/" + name + ".xml"), 0);
    }

    void ignoredTodaySkipsTheSilentCheck() {
        const QString name = freshName();
        // Written before the start, into the program's folder. The server offers 9.9.9, so only
        // this file can be the reason for doing nothing, and the count of 0 shows that it is read
        // before any request.
        QVERIFY(writeFile(programModuleDir(name) + "/ignore.txt",
                          QDate::currentDate().toString("yyyy.MM.dd").toLatin1()));
        m_server.setFile("/" + name + "/version.txt", "9.9.9");
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}), status(UpdaterExit::NothingToDo));
        QCOMPARE(m_server.requestCount("/" + name + "/version.txt"), 0);
    }

    void anotherUpdateHoldsTheLock() {
        const QString name = freshName();
        // The lock's name includes the module's name and must match the one the program builds. It
        // is held by this process and respected by another one.
        NamedMutex held("QVX-Updater-" + name);
        QVERIFY(held.tryLock());
        m_server.setFile("/" + name + "/version.txt", "9.9.9");
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}), status(UpdaterExit::Locked));
        QCOMPARE(m_server.requestCount("/" + name + "/version.txt"), 0);
        held.unlock();
        // The offer now equals the installed version, so the second run ends without an update.
        // That it gets this far shows that the held lock stopped the first one.
        m_server.setFile("/" + name + "/version.txt", "1.2.3");
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}), status(UpdaterExit::NothingToDo));
    }

    void unreadableDescriptionIsRefused() {
        // A description that cannot be read ends with the same status as a held lock, so a caller
        // cannot tell the two apart by the status.
        QCOMPARE(run({m_dir.filePath("Missing.xml"), "silence"}), status(UpdaterExit::Locked));
    }

    void failedDownloadEndsWithItsStatus() {
        const QString name = freshName();
        m_server.setFile("/" + name + "/version.txt", "1.2.4");
        ModuleFields offered;
        offered.version = "1.2.4";
        offered.url = m_server.url("/" + name + "/");
        // The checksum belongs to other bytes than the image served below. Version check and
        // download both succeed, and the update fails only when the digest is compared.
        offered.checksum = publisherDigest("the published image", UpdaterSettings::kDefaultSalt);
        m_server.setFile("/" + name + "/" + name + ".xml", moduleXml(offered));
        m_server.setFile("/" + name + "/Quorvex-1.2.4.deb", "a tampered image");
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}), status(UpdaterExit::UpdateFailed));
        // The image is fetched once; a wrong digest does not lead to another download.
        QCOMPARE(m_server.requestCount("/" + name + "/Quorvex-1.2.4.deb"), 1);
    }

    // The image cannot be written nor read back: the library throws, the program catches it.
    // An image that cannot be written where it belongs (a link into a folder that does not exist) is a
    // failed download: the update stops there instead of reading whatever the path leads to.
    void unwritableImageFailsTheUpdate() {
        const QString name = freshName();
        m_server.setFile("/" + name + "/version.txt", "1.2.4");
        ModuleFields offered;
        offered.url = m_server.url("/" + name + "/");
        m_server.setFile("/" + name + "/" + name + ".xml", moduleXml(offered));
        m_server.setFile("/" + name + "/Quorvex-1.2.4.deb", "image");
        QVERIFY(QDir().mkpath(programModuleDir(name)));
        // The link sits exactly where the image would be stored, under the default image name. Its
        // target folder is missing, so opening it for writing fails.
        QVERIFY(QFile::link(m_dir.filePath("no such folder/image"),
                            programModuleDir(name) + "/Quorvex-1.2.4.deb"));
        QString errors;
        QCOMPARE(run({installModule(name, "1.2.3"), "silence"}, &errors), status(UpdaterExit::UpdateFailed));
        // A wrong digest ends with the same status, so the message is what shows that the download
        // itself failed.
        QVERIFY2(errors.contains("no image from"), qPrintable(errors));
        // The failure has to be an ordinary result, not an exception caught at the top of the
        // program.
        QVERIFY2(!errors.contains("exception"), qPrintable(errors));
    }
};

QTEST_MAIN(TestUpdaterProgram)
#include "tst_updater_program.moc"
