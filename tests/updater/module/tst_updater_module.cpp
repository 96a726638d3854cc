// Module description files, server and local locations, the version check against a local HTTP server,
// "ignore for today", the name and URL guards, and the salted installer digest.

#include "TestHttpServer.h"
#include "UpdaterTestSupport.h"
#include "updater/FileSignature.h"
#include "updater/ModuleDescription.h"
#include "updater/UpdaterImp.h"
#include "updater/UpdaterSettings.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using updatertest::ModuleFields;
using updatertest::moduleXml;
using updatertest::publisherDigest;
using updatertest::readAll;
using updatertest::writeFile;

// Each slot runs on its own, and one whose name ends in _data supplies the rows for its namesake.
// The server, the temporary folder and the data folder are shared by the whole run, so tests that
// use the server or write local files take a fresh module name. Routes, request counts and local
// folders of one test then cannot be seen by another.
class TestUpdaterModule : public QObject {
    Q_OBJECT

private:
    // Routes and counts live as long as the test object; nothing resets them between tests.
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    // Only grows, so a name is handed out once per run, also for each row of a data-driven test.
    int m_moduleSerial = 0;

    // A new installed module "<name>.xml" in the temporary folder, its url on the test server.
    QString installModule(const QString& name, ModuleFields fields) {
        if (fields.url.isEmpty()) {
            fields.url = m_server.url(QStringLiteral("/") + name + QStringLiteral("/"));
        }
        const QString path = m_dir.filePath(QStringLiteral("installed/") + name + QStringLiteral(".xml"));
        writeFile(path, moduleXml(fields));
        return path;
    }
    QString freshName() { return QStringLiteral("Module%1").arg(++m_moduleSerial); }

private slots:
    // Runs once, before the other slots. The two application names must be set first, because Qt
    // builds AppDataLocation from them and the local module folders lie below it.
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTest"));
        QCoreApplication::setApplicationName(QStringLiteral("UpdaterModule"));
        QVERIFY(m_dir.isValid());
        // Port 0 means the server could not listen, so the run stops here instead of failing later
        // in every download.
        QVERIFY(m_server.port() != 0);
        // The test box gives this run its own data and configuration folders.
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                    .startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    }

    // ---- reading a description ----

    void readsAValidDescription() {
        // The sample packs several tolerances into one file: an attribute on the root, an unknown
        // element, elements in no fixed order, and blanks or line ends around the checksum and the
        // url, which are trimmed.
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<Module name=\"ignored\">\n"
                               "  <checksum>\n  ABCDEF \n</checksum>\n  <extra>x</extra>\n"
                               "  <url> http://host/q/ </url>\n  <image>Q.deb</image>\n"
                               "  <versionFile>v.txt</versionFile>\n  <version>1.2.3</version>\n"
                               "  <version>9.9.9</version>\n</Module>\n";
        const QString path = m_dir.filePath(QStringLiteral("Quorvex.xml"));
        QVERIFY(writeFile(path, xml));
        const ModuleDescription module(path);
        QVERIFY(module.isValid());
        QCOMPARE(module.path(), path);
        QCOMPARE(module.fileName(), QStringLiteral("Quorvex.xml"));
        QCOMPARE(module.name(), QStringLiteral("Quorvex"));
        QCOMPARE(module.version(), QStringLiteral("1.2.3")); // the first of two counts
        QCOMPARE(module.versionFile(), QStringLiteral("v.txt"));
        QCOMPARE(module.image(), QStringLiteral("Q.deb"));
        QCOMPARE(module.url(), QStringLiteral("http://host/q/"));
        QCOMPARE(module.checksum(), QStringLiteral("ABCDEF"));
    }

    void refusesABrokenDescription_data() {
        QTest::addColumn<QByteArray>("xml");
        // A complete set of values in the order version, version file, image, url, checksum. Each
        // row built from it spoils one thing only, so a refusal can be put down to that one thing.
        const ModuleFields good{QStringLiteral("1.0"), QStringLiteral("v.txt"), QStringLiteral("i.deb"),
                                QStringLiteral("http://h/"), QStringLiteral("AB")};
        QTest::newRow("not xml") << QByteArray("this is not xml <");
        // replace() changes every match, so the end tag is renamed with the start tag and the row
        // tests the root's name, not mismatched tags.
        QTest::newRow("wrong root") << moduleXml(good).replace("Module>", "Modul>");
        // The replacements rely on the exact text moduleXml writes. If that text changed, nothing
        // would match, the description would stay valid and the row would fail.
        QTest::newRow("blank checksum") << moduleXml(good).replace("<checksum>AB<", "<checksum>   <");
        QTest::newRow("no url") << moduleXml(good).replace("<url>http://h/</url>", "");
        QTest::newRow("empty version") << moduleXml(good).replace("<version>1.0</version>", "<version/>");
        // The image is present but not a direct child of the root, and only direct children count.
        QTest::newRow("element one level too deep")
            << moduleXml(good).replace("<image>i.deb</image>", "<files><image>i.deb</image></files>");
        QTest::newRow("empty file") << QByteArray();
    }
    void refusesABrokenDescription() {
        QFETCH(QByteArray, xml);
        // The row's tag is part of the file name, so no row reads what another one left behind.
        const QString path = m_dir.filePath(QStringLiteral("broken-%1.xml").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, xml));
        QVERIFY(!ModuleDescription(path).isValid());
    }

    // The name comes from the path alone, so it is available even when there is nothing to read.
    // Callers must ask isValid() and not take a filled name as a sign of success.
    void missingFileIsInvalid() {
        const ModuleDescription module(m_dir.filePath(QStringLiteral("none/Quorvex.xml")));
        QVERIFY(!module.isValid());
        QCOMPARE(module.name(), QStringLiteral("Quorvex"));
    }

    // The cut is at the first dot, not the last: "Quorvex.old.xml" belongs to module "Quorvex".
    // The local folder is named after the module, so both files would share it.
    void moduleNameIsTheFileNameUpToItsFirstDot_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("xml") << "Quorvex.xml"
                             << "Quorvex";
        QTest::newRow("two dots") << "Quorvex.old.xml"
                                  << "Quorvex";
        QTest::newRow("no dot") << "Quorvex"
                                << "Quorvex";
        QTest::newRow("blank") << "My Module.xml"
                               << "My Module";
    }
    void moduleNameIsTheFileNameUpToItsFirstDot() {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        // Nothing is written under "names/"; the two values are derived without the file.
        const ModuleDescription module(m_dir.filePath(QStringLiteral("names/") + fileName));
        QCOMPARE(module.fileName(), fileName);
        QCOMPARE(module.name(), name);
    }

    // ---- locations ----

    void serverLocations_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("base");
        QTest::newRow("slash added") << "http://h/q"
                                     << "http://h/q/";
        QTest::newRow("slash kept") << "http://h/q/"
                                    << "http://h/q/";
        QTest::newRow("backslash kept") << "http://h/q\\"
                                        << "http://h/q\\";
    }
    void serverLocations() {
        QFETCH(QString, url);
        QFETCH(QString, base);
        ModuleFields fields;
        fields.url = url;
        fields.versionFile = QStringLiteral("version.txt");
        fields.image = QStringLiteral("Setup.deb");
        const QString path = m_dir.filePath(QStringLiteral("urls/Quorvex.xml"));
        QVERIFY(writeFile(path, moduleXml(fields)));
        const ModuleDescription module(path);
        QVERIFY(module.isValid());
        // All three file locations are the base plus a bare name. The version file and the image
        // are named by elements of the description, while the description's own location reuses
        // its local file name.
        QCOMPARE(UpdaterImp::baseUrl(module), base);
        QCOMPARE(UpdaterImp::versionFileUrl(module), base + "version.txt");
        QCOMPARE(UpdaterImp::moduleFileUrl(module), base + "Quorvex.xml");
        QCOMPARE(UpdaterImp::imageUrl(module), base + "Setup.deb");
    }

    // Asking for the local folder also creates it, so the order here matters: the check that it is
    // absent has to come before the first call to localDir().
    void localLocationsAreCreatedInTheDataFolder() {
        const QString name = freshName();
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/" + name;
        // Names start again at 1 in each run, so a data folder kept from an earlier run could
        // already hold this one and fail the check.
        QVERIFY(!QFileInfo::exists(expected));
        QCOMPARE(UpdaterImp::localDir(name), expected);
        QVERIFY(QFileInfo(expected).isDir());
        const ModuleDescription module(installModule(name, {}));
        // version.txt and Quorvex-1.2.4.deb are the default values of ModuleFields; other tests
        // rely on the same defaults when they register files on the server.
        QCOMPARE(UpdaterImp::localVersionFile(module), expected + "/version.txt");
        QCOMPARE(UpdaterImp::localModuleFile(module), expected + "/" + name + ".xml");
        QCOMPARE(UpdaterImp::localImage(module), expected + "/Quorvex-1.2.4.deb");
        // This takes the path of the description, not a module object, and reads the file itself.
        // When the description is not valid the answer is an empty path, as the next check shows.
        QCOMPARE(UpdaterImp::ignoreFilePath(module.path().toStdString()), expected + "/ignore.txt");
        QCOMPARE(UpdaterImp::ignoreFilePath(m_dir.filePath("nothing.xml").toStdString()), QString());
    }

    // ---- version check ----

    void versionNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("dotted") << "1.2.3" << qint64(123);
        QTest::newRow("line end") << "1.2.4\n" << qint64(124);
        QTest::newRow("blanks") << "  1.0.10 \r\n" << qint64(1010);
        QTest::newRow("html") << "<html>404</html>" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters") << "1.2.3-beta" << qint64(0);
        QTest::newRow("inner blank") << "1. 2" << qint64(0);
        // Twenty digits exceed the largest qint64, which has nineteen, so this gives 0 like other
        // unreadable text instead of a wrapped value.
        QTest::newRow("too long") << "99999999999999999999" << qint64(0);
    }
    void versionNumbers() {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(UpdaterImp::versionNumber(text), number);
    }

    // Dots are removed and the rest compared as integers, so the number of parts and their widths matter.
    void checkVersion_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("newVersion");
        QTest::newRow("newer") << "1.2.3" << QByteArray("1.2.4") << true << "124";
        QTest::newRow("equal") << "1.2.4" << QByteArray("1.2.4") << false << "";
        QTest::newRow("older") << "1.2.5" << QByteArray("1.2.4") << false << "";
        QTest::newRow("line end") << "1.2.3" << QByteArray("1.2.4\r\n") << true << "124";
        // 1.0.10 is read as 1010 and 1.1.0 as 110, so the offer counts as smaller.
        QTest::newRow("wider part reads larger") << "1.0.10" << QByteArray("1.1.0") << false << "";
        // 1.2 is read as 12 and 1.1.9 as 119, so the offer counts as larger. The version handed
        // back is this number as text, without dots.
        QTest::newRow("more parts read larger") << "1.2" << QByteArray("1.1.9") << true << "119";
        QTest::newRow("not a number") << "1.2.3" << QByteArray("<html>oops</html>") << false << "";
    }
    void checkVersion() {
        QFETCH(QString, installed);
        QFETCH(QByteArray, offered);
        QFETCH(bool, newer);
        QFETCH(QString, newVersion);
        const QString name = freshName();
        ModuleFields fields;
        fields.version = installed;
        const QString moduleFile = installModule(name, fields);
        m_server.setFile("/" + name + "/version.txt", offered);
        UpdaterImp updater;
        // A marker value shows that the output argument is written only when a newer version is
        // found; in the other cases the caller's string is left as it was.
        std::string result = "unchanged";
        QCOMPARE(updater.checkVersion(moduleFile.toStdString(), result), newer);
        QCOMPARE(QString::fromStdString(result), newer ? newVersion : QStringLiteral("unchanged"));
        // One check makes exactly one request. The count can be compared with 1 because the fresh
        // name makes the path unique to this row.
        QCOMPARE(m_server.requestCount("/" + name + "/version.txt"), 1);
        // The downloaded bytes are stored unchanged, line ends and even the HTML text included.
        // Trimming happens only when the number is read from them.
        QCOMPARE(readAll(UpdaterImp::localVersionFile(ModuleDescription(moduleFile))), offered);
    }

    void checkVersionWithA404PageIsNotNewer() {
        // No route is registered for this module, so the server answers with status 404 and an
        // HTML body.
        const QString moduleFile = installModule(freshName(), {});
        UpdaterImp updater;
        std::string result;
        QVERIFY(!updater.checkVersion(moduleFile.toStdString(), result));
        QVERIFY(result.empty());
    }

    // An empty version file is treated as not having arrived yet, so the call waits out the whole
    // timeout before it answers false. This test therefore takes at least about that long.
    void checkVersionWithAnEmptyVersionFileRunsOutOfTime() {
        const QString name = freshName();
        const QString moduleFile = installModule(name, {});
        m_server.setFile("/" + name + "/version.txt", QByteArray());
        UpdaterImp updater;
        std::string result;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!updater.checkVersion(moduleFile.toStdString(), result));
        // Only a lower bound is checked, with 50 ms of slack for timers that fire a little early.
        QVERIFY(clock.elapsed() >= UpdaterImp::kVersionFileTimeout - 50);
    }

    void checkVersionRefusesInvalidInput() {
        UpdaterImp updater;
        std::string result;
        QVERIFY(!updater.checkVersion(m_dir.filePath("absent.xml").toStdString(), result));
        ModuleFields fields;
        // Joined to the module's folder, this name would lead out of it to "/version.txt".
        fields.versionFile = QStringLiteral("../version.txt");
        const QString name = freshName();
        // The climbing name is given a tempting target: if it were followed, 9.9.9 would be found
        // newer. The request count of 0 shows that the name is refused before anything is sent.
        m_server.setFile("/version.txt", "9.9.9");
        QVERIFY(!updater.checkVersion(installModule(name, fields).toStdString(), result));
        QCOMPARE(m_server.requestCount("/version.txt"), 0);
    }

    // ---- ignore for today ----

    void isIgnoredToday_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ignored");
        const QDate today = QDate::currentDate();
        const auto text = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd")).toLatin1(); };
        QTest::newRow("today") << true << text(today) << true;
        QTest::newRow("today with line end") << true << text(today) + "\n" << true;
        QTest::newRow("yesterday") << true << text(today.addDays(-1)) << false;
        // A later date still silences the check; the comparison is not for equality.
        QTest::newRow("tomorrow") << true << text(today.addDays(1)) << true;
        QTest::newRow("last year") << true << text(today.addYears(-1)) << false;
        QTest::newRow("empty") << true << QByteArray() << false;
        QTest::newRow("missing") << false << QByteArray() << false;
        // Compared as text these would sort after any date and silence the updates for ever.
        QTest::newRow("letters") << true << QByteArray("never") << false;
        // It has the right shape, but there is no month 99, so it is no date and does not silence
        // anything.
        QTest::newRow("not a day") << true << QByteArray("9999.99.99") << false;
        // The same day written with dashes is not accepted.
        QTest::newRow("other format") << true << today.toString(Qt::ISODate).toLatin1() << false;
    }
    void isIgnoredToday() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(bool, ignored);
        const QString moduleFile = installModule(freshName(), {});
        const QString ignoreFile = UpdaterImp::ignoreFilePath(moduleFile.toStdString());
        // When present is false no ignore file is written, and its absence must give the same
        // answer as an empty file.
        if (present) {
            QVERIFY(writeFile(ignoreFile, content));
        }
        UpdaterImp updater;
        QCOMPARE(updater.isIgnoredToday(moduleFile.toStdString()), ignored);
    }

    void ignoreTodayWritesTodayWithoutLineEnd() {
        const QString moduleFile = installModule(freshName(), {});
        const QString ignoreFile = UpdaterImp::ignoreFilePath(moduleFile.toStdString());
        // The old content is longer than the ten characters of a date. The exact comparison below
        // would find leftovers if the new date were written over it without cutting the file
        // first.
        QVERIFY(writeFile(ignoreFile, "2001.01.01 and a much longer old content"));
        UpdaterImp updater;
        // Confirms the starting state, so the last check can only be true because of
        // ignoreToday().
        QVERIFY(!updater.isIgnoredToday(moduleFile.toStdString()));
        updater.ignoreToday(moduleFile.toStdString());
        QCOMPARE(readAll(ignoreFile), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toLatin1());
        QCOMPARE(UpdaterImp::today(), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        QVERIFY(updater.isIgnoredToday(moduleFile.toStdString()));
    }

    void ignoreWithAnInvalidDescriptionDoesNothing() {
        UpdaterImp updater;
        const std::string absent = m_dir.filePath("gone/Absent.xml").toStdString();
        updater.ignoreToday(absent);
        QVERIFY(!updater.isIgnoredToday(absent));
        // localDir() creates the folder when asked, so the folder's existence proves nothing here;
        // only the missing ignore.txt shows that nothing was written.
        QVERIFY(!QFileInfo::exists(UpdaterImp::localDir("Absent") + "/ignore.txt"));
    }

    // ---- guards for what a downloaded description names ----

    void plainFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("image") << "Quorvex-1.2.4.deb" << true;
        QTest::newRow("blanks") << "Quorvex Setup 1.2.4.deb" << true;
        QTest::newRow("two dots inside") << "Quorvex..deb" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("parent") << "../Quorvex.deb" << false;
        QTest::newRow("sub folder") << "sub/Quorvex.deb" << false;
        QTest::newRow("absolute") << "/tmp/Quorvex.deb" << false;
        QTest::newRow("backslash") << "..\\Quorvex.deb" << false;
    }
    void plainFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(UpdaterImp::isPlainFileName(name), plain);
    }

    // To be within, a url needs the same scheme, host and port as the base, and a path that begins
    // with the base's folder once it is decoded and resolved. Subfolders count as within.
    void urlsWithinTheModuleFolder_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("within");
        QTest::newRow("same") << "http://h:81/q/"
                              << "http://h:81/q/" << true;
        QTest::newRow("below") << "http://h:81/q/"
                               << "http://h:81/q/1.2.4/" << true;
        QTest::newRow("blank in folder") << "http://h/My Module/"
                                         << "http://h/My Module/" << true;
        QTest::newRow("host case") << "http://h:81/q/"
                                   << "http://H:81/q/" << true;
        // A missing port stands for the scheme's default, which is 80 for http, so both name the
        // same server.
        QTest::newRow("default port") << "http://h/q/"
                                      << "http://h:80/q/" << true;
        QTest::newRow("other host") << "http://h:81/q/"
                                    << "http://evil:81/q/" << false;
        QTest::newRow("other port") << "http://h:81/q/"
                                    << "http://h:82/q/" << false;
        QTest::newRow("other scheme") << "https://h/q/"
                                      << "http://h/q/" << false;
        QTest::newRow("parent folder") << "http://h/q/"
                                       << "http://h/" << false;
        // "/qq/" begins with "/q" but not with "/q/". The slash at the end of the base is what
        // keeps such neighbours out.
        QTest::newRow("sibling with prefix") << "http://h/q/"
                                             << "http://h/qq/" << false;
        // Compared as text this begins with the base, but it resolves to "/other/".
        QTest::newRow("climbing") << "http://h/q/"
                                  << "http://h/q/../other/" << false;
        // %2E is an encoded dot, so this is the same climb as in the row above and needs decoding
        // before the comparison.
        QTest::newRow("encoded climbing") << "http://h/q/"
                                          << "http://h/q/%2E%2E/other/" << false;
        QTest::newRow("local file") << "http://h/q/"
                                    << "file:///etc/" << false;
        // Without a scheme and a host of its own the url is refused; it is not resolved against
        // the base.
        QTest::newRow("relative") << "http://h/q/"
                                  << "other/" << false;
    }
    void urlsWithinTheModuleFolder() {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(bool, within);
        QCOMPARE(UpdaterImp::isUrlWithin(base, url), within);
    }

    // ---- installer digest ----

    void digestIsTheSaltedSha256InUpperCase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("salt");
        // With no image bytes the digest is that of the salt only, so an empty file is not an
        // error.
        QTest::newRow("empty image, salt alone") << QByteArray() << QByteArray(UpdaterSettings::kDefaultSalt);
        QTest::newRow("small") << QByteArray("installer") << QByteArray(UpdaterSettings::kDefaultSalt);
        QTest::newRow("exactly one block") << QByteArray(4096, 'x') << QByteArray("salt");
        // 12305 bytes: three full blocks of 4096 and a tail of 17, which must be hashed at its
        // real length and not as a full block.
        QTest::newRow("several blocks") << QByteArray(3 * 4096 + 17, '\x5A') << QByteArray("s");
        QTest::newRow("no salt") << QByteArray("installer") << QByteArray();
    }
    void digestIsTheSaltedSha256InUpperCase() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, salt);
        const QString path = m_dir.filePath(QStringLiteral("digest-%1.bin").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, content));
        // The salt comes first and the path second. Both are strings, so swapping them would
        // compile.
        const std::string digest = FileSignature::digestFile(salt.toStdString(), path.toStdString());
        // SHA-256 gives 32 bytes, written as two hexadecimal digits each.
        QCOMPARE(digest.size(), std::size_t(64));
        QCOMPARE(QString::fromStdString(digest), publisherDigest(content, salt));
        // A second call over the same file must agree, so no hash state may carry over from one
        // call to the next.
        QCOMPARE(FileSignature::digestFile(salt.toStdString(), path.toStdString()), digest);
        const FileSignature signature(salt.toStdString());
        QVERIFY(signature.verifyDigest(path.toStdString(), digest));
        // The comparison is case-sensitive: the same digest in lower case is refused, so published
        // checksums have to be in upper case.
        QVERIFY(!signature.verifyDigest(path.toStdString(),
                                        QString::fromStdString(digest).toLower().toStdString()));
    }

    void oneChangedByteChangesTheDigest() {
        QByteArray content(10000, 'a');
        const QString path = m_dir.filePath(QStringLiteral("changed.bin"));
        QVERIFY(writeFile(path, content));
        const std::string before = FileSignature::digestFile("salt", path.toStdString());
        // Index 9999 is the last byte. With blocks of 4096 it lies in the third one, which is only
        // partly filled, so the change is noticed only if the file is hashed to its end.
        content[9999] = 'b';
        QVERIFY(writeFile(path, content));
        QVERIFY(FileSignature::digestFile("salt", path.toStdString()) != before);
        // Salts that differ in the case of one letter give different digests.
        QVERIFY(FileSignature::digestFile("salT", path.toStdString()) !=
                FileSignature::digestFile("salt", path.toStdString()));
    }

    void aMissingFileThrows() {
        try {
            FileSignature::digestFile("salt", m_dir.filePath("no-such-image.deb").toStdString());
            // QFAIL leaves the function when no exception came, so the handler below is reached
            // only by a real throw.
            QFAIL("no exception");
        } catch (const std::logic_error& error) {
            // The message is compared word for word, so changing the text breaks this test.
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("File not exists"));
        }
        // verifyDigest() lets the exception through instead of answering false, so callers have to
        // handle a missing image separately from a wrong one.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 FileSignature().verifyDigest(m_dir.filePath("no.deb").toStdString(), "00"));
    }

    // Goes from no settings file to a stored salt and back again. A new FileSignature is made at
    // each step, because the salt is picked up when the object is created without one.
    void theSaltIsASettingWithTheBuiltInDefault() {
        // Pins the length of the built-in salt; another salt would no longer match digests that
        // were published with this one.
        QCOMPARE(qstrlen(UpdaterSettings::kDefaultSalt), 24u);
        const QString settings = UpdaterSettings::filePath();
        // Checked before the remove below, so a path outside the folder named by XDG_CONFIG_HOME
        // ends the test while the file is still there.
        QVERIFY(settings.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QFile::remove(settings);
        QCOMPARE(FileSignature().salt(), std::string(UpdaterSettings::kDefaultSalt));
        updatertest::setUpdaterSetting(settings, "Salt", "publisher-agreed-salt-000");
        QCOMPARE(FileSignature().salt(), std::string("publisher-agreed-salt-000"));
        const QString path = m_dir.filePath(QStringLiteral("salted.bin"));
        QVERIFY(writeFile(path, "image"));
        QVERIFY(FileSignature().verifyDigest(
            path.toStdString(), publisherDigest("image", "publisher-agreed-salt-000").toStdString()));
        // Takes the stored salt away again, so whatever runs afterwards in the same configuration
        // folder starts from the default.
        QVERIFY(QFile::remove(settings));
        QCOMPARE(FileSignature().salt(), std::string(UpdaterSettings::kDefaultSalt));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestUpdaterModule)
#include "tst_updater_module.moc"
