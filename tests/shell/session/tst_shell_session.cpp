// The shell's dialogs that talk to the trade client: the password change, the network issue, the start-up
// progress and the currency list, against the simulated server on 127.0.0.1 with the real trade client;
// each photographed in English and in Chinese.

#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/CurrencyListDialog.h"
#include "shell/PasswordChangeDialog.h"
#include "shell/QNetworkIssueDialog.h"
#include "shell/ReceiverSubscription.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"
#include "shell/StartupProgressDialog.h"
#include "sim/Simulator.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using testsupport::SimSession;
using testsupport::TestLanguage;
using testsupport::waitUntil;

namespace {

// The lookup matches both the object name and the class T, at any depth under parent. A miss ends
// the whole test program through qFatal rather than failing one test, so callers use the result
// without a null check.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("no %s", name);
    }
    return widget;
}

// The button's slots run inside this call, so a caller can check the dialog's state on the next
// line. A disabled button ignores the click.
void click(QWidget* parent, const char* button) {
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

// Every message box answered with OK; their texts in order.
struct Boxes {
    QStringList texts;
    // The answerer is installed for as long as this object lives and captures its address. Declare
    // a Boxes before the click that may raise a message box, or that box is not answered here.
    Boxes() {
        setMessageBoxAnswerer([this](QMessageBox& box) {
            texts << box.text();
            return int(QMessageBox::Ok);
        });
    }
    // Removes the lambda that captured this; left installed, it would append to a destroyed list
    // at the next message box.
    ~Boxes() { setMessageBoxAnswerer({}); }
};

// Stands in for a window that receives the client's events. QObject::event passes only types from
// QEvent::User upwards to customEvent, so ordinary Qt events never get into the list.
class Recorder : public QObject {
public:
    QList<int> types;

protected:
    void customEvent(QEvent* event) override { types << int(event->type()); }
};

const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("zh_CN")};

} // namespace

class TestShellSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestLanguage::setUp(); }
    // Qt Test runs this after each test function, also when a QCOMPARE or QVERIFY has returned
    // early, so the global settings are put back here and not at the end of the tests. The client
    // pointer has to go because many tests register a local TradeClient that is gone once they
    // return.
    void cleanup() {
        TestLanguage::use(TestLanguage::kEnglish);
        setDialogRunner({});
        setShellTradeClient(nullptr);
    }

    void subscriptionFollowsTheWindow();

    void passwordCheckOrder_data();
    void passwordCheckOrder();
    void passwordChangedOnTheServer();
    void passwordRefusedByTheServer();
    void passwordAnswerTimesOut();
    void passwordReturnPressesChange();
    void passwordForm();

    void networkRecoveryMarksTheSteps();
    void networkReConnectWhileUnreachable();
    void networkExitAsksTheMainWindow();
    void networkStepsFollowTheLanguage();
    void networkForm();

    void progressOf1050Messages();
    void progressOf1200Messages();
    void progressClosesWithoutTheLastReport();
    void progressForm();

    void currenciesAndRates();
    void currencyOfTheOnlyAccount();
    void currencyForm();
};

// ---- subscription ----------------------------------------------------------------------------------

void TestShellSession::subscriptionFollowsTheWindow() {
    TradeClient client;
    setShellTradeClient(&client);
    // Taken as a baseline, so the checks below count only what the subscription adds and removes.
    const std::size_t before = client.receivers(ReceiverKind::Logon).size();
    {
        Recorder window;
        // Logon is listed twice on purpose: it must count once in kinds() and add one receiver, or
        // the window would get every logon event twice.
        ReceiverSubscription subscription(
            &window, {ReceiverKind::Logon, ReceiverKind::NetworkOK, ReceiverKind::Logon});
        QCOMPARE(client.receivers(ReceiverKind::Logon).size(), before + 1);
        QCOMPARE(subscription.kinds().size(), std::size_t(2));
        // post only queues the event; the window records it when sendPostedEvents runs on the next
        // line.
        client.receivers(ReceiverKind::NetworkOK).post(NetworkOKEvent());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window.types, QList<int>{int(NetworkOKEvent::kType)});
    }
    // The end of the block destroys the subscription before the window, and both kinds must then
    // be back to their earlier counts, leaving no receiver that points to a dead window.
    QCOMPARE(client.receivers(ReceiverKind::Logon).size(), before);
    QCOMPARE(client.receivers(ReceiverKind::NetworkOK).size(), std::size_t(0));
}

// ---- password change -------------------------------------------------------------------------------

void TestShellSession::passwordCheckOrder_data() {
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("verified");
    QTest::addColumn<QString>("warning");
    // All three fields are wrong here, yet only the warning for the first one may appear.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "Please input the old password and try again.";
    // The texts also differ from each other, so this row shows that an empty new password is
    // reported before the comparison is made.
    QTest::newRow("new empty") << "old"
                               << ""
                               << "x"
                               << "Please input the new password and try again.";
    // An empty verified password differs from New1 as well, but it gets its own warning and not
    // the one about unequal passwords.
    QTest::newRow("verified empty") << "old"
                                    << "New1"
                                    << ""
                                    << "Please input the verified password and try again.";
    // The comparison is case sensitive: New1 and new1 do not match.
    QTest::newRow("letter case differs") << "old"
                                         << "New1"
                                         << "new1"
                                         << "The verified password doesn't equal to the new password.";
}

void TestShellSession::passwordCheckOrder() {
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, verified);
    QFETCH(QString, warning);
    TradeClient client; // nothing reaches it: every check fails before the request
    setShellTradeClient(&client);
    Boxes boxes;
    PasswordChangeDialog dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_oldPwdLineEdit"), oldPassword);
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_newPwdLineEdit"), newPassword);
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_verifyPwdLineEdit"), verified);
    click(&dialog, "m_changePwdPushButton");
    // Comparing the whole list proves that exactly one box appeared, so the first failed check
    // stops the rest.
    QCOMPARE(boxes.texts, QStringList{warning});
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isWaitingForAnswer());
}

void TestShellSession::passwordChangedOnTheServer() {
    SimSession session;
    QVERIFY(session.start());
    Boxes boxes;
    PasswordChangeDialog dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_oldPwdLineEdit"),
                     QString::fromStdString(SimSession::kPassword));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_newPwdLineEdit"), QStringLiteral("N3w#pass"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_verifyPwdLineEdit"), QStringLiteral("N3w#pass"));
    click(&dialog, "m_changePwdPushButton");
    // Checked before the wait below: the request is under way and Change is disabled, so a second
    // press cannot send another one.
    QVERIFY(dialog.isWaitingForAnswer());
    QVERIFY(!child<QPushButton>(&dialog, "m_changePwdPushButton")->isEnabled());
    QVERIFY(waitUntil([&] { return !dialog.isVisible(); }));
    // 1 is QDialog::Accepted; closing by itself after the success box is how the dialog reports
    // the change.
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Succeed to change the password.")});
    QVERIFY(child<QPushButton>(&dialog, "m_changePwdPushButton")->isEnabled());
}

void TestShellSession::passwordRefusedByTheServer() {
    SimSession session;
    QVERIFY(session.start());
    Boxes boxes;
    PasswordChangeDialog dialog;
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_oldPwdLineEdit"), QStringLiteral("not-the-password"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_newPwdLineEdit"), QStringLiteral("N3w#pass"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_verifyPwdLineEdit"), QStringLiteral("N3w#pass"));
    click(&dialog, "m_changePwdPushButton");
    // Waits for the message box and not for the dialog to close, since a refusal leaves the dialog
    // open.
    QVERIFY(waitUntil([&] { return !boxes.texts.isEmpty(); }));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Failed to change the password, please try again.")});
    // Open for another try, with the typed texts.
    QVERIFY(dialog.isVisible());
    QCOMPARE(child<QLineEdit>(&dialog, "m_newPwdLineEdit")->text(), QStringLiteral("N3w#pass"));
    QVERIFY(child<QPushButton>(&dialog, "m_changePwdPushButton")->isEnabled());
}

void TestShellSession::passwordAnswerTimesOut() {
    SimSession session;
    QVERIFY(session.start());
    Boxes boxes;
    PasswordChangeDialog dialog;
    // Much shorter than the 1500 given to stall below, so the dialog gives up well before the
    // server answers. Bringing the two values close together would make the order of events
    // uncertain.
    dialog.setAnswerTimeout(300);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_oldPwdLineEdit"),
                     QString::fromStdString(SimSession::kPassword));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_newPwdLineEdit"), QStringLiteral("N3w#pass"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_verifyPwdLineEdit"), QStringLiteral("N3w#pass"));
    // The server holds its answer back for longer than the dialog waits.
    QVERIFY(session.simulator().stall(session.sessionId(), 1500));
    click(&dialog, "m_changePwdPushButton");
    QVERIFY(waitUntil([&] { return !boxes.texts.isEmpty(); }, 5000));
    // Only the first text is compared, so a further box raised by the late answer does not matter
    // here.
    QCOMPARE(boxes.texts.first(),
             QStringLiteral("The server did not answer the password change, please try again."));
    QVERIFY(dialog.isVisible());
    QVERIFY(child<QPushButton>(&dialog, "m_changePwdPushButton")->isEnabled());
    // The late answer is still taken.
    QVERIFY(waitUntil([&] { return !dialog.isVisible(); }, 5000));
    QCOMPARE(dialog.result(), 1);
}

void TestShellSession::passwordReturnPressesChange() {
    TradeClient client;
    setShellTradeClient(&client);
    Boxes boxes;
    PasswordChangeDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // QDialog hands Return in a line edit to its default button, so the key press below depends on
    // Change, and not Cancel, being the default.
    QVERIFY(child<QPushButton>(&dialog, "m_changePwdPushButton")->isDefault());
    QVERIFY(!child<QPushButton>(&dialog, "m_cancelPushButton")->isDefault());
    auto* field = child<QLineEdit>(&dialog, "m_oldPwdLineEdit");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // Change was pressed (its first check), the dialog did not end.
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Please input the old password and try again.")});
    QVERIFY(dialog.isVisible());
    // 0 is the initial result as well as QDialog::Rejected, so it is the visibility check above
    // that shows the dialog was not rejected.
    QCOMPARE(dialog.result(), 0);
}

void TestShellSession::passwordForm() {
    TradeClient client;
    setShellTradeClient(&client);
    for (const QString& language : kLanguages) {
        // The language is set before the dialog is built, so the texts are in that language from
        // the start. The fixed size below must hold for both languages.
        QVERIFY(TestLanguage::use(language));
        PasswordChangeDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(310, 162));
        QCOMPARE(child<QLineEdit>(&dialog, "m_newPwdLineEdit")->echoMode(), QLineEdit::Password);
        // Typed so that the picture shows a masked field with content in it.
        QTest::keyClicks(child<QLineEdit>(&dialog, "m_oldPwdLineEdit"), QStringLiteral("secret"));
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("PasswordChangeDialog")));
    }
}

// ---- network issue ---------------------------------------------------------------------------------

void TestShellSession::networkRecoveryMarksTheSteps() {
    SimSession session;
    QVERIFY(session.start());
    TradeClient& client = session.client();
    QNetworkIssueDialog dialog;
    // The connection drops; the dialog is shown as the main window shows it.
    QVERIFY(session.simulator().dropConnection(session.sessionId()));
    QVERIFY(waitUntil([&] { return !client.isConnected(); }));
    dialog.show();
    auto* connectLabel = child<QLabel>(&dialog, "m_connectLabel");
    auto* logonLabel = child<QLabel>(&dialog, "m_logonLabel");
    auto* syncLabel = child<QLabel>(&dialog, "m_syncLabel");
    QCOMPARE(connectLabel->text(), QStringLiteral("Connected to the server ... "));
    QStringList seen;
    // Turns the three labels into three digits, 1 for a label that ends in OK: "100" means
    // connected only, "111" all done. A state equal to the last one is not added, so seen holds
    // changes and not polls.
    const auto note = [&] {
        const QString marks = QString::number(connectLabel->text().endsWith(QStringLiteral("OK"))) +
                              QString::number(logonLabel->text().endsWith(QStringLiteral("OK"))) +
                              QString::number(syncLabel->text().endsWith(QStringLiteral("OK")));
        if (seen.isEmpty() || seen.last() != marks) {
            seen << marks;
        }
    };
    click(&dialog, "m_reConnectButton");
    // The labels are sampled at each poll, so a quick step may be missed and seen may jump from
    // "000" to "110". The checks below therefore ask for no fixed list of states.
    QVERIFY(waitUntil(
        [&] {
            note();
            return !dialog.isVisible();
        },
        20000));
    note();
    QCOMPARE(dialog.result(), 1);
    // In order: connected, logged on, synchronized.
    QCOMPARE(seen.last(), QStringLiteral("111"));
    // The strings have equal length and hold only 0 and 1, so text order is number order. A mark
    // that disappears, such as "110" followed by "100", fails here, and the message prints the
    // whole sequence.
    for (int i = 1; i < seen.size(); ++i) {
        QVERIFY2(seen.at(i) > seen.at(i - 1), qPrintable(seen.join(QLatin1Char(' '))));
    }
    QVERIFY(client.isOnline());
    QVERIFY(!dialog.isTrying());
    // Shown again: every step unmarked.
    dialog.show();
    QCOMPARE(syncLabel->text(), QStringLiteral("Synchronized on messages ... "));
}

void TestShellSession::networkReConnectWhileUnreachable() {
    SimSession session;
    QVERIFY(session.start());
    QNetworkIssueDialog dialog;
    // Stops the whole simulator and not just one connection, so every attempt to reconnect fails.
    session.simulator().stop();
    QVERIFY(waitUntil([&] { return !session.client().isConnected(); }));
    dialog.show();
    click(&dialog, "m_reConnectButton");
    // The dialog has to give up by itself; the limit is generous because the attempt must run its
    // full course. Afterwards it stays open with the connect step unmarked and the button ready
    // for another try.
    QVERIFY(waitUntil([&] { return !dialog.isTrying(); }, 40000));
    QVERIFY(dialog.isVisible());
    QCOMPARE(child<QLabel>(&dialog, "m_connectLabel")->text(),
             QStringLiteral("Connected to the server ... "));
    auto* button = child<QPushButton>(&dialog, "m_reConnectButton");
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Re-Connect"));
}

void TestShellSession::networkExitAsksTheMainWindow() {
    TradeClient client;
    setShellTradeClient(&client);
    QWidget window;
    QNetworkIssueDialog dialog;
    dialog.setMainWidget(&window);
    dialog.show();
    click(&dialog, "m_exitButton");
    QVERIFY(!dialog.isVisible());
    // Exit ends with the same result as Offline below, so the caller cannot tell them apart by it;
    // the exit request travels as a separate event to the main widget.
    QCOMPARE(dialog.result(), 0);
    // Posted, not sent: the main window closes after the dialog's run has ended.
    struct Watch : QObject {
        int exits = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == ExitAppEvent::kType) {
                ++exits;
            }
            return false;
        }
    } watch;
    // The filter is installed after the click and still sees the event, because the event is
    // waiting in the queue. It returns false, so the window receives the event too.
    window.installEventFilter(&watch);
    QCOMPARE(watch.exits, 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(watch.exits, 1);

    dialog.show();
    click(&dialog, "m_offlineButton");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

void TestShellSession::networkStepsFollowTheLanguage() {
    TradeClient client;
    setShellTradeClient(&client);
    QNetworkIssueDialog dialog;
    dialog.show();
    // The events are posted straight to the client's receivers, so the dialog can be taken through
    // its steps without a server.
    client.receivers(ReceiverKind::Connected).post(ConnectedEvent());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(child<QLabel>(&dialog, "m_connectLabel")->text(),
             QStringLiteral("Connected to the server ... OK"));
    // The dialog is open while the language changes: the label must be translated again and keep
    // its mark.
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    QCOMPARE(child<QLabel>(&dialog, "m_connectLabel")->text(), QString::fromUtf8("连接服务器 ... 完成"));
    client.receivers(ReceiverKind::Logon).post(LogonEvent(LogonResponse{}));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(child<QLabel>(&dialog, "m_logonLabel")->text(), QString::fromUtf8("登录系统 ... 完成"));
    // This event goes to the dialog itself and not through the client's receivers. Qt takes
    // ownership of a posted event and deletes it, so it must be created with new.
    QCoreApplication::postEvent(&dialog, new ResetNetIssueDialogEvent);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(child<QLabel>(&dialog, "m_connectLabel")->text(), QString::fromUtf8("连接服务器 ... "));
    QCOMPARE(child<QLabel>(&dialog, "m_logonLabel")->text(), QString::fromUtf8("登录系统 ... "));
}

void TestShellSession::networkForm() {
    TradeClient client;
    setShellTradeClient(&client);
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        QNetworkIssueDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(271, 108));
        QVERIFY(!child<QLabel>(&dialog, "m_pictureLabel")->pixmap().isNull());
        // One step is marked so that the picture shows a finished step beside unfinished ones.
        client.receivers(ReceiverKind::Connected).post(ConnectedEvent());
        QCoreApplication::sendPostedEvents();
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("QNetworkIssueDialog")));
    }
}

// ---- start-up progress -----------------------------------------------------------------------------

namespace {

// The replay's reports as the trade client sends them: (0, total), every 100th, and (total, total) when
// total is not a multiple of 100.
QList<QPair<int, int>> replayReports(int total) {
    // For 1050 this gives 12 reports: 0, then 100 to 1000, then 1050. For 1200 it gives 13, and
    // the loop itself produces the last one, 1200 of 1200.
    QList<QPair<int, int>> reports{{0, total}};
    for (int done = 100; done <= total; done += 100) {
        reports.append({done, total});
    }
    // Without this condition a total such as 1200 would get its final report twice.
    if (total % 100 != 0) {
        reports.append({total, total});
    }
    return reports;
}

// The dialog's modal run answered: shown, and left to the events.
void showInsteadOfRunning() {
    // A real modal run would block inside the event handler, and sendPostedEvents in the tests
    // would not return until the dialog closed. This runner returns 0 at once, so its return value
    // says nothing about how the dialog ends. The cleanup after each test removes it.
    setDialogRunner([](QDialog& dialog) {
        dialog.show();
        return 0;
    });
}

} // namespace

void TestShellSession::progressOf1050Messages() {
    TradeClient client;
    setShellTradeClient(&client);
    showInsteadOfRunning();
    StartupProgressDialog dialog;
    QList<int> values;
    for (const auto& [done, total] : replayReports(1050)) {
        // Looked at before each report is posted: from the second report on, the dialog must still
        // be open, so it may close on the last one only.
        QVERIFY(done == 0 || dialog.isVisible());
        client.receivers(ReceiverKind::OrderProgress).post(OrderMessageProgressEvent(done, total));
        QCoreApplication::sendPostedEvents();
        values << dialog.progressValue();
    }
    QCOMPARE(values.first(), 0);
    // The percentage is rounded down: 100 of 1050 is 9.52 and shows as 9, and 1000 of 1050 is 95.2
    // and shows as 95.
    QCOMPARE(values.at(1), 9);
    QCOMPARE(values.at(10), 95);
    // The extra report of 1050 of 1050 brings the value to 100 and closes the dialog.
    QCOMPARE(values.last(), 100);
    QVERIFY(!dialog.isVisible());
}

void TestShellSession::progressOf1200Messages() {
    TradeClient client;
    setShellTradeClient(&client);
    showInsteadOfRunning();
    StartupProgressDialog dialog;
    const auto reports = replayReports(1200);
    QCOMPARE(reports.size(), 13);
    for (int i = 0; i < reports.size(); ++i) {
        client.receivers(ReceiverKind::OrderProgress)
            .post(OrderMessageProgressEvent(reports[i].first, reports[i].second));
        QCoreApplication::sendPostedEvents();
        // Index 0 is the report of 0 messages, so index 3 is 300 of 1200, which is 25 percent.
        if (i == 3) {
            QCOMPARE(dialog.progressText(), QStringLiteral("Loaded 300 of all the 1200 messages ..."));
            QCOMPARE(dialog.progressValue(), 25);
            QVERIFY(dialog.isVisible());
        }
    }
    // Closed on the report 1200 of 1200.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.progressValue(), 100);
    // The text follows the language.
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    // The dialog is already hidden here, yet its text is still rebuilt from the last counts when
    // the language changes.
    QCOMPARE(dialog.progressText(), QString::fromUtf8("已加载 1200 条，共 1200 条消息 ..."));
}

void TestShellSession::progressClosesWithoutTheLastReport() {
    TradeClient client;
    setShellTradeClient(&client);
    showInsteadOfRunning();
    {
        StartupProgressDialog dialog;
        client.receivers(ReceiverKind::OrderProgress).post(OrderMessageProgressEvent(0, 2000));
        client.receivers(ReceiverKind::OrderProgress).post(OrderMessageProgressEvent(100, 2000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(dialog.isVisible());
        // The connection goes: no modal window is left behind.
        client.receivers(ReceiverKind::Disconnected).post(DisConnectedEvent());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!dialog.isVisible());
    }
    StartupProgressDialog stalled;
    // Set before the first report. The client stays connected as far as the dialog knows, but no
    // second report follows, and the dialog must close by its own timeout.
    stalled.setReportTimeout(200);
    client.receivers(ReceiverKind::OrderProgress).post(OrderMessageProgressEvent(0, 2000));
    QCoreApplication::sendPostedEvents();
    QVERIFY(stalled.isVisible());
    QVERIFY(waitUntil([&] { return !stalled.isVisible(); }, 3000));
}

void TestShellSession::progressForm() {
    TradeClient client;
    setShellTradeClient(&client);
    showInsteadOfRunning();
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        StartupProgressDialog dialog;
        // There is no show() here: setProgress brings the dialog up through the runner installed
        // above. The total is given with 0 first, as in a real replay.
        dialog.setProgress(0, 1200);
        dialog.setProgress(300, 1200);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(415, 63));
        QVERIFY(dialog.windowFlags().testFlag(Qt::SplashScreen));
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("StartupProgressDialog")));
    }
}

// ---- currency list ---------------------------------------------------------------------------------

void TestShellSession::currenciesAndRates() {
    SimSession session;
    QVERIFY(session.start());
    // The currencies come from the server after the session starts, so the dialog is built only
    // once all three are there; otherwise its table could be short of rows.
    QVERIFY(waitUntil([&] { return session.client().currenciesById().size() == 3; }));
    CurrencyListDialog dialog;
    dialog.show();
    QTableWidget* t = dialog.table();
    QCOMPARE(t->rowCount(), 3);
    QStringList codes;
    QStringList rates;
    // Column 0 holds a widget with the radio button and has its own accessor below; only columns 1
    // and 2 are read as text items.
    for (int r = 0; r < 3; ++r) {
        codes << t->item(r, 1)->text();
        rates << t->item(r, 2)->text();
    }
    QCOMPARE(codes, QStringList({"USDT", "CNY", "EUR"}));
    // Rates are shown with two decimals, so a rate of 6.8 reads 6.80.
    QCOMPARE(rates, QStringList({"1.00", "6.80", "0.12"}));
    QCOMPARE(CurrencyListDialog::rateText(6.8), QStringLiteral("6.80"));
    const auto radio = [&](int row) { return t->cellWidget(row, 0)->findChild<QRadioButton*>(); };
    // Two accounts and no base currency: nothing preselected.
    for (int r = 0; r < 3; ++r) {
        QVERIFY(!radio(r)->isChecked());
    }
    // Each button sits in its own cell widget, and Qt makes radio buttons exclusive only among
    // children of one parent. The dialog has to clear the first choice itself when the second is
    // clicked.
    QTest::mouseClick(radio(0), Qt::LeftButton);
    QTest::mouseClick(radio(1), Qt::LeftButton);
    QVERIFY(!radio(0)->isChecked());
    QVERIFY(radio(1)->isChecked());
    click(&dialog, "m_okPushButton");
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.currencyCode(), std::string("CNY"));

    CurrencyListDialog reset;
    reset.show();
    // A row is chosen first, so the empty code below shows that Reset discards the choice.
    QTest::mouseClick(reset.table()->cellWidget(2, 0)->findChild<QRadioButton*>(), Qt::LeftButton);
    click(&reset, "m_resetPushButton");
    // Reset ends as accepted with an empty code, while Cancel ends with 0. A caller must check the
    // result before it reads the code, or it cannot tell clearing the currency from leaving it
    // alone.
    QCOMPARE(reset.result(), 1);
    QVERIFY(reset.currencyCode().empty());

    CurrencyListDialog cancelled;
    cancelled.show();
    click(&cancelled, "m_cancelPushButton");
    QCOMPARE(cancelled.result(), 0);
}

void TestShellSession::currencyOfTheOnlyAccount() {
    auto config = SimSession::defaultConfig();
    // The configuration is changed before the start, because the session is started with it. The
    // user keeps a single account, and the last configured account gets currency 2, which the
    // dialog is to preselect as CNY in row 1.
    config.users.front().accounts = {32};
    config.accounts.back().currencyId = 2;
    SimSession session;
    QVERIFY(session.start(config));
    QVERIFY(waitUntil([&] { return session.client().currenciesById().size() == 3; }));
    CurrencyListDialog dialog;
    // The dialog is never shown: the rows and the preselection are already in place after
    // construction.
    QTableWidget* t = dialog.table();
    QVERIFY(t->cellWidget(1, 0)->findChild<QRadioButton*>()->isChecked());
    QCOMPARE(t->item(1, 1)->text(), QStringLiteral("CNY"));
    QVERIFY(!t->cellWidget(0, 0)->findChild<QRadioButton*>()->isChecked());
}

void TestShellSession::currencyForm() {
    SimSession session;
    QVERIFY(session.start());
    QVERIFY(waitUntil([&] { return session.client().currenciesById().size() == 3; }));
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        CurrencyListDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(240, 158));
        // The three columns fit: the rates are not hidden behind a scroll bar.
        QTableWidget* t = dialog.table();
        QVERIFY(!t->horizontalScrollBar()->isVisible());
        // The first two columns take 150 of the dialog's 240 pixels, so the rates have to fit in
        // what is left.
        QCOMPARE(t->columnWidth(0), 60);
        QCOMPARE(t->columnWidth(1), 90);
        // The right edge of the last column is compared with the viewport, which leaves out the
        // frame and any scroll bar, so a column that is partly cut off fails too.
        QVERIFY(t->columnViewportPosition(2) + t->columnWidth(2) <= t->viewport()->width());
        // Nothing is preselected with this session's accounts, so one row is checked to show a
        // chosen currency in the picture.
        dialog.table()->cellWidget(1, 0)->findChild<QRadioButton*>()->setChecked(true);
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("CurrencyListDialog")));
    }
}

// QTEST_MAIN creates the QApplication that the dialogs need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShellSession)
#include "tst_shell_session.moc"
