#pragma once
// The program's first window: the user picks or types a user name, types the password and may set the
// trading server, then one logon attempt runs through the trade client. An attempt prepares the user's
// folder and settings file (from the newest template when the file is missing), takes the single-login
// lock of the user and server so no second program on this machine logs the same user on to the same
// server, connects, logs on, records the user, asks for the accounts and, once the account list is
// complete (and a password change the server demands is done), builds the main window, shows it
// maximised and hides itself. The command line can name the user and the password (or ask for the
// password on standard input), and then the attempt starts by itself.
//
// Every step of an attempt after the connect has a time-out; a refusal, a time-out, a lost connection or
// a server logoff ends the attempt with a message and releases whatever it took (the lock, a settings
// file it created), and the dialog is ready for the next attempt.
//
// The dialog lives until the program ends: it owns the main window and the user's settings, which the
// main window uses until then, and it keeps the lock. Main thread only.

#include "client/wire/SessionRecords.h"

#include <QCursor>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class LoginDialog;
}
class IniSetting;
class NamedMutex;
class QComboBox;
class QLineEdit;
class QPushButton;
class ReceiverSubscription;
class ServerSettingDialog;

// The server refused this version of the program as deprecated: asks whether to upgrade now and, on OK,
// starts the outside update program interactively. The login dialog and the main window both end after it.
void offerUpgradeOfDeprecatedVersion();

class LoginDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginDialog)

public:
    // The wait for each answer of an attempt: the connection event, the logon, the account list.
    static constexpr int kStepTimeoutMs = 10000;

    // arguments: the command line after the program's path (CommandLine.h); read on the first show.
    LoginDialog(QWidget* parent, const QStringList& arguments);
    ~LoginDialog() override;

    // "Quorvex:" + user + "@" + host + ":" + port in decimal, the host exactly as stored.
    static QString singleLoginMutexName(const QString& user, const QString& host, int port);
    // Releases the single-login lock, if held. The main window's restart lets it go before the new
    // program starts, so the new program can take it.
    void releaseSingleLoginMutex();
    bool holdsSingleLoginMutex() const;

    // What builds the main window once the account list is complete; the default builds QMainWidget.
    // Tests put their own; an empty function restores the default.
    using MainWindowFactory = std::function<QWidget*(IniSetting* settings, LoginDialog& dialog)>;
    static void setMainWindowFactory(MainWindowFactory factory);
    // Tests shorten the wait of each step.
    void setStepTimeout(int milliseconds) { m_stepTimeoutMs = milliseconds; }

    // The main window, null until the account list was complete.
    QWidget* mainWindow() const { return m_mainWindow.get(); }
    // The user's settings of the current attempt (or of the logged-on user); null when none.
    IniSetting* userSettings() const { return m_userSettings.get(); }
    // An attempt runs: from the connect until it ends in the main window or a failure.
    bool isAttempting() const { return m_attempting; }

    // The form's fields, for tests.
    QComboBox* userNameCombo() const;
    QLineEdit* passwordEdit() const;
    QPushButton* settingsButton() const;
    QPushButton* loginButton() const;
    QPushButton* cancelButton() const;
    ServerSettingDialog* serverSettingDialog() const { return m_serverSetting; }

public Q_SLOTS:
    void clickSettings();
    void clickLogin();
    void clickCancel();

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Step { None, Connecting, LoggingOn, WaitingForAccounts };

    void loadUserNames();
    void applyFonts();
    void applyCommandLine();
    void putUserOnTop(const QString& user);
    bool prepareUserSettings();
    bool connectToServer(const QString& host, int port);
    void registerEvents();
    void unregisterEvents();
    void startStepTimer(Step step);
    void stopStepTimer();
    // Ends a failed attempt: the connection, the events, the controls, the lock, a created settings file.
    void endAttempt();
    void resetControls();
    void releaseUserSettings();
    void showConnectFailure();
    bool updateUsersTable();
    void onLogon(const LogonResponse& response);
    void onAccountsComplete();
    void onLogoff(char reason);

    std::unique_ptr<Ui::LoginDialog> m_ui;
    std::unique_ptr<NamedMutex> m_singleLoginMutex;
    QStringList m_arguments;
    bool m_argumentsRead = false;
    // Owned; goes before the settings it uses.
    std::unique_ptr<QWidget> m_mainWindow;
    LogonResponse m_logonResponse{};
    QCursor m_savedCursor;
    QString m_userName;
    QString m_password;
    bool m_createdSettingsFile = false;
    QString m_settingsFilePath;
    std::unique_ptr<IniSetting> m_userSettings;
    // A server accepted in Settings for a user who had no settings file yet (or before any user name was
    // typed); written into that user's file when an attempt of that user makes it (again after a failed
    // attempt removed it); accepted without a name, into the file a new user's attempt makes.
    struct PendingServer {
        QString user;
        QString address;
        int port = 0;
    };
    std::optional<PendingServer> m_pendingServer;
    int m_stepTimer = 0;
    int m_stepTimeoutMs = kStepTimeoutMs;
    Step m_step = Step::None;
    bool m_attempting = false;
    ServerSettingDialog* m_serverSetting = nullptr; // child of the dialog, made on the first Settings
    // The attempt's receiver lists; joined for an attempt and left when it ends.
    std::unique_ptr<ReceiverSubscription> m_subscription;
};
