/*
 * Takes the user from a name and a password to the main window in a chain of steps. clickLogin
 * checks the input, opens the user's settings, takes the lock and connects; after that customEvent
 * moves the attempt on as the trade client's events come in, and timerEvent ends it when a step
 * lasts too long. m_attempting, m_step and m_stepTimer say where the attempt stands. Failures
 * after the lock is taken go through endAttempt, which gives back what was taken; success in
 * onAccountsComplete keeps the connection, the lock and the settings for the main window.
 */
#include "program/LoginDialog.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"
#include "app/core/FontSetting.h"
#include "app/core/IniSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/UpdateLauncher.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/FormStyle.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "platform/NamedMutex.h"
#include "program/CommandLine.h"
#include "program/QMainWidget.h"
#include "shell/PasswordChangeDialog.h"
#include "shell/ReceiverSubscription.h"
#include "shell/ServerSettingDialog.h"
#include "shell/ShellClient.h"
#include "ui_LoginDialog.h"

#include <QFile>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTimerEvent>

#include <exception>

namespace {

const QString kServerGroup = QStringLiteral("Server");
const QString kAddressKey = QStringLiteral("IPAddress");
const QString kPortKey = QStringLiteral("PortNumber");

// Holds the one factory of the whole process; while it is empty, onAccountsComplete falls back to
// buildMainWidget. The static is made on the first call, so it exists however early
// setMainWindowFactory is called.
LoginDialog::MainWindowFactory& mainWindowFactory() {
    static LoginDialog::MainWindowFactory factory;
    return factory;
}

// The window gets the settings as a plain pointer and does not own them: the dialog does, and
// outlives the window. The dialog is handed over as well, because a restart has to release the
// lock kept here.
QWidget* buildMainWidget(IniSetting* settings, LoginDialog& dialog) {
    auto* window = new QMainWidget(settings, nullptr, Qt::WindowFlags());
    window->setLoginDialog(&dialog);
    return window;
}

} // namespace

LoginDialog::LoginDialog(QWidget* parent, const QStringList& arguments)
    : QDialog(parent), m_ui(std::make_unique<Ui::LoginDialog>()), m_arguments(arguments) {
    m_ui->setupUi(this);
    const QString buttonStyle = pushButtonStyleSheet(60);
    for (QPushButton* button : {m_ui->m_settingsButton, m_ui->m_loginButton, m_ui->m_cancelButton}) {
        button->setStyleSheet(buttonStyle);
    }
    connect(m_ui->m_settingsButton, &QPushButton::clicked, this, &LoginDialog::clickSettings);
    connect(m_ui->m_loginButton, &QPushButton::clicked, this, &LoginDialog::clickLogin);
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &LoginDialog::clickCancel);
    // Both calls need the widgets that setupUi has just made.
    loadUserNames();
    applyFonts();
    setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));
}

// Defined here and not in the header, because the unique_ptr members point to types that the
// header only declares; destroying them needs the full definitions.
LoginDialog::~LoginDialog() {
    // The main window uses the settings object to its end, so it goes first.
    m_mainWindow.reset();
    stopStepTimer();
    // Let go after the main window is destroyed, so another program can't take the lock while that
    // window still exists.
    releaseSingleLoginMutex();
    unregisterEvents();
}

void LoginDialog::setMainWindowFactory(MainWindowFactory factory) {
    mainWindowFactory() = std::move(factory);
}

QComboBox* LoginDialog::userNameCombo() const {
    return m_ui->m_userNameCombo;
}

QLineEdit* LoginDialog::passwordEdit() const {
    return m_ui->m_passwordEdit;
}

QPushButton* LoginDialog::settingsButton() const {
    return m_ui->m_settingsButton;
}

QPushButton* LoginDialog::loginButton() const {
    return m_ui->m_loginButton;
}

QPushButton* LoginDialog::cancelButton() const {
    return m_ui->m_cancelButton;
}

// User u1 on host srv with port 9000 gives Quorvex:u1@srv:9000. Two programs exclude each other
// only when all three parts are the same text.
QString LoginDialog::singleLoginMutexName(const QString& user, const QString& host, int port) {
    return QStringLiteral("Quorvex:") + user + QLatin1Char('@') + host + QLatin1Char(':') +
           QString::number(port);
}

bool LoginDialog::holdsSingleLoginMutex() const {
    return m_singleLoginMutex && m_singleLoginMutex->isLocked();
}

// Does nothing when no lock is held, so callers need not ask first.
void LoginDialog::releaseSingleLoginMutex() {
    m_singleLoginMutex.reset();
}

// ---- the form -------------------------------------------------------------------------------------------

void LoginDialog::loadUserNames() {
    // Fills the name list from the local database. When the database can't be opened or read, the
    // list stays empty and the name has to be typed.
    DBOperator db(AppDataHelper::dataDbPath(), userLoginConnectionName());
    db.setReadOnly(true);
    if (db.createConnection()) {
        // Declared in an inner scope, so the query is gone before db, whose connection it uses.
        QSqlQuery query;
        if (db.executeQuery(query, selectLoginUsersSql())) {
            // Rows come least recently used first; each goes to the top, so the last used ends first.
            while (query.next()) {
                m_ui->m_userNameCombo->insertItem(0, query.value(0).toString());
            }
        }
    }
    // Inserting above the current entry moves the selection down with that entry, so the top one
    // is chosen here. Rows A, B, C end as C, B, A with C selected; an empty list stays without a
    // selection.
    m_ui->m_userNameCombo->setCurrentIndex(0);
}

void LoginDialog::applyFonts() {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    // A language without a font table keeps the fonts the form was designed with.
    if (fonts == nullptr) {
        return;
    }
    WidgetFontApplier applier(this, fonts);
    // The logo keeps its own large italic font.
    applier.setExcludedWidgets({m_ui->m_logoLabel});
    applier.apply();
}

void LoginDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Re-translation would empty the typed fields; they are put back.
        const QString user = m_ui->m_userNameCombo->currentText();
        const QString password = m_ui->m_passwordEdit->text();
        m_ui->retranslateUi(this);
        m_ui->m_userNameCombo->setEditText(user);
        m_ui->m_passwordEdit->setText(password);
        // The fonts belong to the language, so they are looked up again for the new one.
        applyFonts();
    }
    QDialog::changeEvent(event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
    // The key is used up here: passed on, it would also make QDialog press its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clickLogin();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginDialog::showEvent(QShowEvent* event) {
    // The command line is read once: a dialog shown again (after a minimise, say) logs on no second time.
    if (!m_argumentsRead) {
        // Set before the call, so a show event that comes while the command line is being handled
        // does not start it again.
        m_argumentsRead = true;
        applyCommandLine();
    }
    // With a name already there, the password is what is left to type.
    if (!m_ui->m_userNameCombo->currentText().isEmpty()) {
        m_ui->m_passwordEdit->setFocus();
    }
    QDialog::showEvent(event);
}

void LoginDialog::putUserOnTop(const QString& user) {
    QComboBox* combo = m_ui->m_userNameCombo;
    // The match respects case, so u1 and U1 stay two entries. The old entry is removed before the
    // new one goes in, which keeps a name from standing in the list twice.
    const int existing = combo->findText(user, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0) {
        combo->removeItem(existing);
    }
    combo->insertItem(0, user);
    combo->setCurrentIndex(0);
}

void LoginDialog::applyCommandLine() {
    const LoginArguments arguments = parseLoginArguments(m_arguments);
    // Each name goes above the one before it: users a and b leave b selected with a below.
    for (const QString& user : arguments.users) {
        putUserOnTop(user);
    }
    // A password given as an argument wins; standard input is then not read at all.
    if (arguments.password) {
        m_ui->m_passwordEdit->setText(*arguments.password);
    } else if (arguments.passwordFromStandardInput) {
        // From a terminal the user is asked, with the form's own label, and types without echo.
        if (const std::optional<QString> line = readPasswordLine(0, tr("Password:") + QLatin1Char(' '))) {
            // When no line could be read the field stays as it is, and without a password no
            // attempt starts by itself.
            m_ui->m_passwordEdit->setText(*line);
        }
    }
    if (!m_ui->m_userNameCombo->currentText().isEmpty() && !m_ui->m_passwordEdit->text().isEmpty()) {
        // After the dialog has been painted: the attempt's connect waits for the server.
        QMetaObject::invokeMethod(this, &LoginDialog::clickLogin, Qt::QueuedConnection);
    }
}

// ---- buttons --------------------------------------------------------------------------------------------

void LoginDialog::clickSettings() {
    // Made once and kept, so when neither the file nor a waiting server supplies values, the
    // dialog shows what it held last.
    if (m_serverSetting == nullptr) {
        m_serverSetting = new ServerSettingDialog(this);
    }
    const QString user = m_ui->m_userNameCombo->currentText();
    // A path is built only from a valid name; any other name counts as a user without a file.
    const QString path =
        AppDataHelper::isValidUserName(user) ? AppDataHelper::userIniFilePath(user) : QString();
    const bool haveFile = !path.isEmpty() && QFile::exists(path);
    if (haveFile) {
        // This object ends with the block, before the dialog runs; an accepted change is written
        // through a fresh one below. An empty address or a port of 0 is treated as not set and is
        // not shown.
        IniSetting settings(path);
        const QString address = settings.getString(kServerGroup, kAddressKey, QString());
        const int port = settings.getInt(kServerGroup, kPortKey, 0);
        if (!address.isEmpty() && port > 0) {
            m_serverSetting->setIP(address);
            m_serverSetting->setPort(port);
        }
    } else if (m_pendingServer && m_pendingServer->user == user) {
        m_serverSetting->setIP(m_pendingServer->address);
        m_serverSetting->setPort(m_pendingServer->port);
    }
    // What the dialog shows is only shown: nothing of it is stored unless it is accepted, and then only
    // for the user it was accepted for.
    if (runDialog(*m_serverSetting) != QDialog::Accepted || !m_serverSetting->isValid()) {
        return;
    }
    if (haveFile) {
        IniSetting settings(path);
        settings.setString(kServerGroup, kAddressKey, m_serverSetting->getIP());
        settings.setInt(kServerGroup, kPortKey, m_serverSetting->getPort());
        settings.sync();
        return;
    }
    // A new user's file does not exist yet: the values wait until an attempt of this user makes it.
    m_pendingServer = PendingServer{user, m_serverSetting->getIP(), m_serverSetting->getPort()};
}

void LoginDialog::clickCancel() {
    close();
}

void LoginDialog::clickLogin() {
    // A second start can come from the Enter key or from the call queued by applyCommandLine. It
    // is dropped while an attempt runs or once the main window exists.
    if (m_attempting || m_mainWindow) {
        return;
    }
    // The attempt works on copies, since the logon is sent later, from customEvent. Nothing has
    // been taken yet, so the checks that follow can simply return.
    m_userName = m_ui->m_userNameCombo->currentText();
    m_password = m_ui->m_passwordEdit->text();
    if (m_userName.isEmpty()) {
        showMessageBox(QMessageBox::Warning, tr("Warning"), tr("Please input the user name and try again."));
        return;
    }
    if (m_password.isEmpty()) {
        showMessageBox(QMessageBox::Warning, tr("Warning"), tr("Please input the password and try again."));
        return;
    }
    // The name becomes a folder and file names: one that could leave the data folder is refused before
    // any path is built from it.
    if (!AppDataHelper::isValidUserName(m_userName)) {
        writeLog(LM_ERROR, "Login Dialog - refused the user name %s", m_userName.toUtf8().constData());
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("The user name can't be used, please input another one and try again."));
        return;
    }
    // Comes before the settings, whose file is created inside this folder.
    if (!AppDataHelper::initUserDir(m_userName)) {
        writeLog(LM_ERROR, "Login Dialog - can't prepare the folder of user %s",
                 m_userName.toUtf8().constData());
        showMessageBox(QMessageBox::Critical, tr("Error"),
                       tr("The folder of the user can't be prepared, please check the data folder."));
        return;
    }
    if (!prepareUserSettings()) {
        writeLog(LM_ERROR, "Login Dialog - can't create the INI file instance for user %s",
                 m_userName.toUtf8().constData());
        showMessageBox(QMessageBox::Critical, tr("Error"),
                       tr("The settings file of the user can't be created from the template, please check "
                          "the installation."));
        return;
    }
    // A file without a server gives an empty host and port 0. connectToServer refuses these, so
    // the user sees the ordinary connect failure.
    const QString host = m_userSettings->getString(kServerGroup, kAddressKey, QString());
    const int port = m_userSettings->getInt(kServerGroup, kPortKey, 0);

    // A lock still held by this dialog goes first, so it can't stand in the way of the new one.
    releaseSingleLoginMutex();
    auto mutex = std::make_unique<NamedMutex>(singleLoginMutexName(m_userName, host, port));
    if (!mutex->tryLock()) {
        // Not endAttempt: no control has been disabled and no cursor saved yet, so only the
        // settings are given back, along with a file this attempt created.
        releaseUserSettings();
        showMessageBox(QMessageBox::Warning, tr("Warning"), tr("The current user has logged into server."));
        return;
    }
    m_singleLoginMutex = std::move(mutex);
    // Done under the lock, so a second logon that was refused leaves the user's data alone.
    AppDataHelper::resetUserDataIfServerChanged(m_userName, host, port);

    if (!connectToServer(host, port)) {
        writeLog(LM_ERROR, "Login Dialog - failed to connect to the server %s:%d", host.toUtf8().constData(),
                 port);
        // Needed even when connectToServer refused at once, because by then it has disabled the
        // controls and joined the events.
        endAttempt();
        showConnectFailure();
        return;
    }
    startStepTimer(Step::Connecting);
    // startTimer returns 0 on failure, which is also the mark for no timer. Without one a silent
    // server would leave the attempt hanging, so it ends here.
    if (m_stepTimer == 0) {
        writeLog(LM_ERROR, "Login Dialog - failed to start the login timer");
        endAttempt();
        showConnectFailure();
    }
}

// Opens the user's settings file, creating it from the template when there is none. On false no
// path is kept, and m_createdSettingsFile tells releaseUserSettings whether the file is this
// attempt's to delete.
bool LoginDialog::prepareUserSettings() {
    m_settingsFilePath = AppDataHelper::userIniFilePath(m_userName);
    m_createdSettingsFile = false;
    if (m_settingsFilePath.isEmpty()) {
        return false;
    }
    if (!QFile::exists(m_settingsFilePath)) {
        const QByteArray text = AppDataHelper::newestIniTemplate();
        if (!text.isEmpty()) {
            QFile file(m_settingsFilePath);
            // NewOnly makes the open fail if the file has appeared since the check above, so an
            // existing file is not overwritten.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_createdSettingsFile = file.write(text) == text.size();
                file.close();
                if (!m_createdSettingsFile) {
                    // A half-written file would pass for the user's own at the next attempt, so it
                    // is removed.
                    file.remove();
                }
            }
        }
    }
    // Asks the disk and not the flag: a file that someone else made in the meantime is good
    // enough. An empty template ends here too.
    if (!QFile::exists(m_settingsFilePath)) {
        m_settingsFilePath.clear();
        return false;
    }
    m_userSettings = std::make_unique<IniSetting>(m_settingsFilePath);
    // Only the server accepted in Settings for this very user while the user had no file yet, or accepted
    // before any user was named, for the new file of this attempt; never another user's server.
    const bool pendingForThisUser =
        m_pendingServer &&
        (m_pendingServer->user == m_userName || (m_pendingServer->user.isEmpty() && m_createdSettingsFile));
    if (pendingForThisUser) {
        // The waiting server is kept after this write: if the attempt fails, the new file is
        // deleted and the next attempt has to write the server again.
        m_userSettings->setString(kServerGroup, kAddressKey, m_pendingServer->address);
        m_userSettings->setInt(kServerGroup, kPortKey, m_pendingServer->port);
        m_userSettings->sync();
    }
    return true;
}

bool LoginDialog::connectToServer(const QString& host, int port) {
    // Saved before the wait cursor replaces it; resetControls puts it back. The cancel button is
    // left enabled during the attempt.
    m_savedCursor = cursor();
    setCursor(Qt::WaitCursor);
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->m_userNameCombo, m_ui->m_passwordEdit,
                                                            m_ui->m_settingsButton, m_ui->m_loginButton}) {
        control->setEnabled(false);
    }
    // Flag and receivers come before the connect: customEvent drops what arrives while the flag is
    // false, and an event sent during the connect would otherwise find nobody listening.
    m_attempting = true;
    registerEvents();
    if (port <= 0 || host.isEmpty()) {
        return false;
    }
    // Blocks until the connection stands or fails (the connection's own time-out).
    return shellTradeClient().connect(host.toStdString(), static_cast<unsigned>(port));
}

void LoginDialog::registerEvents() {
    m_subscription = std::make_unique<ReceiverSubscription>(
        this, std::initializer_list<ReceiverKind>{ReceiverKind::Connected, ReceiverKind::Disconnected,
                                                  ReceiverKind::Logon, ReceiverKind::Logoff,
                                                  ReceiverKind::AccountDataFinish});
}

void LoginDialog::unregisterEvents() {
    m_subscription.reset();
}

// There is one timer at a time, and every step starts with the full wait, however long the step
// before it took.
void LoginDialog::startStepTimer(Step step) {
    stopStepTimer();
    m_step = step;
    m_stepTimer = startTimer(m_stepTimeoutMs);
}

void LoginDialog::stopStepTimer() {
    if (m_stepTimer != 0) {
        killTimer(m_stepTimer);
        m_stepTimer = 0;
    }
}

// The order matters: the connection is closed in resetControls before the lock is released, so
// another program can't take the lock while this one is still connected.
void LoginDialog::endAttempt() {
    stopStepTimer();
    m_step = Step::None;
    resetControls();
    releaseSingleLoginMutex();
    releaseUserSettings();
}

void LoginDialog::resetControls() {
    m_attempting = false;
    // Leaves the receiver lists before disconnecting, so the dialog does not get its own
    // disconnection reported as a lost connection.
    unregisterEvents();
    shellTradeClient().disconnect();
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->m_userNameCombo, m_ui->m_passwordEdit,
                                                            m_ui->m_settingsButton, m_ui->m_loginButton}) {
        control->setEnabled(true);
    }
    setCursor(m_savedCursor);
}

void LoginDialog::releaseUserSettings() {
    // The object goes before its file. A file that was there before the attempt is kept.
    m_userSettings.reset();
    if (m_createdSettingsFile) {
        QFile::remove(m_settingsFilePath);
        m_createdSettingsFile = false;
    }
    m_settingsFilePath.clear();
}

void LoginDialog::showConnectFailure() {
    showMessageBox(QMessageBox::Critical, tr("Error"),
                   tr("Failed to connect to server, please \ncheck the IP and port and try again."));
}

// ---- events ---------------------------------------------------------------------------------------------

void LoginDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_stepTimer || m_stepTimer == 0) {
        QDialog::timerEvent(event);
        return;
    }
    // endAttempt resets m_step, so the step is read first. It runs before the message box, whose
    // own event loop could otherwise let the timer fire again.
    const Step step = m_step;
    endAttempt();
    if (step == Step::Connecting) {
        writeLog(LM_ERROR, "Login Dialog - (TimeOut) failed to connect to the server");
        showConnectFailure();
        return;
    }
    writeLog(LM_ERROR, "Login Dialog - (TimeOut) the server did not answer the login");
    showMessageBox(QMessageBox::Critical, tr("Error"),
                   tr("The server did not answer the login in time, please try again."));
}

void LoginDialog::customEvent(QEvent* event) {
    try {
        // Events of an attempt that has ended (still queued when it ended) change nothing.
        if (!m_attempting) {
            return;
        }
        const QEvent::Type type = event->type();
        if (type == ConnectedEvent::kType) {
            // The wait is started before the request goes out, so the answer can't come before its
            // timer.
            startStepTimer(Step::LoggingOn);
            shellTradeClient().logon(m_userName.toStdString(), m_password.toStdString());
        } else if (type == LogonEvent::kType) {
            onLogon(*static_cast<LogonEvent*>(event)->getLogonResponse());
        } else if (type == AccountDataFinishEvent::kType) {
            onAccountsComplete();
        } else if (type == LogoffEvent::kType) {
            onLogoff(static_cast<LogoffEvent*>(event)->getLogoff()->Reason);
        } else if (type == DisConnectedEvent::kType) {
            writeLog(LM_ERROR, "Login Dialog - the connection was lost during the login");
            endAttempt();
            showMessageBox(QMessageBox::Critical, tr("Error"),
                           tr("The connection to the server was lost during the login, please try again."));
        }
    } catch (const std::exception& e) {
        // Exceptions must not pass through Qt's event loop. The attempt is not ended here; if its
        // step timer is running, that ends it later.
        writeLog(LM_ERROR, "Login Dialog - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Login Dialog - unknown exception");
    }
}

void LoginDialog::onLogon(const LogonResponse& response) {
    // Kept for onAccountsComplete, which reads the password flag from it.
    m_logonResponse = response;
    startStepTimer(Step::WaitingForAccounts);
    // The result is ignored: a failure to record the user does not stop the logon.
    updateUsersTable();
    shellTradeClient().requestAccounts();
}

// Ends the attempt in success. Unlike endAttempt it keeps the connection, the lock and the
// settings, and the form stays disabled.
void LoginDialog::onAccountsComplete() {
    // Stopped before the password dialog, where the user may take longer than a step is allowed.
    stopStepTimer();
    m_step = Step::None;
    unregisterEvents();
    m_attempting = false;
    setCursor(m_savedCursor);
    if ((m_logonResponse.UserFlags & kUserFlagMustChangePassword) != 0) {
        PasswordChangeDialog change;
        if (runDialog(change) == 0) {
            // Declined: no main window; with no window left the program ends.
            close();
            return;
        }
    }
    const MainWindowFactory& factory = mainWindowFactory();
    QWidget* window =
        factory ? factory(m_userSettings.get(), *this) : buildMainWidget(m_userSettings.get(), *this);
    m_mainWindow.reset(window);
    // From here on the main window's settings: the created file is the user's for good, and so is the
    // server written into it.
    m_createdSettingsFile = false;
    m_pendingServer.reset();
    // A factory may return null; then no window is shown.
    if (m_mainWindow) {
        m_mainWindow->showMaximized();
    }
    // Comes after the main window is shown, so that there is no moment without a window, at which
    // Qt would end the program.
    close();
}

void offerUpgradeOfDeprecatedVersion() {
    const int answer = showMessageBox(
        QMessageBox::Question, QObject::tr("Upgrade"),
        QObject::tr("This version of Quorvex is deprecated and \nwill not be supported, do you want to "
                    "upgrade now?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        startUpdater(false);
    }
}

void LoginDialog::onLogoff(char reason) {
    // Cleans up before any box opens. For a deprecated version the dialog then closes whatever the
    // user answers; after other reasons it stays for another try.
    endAttempt();
    if (reason == '7') {
        offerUpgradeOfDeprecatedVersion();
        close();
        return;
    }
    showMessageBox(QMessageBox::Critical, tr("Error"), logonRejectReasonText(reason));
}

bool LoginDialog::updateUsersTable() {
    const QString user = QString::fromStdString(shellTradeClient().userName());
    DBOperator db(AppDataHelper::dataDbPath(), userLoginConnectionName());
    if (!db.createConnection()) {
        return false;
    }
    // The old mark is cleared first, so that after the write below only this user's row carries
    // it.
    if (!db.executeNonQuery(QStringLiteral("update users set LastUsed = 0 where LastUsed = 1"))) {
        return false;
    }
    QSqlQuery count;
    if (!db.executeQuery(count, QStringLiteral("select count(*) from users where Name = ?"), {user}) ||
        !count.next()) {
        return false;
    }
    const bool known = count.value(0).toInt() > 0;
    // Ends the read before the same connection writes to the table.
    count.finish();
    if (!known) {
        return db.executeNonQuery(
            QStringLiteral("insert into users (Name, Password, LastUsed) values (?, '', 1)"), {user});
    }
    return db.executeNonQuery(
        QStringLiteral("update users set LastUsed = 1, DateLastUpdated = ?, Password = '' where Name = ?"),
        {currentDateTimeText(), user});
}
