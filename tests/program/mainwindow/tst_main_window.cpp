// The main window as the login dialog builds it after a real logon to the simulated server.

#include "app/core/AppDataHelper.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"
#include "client/core/DataAdaptor.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/views/FillAlertsDialog.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/RejectAlertsDialog.h"
#include "orders/views/UserPositionDialog.h"
#include "orders/views/WorkingOrderDialog.h"
#include "program/CommandLine.h"
#include "program/LoginDialog.h"
#include "program/QMainWidget.h"
#include "quotes/board/HotQuotesDialog.h"
#include "quotes/core/HotQuotesList.h"
#include "quotes/core/ReflectorWrapper.h"
#include "quotes/ladder/PriceDepthDialog.h"
#include "quotes/ladder/ReflectorDialog.h"
#include "quotes/ladder/ReflectorManager.h"
#include "shell/QActionEx.h"
#include "shell/QNetworkIssueDialog.h"
#include "shell/QSplitterEx.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/StartupProgressDialog.h"
#include "sim/Simulator.h"
#include "tests/program/support/ProgramFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SilentListener.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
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

// The instruments of the simulator of the program's tests.
constexpr std::uint32_t kFirst = 301;
constexpr std::uint32_t kSecond = 302;

// Every cell text of the board, joined.
QString boardText(HotQuotesDialog* board) {
    QStringList texts;
    QTableWidgetEx* table = board->table();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (const QTableWidgetItem* item = table->item(row, column)) {
                texts.append(item->text());
            }
        }
    }
    return texts.join(QLatin1Char('|'));
}

BarDataAdaptor* cachedSeries(std::uint32_t instrument, char barType) {
    DataAdaptorCache* cache = shellTradeClient().barAdaptors(barType);
    return cache != nullptr ? dynamic_cast<BarDataAdaptor*>(cache->find(instrument)) : nullptr;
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
        // The end of the definitions has reached the window (the saved ladders are open).
        if (!waitUntil([&] { return window->reflectorManager().isRestored(); })) {
            return nullptr;
        }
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
        // The saved ladders are kept per process; each test's user starts without any.
        ReflectorWrapper::clear();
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

    // ---- the views --------------------------------------------------------------------------------------

    // Every trading view is the real one, in its place, and the board shows live quotes.
    void viewsInTheirPlacesWithLiveQuotes() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QCOMPARE(window->upperTabs()->widget(0), static_cast<QWidget*>(window->hotQuotes()));
        QVERIFY(qobject_cast<HotQuotesDialog*>(window->upperTabs()->widget(0)));
        QCOMPARE(window->hotQuotes()->mainWidget(), static_cast<QObject*>(window));
        QVERIFY(qobject_cast<QChart*>(window->chartSplitter()->widget(0)));
        QVERIFY(qobject_cast<PriceDepthDialog*>(window->chartSplitter()->widget(1)));
        QCOMPARE(window->chart()->owner(), static_cast<QObject*>(window));
        QVERIFY(!window->chart()->isTickChart());
        QVERIFY(qobject_cast<WorkingOrderDialog*>(window->lowerTabs()->widget(0)));
        QVERIFY(qobject_cast<OrderHistoryDialog*>(window->lowerTabs()->widget(1)));
        QVERIFY(qobject_cast<UserPositionDialog*>(window->lowerTabs()->widget(2)));
        QCOMPARE(window->fillAlerts()->parent(), static_cast<QObject*>(window));
        QCOMPARE(window->rejectAlerts()->parent(), static_cast<QObject*>(window));
        QCOMPARE(window->startupProgress()->parent(), static_cast<QObject*>(window));
        QVERIFY(window->networkIssueDialog()->parent() == nullptr);
        // The saved ladders were read; none was saved, so none opened at the end of the definitions.
        QVERIFY(window->reflectorManager().isRestored());
        QVERIFY(window->reflectorManager().reflectors().empty());

        // Two instruments on the board: the simulator answers their subscriptions with a quote each.
        window->hotQuotes()->onAddContracts(contractListText({kFirst, kSecond}));
        QCOMPARE(window->hotQuotes()->instrumentsInRowOrder(), (std::vector<std::uint32_t>{kFirst, kSecond}));
        QVERIFY(waitUntil([&] {
            const std::optional<MarketDataRecord> quote = m_fixture.client().marketData(kSecond);
            return quote && quote->getPrice(5) > 0;
        }));
        QVERIFY(waitUntil([&] { return boardText(window->hotQuotes()).contains(q("SX2701")); }));
        QVERIFY(waitUntil([&] { return boardText(window->hotQuotes()).contains(q("3000")); }));
    }

    // A double click on the board charts the instrument: the charts tab, the stored default, a series
    // in the trade client's cache with its bars; another bar type continues from there.
    void chartSwitchingByInstrumentAndBarType() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        IniSetting& ini = *m_dialog->userSettings();
        QCoreApplication::postEvent(window, new ContractChangedEvent(kFirst));
        QCoreApplication::sendPostedEvents(window);
        QVERIFY(!window->isIdle());
        QVERIFY(!window->barTypeAction('0')->isEnabled());
        QCOMPARE(window->upperTabs()->currentWidget(), static_cast<QWidget*>(window->chartSplitter()));
        QVERIFY(window->toolBarAction(q("Chart"))->isChecked());
        QCOMPARE(window->currentInstrument(), kFirst);
        QCOMPARE(ini.getInt(q("ChartConfig"), q("DefaultInstrument"), 0), int(kFirst));
        QCOMPARE(ini.getInt(q("ChartConfig"), q("DefaultBarDataType"), 0), 53);
        QCOMPARE(window->depthWindow()->instrumentId(), kFirst);
        QCOMPARE(window->chart()->instrumentID(), int(kFirst));
        BarDataAdaptor* days = cachedSeries(kFirst, '5');
        QVERIFY(days != nullptr);
        QCOMPARE(window->chart()->dataAdaptor(), static_cast<DataAdaptor*>(days));
        QVERIFY(window->chart()->barDataRequestID() != 0);
        // Another instrument while the bars are on their way is dropped.
        QCoreApplication::postEvent(window, new ContractChangedEvent(kSecond));
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->currentInstrument(), kFirst);
        // The answer's last part ends the busy state.
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        QVERIFY(days->size() > 0);
        QVERIFY(window->barTypeAction('0')->isEnabled());

        // Five-minute bars of the same instrument: the day series loses its last, possibly growing bar.
        const int daysBefore = days->size();
        window->barTypeAction('1')->trigger();
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->currentBarType(), '1');
        QCOMPARE(ini.getInt(q("ChartConfig"), q("DefaultBarDataType"), 0), 49);
        QCOMPARE(days->size(), daysBefore - 1);
        BarDataAdaptor* fives = cachedSeries(kFirst, '1');
        QVERIFY(fives != nullptr);
        QCOMPARE(window->chart()->dataAdaptor(), static_cast<DataAdaptor*>(fives));
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        QVERIFY(fives->size() > 0);

        // Back to the day bars: the cached series is shown again and continued from its last bar.
        window->barTypeAction('5')->trigger();
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(cachedSeries(kFirst, '5'), days);
        QCOMPARE(window->chart()->dataAdaptor(), static_cast<DataAdaptor*>(days));
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        QCOMPARE(days->size(), daysBefore);

        // An instrument without a definition keeps the chart and its defaults.
        QCoreApplication::postEvent(window, new ContractChangedEvent(999));
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->currentInstrument(), kFirst);
        QCOMPARE(window->chart()->dataAdaptor(), static_cast<DataAdaptor*>(days));
        QCOMPARE(ini.getInt(q("ChartConfig"), q("DefaultInstrument"), 0), int(kFirst));
        QCOMPARE(ini.getInt(q("ChartConfig"), q("DefaultBarDataType"), 0), 53);
    }

    // The next start reopens the last chart once its definition is announced.
    void previousChartIsReopened() {
        QVERIFY(m_fixture.pointUserHere(q(kAlice.name)));
        {
            IniSetting ini(AppDataHelper::userIniFilePath(q(kAlice.name)));
            ini.setInt(q("ChartConfig"), q("DefaultInstrument"), int(kSecond));
            ini.setInt(q("ChartConfig"), q("DefaultBarDataType"), '2');
            ini.sync();
        }
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QVERIFY(waitUntil([&] { return window->currentInstrument() == kSecond; }));
        QCOMPARE(window->currentBarType(), '2');
        QVERIFY(window->barTypeAction('2')->isChecked());
        QVERIFY(cachedSeries(kSecond, '2') != nullptr);
    }

    // The quote board's toolbar buttons work only while the board is shown; the chart's act on the chart.
    void toolbarButtonsReachTheirViews() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        window->hotQuotes()->onAddContracts(contractListText({kFirst, kSecond}));
        window->hotQuotes()->table()->setCurrentCell(0, 0);
        window->toolBarAction(q("QuotesDown"))->trigger();
        QCOMPARE(window->hotQuotes()->instrumentsInRowOrder(), (std::vector<std::uint32_t>{kSecond, kFirst}));
        // "Chart" on the board charts the board's current instrument.
        const std::uint32_t current = window->hotQuotes()->currentInstrument();
        QVERIFY(current != 0);
        window->toolBarAction(q("Chart"))->trigger();
        QCOMPARE(window->currentInstrument(), current);
        QCOMPARE(window->upperTabs()->currentWidget(), static_cast<QWidget*>(window->chartSplitter()));
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        // On the charts tab the board's buttons do nothing.
        window->toolBarAction(q("RemoveQuotes"))->trigger();
        QCOMPARE(window->hotQuotes()->instrumentsInRowOrder().size(), std::size_t(2));
        window->toolBarAction(q("LineChart"))->trigger();
        QCOMPARE(window->chart()->chartStyle(), 1);
        window->toolBarAction(q("CSChart"))->trigger();
        QCOMPARE(window->chart()->chartStyle(), 0);
        // A drawing tool stays armed until the chart reports the drawing done.
        window->toolBarAction(q("HorizLine"))->trigger();
        QVERIFY(window->toolBarAction(q("HorizLine"))->isChecked());
        emit window->chart()->onDrawingCompleted(HorizLine);
        QVERIFY(!window->toolBarAction(q("HorizLine"))->isChecked());
        // The indicator menu adds to the main chart (the user accepts its parameters).
        setDialogRunner([](QDialog&) { return int(QDialog::Accepted); });
        MessageBoxRecorder boxes;
        QAction* add = window->indicatorMenu()->actions().first()->menu()->actions().first();
        add->trigger();
        // Added: the chart refuses only an indicator it already has, with a warning.
        QCOMPARE(boxes.count(), 0);
        add->trigger();
        QCOMPARE(boxes.count(), 1);
    }

    // A fetch that does not complete in time: after more than 10 s the chart shows its last bar, then the
    // busy state ends (the window's clock is the test's).
    void busyTimeOutMovesTheChartToItsLastBar() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        window->showNormal();
        window->resize(1400, 900);
        // One-minute bars: more of them than fit a page.
        window->barTypeAction('0')->trigger();
        QCoreApplication::sendPostedEvents(window);
        QCoreApplication::postEvent(window, new ContractChangedEvent(kFirst));
        QCoreApplication::sendPostedEvents(window);
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        QCandleStick* pane = window->chart()->candleStick();
        QVERIFY(pane->series() != nullptr);
        QVERIFY2(pane->series()->size() > pane->paneLayout().pageWidth,
                 qPrintable(QString::number(pane->series()->size())));

        // The same chart again; its answer is not delivered, so the fetch stays open.
        QCoreApplication::postEvent(window, new ContractChangedEvent(kFirst));
        QCoreApplication::sendPostedEvents(window, ContractChangedEvent::kType);
        QVERIFY(!window->isIdle());
        window->chart()->moveToFirstBar();
        QCOMPARE(pane->view().offset, 0);
        m_clock += 10;
        window->tick();
        QVERIFY(!window->isIdle());
        QCOMPARE(pane->view().offset, 0);
        m_clock += 1;
        window->tick();
        QVERIFY(window->isIdle());
        const int size = pane->series()->size();
        const int page = pane->paneLayout().pageWidth;
        // Where "Jump to The Right-Most" puts it.
        QVERIFY(pane->view().offset > 0);
        QCOMPARE(pane->view().offset, size - page + pane->view().extraOffset);
        QVERIFY(window->barTypeAction('1')->isEnabled());
    }

    // A ladder opened from the board is saved and closed with the window.
    void laddersOpenAndCloseWithTheWindow() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        QCoreApplication::postEvent(window, new OpenReflectorEvent(kFirst, QPoint(300, 200)));
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->reflectorManager().reflectors().size(), std::size_t(1));
        QPointer<ReflectorDialog> ladder = window->reflectorManager().reflectors().front();
        QCOMPARE(ladder->instrumentId(), kFirst);
        QVERIFY(ladder->isVisible());
        window->close();
        QVERIFY(window->reflectorManager().reflectors().empty());
        QVERIFY(ladder.isNull());
        QVERIFY(!m_fixture.client().isConnected());
    }

    void screenshotsOfTheMainWindow() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        window->showNormal();
        window->resize(1400, 900);
        window->hotQuotes()->onAddContracts(contractListText({kFirst, kSecond, 303}));
        QVERIFY(waitUntil([&] { return m_fixture.client().marketData(303).has_value(); }));
        for (const QString& language :
             {testsupport::TestLanguage::kEnglish, testsupport::TestLanguage::kChinese}) {
            QVERIFY(testsupport::TestLanguage::use(language));
            window->upperTabs()->setCurrentWidget(window->hotQuotes());
            QTest::qWait(100);
            QVERIFY(testsupport::saveScreenshot(window, q("QMainWidget"), q("quotes")));
        }
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish));
        QCoreApplication::postEvent(window, new ContractChangedEvent(kFirst));
        QVERIFY(waitUntil([&] { return window->currentInstrument() == kFirst && window->isIdle(); }));
        for (const QString& language :
             {testsupport::TestLanguage::kEnglish, testsupport::TestLanguage::kChinese}) {
            QVERIFY(testsupport::TestLanguage::use(language));
            QTest::qWait(100);
            QVERIFY(testsupport::saveScreenshot(window, q("QMainWidget"), q("chart")));
        }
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

    // The server no longer takes this client's version when the recovery logs on again: the update is
    // offered once, as the login dialog offers it, no further attempt follows and the program ends.
    void deprecatedVersionDuringRecoveryEndsTheRetries() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        MessageBoxRecorder boxes(QMessageBox::Cancel);
        quorvex::sim::Simulator& sim = m_fixture.simulator();
        sim.setMinimumClientVersion(99, 0);
        QVERIFY(sim.dropConnection(sessionOf(sim, kAlice.name)));
        QVERIFY(waitUntil([&] { return window->isReconnecting(); }));
        const quint64 connections = sim.stats().connectionsAccepted;
        m_clock += 1;
        window->tick();
        QVERIFY(window->isAttemptMade());
        QVERIFY(waitUntil([&] { return boxes.count() > 0; }));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        QCOMPARE(boxes.last().title, q("Upgrade"));
        QCOMPARE(boxes.last().text, q("This version of Quorvex is deprecated and \nwill not be supported, do "
                                      "you want to upgrade now?"));
        QVERIFY(!window->isReconnecting());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->windowTitle(), window->baseWindowTitle());
        // However long it waits, the window tries no more.
        for (int i = 0; i < 30; ++i) {
            m_clock += 1;
            window->tick();
            QVERIFY(!window->isAttemptMade());
        }
        QTest::qWait(200);
        QVERIFY(!m_fixture.client().isRecovering());
        QCOMPARE(sim.stats().connectionsAccepted, connections + 1);
        QCOMPARE(boxes.count(), 1);
    }

    // The program closed while an attempt waits for a server that never answers: the window goes at once,
    // the attempt is given up, and the program's end follows within two seconds; the server, answering
    // again afterwards, sees no connection and no logon.
    void closingDuringAnAttemptEndsAtOnce() {
        QMainWidget* window = logOn(kAlice);
        QVERIFY(window);
        TradeClient& client = m_fixture.client();
        const quint16 port = m_fixture.port();
        m_fixture.stopSimulator();
        QVERIFY(waitUntil([&] { return window->isReconnecting(); }));
        SilentListener silent(port);
        QVERIFY(silent.isListening());
        m_clock += 1;
        window->tick();
        QVERIFY(window->isAttemptMade());
        // The attempt's connect waits for the handshake.
        QTest::qWait(300);
        if (!client.isRecovering()) {
            QSKIP("this kernel answered a handshake beyond the backlog");
        }

        QElapsedTimer elapsed;
        elapsed.start();
        window->close();
        QVERIFY(!window->isVisible());
        QVERIFY(waitUntil([&] { return !client.isRecovering(); }, 1000));
        // The program's end: the login dialog with its main window, then the trade client.
        m_dialog.reset();
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));

        // The server answers again: nothing of the program comes.
        silent.close();
        QVERIFY(m_fixture.restartSimulator());
        QTest::qWait(1500);
        QCOMPARE(m_fixture.simulator().stats().connectionsAccepted, quint64(0));
        QVERIFY(m_fixture.simulator().sessions().empty());
        elapsed.restart();
        client.close();
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(!client.isConnected());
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
        // An open ladder is saved and closed before the new program starts.
        QCoreApplication::postEvent(window, new OpenReflectorEvent(kFirst, QPoint(300, 200)));
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->reflectorManager().reflectors().size(), std::size_t(1));
        QCoreApplication::postEvent(window, new RestartAppEvent);
        QCoreApplication::sendPostedEvents(window);
        QVERIFY(window->reflectorManager().reflectors().empty());
        const pid_t child = window->restartedProcess();
        QVERIFY(child > 0);
        // The new program runs detached: it is ended here whatever the checks below find.
        const auto ender = qScopeGuard([child] { endProcess(child); });
        // Before the new program started, this one let go of its connection and its lock.
        QVERIFY(!m_fixture.client().isConnected());
        QVERIFY(!m_dialog->holdsSingleLoginMutex());
        // Exactly "-U", the user, "-P" on its command line; the password never. The kernel fills the
        // command line in a moment after the exec that ended the spawn's wait.
        QVERIFY(waitUntil([&] { return !processArguments(child).join(QString()).isEmpty(); }, 5000));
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
