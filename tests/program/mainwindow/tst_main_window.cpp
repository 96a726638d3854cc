// The main window as the login dialog builds it after a real logon to the simulated server.

#include "app/core/AppDataHelper.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "chart/model/IndicatorCatalogue.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/QActionEx.h"
#include "shell/QNetworkIssueDialog.h"
#include "shell/QSplitterEx.h"
#include "shell/main/CommandLine.h"
#include "shell/main/LoginDialog.h"
#include "shell/main/QMainWidget.h"
#include "sim/Simulator.h"
#include "tests/program/support/ProgramFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace programtest;
using testsupport::waitUntil;

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? q("|") : action->text());
    }
    return texts;
}

int sessionOf(quorvex::sim::Simulator& sim, const char* user) {
    for (const auto& session : sim.sessions()) {
        if (session.user == QString::fromUtf8(user) && session.loggedOn) {
            return session.id;
        }
    }
    return -1;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    ProgramFixture m_fixture;
    std::unique_ptr<LoginDialog> m_dialog;
    std::uint32_t m_clock = 1'000'000;

    // The login dialog logs the user on and builds the real main window.
    QMainWidget* logOn(const TestUser& user) {
        if (!m_fixture.pointUserHere(q(user.name))) {
            return nullptr;
        }
        MessageBoxRecorder boxes;
        m_dialog = std::make_unique<LoginDialog>(
            nullptr, QStringList{q("-U"), q(user.name), q("-P") + q(user.password)});
        m_dialog->show();
        if (!waitUntil([&] { return m_dialog->mainWindow() != nullptr || boxes.count() > 0; })) {
            return nullptr;
        }
        auto* window = qobject_cast<QMainWidget*>(m_dialog->mainWindow());
        if (window == nullptr || !waitUntil([&] { return m_fixture.client().isInitialised(); }, 30000)) {
            return nullptr;
        }
        window->stopTimer();
        QCoreApplication::sendPostedEvents();
        return window;
    }

private Q_SLOTS:
    void initTestCase() {
        testsupport::TestLanguage::setUp();
        QVERIFY(!openDiagnosticLog(AppDataHelper::dataDir() + QStringLiteral("/log")).isEmpty());
        loadIndicatorCatalogue();
        buildDefaultIndicatorInfos();
        QMainWidget::setClock([this] { return m_clock; });
    }

    void init() {
        QVERIFY(m_fixture.start());
        m_clock = 1'000'000;
        for (const TestUser& user : {kAlice, kTester, kDashed}) {
            AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(q(user.name)));
        }
    }

    void cleanup() {
        m_dialog.reset();
        setDialogRunner({});
        setFileDialogAnswerer({});
        QMainWidget::setRestartProgram(QString());
        testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish);
        m_fixture.stop();
        GeneralSettings::resetToDefaults();
    }

    void cleanupTestCase() {
        QMainWidget::setClock({});
        closeDiagnosticLog();
    }

    // ---- construction and layout ------------------------------------------------------------------------

    void titleTellsLiveFromTest_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::newRow("live") << 0 << q("Quorvex [alice] - Live");
        QTest::newRow("test account") << 1 << q("Quorvex [tester] - Test");
    }

    void titleTellsLiveFromTest() {
        QFETCH(int, which);
        QFETCH(QString, title);
        QMainWidget* window = logOn(which == 0 ? kAlice : kTester);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->isVisible());
        QCOMPARE(window->baseWindowTitle(), title);
    }

    void tabsAndToolbars() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QTabWidget* upper = window->upperTabs();
        QCOMPARE(upper->count(), 2);
        QCOMPARE(upper->tabText(0), q("Nimbal Quotes"));
        QCOMPARE(upper->tabText(1), q("Nimbal Charts"));
        QCOMPARE(upper->tabPosition(), QTabWidget::West);
        QCOMPARE(upper->widget(1), static_cast<QWidget*>(window->chartSplitter()));
        QTabWidget* lower = window->lowerTabs();
        QCOMPARE(lower->count(), 3);
        QCOMPARE(lower->tabText(0), q("Working-Orders"));
        QCOMPARE(lower->tabText(1), q("Completed-Orders"));
        QCOMPARE(lower->tabText(2), q("Positions"));
        QCOMPARE(lower->tabPosition(), QTabWidget::South);
        QCOMPARE(lower->currentIndex(), 2);
        QCOMPARE(window->centralSplitter()->widget(0), static_cast<QWidget*>(upper));
        QCOMPARE(window->centralSplitter()->widget(1), static_cast<QWidget*>(lower));

        QCOMPARE(window->chartOperationToolBar()->windowTitle(), q("Chart Operation"));
        QCOMPARE(window->chartStyleToolBar()->windowTitle(), q("Chart Style"));
        QCOMPARE(window->barDataTypeToolBar()->windowTitle(), q("Bar Data Type"));
        // 25 slots with four separators, 9 with one, 6 bar types reading M1 ... D.
        QCOMPARE(window->chartOperationToolBar()->actions().size(), 25);
        int separators = 0;
        for (const QAction* action : window->chartOperationToolBar()->actions()) {
            separators += action->isSeparator() ? 1 : 0;
            if (!action->isSeparator()) {
                QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            }
        }
        QCOMPARE(separators, 4);
        QCOMPARE(window->chartStyleToolBar()->actions().size(), 9);
        QStringList barTexts;
        for (const QAction* action : window->barDataTypeToolBar()->actions()) {
            barTexts.append(action->text());
        }
        QCOMPARE(barTexts, (QStringList{q("M1"), q("M5"), q("M15"), q("M30"), q("H1"), q("D")}));
        // A first start: the day bars are the default, the depth window and the lower tabs are shown.
        QVERIFY(window->barTypeAction('5')->isChecked());
        QCOMPARE(window->currentBarType(), '5');
        QVERIFY(window->toolBarAction(q("HotQuote"))->isChecked());
        QVERIFY(window->toolBarAction(q("TradeWindow"))->isChecked());
        QVERIFY(window->toolBarAction(q("DepthWindow"))->isChecked());
        QVERIFY(window->toolBarAction(q("CrossCursor"))->isChecked()); // the general setting's default
        QVERIFY(window->toolBarAction(q("CSChart"))->isChecked());
        QCOMPARE(window->toolBarAction(q("ZoomIn"))->toolTip(), q("Zoom In."));
    }

    void menusInTheirOrder() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QStringList titles;
        for (const QAction* action : window->menuBar()->actions()) {
            titles.append(action->text());
        }
        QCOMPARE(titles, (QStringList{q("&Files"), q("&Indicators"), q("&Themes"), q("&Language"),
                                      q("&Settings"), q("&Exports"), q("&About")}));
        const QList<QMenu*> menus = window->menus();
        QCOMPARE(menuTexts(menus[0]),
                 (QStringList{q("&Exit"), q("&Reset"), q("&ReConnect"), q("|"), q("&Change Password")}));
        QCOMPARE(menuTexts(menus[4]), (QStringList{q("Theme Settings"), q("General Settings"),
                                                   q("Currency Settings"), q("Font Size Settings")}));
        QCOMPARE(menuTexts(menus[5]),
                 (QStringList{q("Export Orders"), q("Export Fills"), q("Export Orders and Fills")}));
        QCOMPARE(menuTexts(menus[6]), (QStringList{q("Check for Updates"), q("About Us")}));
        QCOMPARE(menus[0]->actions().first()->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
        // The languages of the language table, the current one checked; the indicator groups of the
        // catalogue.
        QCOMPARE(window->languageActions().size(), std::size_t(2));
        QVERIFY(!menus[1]->actions().isEmpty());
        QVERIFY(menus[1]->actions().first()->menu() != nullptr);
        QVERIFY(menus[1]->actions().first()->menu()->actions().first()->text().startsWith(q("Add ")));
    }

    void splittersKeepTheirSizesInTheSettings() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        IniSetting& ini = *m_dialog->userSettings();
        QCOMPARE(ini.getString(q("LayoutConfig"), q("OverallSizes"), q("none")), q("none"));
        QSplitter* central = window->centralSplitter();
        const QList<int> before = central->sizes();
        QVERIFY(before.size() == 2 && before[0] > 0 && before[1] > 0);
        const int total = before[0] + before[1];
        central->setSizes({total - 100, 100});
        const QList<int> moved = central->sizes();
        emit central->splitterMoved(moved[0], 1);
        const QString stored = QString::number(moved[0]) + q(",") + QString::number(moved[1]);
        QCOMPARE(ini.getString(q("LayoutConfig"), q("OverallSizes"), QString()), stored);
        // Moving one splitter writes both keys.
        const QList<int> chart = window->chartSplitter()->sizes();
        QCOMPARE(ini.getString(q("LayoutConfig"), q("ChartSizes"), QString()),
                 QString::number(chart[0]) + q(",") + QString::number(chart[1]));
        // The stored sizes come back at the next show.
        central->setSizes({total / 2, total - total / 2});
        window->hide();
        window->show();
        QCOMPARE(central->sizes(), moved);
    }

    void depthAndTradeWindowsToggle() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        IniSetting& ini = *m_dialog->userSettings();
        window->onToolBarAction(q("DepthWindow"));
        QCOMPARE(ini.getString(q("LayoutConfig"), q("IsDepthWindowShown"), QString()), q("N"));
        QVERIFY(!window->isDepthWindowShown());
        window->onToolBarAction(q("DepthWindow"));
        QCOMPARE(ini.getString(q("LayoutConfig"), q("IsDepthWindowShown"), QString()), q("Y"));
        window->onToolBarAction(q("TradeWindow"));
        QCOMPARE(ini.getString(q("LayoutConfig"), q("IsBottomTabShown"), QString()), q("N"));
        QVERIFY(!window->lowerTabs()->isVisible());
        // The next show reads the stored flags and sets the buttons to match.
        window->hide();
        window->show();
        QVERIFY(!window->lowerTabs()->isVisible());
        QVERIFY(!window->toolBarAction(q("TradeWindow"))->isChecked());
        QVERIFY(window->toolBarAction(q("DepthWindow"))->isChecked());
    }

    void barTypeWaitsForTheFirstChart() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        window->barTypeAction('2')->trigger();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window->currentBarType(), '2');
        QCOMPARE(window->currentInstrument(), 0u);
        QVERIFY(window->isIdle());
        // No chart for an instrument 0 or a bar type out of range, and nothing stored.
        window->showChartsWithBarDataType(0, '1');
        window->showChartsWithBarDataType(301, '8');
        QCOMPARE(window->currentInstrument(), 0u);
        QCOMPARE(m_dialog->userSettings()->getInt(q("ChartConfig"), q("DefaultInstrument"), -1), -1);
        // An instrument without a definition keeps everything as it was.
        window->showChartsWithBarDataType(999, '1');
        QCOMPARE(window->currentInstrument(), 0u);
        QCOMPARE(m_dialog->userSettings()->getInt(q("ChartConfig"), q("DefaultInstrument"), -1), -1);
    }

    // ---- the network ------------------------------------------------------------------------------------

    void reconnectsWithBackOffAfterTheServerDropsTheClient() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        quorvex::sim::Simulator& sim = m_fixture.simulator();
        const int session = sessionOf(sim, kAlice.name);
        QVERIFY(session >= 0);
        const QString base = window->baseWindowTitle();
        QVERIFY(sim.dropConnection(session));
        QVERIFY(waitUntil([&] { return window->isReconnecting(); }));
        QCOMPARE(window->windowTitle(), base + q(" - Reconnecting ."));
        QCOMPARE(window->backOff(), 0);
        // The server stays away for a while: every attempt fails at once.
        m_fixture.stopSimulator();

        int expectedDots = 1;
        std::vector<std::uint32_t> attempts;
        const std::uint32_t lost = m_clock;
        for (std::uint32_t t = lost; t <= lost + 20; ++t) {
            m_clock = t;
            window->tick();
            // One more dot each second, 1 to 6 and round again.
            expectedDots = expectedDots % 6 + 1;
            QCOMPARE(window->windowTitle(),
                     base + q(" - Reconnecting ") + QString(expectedDots, QLatin1Char('.')));
            if (window->isAttemptMade()) {
                attempts.push_back(t - lost);
                // The attempt runs off this thread and reports its failure as an event, which starts the
                // dots at one again.
                QVERIFY(waitUntil([&] { return !window->isAttemptMade(); }));
                expectedDots = 1;
                QCOMPARE(window->windowTitle(), base + q(" - Reconnecting ."));
            }
        }
        // 0 s after the loss (the first tick more than 0 s later), then more than 5 s, then more than 10 s
        // after each failure.
        QCOMPARE(attempts, (std::vector<std::uint32_t>{1, 7, 18}));
        QCOMPARE(window->backOff(), 10);
        QVERIFY(window->isReconnecting());

        // The server is back: the next attempt logs on again and the title is plain.
        QVERIFY(m_fixture.restartSimulator());
        m_clock = lost + 40;
        window->tick();
        QVERIFY(waitUntil([&] { return !window->isReconnecting(); }, 20000));
        QCOMPARE(window->windowTitle(), base);
        QCOMPARE(window->backOff(), 0);
        QVERIFY(m_fixture.client().isOnline());
    }

    void logoffForGoodEndsTheProgram_data() {
        QTest::addColumn<char>("reason");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("informative");
        QTest::newRow("3") << '3' << q("User Disabled")
                           << q("The trader has been disabled in the server side.")
                           << q("please close the Quorvex.");
        QTest::newRow("4") << '4' << q("User Logon")
                           << q("The trader has logged into the server in another place.")
                           << q("please close the Quorvex.");
        QTest::newRow("5") << '5' << q("Force Logout")
                           << q("The trader has been forcedly logged out in the server side.")
                           << q("please close the Quorvex.");
        QTest::newRow("6") << '6' << q("EOD Process")
                           << q("The trader has been temporarily paused \nbecause of the end of day process.")
                           << q("please restart and try again later.");
    }

    void logoffForGoodEndsTheProgram() {
        QFETCH(char, reason);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, informative);
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        MessageBoxRecorder boxes;
        const int session = sessionOf(m_fixture.simulator(), kAlice.name);
        QVERIFY(m_fixture.simulator().sendLogoff(session, reason));
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Information);
        QCOMPARE(boxes.last().title, title);
        QCOMPARE(boxes.last().text, text);
        QCOMPARE(boxes.last().informativeText, informative);
        QVERIFY(!window->isVisible());
        QVERIFY(!window->isReconnecting());
    }

    void logoffReasonWhileOnlineIsIgnored() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        MessageBoxRecorder boxes;
        QCoreApplication::postEvent(window, new NetworkIssueEvent('4'));
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(boxes.count(), 0);
        QVERIFY(window->isVisible());
        // Nothing was acted on, so the bar-type buttons stay usable.
        QVERIFY(window->isIdle());
        QVERIFY(window->barTypeAction('0')->isEnabled());
    }

    void refusedCredentialsStopTheRetries() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        int networkDialogs = 0;
        setDialogRunner([&](QDialog& dialog) {
            if (qobject_cast<QNetworkIssueDialog*>(&dialog) != nullptr) {
                ++networkDialogs;
            }
            return 0;
        });
        // Lost first, then the server refuses the stored password.
        const int session = sessionOf(m_fixture.simulator(), kAlice.name);
        QVERIFY(m_fixture.simulator().sendLogoff(session, '2'));
        QVERIFY(waitUntil([&] { return networkDialogs > 0; }));
        QVERIFY(!window->isReconnecting());
        m_clock += 30;
        window->tick();
        QVERIFY(!window->isAttemptMade());
        QVERIFY(!m_fixture.client().isRecovering());
        QCOMPARE(window->windowTitle(), window->baseWindowTitle());
    }

    // ---- restart ----------------------------------------------------------------------------------------

    void restartStartsTheProgramForTheSameUser() {
        // A user name with "-" in it: the restart must pass it whole.
        QMainWidget* window = logOn(kDashed);
        QVERIFY(window);
        QVERIFY(m_dialog->holdsSingleLoginMutex());
        QMainWidget::setRestartProgram(programPath());
        quorvex::sim::Simulator& sim = m_fixture.simulator();
        const int before = sessionOf(sim, kDashed.name);
        QVERIFY(before >= 0);
        QCoreApplication::postEvent(window, new RestartAppEvent);
        QCoreApplication::sendPostedEvents(window);
        const pid_t child = window->restartedProcess();
        QVERIFY(child > 0);
        // Before the new program started, this one let go of its connection and its lock.
        QVERIFY(!m_fixture.client().isConnected());
        QVERIFY(!m_dialog->holdsSingleLoginMutex());
        // Exactly "-U", the user, "-P" on its command line; the password never.
        QCOMPARE(processArguments(child), (QStringList{programPath(), q("-U"), q(kDashed.name), q("-P")}));
        // The new program logs the same user on again.
        QVERIFY(waitUntil(
            [&] {
                const int now = sessionOf(sim, kDashed.name);
                return now >= 0 && now != before;
            },
            30000));
        QVERIFY(isProcessRunning(child));
        QVERIFY(!processArguments(child).join(q(" ")).contains(q(kDashed.password)));
        // Neither program wrote the password into a log.
        QVERIFY(endProcess(child));
        const QByteArray logs = allDiagnosticLogs();
        QVERIFY(logs.contains("restarted the program as process"));
        QVERIFY(!logs.contains(kDashed.password));
    }

    // ---- exports ----------------------------------------------------------------------------------------

    void failedExportIsReported() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        MessageBoxRecorder boxes;
        QTemporaryDir folder;
        QString target = folder.filePath(q("no-such-folder/orders.csv"));
        setFileDialogAnswerer([&](const FileDialogRequest& request) {
            if (request.caption != q("Save As") ||
                request.filter != q("Csv Files (*.csv);;All Files (*.*)")) {
                return QString();
            }
            return target;
        });
        window->onExportOrders();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().title, q("Error"));
        // A name outside ASCII is written where it was chosen.
        target = folder.filePath(q("订单 export.csv"));
        window->onExportOrdersAndFills();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(QFile::exists(target));
        // A cancelled file dialog exports nothing.
        target.clear();
        window->onExportFills();
        QCOMPARE(boxes.count(), 1);
    }

    void escapeWithEmptyHistoryDoesNothing() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
    }

    void languageChangeRetranslates() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kChinese));
        QCOMPARE(window->upperTabs()->tabText(0), q("Nimbal 报价"));
        QCOMPARE(window->lowerTabs()->tabText(2), q("持仓"));
        QCOMPARE(window->toolBarAction(q("ZoomIn"))->toolTip(), q("放大。"));
        QCOMPARE(window->barTypeAction('5')->text(), q("D"));
        QCOMPARE(window->menus()[0]->title(), q("文件(&F)"));
        QCOMPARE(window->windowTitle(), q("Quorvex [alice] - 实盘"));
        QVERIFY(!window->indicatorMenu()->actions().isEmpty());
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish));
        QCOMPARE(window->upperTabs()->tabText(0), q("Nimbal Quotes"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
