// The login dialog against the simulated server: the refusals before any connection, the whole attempt
// with its failures and what each releases, the server's logoff reasons, the command line, the single-login
// lock between two programs, and the picture of the dialog.

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "client/tradeclient/TradeClient.h"
#include "platform/NamedMutex.h"
#include "program/CommandLine.h"
#include "program/LoginDialog.h"
#include "shell/PasswordChangeDialog.h"
#include "shell/ServerSettingDialog.h"
#include "sim/Simulator.h"
#include "tests/program/support/ProgramFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace programtest;
using testsupport::waitUntil;

// Drives a real login dialog against an in-process simulated server and judges it by what can be
// seen from outside: recorded message boxes, sessions on the server, files and database rows, the
// single-login lock and the main window factory. The init slot starts the server and clears the
// users before a test, cleanup takes the hooks away again, and one fixture and one probe are
// shared by the tests. Most attempts follow the same path: settings file, typed or command-line
// credentials, then a wait until a main window is built or a box appears. Helpers swap standard
// input for a pipe or a pseudo-terminal, so that the password reader runs on real descriptors.
Q_DECLARE_METATYPE(LoginArguments)

namespace {

// Stands in for the main window: records that the account list was complete and what it was handed.
struct MainWindowProbe {
    // Counts factory calls. The waits treat any value above zero as success, so it has to be zero
    // before an attempt whose outcome is to be told from it.
    int built = 0;
    IniSetting* settings = nullptr;

    // The factory is static to LoginDialog and captures this probe's address, so the probe must
    // stay in place until the factory is replaced or cleared; assigning a fresh value to the probe
    // keeps the address valid.
    void install() {
        LoginDialog::setMainWindowFactory([this](IniSetting* s, LoginDialog&) {
            ++built;
            settings = s;
            return new QWidget;
        });
    }
};

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Points standard input at a pipe holding `text` (closed afterwards) for the life of the object.
class StandardInput {
public:
    // The text is written in full before anybody reads, so it must fit the pipe's buffer or the
    // write would block for good. Closing the write end afterwards lets a reader meet end of input
    // after the text; an empty text gives end of input at once.
    explicit StandardInput(const QByteArray& text) {
        // A duplicate of the original standard input, kept because the dup2 below closes
        // descriptor 0 before pointing it at the pipe.
        m_saved = ::dup(STDIN_FILENO);
        int fds[2];
        if (::pipe(fds) == 0) {
            if (!text.isEmpty()) {
                [[maybe_unused]] const ssize_t n =
                    ::write(fds[1], text.constData(), static_cast<size_t>(text.size()));
            }
            ::close(fds[1]);
            ::dup2(fds[0], STDIN_FILENO);
            ::close(fds[0]);
        }
    }
    // Putting the saved descriptor back over descriptor 0 also closes the pipe's read end, which
    // at this point is open there and nowhere else in this object.
    ~StandardInput() {
        ::dup2(m_saved, STDIN_FILENO);
        ::close(m_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

private:
    int m_saved = -1;
};

// A pseudo-terminal: what the program reads as a terminal (the slave side) and what a user types into and
// sees (the master side).
class PseudoTerminal {
public:
    // The order is fixed by the pseudo-terminal interface: the slave can be opened only after the
    // master has been granted and unlocked. A failing step leaves the slave at -1, which isOpen()
    // reports instead of the constructor. O_NOCTTY keeps the pair from becoming the test's
    // controlling terminal.
    PseudoTerminal() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
            if (const char* name = ::ptsname(m_master)) {
                m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
            }
        }
    }
    ~PseudoTerminal() {
        for (const int fd : {m_slave, m_master}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_master >= 0 && m_slave >= 0; }
    int slave() const { return m_slave; }
    // Reads the mode from the slave side, which is the one the program changes. A failed query
    // also gives false, so a test that wants to prove the echo was switched off first checks that
    // it was on.
    bool echoes() const {
        termios mode{};
        return ::tcgetattr(m_slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
    }
    // Bytes written to the master arrive as keyboard input on the slave; with the echo on, the
    // terminal would also send them back to the master, where shown() would find them.
    void type(const QByteArray& text) const {
        [[maybe_unused]] const ssize_t n =
            ::write(m_master, text.constData(), static_cast<size_t>(text.size()));
    }
    // What the terminal shows, gathered until `until` is among it or the time is up.
    QByteArray shown(const QByteArray& until, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        // An empty `until` never ends the loop early, so such a call gathers output for the whole
        // time given. That is how the tests show that something did not appear.
        while ((until.isEmpty() || !m_shown.contains(until)) && clock.elapsed() < timeoutMs) {
            // The wait is cut into slices of 20 ms, so that the clock is looked at again even when
            // the terminal stays silent and the read below does not block.
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) == 1) {
                char buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0) {
                    m_shown.append(buffer, n);
                }
            }
        }
        // The text of earlier calls is included, so a later call still returns the prompt seen by
        // a previous one.
        return m_shown;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    // Has no lock although the typist's thread and the main thread both reach it through shown().
    // The main thread must therefore call shown() only once the typist is done or joined.
    QByteArray m_shown;
};

// Types `password` once the terminal shows the prompt, as a user would; on a thread of its own, because
// the program reads the terminal on the main thread.
class Typist {
public:
    // The thread starts inside the constructor and keeps a reference to the terminal, so the
    // terminal has to be declared before the typist and outlive it. Prompt and password are copied
    // into the thread.
    Typist(PseudoTerminal& terminal, QByteArray prompt, QByteArray password)
        : m_thread([this, &terminal, prompt, password] {
              if (terminal.shown(prompt, 10000).contains(prompt)) {
                  // Sampled between the appearance of the prompt and the first typed byte, the
                  // moment from which a real user's keys could be echoed.
                  m_echoWasOff = !terminal.echoes();
                  terminal.type(password);
              } else {
                  terminal.type("\n"); // lets the reader go; the test then fails on what it read
              }
              // Stored last, so whoever sees done() as true also sees the final value of
              // m_echoWasOff and knows that the thread no longer touches the terminal.
              m_done = true;
          }) {}
    // A thread still joinable at destruction would terminate the program. The join can last about
    // ten seconds when the prompt never comes.
    ~Typist() { m_thread.join(); }
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;
    bool done() const { return m_done; }
    bool echoWasOff() const { return m_echoWasOff; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_echoWasOff{false};
    // Declared after the two flags because members are built in this order: the thread may write
    // the flags as soon as it starts.
    std::thread m_thread;
};

// A missing file and an empty one both give an empty array, so comparing two results proves a file
// unchanged only if it had content to begin with.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the first column of the first row as text. A failed connection, a failed query and an
// empty result all come back as an empty string, so a comparison with a value such as "1" fails in
// each of these cases.
QString single(const QString& db, const QString& sql) {
    DBOperator op(db, QStringLiteral("TestSingle"));
    if (!op.createConnection()) {
        return {};
    }
    QSqlQuery query;
    return op.executeQuery(query, sql) && query.next() ? query.value(0).toString() : QString();
}

// Replaces the whole table rather than adding to it. QVERIFY returns from the function it stands
// in, which is why this helper returns void; a failure is recorded, but the caller carries on with
// its next line.
void setUsers(const std::vector<std::pair<QString, int>>& users) {
    DBOperator db(AppDataHelper::dataDbPath(), QStringLiteral("TestUsers"));
    QVERIFY(db.createConnection());
    QVERIFY(db.executeNonQuery(QStringLiteral("delete from users")));
    for (const auto& [name, lastUsed] : users) {
        QVERIFY(db.executeNonQuery(
            QStringLiteral("insert into users (Name, Password, LastUsed) values (?, '', ?)"),
            {name, lastUsed}));
    }
}

// Empty when the database cannot be read. Callers use at() for a name they expect, which throws on
// a missing user instead of passing off a made-up zero as the LastUsed value.
std::map<QString, int> usersTable() {
    std::map<QString, int> result;
    DBOperator db(AppDataHelper::dataDbPath(), QStringLiteral("TestUsersRead"));
    if (!db.createConnection()) {
        return result;
    }
    QSqlQuery query;
    if (db.executeQuery(query, QStringLiteral("select Name, LastUsed from users"))) {
        while (query.next()) {
            result[query.value(0).toString()] = query.value(1).toInt();
        }
    }
    return result;
}

QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items.append(combo->itemText(i));
    }
    return items;
}

// Changes the text of the editable combo box without adding to its list, so names the users table
// does not hold can be entered too.
void type(LoginDialog& dialog, const QString& user, const QString& password) {
    dialog.userNameCombo()->setEditText(user);
    dialog.passwordEdit()->setText(password);
}

// Tells whether an attempt has given the form back to the user. Being enabled does not depend on
// being visible, so this also works for a dialog that was never shown.
bool controlsEnabled(const LoginDialog& dialog) {
    return dialog.userNameCombo()->isEnabled() && dialog.passwordEdit()->isEnabled() &&
           dialog.settingsButton()->isEnabled() && dialog.loginButton()->isEnabled();
}

} // namespace

class TestLoginDialog : public QObject {
    Q_OBJECT

private:
    ProgramFixture m_fixture;
    MainWindowProbe m_probe;

    // A logon of the user by the dialog, waiting for the main window or a box.
    bool attempt(LoginDialog& dialog, MessageBoxRecorder& boxes, const QString& user,
                 const QString& password) {
        // Nothing is reset here: a box or a main window left from an earlier attempt would end the
        // wait below at once. A test that tries twice clears the recorder in between.
        type(dialog, user, password);
        dialog.clickLogin();
        // True means that the attempt came to either end, not that it succeeded; the callers tell
        // the two apart by the number of boxes and the probe's count.
        return waitUntil([&] { return m_probe.built > 0 || boxes.count() > 0; });
    }

private Q_SLOTS:
    void initTestCase() {
        testsupport::TestLanguage::setUp();
        QVERIFY(!openDiagnosticLog(AppDataHelper::dataDir() + QStringLiteral("/log")).isEmpty());
    }

    void init() {
        QVERIFY(m_fixture.start());
        // Must come before any attempt, since a count left by the previous test would look like a
        // finished logon.
        m_probe = MainWindowProbe();
        m_probe.install();
        setUsers({});
        // Without their folders these users have no settings file, so each test begins with them
        // as new users and writes a file only where it needs one.
        for (const TestUser& user : {kAlice, kBob, kNewbie}) {
            AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(q(user.name)));
        }
    }

    void cleanup() {
        // The installed factory points into this test object and a runner may hold references to a
        // finished test's locals, so both are replaced by empty functions.
        LoginDialog::setMainWindowFactory({});
        setDialogRunner({});
        // The screenshot test ends in Chinese, while the other tests compare English texts.
        testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish);
        m_fixture.stop();
    }

    void cleanupTestCase() { closeDiagnosticLog(); }

    // ---- before any connection -------------------------------------------------------------------------

    void refusalsBeforeAnyConnection_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::newRow("no user") << QString() << q("x") << q("Please input the user name and try again.");
        QTest::newRow("no password") << q("alice") << QString()
                                     << q("Please input the password and try again.");
        // With both fields empty the text about the user name is expected, which pins the order of
        // the checks: name first, then password.
        QTest::newRow("both empty") << QString() << QString()
                                    << q("Please input the user name and try again.");
        const QString badName = q("The user name can't be used, please input another one and try again.");
        // A user name becomes a folder name below the data folder, so ".." would mean its parent.
        // The password is given in these rows so that the name alone can be the reason for the
        // refusal.
        QTest::newRow("parent folder") << q("..") << q("x") << badName;
        QTest::newRow("a path") << q("../alice") << q("x") << badName;
        QTest::newRow("backslash") << q("a\\b") << q("x") << badName;
    }

    void refusalsBeforeAnyConnection() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, text);
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        type(dialog, user, password);
        dialog.clickLogin();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().title, q("Warning"));
        QCOMPARE(boxes.last().text, text);
        // The refusal has to come before the lock is taken and before a socket is opened; the
        // session list shows it from the server's side.
        QVERIFY(!dialog.isAttempting());
        QVERIFY(!dialog.holdsSingleLoginMutex());
        QVERIFY(m_fixture.simulator().sessions().empty());
        // Nothing was made from a refused name: no folder outside the data folder, no settings file.
        QVERIFY(!QFile::exists(AppDataHelper::dataDir() + QStringLiteral("/../alice")));
    }

    // ---- an attempt ------------------------------------------------------------------------------------

    void logsOnRecordsTheUserAndBuildsTheMainWindow() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        // Another user holds the last-used mark and alice has no row at all, so the checks below
        // cover both the adding of alice and the moving of the mark: zed goes from 1 to 0 and
        // alice ends at 1.
        setUsers({{q("zed"), 1}});
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        dialog.show();
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(m_probe.built, 1);
        QVERIFY(m_probe.settings != nullptr);
        // The same object is expected, not an equal one: the main window works on the settings the
        // dialog holds.
        QCOMPARE(m_probe.settings, dialog.userSettings());
        QCOMPARE(m_probe.settings->getInt(q("Server"), q("PortNumber"), 0), int(m_fixture.port()));
        QVERIFY(dialog.mainWindow() != nullptr);
        QVERIFY(dialog.mainWindow()->isVisible());
        QVERIFY(!dialog.isVisible());
        // The lock outlives the login itself; it has to stay taken while the main window is in
        // use, or a second program could log the same user on.
        QVERIFY(dialog.holdsSingleLoginMutex());
        QVERIFY(m_fixture.client().isLoggedOn());
        const auto users = usersTable();
        QCOMPARE(users.at(q("alice")), 1);
        QCOMPARE(users.at(q("zed")), 0);
        // Return in the dialog after the logon starts nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(m_probe.built, 1);
    }

    void usersAreListedLastUsedFirst() {
        // Inserted as b, a, c with c marked as last used. Neither the order of insertion (b, a, c)
        // nor the names alone (a, b, c) give the expected c, a, b.
        setUsers({{q("b"), 0}, {q("a"), 0}, {q("c"), 1}});
        LoginDialog dialog(nullptr, {});
        QCOMPARE(comboItems(dialog.userNameCombo()), (QStringList{q("c"), q("a"), q("b")}));
        QCOMPARE(dialog.userNameCombo()->currentText(), q("c"));
    }

    void newUserGetsTheServerOfTheSettingsDialog() {
        // Alice has no settings file yet: the address typed in Settings goes into the file the attempt
        // makes from the template.
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        type(dialog, q(kAlice.name), q(kAlice.password));
        const quint16 port = m_fixture.port();
        // The runner takes the place of showing a modal dialog and its return value is the
        // dialog's result. The cast is unchecked, so while this runner is set the dialogs passed
        // to it must be server settings dialogs.
        setDialogRunner([port](QDialog& d) {
            auto& settings = static_cast<ServerSettingDialog&>(d);
            settings.setIP(q("127.0.0.1"));
            settings.setPort(port);
            return int(QDialog::Accepted);
        });
        dialog.clickSettings();
        // Accepting the settings alone creates nothing for a user without a file; the address
        // waits in the dialog until the login attempt makes the file.
        QVERIFY(!QFile::exists(AppDataHelper::userIniFilePath(q(kAlice.name))));
        dialog.clickLogin();
        QVERIFY(waitUntil([&] { return m_probe.built > 0 || boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 0);
        IniSetting written(AppDataHelper::userIniFilePath(q(kAlice.name)));
        QCOMPARE(written.getInt(q("Server"), q("PortNumber"), 0), int(port));
        // The rest of the file is the template's.
        QCOMPARE(written.getInt(q("ExchangeConfig"), q("ChineseExchangeCount"), 0), 3);
    }

    // Server settings belong to the user they were accepted for. Alice's settings are shown and then
    // cancelled, or accepted, or a server is accepted before any user is named; Bob, whose file names
    // another server and whose database holds that server's instruments and messages, then logs on: his
    // file and his data stay as they were.
    void serverSettingsBelongToTheirUser_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("accept");
        QTest::newRow("alice's cancelled") << q(kAlice.name) << false;
        QTest::newRow("alice's accepted") << q(kAlice.name) << true;
        QTest::newRow("accepted for nobody named") << QString() << true;
    }

    void serverSettingsBelongToTheirUser() {
        QFETCH(QString, user);
        QFETCH(bool, accept);
        // Nobody listens on this port, and it differs from the simulator's, so an attempt that
        // used alice's server for bob could not get through.
        const quint16 alicePort = unusedPort();
        QVERIFY(ProgramFixture::writeServer(q(kAlice.name), q("127.0.0.1"), alicePort));
        QVERIFY(m_fixture.pointUserHere(q(kBob.name)));
        const QString bobDb = AppDataHelper::userConfigDbPath(q(kBob.name));
        // Ties bob's database to the simulator's address before the rows go in. The logon at the
        // end uses the same address and so has no reason to empty the tables; called after the
        // inserts, this step could remove them itself.
        AppDataHelper::resetUserDataIfServerChanged(q(kBob.name), q("127.0.0.1"), m_fixture.port());
        {
            // The braces end this connection's life before the dialog opens the same database.
            DBOperator db(bobDb, QStringLiteral("TestBobData"));
            QVERIFY(db.createConnection());
            QVERIFY(db.executeNonQuery(
                QStringLiteral("insert into instruments (ID, Code) values (1, 'IF2301')")));
            QVERIFY(
                db.executeNonQuery(QStringLiteral("insert into messages (MsgID, ClOrdID) values (5, 6)")));
        }
        const QString aliceFile = AppDataHelper::userIniFilePath(q(kAlice.name));
        const QString bobFile = AppDataHelper::userIniFilePath(q(kBob.name));
        // Whole files are compared rather than single values, so that even a rewrite with the same
        // server but another layout is noticed.
        const QByteArray aliceBefore = fileBytes(aliceFile);
        const QByteArray bobBefore = fileBytes(bobFile);

        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        dialog.show();
        // The user name has to be in the form before the settings button is clicked, because it
        // decides whose server is shown and whose file an acceptance changes.
        type(dialog, user, QString());
        QString shownAddress;
        int shownPort = 0;
        setDialogRunner([&](QDialog& d) {
            auto& settings = static_cast<ServerSettingDialog&>(d);
            shownAddress = settings.getIP();
            shownPort = settings.getPort();
            // Typed over in either case; only an acceptance keeps it.
            settings.setIP(q("10.9.9.9"));
            settings.setPort(9999);
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        dialog.clickSettings();
        // Taken away before the login, because the runner's unchecked cast and its captured
        // variables are meant for the settings dialog alone.
        setDialogRunner({});
        if (user.isEmpty()) {
            QCOMPARE(fileBytes(aliceFile), aliceBefore);
        } else if (accept) {
            IniSetting alice(aliceFile);
            QCOMPARE(alice.getString(q("Server"), q("IPAddress"), QString()), q("10.9.9.9"));
            QCOMPARE(alice.getInt(q("Server"), q("PortNumber"), 0), 9999);
        } else {
            QCOMPARE(fileBytes(aliceFile), aliceBefore);
        }
        if (!user.isEmpty()) {
            // Alice's own server was shown.
            QCOMPARE(shownAddress, q("127.0.0.1"));
            QCOMPARE(shownPort, int(alicePort));
        }

        QVERIFY(attempt(dialog, boxes, q(kBob.name), q(kBob.password)));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(m_probe.built, 1);
        QCOMPARE(fileBytes(bobFile), bobBefore);
        QCOMPARE(single(bobDb, q("select count(*) from instruments where ID = 1")), q("1"));
        QCOMPARE(single(bobDb, q("select count(*) from messages where MsgID = 5")), q("1"));
        // The stored address still names the simulator, so the data was neither reset nor bound to
        // another server on the way.
        QCOMPARE(single(bobDb, q("select INFO from info")),
                 q("127.0.0.1:") + QString::number(m_fixture.port()));
    }

    void refusedPortReleasesEverything() {
        // A new user: the settings file is made by this attempt and removed again with it.
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        const quint16 port = unusedPort();
        setDialogRunner([port](QDialog& d) {
            auto& settings = static_cast<ServerSettingDialog&>(d);
            settings.setIP(q("127.0.0.1"));
            settings.setPort(port);
            return int(QDialog::Accepted);
        });
        // The address is accepted before the name is typed, so it counts for the next new user,
        // here alice.
        dialog.clickSettings();
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().title, q("Error"));
        QCOMPARE(boxes.last().text,
                 q("Failed to connect to server, please \ncheck the IP and port and try again."));
        QVERIFY(controlsEnabled(dialog));
        QVERIFY(!dialog.isAttempting());
        QVERIFY(!dialog.holdsSingleLoginMutex());
        QVERIFY(!QFile::exists(AppDataHelper::userIniFilePath(q(kAlice.name))));
        // The lock is free for the next attempt of this user and server.
        NamedMutex lock(LoginDialog::singleLoginMutexName(q(kAlice.name), q("127.0.0.1"), port));
        // Taking the lock under the very name the attempt used proves that it was released and not
        // merely reported as such by the dialog.
        QVERIFY(lock.tryLock());
    }

    void existingSettingsFileIsKeptAfterAFailure() {
        // The file exists before the attempt, in contrast to the test above: an attempt may remove
        // only a file it made itself.
        QVERIFY(ProgramFixture::writeServer(q(kAlice.name), q("127.0.0.1"), unusedPort()));
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(QFile::exists(AppDataHelper::userIniFilePath(q(kAlice.name))));
    }

    void logoffReasons_data() {
        QTest::addColumn<char>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("'2' wrong password") << '2' << q("Invalid-Password");
        QTest::newRow("'9' any other") << '9' << q("System-Error");
        QTest::newRow("'1' unknown user") << '1' << q("Invalid-User-Name");
    }

    void logoffReasons() {
        QFETCH(char, reason);
        QFETCH(QString, text);
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        // The server does not know this user, but the dialog needs a settings file that leads to
        // the server for the refusal to come from there.
        QVERIFY(m_fixture.pointUserHere(q("mallory")));
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        dialog.show();
        // Reasons '2' and '1' arise from what is typed. For '9' the credentials are right, and the
        // logoff is sent by hand further down.
        if (reason == '2') {
            type(dialog, q(kAlice.name), q("wrong"));
        } else if (reason == '1') {
            type(dialog, q("mallory"), q("whatever"));
        } else {
            type(dialog, q(kAlice.name), q(kAlice.password));
        }
        dialog.clickLogin();
        if (reason == '9') {
            // The server ends the session before the dialog has sent its logon.
            const int session = m_fixture.simulator().waitForClient(5000);
            QVERIFY(session >= 0);
            QVERIFY(m_fixture.simulator().sendLogoff(session, '9'));
        }
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().title, q("Error"));
        QCOMPARE(boxes.last().text, text);
        QCOMPARE(m_probe.built, 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(controlsEnabled(dialog));
        QVERIFY(!dialog.holdsSingleLoginMutex());
        // The next attempt with the right password goes through.
        boxes.clear();
        // A complete logon on the same dialog shows that the failure left no session, lock or
        // half-finished state behind that would block the next one.
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(m_probe.built, 1);
    }

    void deprecatedVersionOffersTheUpdateAndEnds() {
        quorvex::sim::SimConfig config = programConfig();
        config.minVersionMajor = 99;
        // Starts the server again with the changed configuration in place of the one init started.
        // Alice's file is written afterwards, so that it names the port of the server now running.
        QVERIFY(m_fixture.start(config));
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        // The recorder answers the question with Cancel. Even when the update is declined the
        // dialog closes, without a main window and without keeping the lock.
        MessageBoxRecorder boxes(QMessageBox::Cancel);
        LoginDialog dialog(nullptr, {});
        dialog.show();
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        QCOMPARE(boxes.last().title, q("Upgrade"));
        QCOMPARE(boxes.last().text, q("This version of Quorvex is deprecated and \nwill not be supported, do "
                                      "you want to upgrade now?"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_probe.built, 0);
        QVERIFY(!dialog.holdsSingleLoginMutex());
    }

    void lostConnectionDuringTheAttempt() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        dialog.show();
        type(dialog, q(kAlice.name), q(kAlice.password));
        dialog.clickLogin();
        const int session = m_fixture.simulator().waitForClient(5000);
        QVERIFY(session >= 0);
        QVERIFY(m_fixture.simulator().dropConnection(session));
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().text,
                 q("The connection to the server was lost during the login, please try again."));
        QVERIFY(controlsEnabled(dialog));
        QVERIFY(!dialog.holdsSingleLoginMutex());
        QCOMPARE(m_probe.built, 0);
    }

    void unansweredLogonTimesOut() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        // The numbers belong together: the step gives up after 300 ms while the server is held for
        // 3000 ms. The wait of 3500 ms further down then outlasts the hold, so a late answer would
        // have had time to do harm.
        dialog.setStepTimeout(300);
        dialog.show();
        type(dialog, q(kAlice.name), q(kAlice.password));
        dialog.clickLogin();
        const int session = m_fixture.simulator().waitForClient(5000);
        QVERIFY(session >= 0);
        QVERIFY(m_fixture.simulator().stall(session, 3000));
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().text, q("The server did not answer the login in time, please try again."));
        QVERIFY(controlsEnabled(dialog));
        QVERIFY(!dialog.holdsSingleLoginMutex());
        // The timeout has to close the connection as well; on an open one the late answer could
        // still log the user on behind the error box.
        QVERIFY(!m_fixture.client().isConnected());
        // The late answer changes nothing.
        QTest::qWait(3500);
        QCOMPARE(m_probe.built, 0);
        QCOMPARE(boxes.count(), 1);
    }

    void declinedPasswordChangeEndsWithoutAMainWindow() {
        QVERIFY(m_fixture.pointUserHere(q(kNewbie.name)));
        MessageBoxRecorder boxes;
        int changeDialogs = 0;
        setDialogRunner([&](QDialog& d) {
            // The runner may be handed other dialogs too, so just the password change is counted.
            // The result 0 is QDialog::Rejected, the user's refusal.
            if (qobject_cast<PasswordChangeDialog*>(&d) != nullptr) {
                ++changeDialogs;
            }
            return 0;
        });
        LoginDialog dialog(nullptr, {});
        dialog.show();
        type(dialog, q(kNewbie.name), q(kNewbie.password));
        dialog.clickLogin();
        // Both conditions are needed: the count rises while the change dialog is running, before
        // the login dialog has reacted to the refusal.
        QVERIFY(waitUntil([&] { return changeDialogs > 0 && !dialog.isVisible(); }));
        QCOMPARE(m_probe.built, 0);
        QVERIFY(dialog.mainWindow() == nullptr);
    }

    // ---- the command line ------------------------------------------------------------------------------

    void commandLineForms_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("fromInput");
        // prog-Ualice-Psecret, in its forms.
        QTest::newRow("two arguments")
            << QStringList{q("-Ualice"), q("-Psecret")} << QStringList{q("alice")} << q("secret") << false;
        QTest::newRow("one argument")
            << QStringList{q("-Ualice-Psecret")} << QStringList{q("alice")} << q("secret") << false;
        QTest::newRow("separate values") << QStringList{q("-U"), q("alice"), q("-P"), q("secret")}
                                         << QStringList{q("alice")} << q("secret") << false;
        QTest::newRow("user alone") << QStringList{q("-Ualice")} << QStringList{q("alice")} << QString()
                                    << false;
        // An option -P without a value asks for the password on standard input, which keeps it off
        // the command line.
        QTest::newRow("-P alone") << QStringList{q("-Ualice"), q("-P")} << QStringList{q("alice")}
                                  << QString() << true;
        QTest::newRow("restart form, a-b")
            << QStringList{q("-U"), q("a-b"), q("-P")} << QStringList{q("a-b")} << QString() << true;
        // In the joined form a dash starts the next option, as in -Ualice-Psecret, so "-Ua-b"
        // yields the user "a" and the rest is dropped. A name with a dash has to be passed as a
        // separate argument, as in the row above.
        QTest::newRow("joined a-b is cut")
            << QStringList{q("-Ua-b")} << QStringList{q("a")} << QString() << false;
        // The "-P" after a bare "-U" is read as an option and not as the user's name: the list of
        // users stays empty and the password is still asked for.
        QTest::newRow("-U without a name")
            << QStringList{q("-U"), q("-P")} << QStringList{} << QString() << true;
        // The later bare -P replaces the earlier value: "x" is gone and the password comes from
        // standard input.
        QTest::newRow("last password wins")
            << QStringList{q("-Px"), q("-P")} << QStringList{} << QString() << true;
        QTest::newRow("lower case is no option")
            << QStringList{q("-ualice"), q("-psecret")} << QStringList{} << QString() << false;
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QString() << false;
    }

    void commandLineForms() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, users);
        QFETCH(QString, password);
        QFETCH(bool, fromInput);
        const LoginArguments parsed = parseLoginArguments(arguments);
        QCOMPARE(parsed.users, users);
        // A missing password and an empty one look alike here; the flag checked next tells whether
        // one is to be read from input.
        QCOMPARE(parsed.password.value_or(QString()), password);
        QCOMPARE(parsed.passwordFromStandardInput, fromInput);
    }

    void programPathIsNeverRead() {
        // The path itself contains text that looks like both options. If the first element of argv
        // were parsed, bob and a password would be taken from the folder's name.
        QByteArray path("/opt/x-Ubob-Pleaked/Quorvex");
        QByteArray user("-Ualice");
        char* argv[] = {path.data(), user.data(), nullptr};
        const QStringList arguments = programArguments(2, argv);
        QCOMPARE(arguments, QStringList{q("-Ualice")});
        const LoginArguments parsed = parseLoginArguments(arguments);
        QCOMPARE(parsed.users, QStringList{q("alice")});
        QVERIFY(!parsed.password);
        QCOMPARE(programArguments(1, argv), QStringList());
        // The restart form keeps the name in an argument of its own, so its dash survives, and
        // carries no password.
        QCOMPARE(restartArguments(q("a-b")), (QStringList{q("-U"), q("a-b"), q("-P")}));
    }

    void passwordLineOfStandardInput_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("line");
        QTest::newRow("one line") << QByteArray("Secret#1\nrest") << true << q("Secret#1");
        QTest::newRow("carriage return") << QByteArray("pw\r\n") << true << q("pw");
        QTest::newRow("no line feed") << QByteArray("pw") << true << q("pw");
        QTest::newRow("utf-8") << QByteArray("密码\n") << true << q("密码");
        // An empty line counts as read and gives an empty password, while end of input without a
        // single byte, in the next row, gives no value.
        QTest::newRow("empty line") << QByteArray("\n") << true << QString();
        QTest::newRow("nothing") << QByteArray() << false << QString();
    }

    void passwordLineOfStandardInput() {
        QFETCH(QByteArray, input);
        QFETCH(bool, read);
        QFETCH(QString, line);
        // Must stay alive to the end of the test, because the direct read below looks at what is
        // left in the same pipe.
        StandardInput standardInput(input);
        const std::optional<QString> got = readPasswordLine();
        QCOMPARE(got.has_value(), read);
        QCOMPARE(got.value_or(QString()), line);
        if (input.contains("rest")) {
            // Nothing after the line was taken.
            char rest[8] = {};
            // Eight bytes are asked for and the four of "rest" come back, so the reader stopped
            // right after the line feed and buffered nothing beyond it.
            QCOMPARE(::read(STDIN_FILENO, rest, sizeof rest), ssize_t(4));
            QCOMPARE(QByteArray(rest, 4), QByteArray("rest"));
        }
    }

    // From a terminal: the prompt, no echo while the user types, the echo back afterwards.
    void passwordFromATerminalIsReadWithoutEcho() {
        PseudoTerminal terminal;
        QVERIFY(terminal.isOpen());
        // Without this check, a terminal that had no echo from the start would let the later echo
        // test pass for the wrong reason.
        QVERIFY(terminal.echoes());
        std::optional<QString> got;
        {
            // Started before the read, which blocks this thread until a line arrives. The inner
            // scope joins the typist before the terminal's output is gathered below.
            Typist typist(terminal, "Password: ", "Secret#1\n");
            got = readPasswordLine(terminal.slave(), q("Password: "));
            // The reader can return as soon as the line arrives, a moment before the typist sets
            // its flag, hence the wait.
            QVERIFY(waitUntil([&] { return typist.done(); }, 5000));
            QVERIFY(typist.echoWasOff());
        }
        QCOMPARE(got.value_or(q("<nothing>")), q("Secret#1"));
        // What the terminal showed: the prompt, then only the line feed that ended the password.
        const QByteArray shown = terminal.shown(QByteArray(), 200);
        QVERIFY2(!shown.contains("Secret"), shown.constData());
        // "Password: " is ten characters long, so mid() begins right after it; trimmed() takes off
        // the line end, and nothing else may remain.
        QCOMPARE(shown.mid(shown.indexOf("Password: ") + 10).trimmed(), QByteArray());
        QVERIFY(terminal.echoes());
    }

    // The program's "-P" with a terminal as its standard input: the dialog asks there and logs on.
    void passwordAskedOnTheTerminalLogsOn() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        PseudoTerminal terminal;
        QVERIFY(terminal.isOpen());
        const int saved = ::dup(STDIN_FILENO);
        ::dup2(terminal.slave(), STDIN_FILENO);
        // Locals are destroyed in reverse order, so dialog and typist go first, then standard
        // input is restored, and the terminal closes last. The guard also runs when a failed check
        // leaves the test early.
        const auto restore = qScopeGuard([saved] {
            ::dup2(saved, STDIN_FILENO);
            ::close(saved);
        });
        MessageBoxRecorder boxes;
        // Has to be waiting before the dialog is made, since the dialog reads the password on this
        // thread and would otherwise block with nobody typing.
        Typist typist(terminal, "Password: ", QByteArray(kAlice.password) + '\n');
        LoginDialog dialog(nullptr, {q("-Ualice"), q("-P")});
        dialog.show();
        QCOMPARE(dialog.passwordEdit()->text(), q(kAlice.password));
        QVERIFY(waitUntil([&] { return typist.done(); }, 5000));
        QVERIFY(typist.echoWasOff());
        QVERIFY(waitUntil([&] { return m_probe.built > 0 || boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(QString::fromStdString(m_fixture.client().userName()), q(kAlice.name));
        QVERIFY(!terminal.shown(QByteArray(), 100).contains(kAlice.password));
        QVERIFY(terminal.echoes());
    }

    void commandLineLogsOnAtOnce() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        setUsers({{q("zed"), 1}});
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {q("-Ualice"), q("-P") + q(kAlice.password)});
        dialog.show();
        QCOMPARE(dialog.userNameCombo()->currentText(), q("alice"));
        // Alice comes from the command line alone and is placed ahead of zed, although zed is
        // marked as last used in the table.
        QCOMPARE(comboItems(dialog.userNameCombo()), (QStringList{q("alice"), q("zed")}));
        QVERIFY(waitUntil([&] { return m_probe.built > 0 || boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(m_probe.built, 1);
        QCOMPARE(QString::fromStdString(m_fixture.client().userName()), q("alice"));
    }

    void commandLineUserAloneDoesNotLogOn() {
        setUsers({{q("zed"), 1}, {q("alice"), 0}});
        LoginDialog dialog(nullptr, {q("-Ualice")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // alice moves to the top instead of appearing twice, and is the current user.
        QCOMPARE(comboItems(dialog.userNameCombo()), (QStringList{q("alice"), q("zed")}));
        QCOMPARE(dialog.userNameCombo()->currentText(), q("alice"));
        // With the name already given, the password is what the user has to type next.
        QVERIFY(dialog.passwordEdit()->hasFocus());
        // Nothing signals that a logon did not start, so the test lets the event loop run for a
        // while before looking.
        QTest::qWait(200);
        QVERIFY(!dialog.isAttempting());
        QVERIFY(m_fixture.simulator().sessions().empty());
    }

    void passwordFromStandardInputLogsOn() {
        QVERIFY(m_fixture.pointUserHere(q(kDashed.name)));
        MessageBoxRecorder boxes;
        // Set up before the dialog, which reads the password while it is being made or shown.
        StandardInput input(QByteArray(kDashed.password) + '\n');
        LoginDialog dialog(nullptr, restartArguments(q(kDashed.name)));
        dialog.show();
        QCOMPARE(dialog.passwordEdit()->text(), q(kDashed.password));
        QVERIFY(waitUntil([&] { return m_probe.built > 0 || boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(QString::fromStdString(m_fixture.client().userName()), q(kDashed.name));
        // This user is not among those whose folders init removes, so the test clears up after
        // itself.
        AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(q(kDashed.name)));
    }

    void emptyStandardInputDoesNotLogOn() {
        // The braces matter: with empty parentheses this line would declare a function, and
        // standard input would stay as it was.
        StandardInput input(QByteArray{});
        LoginDialog dialog(nullptr, {q("-Ualice"), q("-P")});
        dialog.show();
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        QTest::qWait(200);
        QVERIFY(!dialog.isAttempting());
        QVERIFY(m_fixture.simulator().sessions().empty());
    }

    void commandLineIsReadOnce() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {q("-Ualice"), q("-Pwrong")});
        dialog.show();
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.last().text, q("Invalid-Password"));
        // The wrong password has already been refused once. Showing the dialog again must not
        // replay the command line, or a second box would appear within the wait.
        dialog.hide();
        dialog.show();
        QTest::qWait(300);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(!dialog.isAttempting());
    }

    // ---- one login per user and server ------------------------------------------------------------------

    void secondProgramForTheSameUserAndServerIsRefused() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        QVERIFY(m_fixture.pointUserHere(q(kBob.name)));
        // The first program: the built Quorvex, logging alice on with the password on its standard input.
        std::unique_ptr<QProcess> first =
            startProgram({q("-Ualice"), q("-P")}, QByteArray(kAlice.password) + '\n');
        QVERIFY(first->state() == QProcess::Running);
        // Waiting for the client and then for its logon makes sure that the other program already
        // holds the lock when the dialog here tries. The limits are long because a whole program
        // has to start first.
        const int session = m_fixture.simulator().waitForClient(30000);
        QVERIFY(session >= 0);
        QVERIFY(m_fixture.simulator().waitForLogon(session, 30000));

        MessageBoxRecorder boxes;
        LoginDialog dialog(nullptr, {});
        dialog.show();
        QVERIFY(attempt(dialog, boxes, q(kAlice.name), q(kAlice.password)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().title, q("Warning"));
        QCOMPARE(boxes.last().text, q("The current user has logged into server."));
        QVERIFY(!dialog.holdsSingleLoginMutex());
        QCOMPARE(int(m_fixture.simulator().sessions().size()), 1); // no second connection

        // Another port of the same user, or another user of the same server, is not refused.
        NamedMutex otherPort(
            LoginDialog::singleLoginMutexName(q(kAlice.name), q("127.0.0.1"), m_fixture.port() + 1));
        QVERIFY(otherPort.tryLock());
        otherPort.unlock();
        boxes.clear();
        // Bob uses the same server as the running program, which shows that the lock is bound to
        // the user as well as to the server.
        QVERIFY(attempt(dialog, boxes, q(kBob.name), q(kBob.password)));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(m_probe.built, 1);

        // Waiting for the end of the process here keeps it from still running when cleanup stops
        // the server.
        first->kill();
        QVERIFY(first->waitForFinished(10000));
    }

    // ---- the picture -------------------------------------------------------------------------------------

    void screenshots() {
        setUsers({{q("demo"), 1}});
        for (const QString& language :
             {testsupport::TestLanguage::kEnglish, testsupport::TestLanguage::kChinese}) {
            // The language is switched before the dialog is made, so its texts and its size hint
            // are those of the language in the picture.
            QVERIFY(testsupport::TestLanguage::use(language));
            LoginDialog dialog(nullptr, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.passwordEdit()->setText(q("demo123"));
            QVERIFY(testsupport::saveScreenshot(&dialog, q("LoginDialog")));
            // The form's fixed size.
            QCOMPARE(dialog.size(), dialog.sizeHint());
        }
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestLoginDialog)
#include "tst_login_dialog.moc"
