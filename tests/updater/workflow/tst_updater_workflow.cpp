// Download and verification of an update, the running-module check and the start of the installer, with
// a local HTTP server as the update server and a script as the installer.

#include "TestHttpServer.h"
#include "UpdaterTestSupport.h"
#include "updater/ModuleDescription.h"
#include "updater/ProgressDialog.h"
#include "updater/UpdaterImp.h"
#include "updater/UpdaterSettings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using updatertest::MessageBoxAnswerer;
using updatertest::ModuleFields;
using updatertest::moduleXml;
using updatertest::publisherDigest;
using updatertest::readAll;
using updatertest::writeFile;

namespace {

// Runs the updater end to end against a loopback server and a recording shell script. The download
// and install tests first publish a pair of descriptions and an image, then download through an
// UpdaterImp, and the install tests pass the returned name and image path on to install() of that
// same object. The server, the temporary folder, the settings file and the installer's record are
// shared by the whole run, so the settings must be written before the first test, and after each
// test the probe processes are stopped and the record deleted. Message boxes and the progress
// window block the test's thread, so timers created beforehand operate them.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because serverPort() returns 0 once the server no longer listens.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Collects the return value and the output strings of one downloadUpdate() call. The strings start
// empty, so an empty imagePath afterwards means that no path was handed back.
struct Download {
    bool ok = false;
    std::string newModuleFile;
    std::string moduleName;
    std::string imagePath;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot `x` once per row of
// `x_data`. Helpers belong in the plain private section above, or they would run as tests
// themselves. A failing QVERIFY or QCOMPARE returns from its function at once, so anything that
// must be undone has to happen before it or in cleanup().
class TestUpdaterWorkflow : public QObject {
    Q_OBJECT

private:
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    // Never reset, so names run on as Module1, Module2 and so forth over all tests and rows.
    // Routes and local folders left by one test therefore do not meet those of another that uses
    // freshName().
    int m_serial = 0;
    // Set by writeInstaller(). The script creates this file, so its existence is how the tests
    // tell that the installer ran.
    QString m_installerOutput;
    QList<QProcess*> m_probes;

    QString freshName() { return QStringLiteral("Module%1").arg(++m_serial); }

    // The installed description of `name`, and on the server its newer description and image.
    QString publish(const QString& name, const QByteArray& image, ModuleFields offered = {},
                    const QString& installedUrl = QString()) {
        const QString folder = QStringLiteral("/%1/").arg(name);
        ModuleFields installed;
        // By default both descriptions name the same server folder, for example "/Module1/", which
        // then holds "/Module1/Module1.xml" and the image beside it.
        installed.url = installedUrl.isEmpty() ? m_server.url(folder) : installedUrl;
        const QString moduleFile = m_dir.filePath(QStringLiteral("installed/%1.xml").arg(name));
        writeFile(moduleFile, moduleXml(installed));
        // A URL set by the caller is kept, which is how a test offers an address outside the
        // module's folder.
        if (offered.url.isEmpty()) {
            offered.url = m_server.url(folder);
        }
        // "00" is the default of ModuleFields and stands for "not set" here. A test that wants a
        // wrong checksum has to pass any other text, or it is replaced by the right one.
        if (offered.checksum == QStringLiteral("00")) {
            offered.checksum = publisherDigest(image, UpdaterSettings::kDefaultSalt);
        }
        // Overwrites whatever version the caller gave, so the offered 1.2.4 differs from the
        // installed default 1.2.3.
        offered.version = QStringLiteral("1.2.4");
        m_server.setFile(folder + name + ".xml", moduleXml(offered));
        m_server.setFile(folder + offered.image, image);
        return moduleFile;
    }

    // The output strings are returned even when the download is refused;
    // refusesAMismatchingImage() needs the image path in that case.
    static Download download(UpdaterImp& updater, const QString& moduleFile, bool showProgress) {
        Download result;
        result.ok = updater.downloadUpdate(moduleFile.toStdString(), result.newModuleFile, result.moduleName,
                                           result.imagePath, showProgress);
        return result;
    }

    // An installer script that records how many arguments it got and each of them.
    QString writeInstaller() {
        // The blanks in the folder and script names matter: the installer starts only if its path
        // is treated as one program name and not split into words.
        const QString folder = m_dir.filePath(QStringLiteral("installer dir"));
        QDir().mkpath(folder);
        m_installerOutput = folder + QStringLiteral("/arguments.txt");
        const QString script = folder + QStringLiteral("/record arguments.sh");
        // Prints the number of arguments, then each one in angle brackets on its own line, so a
        // split or joined argument shows. The text goes to a ".part" file that is renamed at the
        // end; a test that waits for the final name can then read it without meeting a
        // half-written record.
        const QByteArray body =
            "#!/bin/sh\nout='" + QFile::encodeName(m_installerOutput) +
            "'\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; }"
            " > \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        writeFile(script, body);
        // writeFile() does not make the file executable, and the script could not be started
        // without this.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // A running process whose executable is called `imageName` (a copy of sleep).
    bool startProbe(const QString& imageName) {
        const QString path = m_dir.filePath(QStringLiteral("probes/") + imageName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy() does not overwrite, so a copy left by an earlier call is used again
        // instead of counting as a failure.
        if (!QFileInfo::exists(path) && !QFile::copy(QStringLiteral("/bin/sleep"), path)) {
            return false;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto* process = new QProcess(this);
        // The 60 seconds limit how long a probe lingers if the test program dies before
        // stopProbes().
        process->start(path, {QStringLiteral("60")});
        // Recorded before the wait, so that stopProbes() also frees a process that failed to
        // start.
        m_probes.append(process);
        return process->waitForStarted(5000);
    }

    // Waits for each killed process to end, so that a following isModuleRunning() does not still
    // find it. Clearing the list lets tests call this themselves and cleanup() call it again
    // without touching deleted objects.
    void stopProbes() {
        for (QProcess* process : m_probes) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
        m_probes.clear();
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTest"));
        QCoreApplication::setApplicationName(QStringLiteral("UpdaterWorkflow"));
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.port() != 0);
        // Comes before the two writes below: with XDG_CONFIG_HOME set, a settings path elsewhere
        // fails here, and Qt Test then runs none of the tests.
        QVERIFY(UpdaterSettings::filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        updatertest::setUpdaterSetting(UpdaterSettings::filePath(), "InstallerProgram", writeInstaller());
        // This argument precedes the image path, which is why the install test expects a count of
        // 2.
        updatertest::setUpdaterSetting(UpdaterSettings::filePath(), "InstallerArguments",
                                       QStringList{QStringLiteral("--install")});
    }

    // Qt Test calls this after every test function and every data row, failed ones included.
    // Removing the record is what lets a later test take its absence as proof that no installer
    // ran.
    void cleanup() {
        stopProbes();
        QFile::remove(m_installerOutput);
    }

    // ---- download and verification ----

    void downloadsAndVerifies_data() {
        QTest::addColumn<bool>("showProgress");
        QTest::newRow("blocking") << false;
        QTest::newRow("progress window") << true;
    }
    void downloadsAndVerifies() {
        QFETCH(bool, showProgress);
        const QString name = freshName();
        // 153600 bytes: read in the 4096 byte blocks of FileSignature::digestFile(), that is 37
        // full blocks and a last one of 2048 bytes, so a short final read is covered.
        const QByteArray image(150 * 1024, 'i');
        const QString moduleFile = publish(name, image);
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, showProgress);
        QVERIFY(result.ok);
        const QString folder = UpdaterImp::localDir(name);
        QCOMPARE(QString::fromStdString(result.newModuleFile), folder + "/" + name + ".xml");
        QCOMPARE(QString::fromStdString(result.moduleName), name);
        QCOMPARE(QString::fromStdString(result.imagePath), folder + "/Quorvex-1.2.4.deb");
        QCOMPARE(readAll(QString::fromStdString(result.imagePath)), image);
        // The installed description says 1.2.3, so this shows that the stored file is the one from
        // the server.
        QCOMPARE(ModuleDescription(QString::fromStdString(result.newModuleFile)).version(),
                 QStringLiteral("1.2.4"));
    }

    void refusesAMismatchingImage_data() {
        QTest::addColumn<QString>("checksum");
        QTest::newRow("other content") << publisherDigest("another image", UpdaterSettings::kDefaultSalt);
        // The right digest in the wrong case: verifyDigest() compares the texts exactly, and
        // toHex() writes capitals.
        QTest::newRow("lower case") << publisherDigest("the image", UpdaterSettings::kDefaultSalt).toLower();
        // The right content with a different salt. The digest covers the content followed by the
        // salt, so a plain hash or one with another salt does not match.
        QTest::newRow("other salt") << publisherDigest("the image", "another salt of 24 chars");
    }
    void refusesAMismatchingImage() {
        QFETCH(QString, checksum);
        const QString name = freshName();
        ModuleFields offered;
        offered.checksum = checksum;
        const QString moduleFile = publish(name, "the image", offered);
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(!result.ok);
        // The refused image stays where it was downloaded.
        QCOMPARE(readAll(QString::fromStdString(result.imagePath)), QByteArray("the image"));
    }

    // The downloaded description decides what is fetched and where it is written: nothing may leave the
    // module's folder, neither on the server nor on disk.
    void refusesImagesOutsideTheModuleFolder_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("url");
        // In the rows with an empty URL, publish() fills in the module's own folder, so only the
        // image name is at fault. In the last three rows the name is harmless and only the URL is
        // at fault.
        QTest::newRow("parent") << "../escape.deb"
                                << "";
        QTest::newRow("sub folder") << "sub/escape.deb"
                                    << "";
        QTest::newRow("absolute") << "/tmp/escape.deb"
                                  << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        QTest::newRow("backslash") << "..\\escape.deb"
                                   << "";
        QTest::newRow("other server")
            << "escape.deb" << QStringLiteral("http://127.0.0.1:%1/m/").arg(closedPort());
        // The right server, but the parent of the module's folder.
        QTest::newRow("server root") << "escape.deb" << m_server.url("/");
        QTest::newRow("local file") << "escape.deb" << QStringLiteral("file:///tmp/");
    }
    void refusesImagesOutsideTheModuleFolder() {
        QFETCH(QString, image);
        QFETCH(QString, url);
        const QString name = freshName();
        ModuleFields offered;
        offered.image = image;
        offered.url = url;
        const QString moduleFile = publish(name, "escaping image", offered);
        // The server counts over the whole run, so the test compares with the count before its own
        // download.
        const int before = m_server.totalRequests();
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(!result.ok);
        QCOMPARE(m_server.totalRequests(), before + 1); // the description only
        QVERIFY(result.imagePath.empty());
        // The place beside the module's folder where "../escape.deb" would end up.
        QVERIFY(!QFileInfo::exists(UpdaterImp::localDir(name) + "/../escape.deb"));
    }

    void refusesAMissingOrBrokenDescription() {
        const QString name = freshName();
        const QString moduleFile = publish(name, "image");
        m_server.removeRoute(QStringLiteral("/%1/%1.xml").arg(name)); // a 404 page is no description
        UpdaterImp updater;
        QVERIFY(!download(updater, moduleFile, false).ok);
        // Here the installed description itself does not exist, so there is no address to ask.
        QVERIFY(!download(updater, m_dir.filePath("installed/Nothing.xml"), false).ok);
    }

    void refusesAFailedImageTransfer_data() {
        QTest::addColumn<bool>("showProgress");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404 page, blocking") << false << 404 << QByteArray("<html>404</html>");
        QTest::newRow("404 page, window") << true << 404 << QByteArray("<html>404</html>");
        // A successful status alone is not enough: the body is empty although the description
        // promises an image.
        QTest::newRow("empty body, window") << true << 200 << QByteArray();
    }
    void refusesAFailedImageTransfer() {
        QFETCH(bool, showProgress);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QString name = freshName();
        const QString moduleFile = publish(name, "the real image");
        // Replaces the route made by publish(). The description still carries the digest of "the
        // real image".
        m_server.setFile(QStringLiteral("/%1/Quorvex-1.2.4.deb").arg(name), body, status);
        UpdaterImp updater;
        Download result;
        // Nothing was written to check, and that is a refusal, not an error.
        QVERIFY_THROWS_NO_EXCEPTION(result = download(updater, moduleFile, showProgress));
        QVERIFY(!result.ok);
    }

    void cancelInTheProgressWindowRefusesTheUpdate() {
        const QString name = freshName();
        const QByteArray image(512 * 1024, 'c');
        const QString moduleFile = publish(name, image);
        TestHttpServer::Route slow;
        slow.body = image;
        slow.mode = TestHttpServer::Route::Mode::Slow;
        // 512 KiB in chunks of 4096 bytes are 128 chunks; at one every 30 ms the transfer takes
        // about 3.8 seconds. That leaves the 10 ms poll below ample time to press Cancel before
        // the end.
        slow.chunkSize = 4096;
        slow.intervalMs = 30;
        // The body is the published image, so its digest would match if the transfer were
        // completed; the refusal has to come from the cancellation.
        m_server.setRoute(QStringLiteral("/%1/Quorvex-1.2.4.deb").arg(name), slow);
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ProgressDialog*>(widget);
                // Waits for the first bytes, so that a transfer already under way is cancelled and
                // not one that has yet to start.
                if (dialog && dialog->isVisible() && dialog->bytesReceived() > 0) {
                    dialog->findChild<QPushButton*>(QStringLiteral("m_cancelButton"))->click();
                }
            }
        });
        poll.start(10);
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, true);
        QVERIFY(!result.ok);
        // Unlike a mismatching image, whose path is still returned, a cancelled one yields no
        // path.
        QVERIFY(result.imagePath.empty());
    }

    // ---- running module ----

    void runningModuleByBaseName_data() {
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<bool>("matches");
        // %1 becomes the process id. With 4242, the module QvxProbe4242 is matched by its name up
        // to the first dot, as in "QvxProbe4242.bin.exe", while a different case or a longer name
        // such as "QvxProbe4242X.exe" is another module.
        QTest::newRow("name.exe") << "QvxProbe%1.exe" << true;
        QTest::newRow("name alone") << "QvxProbe%1" << true;
        QTest::newRow("name.several.dots") << "QvxProbe%1.bin.exe" << true;
        QTest::newRow("other case") << "qvxprobe%1.exe" << false;
        QTest::newRow("longer name") << "QvxProbe%1X.exe" << false;
    }
    void runningModuleByBaseName() {
        QFETCH(QString, imageName);
        QFETCH(bool, matches);
        // The process id keeps the probe's name apart from those of another test run on the same
        // machine.
        const QString module = QStringLiteral("QvxProbe%1").arg(QCoreApplication::applicationPid());
        QVERIFY(!UpdaterImp::isModuleRunning(module));
        QVERIFY(startProbe(imageName.arg(QCoreApplication::applicationPid())));
        QCOMPARE(UpdaterImp::isModuleRunning(module), matches);
        stopProbes();
        QVERIFY(!UpdaterImp::isModuleRunning(module));
    }

    // ---- installation ----

    void installPassesTheImagePathAsOneArgument_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("image");
        QTest::newRow("blanks") << "My Module"
                                << "Quorvex Setup 1.2.4.deb";
        // A shell that saw this name would run the touch command and leave a file "pwned" in the
        // current folder; the end of the test looks for it there.
        QTest::newRow("shell characters") << "Shell Module"
                                          << "it's \"$(touch pwned)\"; *.deb";
        // The image is passed with its folder in front, so the argument itself does not begin with
        // the dash.
        QTest::newRow("leading dash") << "Dash Module"
                                      << "--help.deb";
    }
    void installPassesTheImagePathAsOneArgument() {
        QFETCH(QString, module);
        QFETCH(QString, image);
        ModuleFields offered;
        offered.image = image;
        const QString moduleFile = publish(module, "installer image", offered);
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        QVERIFY(QString::fromStdString(result.imagePath).endsWith("/" + image));

        // Has to exist before install() is called, since that call blocks while a box is open. The
        // answerer's timer fires in the box's event loop and presses the button.
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        QVERIFY(updater.install("124", result.moduleName, result.imagePath));
        QCOMPARE(answerer.texts(), QStringList{"Do you want to upgrade " + module + " to the version 124?"});
        QCOMPARE(answerer.titles(), QStringList{"Upgrade"});
        // The installer is a process of its own and may still be running when install() returns,
        // so the record is awaited rather than read at once.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_installerOutput), 10000);
        const QString expected =
            QStringLiteral("2\n<--install>\n<%1>\n").arg(QString::fromStdString(result.imagePath));
        QCOMPARE(QString::fromUtf8(readAll(m_installerOutput)), expected);
        QVERIFY(!QFileInfo::exists(QDir::current().filePath("pwned")));
    }

    void installDeclinedStartsNothing() {
        const QString moduleFile = publish(freshName(), "installer image");
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        MessageBoxAnswerer answerer({QMessageBox::No});
        QVERIFY(!updater.install("124", result.moduleName, result.imagePath));
        QCOMPARE(answerer.shown(), 1);
        // Gives an installer started by mistake time to write its record; checked at once, its
        // absence would show little.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(m_installerOutput));
    }

    // Between the check and the start the user reads the questions; the image is checked again last.
    void installRefusesAnImageChangedSinceItsCheck() {
        const QString moduleFile = publish(freshName(), "installer image");
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        // The callback runs just before the click on Yes, so the file changes after the download's
        // verification and before the installer would start. The single showing checked below
        // means that the refusal comes after the answer.
        MessageBoxAnswerer answerer({QMessageBox::Yes}, [&result](int, QMessageBox*) {
            // As long as the original, 15 bytes, with only the last letter changed, so a
            // comparison of sizes would not notice.
            writeFile(QString::fromStdString(result.imagePath), "installer imagf");
        });
        QVERIFY(!updater.install("124", result.moduleName, result.imagePath));
        QCOMPARE(answerer.shown(), 1);
        QVERIFY(!QFileInfo::exists(m_installerOutput));
    }

    void installRefusesAnImageThatWasNotVerified() {
        const QString moduleFile = publish(freshName(), "installer image");
        UpdaterImp downloader;
        const Download result = download(downloader, moduleFile, false);
        QVERIFY(result.ok);
        // Verification belongs to the object that downloaded the image: this one is given the
        // right path and an intact file, and still has to refuse.
        UpdaterImp other;
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        QVERIFY(!other.install("124", result.moduleName, result.imagePath));
        // A later failed download forgets the earlier image too.
        QVERIFY(!download(downloader, m_dir.filePath("installed/Nothing.xml"), false).ok);
        QVERIFY(!downloader.install("124", result.moduleName, result.imagePath));
        QVERIFY(!QFileInfo::exists(m_installerOutput));
    }

    void installReportsAnInstallerThatCannotStart() {
        const QString moduleFile = publish(freshName(), "installer image");
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        const QString settings = UpdaterSettings::filePath();
        const QString installer = UpdaterSettings::installerProgram();
        // The setting is shared by all tests, so the real program is put back before the first
        // check that could leave the function.
        updatertest::setUpdaterSetting(settings, "InstallerProgram", m_dir.filePath("no such installer"));
        MessageBoxAnswerer answerer({QMessageBox::Yes});
        const bool started = updater.install("124", result.moduleName, result.imagePath);
        updatertest::setUpdaterSetting(settings, "InstallerProgram", installer);
        QVERIFY(!started);
        // Only the upgrade question was shown; the failed start is reported through the return
        // value, without a further box.
        QCOMPARE(answerer.shown(), 1);
    }

    void installAsksAgainWhileTheModuleRuns() {
        const QString module = QStringLiteral("QvxRunning%1").arg(QCoreApplication::applicationPid());
        const QString moduleFile = publish(module, "installer image");
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        QVERIFY(startProbe(module + ".exe"));
        // Retry twice; before the second Retry the module ends, so the confirmation follows.
        MessageBoxAnswerer answerer({QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Yes},
                                    [this](int index, QMessageBox*) {
                                        // The index counts from 0. Showing 0 gets Retry while the
                                        // probe still runs; at showing 1 the probe is stopped
                                        // before Retry is pressed, so the next check finds
                                        // nothing, and showing 2 is the upgrade question, answered
                                        // with Yes.
                                        if (index == 1) {
                                            stopProbes();
                                        }
                                    });
        QVERIFY(updater.install("124", result.moduleName, result.imagePath));
        const QString running = module + " is running now, please close it and try again.";
        QCOMPARE(
            answerer.texts(),
            (QStringList{running, running, "Do you want to upgrade " + module + " to the version 124?"}));
        // The wait also keeps a late script from writing its record after cleanup(), where the
        // next test would find it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_installerOutput), 10000);
    }

    void installCancelledWhileTheModuleRuns() {
        const QString module = QStringLiteral("QvxCancel%1").arg(QCoreApplication::applicationPid());
        const QString moduleFile = publish(module, "installer image");
        UpdaterImp updater;
        const Download result = download(updater, moduleFile, false);
        QVERIFY(result.ok);
        QVERIFY(startProbe(module + ".exe"));
        MessageBoxAnswerer answerer({QMessageBox::Cancel});
        QVERIFY(!updater.install("124", result.moduleName, result.imagePath));
        // One showing means that Cancel ended the installation at the warning, and the upgrade
        // question never came.
        QCOMPARE(answerer.shown(), 1);
        QVERIFY(!QFileInfo::exists(m_installerOutput));
    }
};

// With Qt Widgets in use, this creates the QApplication that the message boxes and the progress
// window need. The .moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestUpdaterWorkflow)
#include "tst_updater_workflow.moc"
