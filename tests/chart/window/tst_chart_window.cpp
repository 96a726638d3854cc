// The chart window as the main window builds and feeds it: logged on to the simulator, with the theme's
// template in the user's settings file. The series are loaded from the simulator through the trade
// client, or scripted through a data source of the test where the order of answers matters.
#include "app/core/AppDataHelper.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartDrawings.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/TradeClientDataSource.h"
#include "chart/widgets/ChartGeometry.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"
#include "chart/widgets/QIndicatorProperties.h"
#include "chart/widgets/QTIndicator.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/ops/OrderOperations.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "sim/Simulator.h"
#include "tests/chart/support/ChartTestSupport.h"
#include "tests/chart/support/FakeDataSource.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace chartgeo;
using testsupport::EventCounter;
using testsupport::SimSession;
using testsupport::TestLanguage;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kInstrument = 201; // 3000.0, tick 0.2, one decimal
constexpr std::uint32_t kOther = 202;
constexpr std::uint32_t kAccount = 31;
const char* const kBlack = "BlackMainChart";
const char* const kWhite = "WhiteMainChart";

// n one-minute bars from time first, rising slowly around price.
std::vector<BarRecord> bars(std::uint32_t first, int n, float price = 3000.0f) {
    std::vector<BarRecord> out;
    for (int i = 0; i < n; ++i) {
        const float open = price + 0.2f * static_cast<float>(i % 7);
        out.push_back(
            {first + 60u * static_cast<unsigned>(i), open, open + 0.4f, open + 1.0f, open - 0.6f, 10 + i});
    }
    return out;
}

// One bar-data message of up to 120 bars of an answer.
BarData message(std::uint32_t requestID, std::uint32_t instrument, const std::vector<BarRecord>& part,
                bool last) {
    BarData data{};
    data.MsgType = 0x11;
    data.BarDataType = '0';
    data.Completed = last ? 1 : 0;
    data.RequestID = requestID;
    data.Instrument = instrument;
    data.ItemNumber = static_cast<std::uint16_t>(std::min<std::size_t>(part.size(), kMaxBars));
    for (std::size_t i = 0; i < data.ItemNumber; ++i) {
        data.Bars[i] = part[i];
    }
    return data;
}

// Delivers the event, and what its handling posted in turn.
void deliver(QObject* receiver, QEvent* event) {
    QCoreApplication::postEvent(receiver, event);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Whether the pane holds a working-order line of the order.
bool showsWorkingOrder(const QCandleStick& pane, std::uint32_t orderID) {
    for (const auto& [bar, markers] : pane.orderMarkers()) {
        const auto it = markers.find(static_cast<int>(orderID));
        if (it != markers.end() && isWorkingOrder(it->second.order)) {
            return true;
        }
    }
    return false;
}

int dialogAccepting(QDialog& dialog) {
    if (auto* properties = qobject_cast<QIndicatorProperties*>(&dialog)) {
        properties->onOKButtonClicked();
    }
    return dialog.result();
}

} // namespace

class TestChartWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void builtAsTheMainWindowBuildsIt();
    void firstPageAndOlderBarsFromTheSimulator();
    void anEmptySeriesAsksForNoOlderBars();
    void olderBarsKeepLoadingAcrossGaps();
    void aSwitchDuringAHistoryRequestLetsOlderBarsLoadAgain();
    void oneCompletionEventPerRequest();
    void liveTradesAndFollowingTheLastBar();
    void theViewStaysWhereTheTraderPutIt_data();
    void theViewStaysWhereTheTraderPutIt();
    void drawingsKeepTheirBarsWhenALiveBarFillsAGap();
    void everyZoomLevelAndBothEndsOverTheSimulatorsBars();
    void indicatorsAddedModifiedAndRemoved();
    void indicatorsKeptInTheTemplateAcrossARestart();
    void templatesAreSwitchedByName();
    void drawingsSavedAndLoadedPerInstrumentAndBarType();
    void anOrderLineDraggedTwoTicksAmendsOnce();
    void aClickOrADragBackToThePriceSendsNothing();
    void anOrderEndedWhileTheAmendQuestionIsOpenIsNotAmended();
    void theCancelMarkCancels();
    void orderLinesAreHitOnlyWhereTheyAreDrawn();
    void aDoubleClickOpensTheTicketOnTheMarketsSide();
    void lostAccountsLeaveTheChart();
    void droppedContractsGoToTheOwner();
    void screenshots_data();
    void screenshots();

private:
    // A main chart as the main window makes it, with this test's owner.
    std::unique_ptr<QChart> mainChart(const char* templateName = kBlack);
    // The bar series of an instrument, empty (no cached bars), and the simulator's bars loaded into it.
    BarDataAdaptor* loadedSeries(QChart& chart, std::uint32_t instrument);
    std::uint32_t restingOrder(char side, double price);
    // Puts the market near the top of the pane's price range, so buy orders lower down rest.
    void marketNearTheTop(QCandleStick& pane);
    // The pixel row of the chart's price pane whose price truncates to the tick at `price`.
    int rowOfPrice(QCandleStick& pane, double price, double tick);
    // Leaves the chart's pair and shows another one, as the main window does on a change of instrument.
    BarDataAdaptor* switchTo(QChart& chart, std::uint32_t from, BarDataAdaptor* series, std::uint32_t to);

    SimSession m_session;
    QTemporaryDir m_dir;
    std::unique_ptr<IniSetting> m_ini;
    std::unique_ptr<TradeClientDataSource> m_source;
    EventCounter m_owner;
    std::vector<std::unique_ptr<BarDataAdaptor>> m_series;
};

void TestChartWindow::initTestCase() {
    TestLanguage::setUp();
    QVERIFY(m_session.start());
    const QString path = m_dir.filePath("trader-Quorvex.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Configuration]\nActiveConfig=1\n"
               "[Configuration_1]\nConfigName=Black Theme\nMainChartTemplate=BlackMainChart\n"
               "TickDataChartTemplate=BlackTickChart\n"
               "[Configuration_2]\nConfigName=White Theme\nMainChartTemplate=WhiteMainChart\n"
               "TickDataChartTemplate=WhiteTickChart\n"
               "[GeneralChartConfig]\nResetLastBarShownPeriod=5\n");
    file.close();
    m_ini = std::make_unique<IniSetting>(path);
    setChartIniSetting(m_ini.get());
    loadThemeConfigs();
    for (const auto& [name, preset] :
         {std::pair{kBlack, &blackThemePreset}, std::pair{kWhite, &whiteThemePreset}}) {
        ChartTemplate t(name);
        t.applyPreset(*preset);
        t.setShowOrderLine(true);
        t.save();
    }
    loadIndicatorCatalogue(charttest::builtFile("Quorvex.dat"));
    buildDefaultIndicatorInfos();
    loadChartDrawings(QString::fromStdString(SimSession::kUser));
    m_source = std::make_unique<TradeClientDataSource>(m_session.client());
}

void TestChartWindow::cleanupTestCase() {
    m_series.clear();
    setChartDataSource(nullptr);
    m_source.reset();
    setChartIniSetting(nullptr);
    m_session.stop();
}

void TestChartWindow::init() {
    setChartDataSource(m_source.get());
    m_owner.clear();
}

void TestChartWindow::cleanup() {
    setMessageBoxAnswerer(nullptr);
    setDialogRunner(nullptr);
    setFileDialogAnswerer(nullptr);
    GeneralSettings::resetToDefaults();
    TestLanguage::use(TestLanguage::kEnglish);
    QCoreApplication::sendPostedEvents();
}

std::unique_ptr<QChart> TestChartWindow::mainChart(const char* templateName) {
    auto chart = std::make_unique<QChart>(m_ini.get(), -1, templateName, false);
    chart->setOwner(&m_owner);
    chart->resize(1000, 700);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart.get())) {
        return nullptr;
    }
    return chart;
}

BarDataAdaptor* TestChartWindow::loadedSeries(QChart& chart, std::uint32_t instrument) {
    m_series.push_back(std::make_unique<BarDataAdaptor>('0', static_cast<int>(instrument)));
    BarDataAdaptor* series = m_series.back().get();
    const int before = m_owner.count<DataReqCompletedEvent>();
    chart.setInstrumentID(static_cast<int>(instrument));
    if (!chart.setDataAdaptor(series) || !chart.requestInitialBars() ||
        !waitUntil([&] { return m_owner.count<DataReqCompletedEvent>() > before; })) {
        return nullptr;
    }
    return series;
}

std::uint32_t TestChartWindow::restingOrder(char side, double price) {
    std::set<std::uint32_t> ids;
    if (!sendNewOrder(m_session.client(), kInstrument, kAccount, '2', '0', '0', '0', side, price, 0, 3, false,
                      0, false, nullptr, &ids)) {
        return 0;
    }
    std::uint32_t orderID = 0;
    waitUntil([&] {
        m_session.client().withOrderBook(kInstrument, [&](const OrderBook& book) {
            for (const std::uint32_t id : book.allOrders()) {
                const Order report = book.lastExecutionReport(id);
                if (ids.count(report.ClOrdID) && report.OrderID != 0 && isWorkingOrder(report)) {
                    orderID = report.OrderID;
                }
            }
        });
        return orderID != 0;
    });
    return orderID;
}

void TestChartWindow::marketNearTheTop(QCandleStick& pane) {
    const ValueMapping map = *pane.priceMapping();
    const double market = truncateToTick(map.valueAt(pane.paneLayout().plotTop() + 40), 0.2, 1);
    QVERIFY(m_session.simulator().setPrice(kInstrument, market));
    QTest::qWait(300);
}

int TestChartWindow::rowOfPrice(QCandleStick& pane, double price, double tick) {
    const ValueMapping map = *pane.priceMapping();
    const int from = static_cast<int>(map.yOf(price)) - 3;
    for (int y = from; y < from + 6; ++y) {
        if (std::fabs(truncateToTick(map.valueAt(y), tick, 1) - price) < 1e-9) {
            return y;
        }
    }
    return -1;
}

BarDataAdaptor* TestChartWindow::switchTo(QChart& chart, std::uint32_t from, BarDataAdaptor* series,
                                          std::uint32_t to) {
    BarDataAdaptor* old = dynamic_cast<BarDataAdaptor*>(chart.dataAdaptor());
    if (old) {
        old->removeLastBar();
    }
    m_session.client().cancelBarData(static_cast<int>(from), '0');
    if (!series) {
        m_series.push_back(std::make_unique<BarDataAdaptor>('0', static_cast<int>(to)));
        series = m_series.back().get();
    }
    chart.setInstrumentID(static_cast<int>(to));
    chart.setDataAdaptor(series);
    chart.requestInitialBars();
    return series;
}

void TestChartWindow::builtAsTheMainWindowBuildsIt() {
    const std::size_t before = m_session.client().receivers(ReceiverKind::BarData).size();
    {
        std::unique_ptr<QChart> chart = mainChart();
        QVERIFY(chart);
        QCOMPARE(chart->instrumentID(), -1);
        QCOMPARE(chart->templateName(), std::string(kBlack));
        QCOMPARE(chart->splitter()->widget(0), static_cast<QWidget*>(chart->candleStick()));
        QCOMPARE(chart->splitter()->widget(1), static_cast<QWidget*>(chart->indicatorTabWidget()));
        QVERIFY(!chart->indicatorTabWidget()->isVisible());
        QCOMPARE(chart->chartTemplate().backgroundColor(), QColor(16, 16, 16));
        for (const ReceiverKind kind : {ReceiverKind::BarData, ReceiverKind::Order, ReceiverKind::MarketData,
                                        ReceiverKind::AccountRelation, ReceiverKind::Chart}) {
            QVERIFY(m_session.client().receivers(kind).size() >= 1);
        }
        QCOMPARE(m_session.client().receivers(ReceiverKind::BarData).size(), before + 1);
        // A null series changes nothing.
        QVERIFY(!chart->setDataAdaptor(nullptr));
        QCOMPARE(chart->dataAdaptor(), static_cast<DataAdaptor*>(nullptr));
    }
    QCOMPARE(m_session.client().receivers(ReceiverKind::BarData).size(), before);
}

void TestChartWindow::firstPageAndOlderBarsFromTheSimulator() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    BarDataAdaptor* series = loadedSeries(*chart, kInstrument);
    QVERIFY(series);
    QCOMPARE(m_owner.count<DataReqCompletedEvent>(), 1);
    QCOMPARE(chart->barDataRequestID(), 0u);
    const int firstPage = series->size();
    QVERIFY(firstPage > 0);
    QVERIFY(firstPage <= 3 * chart->pageSize());
    QCandleStick& pane = *chart->candleStick();
    QCOMPARE(pane.view().offset + pane.shownCount(), firstPage - 1);

    // At the first bar the pane asks for older bars; the view keeps showing the same bars.
    chart->moveToFirstBar();
    QVERIFY(chart->historyRequestID() != 0);
    const std::uint32_t firstTime = series->firstTime();
    QVERIFY(waitUntil([&] { return chart->historyRequestID() == 0; }));
    QVERIFY(series->size() > firstPage);
    QCOMPARE(series->timeAt(pane.view().offset), firstTime);
    // The simulator's history is a day long: the requests stop once nothing older comes.
    QVERIFY(waitUntil(
        [&] {
            chart->moveToFirstBar();
            return !series->hasMoreHistory();
        },
        30000));
    QVERIFY(series->size() >= firstPage);
}

void TestChartWindow::anEmptySeriesAsksForNoOlderBars() {
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QVERIFY(chart->setDataAdaptor(&series));
    chart->moveToFirstBar();
    QVERIFY(!chart->requestOlderBars());
    QVERIFY(source.barRequests.empty());
    chart.reset();
}

void TestChartWindow::olderBarsKeepLoadingAcrossGaps() {
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    // Fifty bars from a day after the start of time, so the widening window soon reaches back to 0.
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    const std::vector<BarRecord> loaded = bars(200000, 50);
    QVERIFY(series.addBars(static_cast<unsigned short>(loaded.size()), loaded.data()));
    chart->setInstrumentID(static_cast<int>(kInstrument));
    QVERIFY(chart->setDataAdaptor(&series));
    chart->moveToFirstBar();
    QCOMPARE(source.barRequests.size(), std::size_t(1));
    const auto window = [&](std::size_t i) {
        return source.barRequests[i].end - source.barRequests[i].start;
    };
    QCOMPARE(source.barRequests[0].requestType, char(2));
    const std::uint32_t normal = window(0);

    // An empty answer (a night or a weekend): asked again with twice the window, still more history.
    deliver(chart.get(),
            new BarDataUpdateEvent(message(source.barRequests[0].requestId, kInstrument, {}, true)));
    QCOMPARE(source.barRequests.size(), std::size_t(2));
    QVERIFY(window(1) > normal);
    QVERIFY(series.hasMoreHistory());

    // Bars arrive: put in front, and the next request has the normal window again.
    const std::vector<BarRecord> older = bars(200000 - 60 * 30, 30);
    deliver(chart.get(),
            new BarDataUpdateEvent(message(source.barRequests[1].requestId, kInstrument, older, true)));
    QCOMPARE(series.size(), 80);
    QCOMPARE(chart->candleStick()->view().offset, 30);
    chart->moveToFirstBar();
    QCOMPARE(source.barRequests.size(), std::size_t(3));
    QCOMPARE(window(2), normal);

    // Empty answers until the window reaches back past the start of time: then no more history.
    std::size_t asked = source.barRequests.size();
    for (int i = 0; i < 20 && series.hasMoreHistory(); ++i) {
        deliver(chart.get(),
                new BarDataUpdateEvent(message(source.barRequests.back().requestId, kInstrument, {}, true)));
        if (source.barRequests.size() == asked) {
            break;
        }
        asked = source.barRequests.size();
    }
    QVERIFY(!series.hasMoreHistory());
    QCOMPARE(source.barRequests.back().start, 0u);
    chart->moveToFirstBar();
    QCOMPARE(source.barRequests.size(), asked);
    chart.reset();
}

// The trader switches the instrument while older bars are loading (the simulator holds its answers back),
// then comes back: the abandoned request is ended in the trade client and its series is not left busy, so
// older bars load again.
void TestChartWindow::aSwitchDuringAHistoryRequestLetsOlderBarsLoadAgain() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    BarDataAdaptor* series = loadedSeries(*chart, kInstrument);
    QVERIFY(series);
    const int firstPage = series->size();
    QVERIFY(firstPage > 0);

    QVERIFY(m_session.simulator().stall(m_session.sessionId(), 1500));
    chart->moveToFirstBar();
    const std::uint32_t abandoned = chart->historyRequestID();
    QVERIFY(abandoned != 0);
    QVERIFY(!series->isRequestIdle());
    const int completed = m_owner.count<DataReqCompletedEvent>();
    BarDataAdaptor* other = switchTo(*chart, kInstrument, nullptr, kOther);
    QCOMPARE(chart->historyRequestID(), 0u);
    QVERIFY(series->isRequestIdle());
    QCOMPARE(m_session.client().barDataRequests().count(abandoned), std::size_t(0));
    // Once the stall is over the answers come in order: the abandoned one is dropped, the new pair loads.
    QVERIFY(waitUntil([&] { return m_owner.count<DataReqCompletedEvent>() > completed; }));
    QVERIFY(other->size() > 0);
    const int kept = series->size();
    QCOMPARE(kept, firstPage - 1); // the last bar dropped on leaving, nothing older put in front

    // Back: the catch-up, then older bars at the first bar.
    switchTo(*chart, kOther, series, kInstrument);
    QVERIFY(waitUntil([&] { return m_owner.count<DataReqCompletedEvent>() > completed + 1; }));
    const std::uint32_t firstTime = series->firstTime();
    chart->moveToFirstBar();
    QVERIFY(chart->historyRequestID() != 0);
    QVERIFY(chart->historyRequestID() != abandoned);
    QVERIFY(waitUntil([&] { return chart->historyRequestID() == 0; }));
    QVERIFY(series->firstTime() < firstTime);
    QVERIFY(series->isRequestIdle());
    chart.reset();
    QTest::qWait(200); // a further request asked for at the first bar finds no chart and is dropped
}

void TestChartWindow::oneCompletionEventPerRequest() {
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    chart->setInstrumentID(static_cast<int>(kInstrument));
    QVERIFY(chart->setDataAdaptor(&series));
    QVERIFY(chart->requestInitialBars());
    const auto& request = source.barRequests.back();
    QCOMPARE(request.requestType, char(0));
    QCOMPARE(int(request.count), 3 * chart->pageSize());
    QVERIFY(!request.ascending);
    const std::vector<BarRecord> page = bars(1700000000, 200);
    // Newest first, in two parts; a part of another request is ignored.
    std::vector<BarRecord> newest(page.rbegin(), page.rbegin() + 120);
    std::vector<BarRecord> oldest(page.rbegin() + 120, page.rend());
    deliver(chart.get(), new BarDataUpdateEvent(message(request.requestId + 7, kInstrument, newest, true)));
    QCOMPARE(series.size(), 0);
    deliver(chart.get(), new BarDataUpdateEvent(message(request.requestId, kInstrument, newest, false)));
    QCOMPARE(m_owner.count<DataReqCompletedEvent>(), 0);
    deliver(chart.get(), new BarDataUpdateEvent(message(request.requestId, kInstrument, oldest, true)));
    QCOMPARE(series.size(), 200);
    QCOMPARE(m_owner.count<DataReqCompletedEvent>(), 1);
    QCOMPARE(chart->barDataRequestID(), 0u);
    QCOMPARE(chart->candleStick()->view().offset + chart->candleStick()->shownCount(), 199);
    chart.reset();
}

void TestChartWindow::liveTradesAndFollowingTheLastBar() {
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    const std::uint32_t first = 1700000040; // a minute boundary
    const std::vector<BarRecord> loaded = bars(first, 300);
    QVERIFY(series.addBars(300, loaded.data()));
    chart->setInstrumentID(static_cast<int>(kInstrument));
    QVERIFY(chart->setDataAdaptor(&series));
    pane.setLastBarUnShownPeriod(1);
    const std::uint32_t next = first + 300 * 60;
    auto trade = [&](std::uint32_t time, float price) {
        source.trade(kInstrument, time, price, 2);
        deliver(chart.get(), new MarketDataUpdateEvent(kInstrument));
    };

    // A trade of a new minute appends a bar, and the view follows it.
    trade(next + 5, 3001.0f);
    QCOMPARE(series.size(), 301);
    QCOMPARE(pane.view().offset + pane.shownCount(), 300);

    // Three bars of room on the right: new bars fill it before the view moves.
    QVERIFY(pane.moveLeftOrRight(-3));
    QCOMPARE(pane.view().extraOffset, 3);
    const int offset = pane.view().offset;
    trade(next + 65, 3001.2f);
    trade(next + 125, 3001.4f);
    QCOMPARE(pane.view().extraOffset, 1);
    QCOMPARE(pane.view().offset, offset);

    // Scrolled away: updates of the last bar leave the view alone until the period has passed.
    chart->moveToLastBar();
    pane.clearExtraOffset();
    chart->moveToLastBar();
    QVERIFY(pane.moveLeftOrRight(20));
    const int away = pane.view().offset;
    trade(next + 130, 3002.0f);
    QCOMPARE(pane.view().offset, away);
    // The period counts whole seconds and the pane looks once a second: up to three seconds.
    QVERIFY(waitUntil([&] { return pane.isLastBarShown(); }, 6000));
    trade(next + 135, 3002.2f);
    QCOMPARE(pane.view().offset + pane.shownCount(), series.size() - 1);
    chart.reset();
}

void TestChartWindow::theViewStaysWhereTheTraderPutIt_data() {
    QTest::addColumn<bool>("leftMost");
    QTest::newRow("scrolled back") << false;
    QTest::newRow("jump to the left-most") << true;
}

// A view the trader moved away from the last bar (scrolled back, or jumped to the first bar) stays while
// live trades build new bars; the completion of the update request still shows the last bar, and so
// does the next live update once the view has been away longer than the period.
void TestChartWindow::theViewStaysWhereTheTraderPutIt() {
    QFETCH(bool, leftMost);
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    const std::uint32_t first = 1700000040; // a minute boundary
    const std::vector<BarRecord> loaded = bars(first, 300);
    QVERIFY(series.addBars(300, loaded.data()));
    chart->setInstrumentID(static_cast<int>(kInstrument));
    QVERIFY(chart->setDataAdaptor(&series));
    pane.setLastBarUnShownPeriod(3600);
    std::uint32_t minute = first + 300 * 60;
    auto trade = [&](std::uint32_t time, float price) {
        source.trade(kInstrument, time, price, 2);
        deliver(chart.get(), new MarketDataUpdateEvent(kInstrument));
    };
    const auto lastShown = [&] { return pane.view().offset + pane.shownCount(); };
    trade(minute + 5, 3001.0f);
    QCOMPARE(series.size(), 301);
    QCOMPARE(lastShown(), 300);

    int expected = 0;
    if (leftMost) {
        chart->moveToFirstBar();
    } else {
        QVERIFY(pane.moveLeftOrRight(20));
        expected = pane.view().offset;
    }
    QCOMPARE(pane.view().offset, expected);
    QVERIFY(!pane.isLastBarShown());
    for (int i = 1; i <= 4; ++i) {
        minute += 60;
        trade(minute + 1, 3001.0f + 0.2f * static_cast<float>(i)); // a new bar
        trade(minute + 30, 3002.0f);                               // and a change of it
        QCOMPARE(series.size(), 301 + i);
        QCOMPARE(pane.view().offset, expected);
    }

    // The update request's completion shows the last bar.
    QVERIFY(chart->requestInitialBars());
    const auto catchUp = source.barRequests.back();
    QVERIFY(catchUp.update);
    deliver(chart.get(),
            new BarDataUpdateEvent(message(catchUp.requestId, kInstrument, bars(minute + 60, 1), true)));
    QCOMPARE(lastShown(), series.size() - 1);

    // Away again, for longer than the period: the next new bar brings the last bar back.
    pane.setLastBarUnShownPeriod(1);
    QVERIFY(pane.moveLeftOrRight(20));
    const int away = pane.view().offset;
    trade(minute + 125, 3003.0f);
    QCOMPARE(pane.view().offset, away);
    QVERIFY(waitUntil([&] { return pane.isLastBarShown(); }, 6000));
    trade(minute + 185, 3003.2f);
    QCOMPARE(lastShown(), series.size() - 1);
    chart.reset();
}

// A live bar put into a gap of the server's bars when the update request completes: the drawings on the
// bars after the gap keep their bars.
void TestChartWindow::drawingsKeepTheirBarsWhenALiveBarFillsAGap() {
    charttest::FakeDataSource source;
    setChartDataSource(&source);
    BarDataAdaptor series('0', static_cast<int>(kInstrument));
    const std::uint32_t first = 1700000040;
    std::vector<BarRecord> loaded = bars(first, 11);
    loaded.erase(loaded.begin() + 5); // minute 5 is missing
    QVERIFY(series.addBars(static_cast<unsigned short>(loaded.size()), loaded.data()));
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    chart->setInstrumentID(static_cast<int>(kInstrument));
    QVERIFY(chart->setDataAdaptor(&series));
    const auto minute = [&](int n) { return first + 60u * static_cast<unsigned>(n); };
    DrawingList list;
    list.vertiLines.push_back(std::make_unique<VertiLineDrawing>());
    list.vertiLines.back()->time = minute(8);
    list.vertiLines.push_back(std::make_unique<VertiLineDrawing>());
    list.vertiLines.back()->time = minute(2);
    list.obliqueLines.push_back(std::make_unique<ObliqueLineDrawing>());
    list.obliqueLines.back()->time1 = minute(3);
    list.obliqueLines.back()->time2 = minute(8);
    list.obliqueLines.back()->price1 = 3000.0;
    list.obliqueLines.back()->price2 = 3001.0;
    list.images.push_back(std::make_unique<ImageDrawing>());
    list.images.back()->time = minute(10);
    list.images.back()->price = 3000.5;
    list.images.back()->imagePath = ":/images/arrow_up.png";
    pane.setDrawingList(&list);
    const DrawingList& shown = *pane.drawingList();
    QCOMPARE(shown.vertiLines[0]->barIndex, 7);
    QCOMPARE(shown.images[0]->barIndex, 9);

    // The catch-up is outstanding while a live trade falls into minute 5; the answer brings nothing new.
    QVERIFY(chart->requestInitialBars());
    source.trade(kInstrument, minute(5) + 10, 3000.4f, 3);
    deliver(chart.get(), new MarketDataUpdateEvent(kInstrument));
    QCOMPARE(series.size(), 10);
    deliver(chart.get(),
            new BarDataUpdateEvent(message(source.barRequests.back().requestId, kInstrument, {}, true)));
    QCOMPARE(series.size(), 11);
    QCOMPARE(series.timeAt(5), minute(5));
    QCOMPARE(shown.vertiLines[0]->barIndex, 8);
    QCOMPARE(series.timeAt(shown.vertiLines[0]->barIndex), minute(8));
    QCOMPARE(series.timeAt(shown.vertiLines[1]->barIndex), minute(2));
    QCOMPARE(series.timeAt(shown.obliqueLines[0]->index1), minute(3));
    QCOMPARE(series.timeAt(shown.obliqueLines[0]->index2), minute(8));
    QCOMPARE(series.timeAt(shown.images[0]->barIndex), minute(10));
    pane.setDrawingList(nullptr);
    chart.reset();
}

void TestChartWindow::everyZoomLevelAndBothEndsOverTheSimulatorsBars() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    BarDataAdaptor* series = loadedSeries(*chart, kInstrument);
    QVERIFY(series);
    QCandleStick& pane = *chart->candleStick();
    const auto lastShown = [&] { return pane.view().offset + pane.shownCount(); };
    chart->moveToLastBar();
    QCOMPARE(lastShown(), series->size() - 1);
    // Out to level 12 and in to level 1: the last bar stays at the right end; beyond, refused.
    while (pane.view().zoom < kMaxZoom) {
        QVERIFY(chart->zoomInOrOut(-1));
        QCOMPARE(lastShown(), series->size() - 1);
    }
    QVERIFY(!chart->zoomInOrOut(-1));
    while (pane.view().zoom > kMinZoom) {
        QVERIFY(chart->zoomInOrOut(1));
        QCOMPARE(lastShown(), series->size() - 1);
    }
    QVERIFY(!chart->zoomInOrOut(1));
    QCOMPARE(pane.view().zoom, kMinZoom);

    // Scrolled to either end, the next step is refused and the view stays.
    chart->moveToFirstBar();
    QCOMPARE(pane.view().offset, 0);
    QVERIFY(!pane.moveLeftOrRight(1));
    QCOMPARE(pane.view().offset, 0);
    // No events are handled in this loop, so the older bars asked for at the first bar do not come in yet.
    const int size = series->size();
    int steps = 0;
    while (pane.moveLeftOrRight(-1) && steps <= size) {
        ++steps;
    }
    QCOMPARE(pane.view().offset, size - 1);
    QVERIFY(!pane.moveLeftOrRight(-1));
    QCOMPARE(pane.view().offset, size - 1);
    chart->resetZoom();
    chart.reset();
    QTest::qWait(200); // the answer to the history request finds no chart and is dropped
}

void TestChartWindow::indicatorsAddedModifiedAndRemoved() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QVERIFY(loadedSeries(*chart, kInstrument));
    int warnings = 0;
    setMessageBoxAnswerer([&](QMessageBox& box) {
        if (box.text() == "The indicator with the same properties already exists, please try again.") {
            ++warnings;
        }
        return int(QMessageBox::Ok);
    });
    setDialogRunner(dialogAccepting);

    // From the main window's menu: the properties dialog, then a tab.
    chart->addIndicator(QString("MACD"));
    QCOMPARE(chart->getIndicatorCount(), 1);
    QVERIFY(chart->indicatorTabWidget()->isVisible());
    chart->addIndicator(QString("MACD"));
    QCOMPARE(warnings, 1);
    QCOMPARE(chart->indicatorTabWidget()->count(), 1);
    IndicatorInfoWithNames other = defaultIndicatorInfo("MACD");
    other.info.optInputValues[0] = 10;
    chart->addIndicator("MACD", other);
    QCOMPARE(chart->indicatorTabWidget()->count(), 2);

    // The volume average sits between the price pane and the tabs.
    chart->addIndicator("MAVOLUME", defaultIndicatorInfo("MAVOLUME"));
    QCOMPARE(chart->splitter()->count(), 3);
    QCOMPARE(chart->splitter()->widget(1), static_cast<QWidget*>(chart->indicatorPanes().back()));
    QCOMPARE(chart->splitter()->widget(2), static_cast<QWidget*>(chart->indicatorTabWidget()));

    // Overlays through the price pane's menu post their addition to the chart.
    chart->candleStick()->addIndicator("MA");
    QCoreApplication::sendPostedEvents();
    QCOMPARE(chart->candleStick()->overlays().size(), std::size_t(1));
    QCOMPARE(chart->getIndicatorCount(), 3);
    QVERIFY(!chart->grab().isNull());

    // Modify a pane: a new value through the dialog.
    QTIndicator* macd = chart->indicatorPanes().front();
    setDialogRunner([](QDialog& dialog) {
        auto& properties = static_cast<QIndicatorProperties&>(dialog);
        properties.parameterEdit(0)->setText("8");
        properties.onOKButtonClicked();
        return dialog.result();
    });
    QMetaObject::invokeMethod(macd, "modifyIndicator");
    QCOMPARE(macd->indicatorInfo()->info.optInputValues[0], 8.0);

    // Delete the panes through their own menu action: the last tab hides the tab widget.
    for (QTIndicator* pane : std::vector<QTIndicator*>(chart->indicatorPanes())) {
        QMetaObject::invokeMethod(pane, "deleteIndicator");
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(chart->getIndicatorCount(), 0);
    QVERIFY(!chart->indicatorTabWidget()->isVisible());
    QCOMPARE(chart->splitter()->count(), 2);
    QVERIFY(chart->removeIndicator("MA", defaultIndicatorInfo("MA")));
    QVERIFY(chart->candleStick()->overlays().empty());
}

void TestChartWindow::indicatorsKeptInTheTemplateAcrossARestart() {
    {
        std::unique_ptr<QChart> chart = mainChart();
        QVERIFY(chart);
        chart->removeAllIndicators();
        chart->addIndicator("RSI", defaultIndicatorInfo("RSI"));
        chart->addIndicator("MACD", defaultIndicatorInfo("MACD"));
        chart->addIndicator("MAVOLUME", defaultIndicatorInfo("MAVOLUME"));
        IndicatorInfoWithNames ma = defaultIndicatorInfo("MA");
        ma.info.optInputValues[0] = 7;
        chart->addIndicator("MA", ma);
        chart->addIndicator("BBANDS", defaultIndicatorInfo("BBANDS"));
        chart->indicatorTabWidget()->tabBar()->moveTab(0, 1); // the user puts MACD first
        chart->saveIndicators();
    }
    m_ini->sync();
    IniSetting reread(m_ini->filePath());
    setChartIniSetting(&reread);
    {
        std::unique_ptr<QChart> chart = mainChart();
        QVERIFY(chart);
        QCOMPARE(chart->getIndicatorCount(), 3);
        QCOMPARE(chart->indicatorTabWidget()->tabText(0), QString("MACD"));
        QCOMPARE(chart->indicatorTabWidget()->tabText(1), QString("RSI"));
        QCOMPARE(chart->splitter()->widget(1), static_cast<QWidget*>(chart->indicatorPanes().front()));
        QCOMPARE(chart->indicatorPanes().front()->name(), std::string("MAVOLUME"));
        QCOMPARE(chart->candleStick()->overlays().size(), std::size_t(2));
        QCOMPARE(chart->candleStick()->overlays()[0]->info.info.optInputValues[0], 7.0);
        QCOMPARE(chart->candleStick()->overlays()[1]->name, std::string("BBANDS"));
        chart->removeAllIndicators();
        chart->saveIndicators();
    }
    setChartIniSetting(m_ini.get());
}

void TestChartWindow::templatesAreSwitchedByName() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QVERIFY(!chart->setTemplate(""));
    QVERIFY(!chart->reloadTemplate(kWhite));
    QCOMPARE(chart->chartTemplate().backgroundColor(), QColor(16, 16, 16));
    QVERIFY(chart->setTemplate(kWhite));
    QCOMPARE(chart->templateName(), std::string(kWhite));
    QCOMPARE(chart->chartTemplate().backgroundColor(), QColor(255, 255, 255));
    QVERIFY(chart->reloadTemplate(kWhite));
}

void TestChartWindow::drawingsSavedAndLoadedPerInstrumentAndBarType() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    pane.setDrawingList(nullptr);
    chart->setDrawingType(HorizLine, QString());
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(pane.drawingList()->horizLines.size(), std::size_t(1));
    const double price = pane.drawingList()->horizLines[0]->price;
    // An image path the text form could not keep arms no tool.
    chart->setDrawingType(HandUp, ":/images/a,b.png");
    QCOMPARE(pane.drawingType(), NoDrawing);
    // One drawing of every other kind, placed with its tool.
    chart->setDrawingType(VertiLine, QString());
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(200, 200));
    chart->setDrawingType(ObliqueLine, QString());
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(150, 400));
    QTest::mouseMove(&pane, QPoint(300, 320));
    QTest::mouseMove(&pane, QPoint(450, 250));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(450, 250));
    const char* const images[] = {":/images/hand_up.png",   ":/images/hand_down.png",
                                  ":/images/arrow_up.png",  ":/images/arrow_down.png",
                                  ":/images/stop_sign.png", ":/images/check_sign.png"};
    for (int tool = HandUp; tool <= CheckSign; ++tool) {
        chart->setDrawingType(static_cast<DrawingType>(tool), images[tool - HandUp]);
        QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(520 + 40 * (tool - HandUp), 450));
    }
    const DrawingList& placed = *pane.drawingList();
    QCOMPARE(placed.vertiLines.size(), std::size_t(1));
    QCOMPARE(placed.obliqueLines.size(), std::size_t(1));
    QCOMPARE(placed.images.size(), std::size_t(6));
    const QString placedText = placed.toString();

    // Another instrument: the drawing is saved under the one the chart leaves.
    chart->setInstrumentID(static_cast<int>(kOther));
    QVERIFY(loadedSeries(*chart, kOther));
    QVERIFY(pane.drawingList()->isEmpty());
    const DrawingList* saved = findChartDrawings(kInstrument, '0');
    QVERIFY(saved);
    QCOMPARE(saved->horizLines.size(), std::size_t(1));
    QCOMPARE(saved->horizLines[0]->price, price);
    QCOMPARE(saved->toString(), placedText);
    QVERIFY(!findChartDrawings(kOther, '0') || findChartDrawings(kOther, '0')->isEmpty());

    // Back: loaded again; and the stored row reads back in a new store, as at the next start.
    QVERIFY(loadedSeries(*chart, kInstrument));
    QCOMPARE(pane.drawingList()->horizLines.size(), std::size_t(1));
    QCOMPARE(pane.drawingList()->toString(), placedText);
    ChartDrawingStore store;
    store.load(chartDrawingStore().databaseFile(), nowUtc());
    QVERIFY(store.find(kInstrument, '0'));
    QCOMPARE(store.find(kInstrument, '0')->horizLines.size(), std::size_t(1));
    pane.setDrawingList(nullptr);
    chart->saveDrawings();
}

void TestChartWindow::anOrderLineDraggedTwoTicksAmendsOnce() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    BarDataAdaptor* series = loadedSeries(*chart, kInstrument);
    QVERIFY(series);
    marketNearTheTop(pane);
    const ValueMapping map = *pane.priceMapping();
    const double middle = truncateToTick(map.valueAt(pane.paneLayout().plotTop() + 200), 0.2, 1);
    const std::uint32_t orderID = restingOrder('1', middle);
    QVERIFY(orderID != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, orderID); }));
    m_session.simulator().clearOrderRequests();
    const int from = rowOfPrice(pane, middle, 0.2);
    const double target = middle + 0.4;
    const int to = rowOfPrice(pane, target, 0.2);
    QVERIFY(from > 0 && to > 0);
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, from));
    QCOMPARE(pane.draggedOrder(), static_cast<int>(orderID));
    QTest::mouseMove(&pane, QPoint(400, (from + to) / 2));
    QTest::mouseMove(&pane, QPoint(400, to));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, to));
    QCOMPARE(pane.draggedOrder(), 0);
    std::vector<Order> requests;
    QVERIFY(waitUntil([&] {
        requests = m_session.simulator().orderRequests();
        return !requests.empty();
    }));
    QTest::qWait(200);
    requests = m_session.simulator().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].MsgType, 'G');
    QCOMPARE(requests[0].OrderID, orderID);
    QCOMPARE(requests[0].Price, target);
    QCOMPARE(requests[0].OrderQty, 3);
    cancelOrder(m_session.client(), kInstrument, orderID);
}

void TestChartWindow::aClickOrADragBackToThePriceSendsNothing() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    marketNearTheTop(pane);
    const ValueMapping map = *pane.priceMapping();
    const double price = truncateToTick(map.valueAt(pane.paneLayout().plotTop() + 150), 0.2, 1);
    const std::uint32_t orderID = restingOrder('1', price);
    QVERIFY(orderID != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, orderID); }));
    m_session.simulator().clearOrderRequests();
    const int row = rowOfPrice(pane, price, 0.2);
    QVERIFY(row > 0);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(400, row));
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, row));
    QTest::mouseMove(&pane, QPoint(400, row - 40));
    QTest::mouseMove(&pane, QPoint(400, row));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, row));
    // With the double confirmation on, a cancelled box sends nothing either.
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    int asked = 0;
    setMessageBoxAnswerer([&](QMessageBox&) {
        ++asked;
        return int(QMessageBox::Cancel);
    });
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, row));
    QTest::mouseMove(&pane, QPoint(400, row - 40));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, row - 40));
    QCOMPARE(asked, 1);
    QTest::qWait(300);
    QVERIFY(m_session.simulator().orderRequests().empty());
    setMessageBoxAnswerer(nullptr);
    cancelOrder(m_session.client(), kInstrument, orderID);
}

void TestChartWindow::anOrderEndedWhileTheAmendQuestionIsOpenIsNotAmended() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    marketNearTheTop(pane);
    const double price =
        truncateToTick(pane.priceMapping()->valueAt(pane.paneLayout().plotTop() + 150), 0.2, 1);
    const std::uint32_t orderID = restingOrder('1', price);
    QVERIFY(orderID != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, orderID); }));
    m_session.simulator().clearOrderRequests();
    const int row = rowOfPrice(pane, price, 0.2);
    QVERIFY(row > 0);
    // The order is cancelled (from elsewhere) while the question is open; the trader then says yes.
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    bool endedMeanwhile = false;
    setMessageBoxAnswerer([&](QMessageBox&) {
        cancelOrder(m_session.client(), kInstrument, orderID);
        endedMeanwhile = waitUntil([&] {
            const std::optional<OrderBook> book = m_session.client().orderBook(kInstrument);
            return book && book->lastExecutionReport(orderID).OrdStatus == '4';
        });
        return int(QMessageBox::Ok);
    });
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, row));
    QTest::mouseMove(&pane, QPoint(400, row - 40));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, row - 40));
    setMessageBoxAnswerer(nullptr);
    GeneralSettings::setIsOrderToBeDblConfirmed(false);
    QVERIFY(endedMeanwhile);
    QTest::qWait(300);
    const std::vector<Order> requests = m_session.simulator().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].MsgType, 'F');
}

void TestChartWindow::theCancelMarkCancels() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    marketNearTheTop(pane);
    const double price =
        truncateToTick(pane.priceMapping()->valueAt(pane.paneLayout().plotTop() + 250), 0.2, 1);
    const std::uint32_t orderID = restingOrder('1', price);
    QVERIFY(orderID != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, orderID); }));
    m_session.simulator().clearOrderRequests();
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(8, rowOfPrice(pane, price, 0.2)));
    std::vector<Order> requests;
    QVERIFY(waitUntil([&] {
        requests = m_session.simulator().orderRequests();
        return !requests.empty();
    }));
    QCOMPARE(requests[0].MsgType, 'F');
    QCOMPARE(requests[0].OrderID, orderID);
    // The cancelled order keeps its marker but draws no line and cannot be taken.
    QVERIFY(waitUntil([&] {
        for (const auto& [bar, markers] : pane.orderMarkers()) {
            const auto it = markers.find(static_cast<int>(orderID));
            if (it != markers.end() && it->second.order.OrdStatus == OrdStatus::Canceled) {
                return true;
            }
        }
        return false;
    }));
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, rowOfPrice(pane, price, 0.2)));
    QCOMPARE(pane.draggedOrder(), 0);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, rowOfPrice(pane, price, 0.2)));
}

// Working orders whose lines lie outside the shown prices are not drawn, so no press takes them: not one on
// the time axis at the row of such a line, nor one an indicator pane hands on from below the price pane
// (in its left margin, where the cancel marks would be, or in its plot).
void TestChartWindow::orderLinesAreHitOnlyWhereTheyAreDrawn() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    chart->removeAllIndicators();
    chart->addIndicator("MACD", defaultIndicatorInfo("MACD"));
    QCOMPARE(chart->indicatorPanes().size(), std::size_t(1));
    QTIndicator& macd = *chart->indicatorPanes().front();
    chart->splitter()->setSizes({420, 280});
    QVERIFY(waitUntil([&] { return macd.isVisible() && macd.height() > 100; }));
    marketNearTheTop(pane);
    const double tick = 0.2;
    const ValueMapping map = *pane.priceMapping();
    const PricePaneLayout layout = pane.paneLayout();

    // An order whose line falls on the time axis, just below the plot.
    double belowPlot = truncateToTick(map.valueAt(layout.plotBottom()), tick, 1);
    while (map.yOf(belowPlot) < layout.plotBottom() + 2) {
        belowPlot = truncateToTick(belowPlot - tick, tick, 1);
    }
    const int axisRow = static_cast<int>(std::lround(map.yOf(belowPlot)));
    QVERIFY(axisRow < pane.height() - 1);
    // An order whose line lies at the height of the middle of the MACD pane.
    const QPoint inMacd(2, macd.height() / 2);
    const int macdRowInPane = pane.mapFromGlobal(macd.mapToGlobal(inMacd)).y();
    QVERIFY(macdRowInPane > pane.height());
    const double belowPane = truncateToTick(map.valueAt(macdRowInPane), tick, 1);
    const int macdRow = inMacd.y() + static_cast<int>(std::lround(map.yOf(belowPane))) - macdRowInPane;
    QVERIFY(macdRow > 0 && macdRow < macd.height());
    QVERIFY(belowPane > 0);

    const std::uint32_t axisOrder = restingOrder('1', belowPlot);
    const std::uint32_t paneOrder = restingOrder('1', belowPane);
    QVERIFY(axisOrder != 0 && paneOrder != 0);
    QVERIFY(
        waitUntil([&] { return showsWorkingOrder(pane, axisOrder) && showsWorkingOrder(pane, paneOrder); }));
    m_session.simulator().clearOrderRequests();
    // No box may come up either (a pending order's refusal, a confirmation).
    int boxes = 0;
    setMessageBoxAnswerer([&](QMessageBox&) {
        ++boxes;
        return int(QMessageBox::Cancel);
    });

    // On the time axis: at the left edge (where a cancel mark would be) and further in, with a drag.
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(8, axisRow));
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, axisRow));
    QCOMPARE(pane.draggedOrder(), 0);
    QTest::mouseMove(&pane, QPoint(400, axisRow - 100));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, axisRow - 100));
    // In the MACD pane: its left margin, then a drag in its plot.
    QTest::mouseClick(&macd, Qt::LeftButton, {}, QPoint(2, macdRow));
    QTest::mousePress(&macd, Qt::LeftButton, {}, QPoint(300, macdRow));
    QCOMPARE(pane.draggedOrder(), 0);
    QTest::mouseMove(&macd, QPoint(300, macdRow - 60));
    QTest::mouseRelease(&macd, Qt::LeftButton, {}, QPoint(300, macdRow - 60));
    QTest::qWait(300);
    QVERIFY(m_session.simulator().orderRequests().empty());
    QCOMPARE(boxes, 0);
    QVERIFY(showsWorkingOrder(pane, axisOrder) && showsWorkingOrder(pane, paneOrder));
    // The context menu at such a row names no order either.
    QMenu menu;
    QTest::mouseMove(&pane, QPoint(400, axisRow));
    pane.fillContextMenu(menu);
    QCOMPARE(pane.contextOrder(), 0);
    cancelOrder(m_session.client(), kInstrument, axisOrder);
    cancelOrder(m_session.client(), kInstrument, paneOrder);
    chart->removeAllIndicators();
    chart->saveIndicators();
}

void TestChartWindow::aDoubleClickOpensTheTicketOnTheMarketsSide() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    const double market =
        truncateToTick(pane.priceMapping()->valueAt(pane.paneLayout().plotTop() + 200), 0.2, 1);
    QVERIFY(m_session.simulator().setPrice(kInstrument, market));
    QVERIFY(waitUntil([&] {
        const std::optional<MarketDataRecord> quote = m_session.client().marketData(kInstrument);
        return quote && std::fabs(quote->getPrice(5) - market) < 1e-3;
    }));
    QTest::qWait(100);
    struct Ticket {
        bool buy = false;
        double price = 0;
        QDialog* dialog = nullptr;
    } seen;
    setDialogRunner([&](QDialog& dialog) {
        seen.dialog = &dialog;
        auto* buy = dialog.findChild<QPushButton*>("m_buyButton");
        auto* sell = dialog.findChild<QPushButton*>("m_sellButton");
        auto* price = dialog.findChild<QDoubleSpinBox*>("m_priceSpinBox");
        seen.buy = buy && sell && buy->width() > sell->width();
        seen.price = price ? price->value() : 0;
        return int(QDialog::Rejected);
    });
    // Exactly at the last price: a buy ticket at that price.
    QTest::mouseDClick(&pane, Qt::LeftButton, {}, QPoint(400, rowOfPrice(pane, market, 0.2)));
    QVERIFY(seen.dialog);
    QCOMPARE(seen.dialog, static_cast<QDialog*>(pane.orderTicket()));
    QVERIFY(seen.buy);
    QCOMPARE(seen.price, market);
    // One tick above it: the same ticket, now a sell.
    QDialog* first = seen.dialog;
    seen = {};
    QTest::mouseDClick(&pane, Qt::LeftButton, {}, QPoint(400, rowOfPrice(pane, market + 0.2, 0.2)));
    QCOMPARE(seen.dialog, first);
    QVERIFY(!seen.buy);
    QCOMPARE(seen.price, market + 0.2);
}

void TestChartWindow::lostAccountsLeaveTheChart() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    QVERIFY(loadedSeries(*chart, kInstrument));
    const std::uint32_t orderID = restingOrder('1', 2900.0);
    QVERIFY(orderID != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(*chart->candleStick(), orderID); }));
    deliver(chart.get(), new UserAccountRelationUpdateEvent(kAccount, 'A'));
    QVERIFY(!chart->candleStick()->orderMarkers().empty());
    deliver(chart.get(), new UserAccountRelationUpdateEvent(kAccount, 'D'));
    for (const auto& [bar, markers] : chart->candleStick()->orderMarkers()) {
        QVERIFY(markers.empty());
    }
    cancelOrder(m_session.client(), kInstrument, orderID);
}

void TestChartWindow::droppedContractsGoToTheOwner() {
    std::unique_ptr<QChart> chart = mainChart();
    QVERIFY(chart);
    chart->onContractsDropped({202u, 203u});
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_owner.count<ContractChangedEvent>(), 1);
    chart->onContractsDropped({});
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_owner.count<ContractChangedEvent>(), 1);
}

void TestChartWindow::screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese}) {
        for (const QString& theme : {QString("black"), QString("white")}) {
            QTest::newRow(qPrintable(language + "-" + theme)) << language << theme;
        }
    }
}

void TestChartWindow::screenshots() {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QVERIFY(TestLanguage::use(language));
    std::unique_ptr<QChart> chart = mainChart(theme == "black" ? kBlack : kWhite);
    QVERIFY(chart);
    chart->removeAllIndicators();
    QCandleStick& pane = *chart->candleStick();
    QVERIFY(loadedSeries(*chart, kInstrument));
    chart->addIndicator("MA", defaultIndicatorInfo("MA"));
    chart->addIndicator("BBANDS", defaultIndicatorInfo("BBANDS"));
    chart->addIndicator("MAVOLUME", defaultIndicatorInfo("MAVOLUME"));
    chart->addIndicator("MACD", defaultIndicatorInfo("MACD"));
    chart->splitter()->setSizes({420, 110, 170});

    // Three drawings and two order lines.
    pane.setDrawingList(nullptr);
    const PricePaneLayout layout = pane.paneLayout();
    chart->setDrawingType(HorizLine, QString());
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(layout.plotLeft() + 100, layout.plotTop() + 60));
    chart->setDrawingType(ObliqueLine, QString());
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(layout.plotLeft() + 60, layout.plotBottom() - 40));
    QTest::mouseMove(&pane, QPoint(layout.plotLeft() + 300, layout.plotTop() + 120));
    QTest::mouseMove(&pane, QPoint(layout.plotLeft() + 500, layout.plotTop() + 90));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(layout.plotLeft() + 500, layout.plotTop() + 90));
    chart->setDrawingType(ArrowUp, ":/images/arrow_up.png");
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(layout.plotLeft() + 700, layout.plotBottom() - 60));
    const ValueMapping map = *pane.priceMapping();
    const std::uint32_t buy =
        restingOrder('1', truncateToTick(map.valueAt(layout.plotBottom() - 30), 0.2, 1));
    const std::uint32_t sell = restingOrder('2', truncateToTick(map.valueAt(layout.plotTop() + 30), 0.2, 1));
    QVERIFY(buy != 0 && sell != 0);
    QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, buy) && showsWorkingOrder(pane, sell); }));
    QTest::mouseMove(&pane, QPoint(layout.plotLeft() + 420, layout.plotTop() + 150));
    QVERIFY(testsupport::saveScreenshot(chart.get(), "QChart", theme));
    cancelOrder(m_session.client(), kInstrument, buy);
    cancelOrder(m_session.client(), kInstrument, sell);
    chart->removeAllIndicators();
    chart->saveIndicators();
    pane.setDrawingList(nullptr);
    chart->saveDrawings();
}

QTEST_MAIN(TestChartWindow)
#include "tst_chart_window.moc"
