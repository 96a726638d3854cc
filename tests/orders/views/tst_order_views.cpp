// The order views with the real trade client against the simulated trading server on 127.0.0.1: an
// order's life (placed, partly filled, amended through the price popup, filled) through the working
// orders, the history, the fill alerts and the positions; cancels from the cancel mark, a cancel reject,
// orders ended by the server; the positions tree with spread legs and an account summary; a restart of
// the client that restores the day's orders with no alert shown; the details dialog; and the screenshots
// of a trading day in English and Chinese.

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include "app/core/ExchangeConfig.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/ops/OrderOperations.h"
#include "orders/ops/SyntheticAmendHelper.h"
#include "orders/viewlogic/OrderRowValues.h"
#include "orders/views/FillAlertsDialog.h"
#include "orders/views/OrderDetailDialog.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/OrderTableCells.h"
#include "orders/views/OrderViews.h"
#include "orders/views/RejectAlertsDialog.h"
#include "orders/views/Throttles.h"
#include "orders/views/UserPositionDialog.h"
#include "orders/views/WorkingOrderDialog.h"
#include "shell/KeptCellText.h"
#include "shell/MyItemDelegate.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QTableWidgetEx.h"
#include "shell/QTreeWidgetWithGrid.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "sim/Simulator.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

using testsupport::SimSession;
using testsupport::TestLanguage;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kAccountA = 31;
constexpr std::uint32_t kAccountB = 32;
constexpr std::uint32_t kFuture = 201; // SIMX C201 at 3000.0, tick 0.2, one decimal
constexpr std::uint32_t kSecond = 202;
constexpr std::uint32_t kThird = 203;
constexpr std::uint32_t kSpread = 900;
constexpr std::uint32_t kNoRate = 204; // in a currency the server lists no rate for

// The windows the main window makes after logon, made by the program's own construction of them (the
// order pages with their synthetic amendment), placed as it places them.
struct Views {
    QWidget mainWindow;
    OrderViews orders;
    QTabWidget tabs;
    OrderHistoryDialog* history;
    WorkingOrderDialog* working;
    UserPositionDialog* positions;
    FillAlertsDialog fills{&mainWindow};
    RejectAlertsDialog rejects{&mainWindow};

    explicit Views(bool showMargin = true)
        : orders(shellTradeClient(), showMargin), history(orders.history()), working(orders.working()),
          positions(orders.positions()) {
        setMainWidget(&mainWindow);
        tabs.addTab(working, QStringLiteral("Working-Orders"));
        tabs.addTab(history, QStringLiteral("Completed-Orders"));
        tabs.addTab(positions, QStringLiteral("Positions"));
        tabs.resize(1024, 400);
    }
};

// A named label's or push button's text, and the button itself.
template <class T> T* childOf(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("no %s", name);
    }
    return widget;
}

QString textOf(QWidget& parent, const char* name) {
    if (const auto* button = parent.findChild<QPushButton*>(QLatin1String(name))) {
        return button->text();
    }
    return childOf<QLabel>(parent, name)->text();
}

QString cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QString stored(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->whatsThis() : QString();
}

// The row of a working order by its ClOrdID, -1 when it has none.
int workingRowOfClOrdID(const WorkingOrderDialog& view, std::uint32_t clOrdID) {
    const QTableWidget* t = view.table();
    for (int row = 0; row < t->rowCount(); ++row) {
        if (cell(t, row, WorkingOrderDialog::ClOrdIdColumn) == QString::number(clOrdID)) {
            return row;
        }
    }
    return -1;
}

// A limit order; its ClOrdID, 0 when it was not handed over.
std::uint32_t placeLimit(TradeClient& client, std::uint32_t account, std::uint32_t instrument, char side,
                         double price, std::int32_t quantity) {
    std::set<std::uint32_t> ids;
    if (!sendNewOrder(client, instrument, account, '2', '0', '0', '0', side, price, 0.0, quantity, false, 0,
                      false, nullptr, &ids) ||
        ids.size() != 1) {
        return 0;
    }
    return *ids.begin();
}

// The OrderID the server gave the order, once the working view shows it.
std::uint32_t acknowledgedOrderId(const WorkingOrderDialog& view, std::uint32_t clOrdID) {
    std::uint32_t orderID = 0;
    waitUntil([&] {
        const int row = workingRowOfClOrdID(view, clOrdID);
        orderID = row < 0 ? 0 : cell(view.table(), row, WorkingOrderDialog::IdColumn).toUInt();
        return orderID != 0;
    });
    return orderID;
}

Order lastReport(TradeClient& client, std::uint32_t instrument, std::uint32_t orderID) {
    return client.orderBook(instrument)->lastExecutionReport(orderID);
}

QPoint cellCentre(QTableWidget* table, int row, int column) {
    return table->visualItemRect(table->item(row, column)).center();
}

quorvex::sim::InstrumentSpec extraInstrument(const quorvex::sim::SimConfig& c, std::uint32_t id,
                                             const char* currency) {
    quorvex::sim::InstrumentSpec instr = c.instruments.front();
    instr.id = id;
    // Appended piecewise: GCC 12 misreads "X" + std::to_string(id) under -Wrestrict in optimised builds.
    std::string code("X");
    code.append(std::to_string(id));
    instr.symbol = code;
    instr.code = code;
    instr.exchSecurityId = instr.code;
    instr.currency = currency;
    instr.referencePrice = 50.0;
    return instr;
}

// The session's configuration with a calendar spread of C201 and C202, an instrument in a currency without a
// rate, and start-of-day positions: a long of 3 C203 and the spread's two legs in account A, a short of 4
// in the instrument without a rate in account B.
quorvex::sim::SimConfig tradingDayConfig() {
    quorvex::sim::SimConfig c = SimSession::defaultConfig();
    quorvex::sim::InstrumentSpec spread = extraInstrument(c, kSpread, "USDT");
    spread.type = 'R';
    spread.legs = {{kFuture, 1.0, 1}, {kSecond, 1.0, -1}};
    spread.referencePrice = 2880.0;
    c.instruments.push_back(spread);
    c.instruments.push_back(extraInstrument(c, kNoRate, "XYZ"));
    c.positions.push_back({kAccountA, kThird, 0, 0, 3, 45.6, 400.0});
    c.positions.push_back({kAccountA, kFuture, kSpread, 0, 2, 2990.0, 0.0});
    c.positions.push_back({kAccountA, kSecond, kSpread, 0, -2, 119.0, 0.0});
    c.positions.push_back({kAccountB, kNoRate, 0, 0, -4, 50.0, 0.0});
    return c;
}

// Four accounts of 100,000 at the start of the day, warned below 80% and forced flat below 50%: A long 10
// C201 bought at 3050 with the market at 3000 (-25,000: 75%), B short 10 C202 sold at 10 with the market
// at 120 (-55,000: 45%), C long 1 C203 at the market (100%), D without positions. Multiplier 10 / 0.2.
constexpr std::uint32_t kAccountC = 33;
constexpr std::uint32_t kAccountD = 34;
quorvex::sim::SimConfig riskConfig() {
    quorvex::sim::SimConfig c = SimSession::defaultConfig();
    for (const std::uint32_t id : {kAccountC, kAccountD}) {
        quorvex::sim::AccountSpec a = c.accounts.front();
        a.id = id;
        a.code = "ACC-" + std::to_string(id);
        c.accounts.push_back(a);
        c.users.front().accounts.push_back(id);
    }
    for (quorvex::sim::AccountSpec& a : c.accounts) {
        a.sodNlv = 100000.0;
        a.warningLevel = 0.8f;
        a.forceFlatLevel = 0.5f;
    }
    c.positions.push_back({kAccountA, kFuture, 0, 0, 10, 3050.0, 0.0});
    c.positions.push_back({kAccountB, kSecond, 0, 0, -10, 10.0, 0.0});
    c.positions.push_back({kAccountC, kThird, 0, 0, 1, 45.6, 0.0});
    return c;
}

} // namespace

class TestOrderViews : public QObject {
    Q_OBJECT

private:
    SimSession m_session;
    std::unique_ptr<Views> m_views;
    QTemporaryDir m_dir;
    std::unique_ptr<IniSetting> m_settings;

    TradeClient& client() { return m_session.client(); }
    quorvex::sim::Simulator& sim() { return m_session.simulator(); }

    // A session whose windows are made where the main window makes them, before the day's orders arrive.
    bool startSession(quorvex::sim::SimConfig config = SimSession::defaultConfig()) {
        m_views.reset();
        m_session.setMainWindowStep([this] { m_views = std::make_unique<Views>(); });
        if (!m_session.start(std::move(config))) {
            return false;
        }
        m_views->tabs.show();
        QCoreApplication::sendPostedEvents();
        return true;
    }

    WorkingOrderDialog& working() { return *m_views->working; }
    OrderHistoryDialog& history() { return *m_views->history; }
    UserPositionDialog& positions() { return *m_views->positions; }
    FillAlertsDialog& fills() { return m_views->fills; }
    RejectAlertsDialog& rejects() { return m_views->rejects; }
    // A limit order the server acknowledged; its OrderID, 0 when it was not.
    std::uint32_t restingOrder(std::uint32_t account, std::uint32_t instrument, char side, double price,
                               std::int32_t quantity) {
        return acknowledgedOrderId(working(),
                                   placeLimit(client(), account, instrument, side, price, quantity));
    }

private Q_SLOTS:
    void initTestCase() {
        TestLanguage::setUp();
        QVERIFY(m_dir.isValid());
        // Strategies on, so the spread's legs arrive with their start-of-day positions.
        m_settings = std::make_unique<IniSetting>(m_dir.filePath(QStringLiteral("trader-Quorvex.ini")));
        m_settings->setBool(QStringLiteral("StrategyConfig"), QStringLiteral("IsStrategyEnabled"), true);
        m_session.setClientSettings(m_settings.get());
        // A colour theme with its price colours, as the main window registers the user's settings.
        m_settings->setInt("Configuration", "ActiveConfig", 1);
        m_settings->setString("Configuration_1", "ConfigName", "White Theme");
        m_settings->setString("Configuration_1", "MainChartTemplate", "WhiteChart");
        m_settings->setString("Configuration_1", "TickDataChartTemplate", "WhiteTick");
        m_settings->setString("Configuration_1", "IncreasedPriceColor", "210 0 0");
        m_settings->setString("Configuration_1", "DecreasedPriceColor", "0 140 0");
        setChartIniSetting(m_settings.get());
        loadThemeConfigs();
    }
    void init() { GeneralSettings::resetToDefaults(); }
    void cleanupTestCase() { setChartIniSetting(nullptr); }
    void cleanup() {
        setMessageBoxAnswerer({});
        setDialogRunner({});
        m_views.reset();
        m_session.stop();
        TestLanguage::use(TestLanguage::kEnglish);
    }

    void orderLife();
    void cancelFromTheMark();
    void cancelMarkAtOnceAndTheCKeyAsks();
    void cancelAllCancelsEveryRowAndWarnsPending();
    void theCKeyCancelsTheOrderAskedAbout();
    void amendAfterTheQuestionOnlyWhileWorking();
    void fillBeforeItsNewReportTakesOverTheRequest();
    void cancelRejectRestoresTheLatestStatus();
    void endedByTheServer_data();
    void endedByTheServer();
    void rejectedOrdersEachGetARow();
    void partialFillWithoutARowStaysWorking();
    void amendFromThePopupLeavesOnTheTick();
    void accountRemovalComparesTheId();
    void sortingWaitsForTheSynchronisation();
    void positionsTree();
    void restartRestoresTheDayWithoutAlerts();
    void detailsDialog();
    void spreadsAndUnknownKeys();
    void alertsStepThroughAndIgnore();
    void languageChangeRebuildsTexts();
    void screenshots();
    void paintThrottleHoldsAStreamAndPaintsItsEnd();
    void keptTextsPaintAsTheStandardDelegate_data();
    void keptTextsPaintAsTheStandardDelegate();
    void rowCellWriterWritesAsInPlace_data();
    void rowCellWriterWritesAsInPlace();
    void rowsFollowedThroughSortingAndRemoval();
    void closeRefusedOfflineIsTold();
    void flatLegKeepsItsRealisedInTheTotals();
    void detailsOfAnOrderRejectedWithoutAnOrderID();
    void riskStateBlinksOnTheAccountRow();
    void amendOnAListedExchangeCancelsAndReenters(); // lists SIMX for the rest of the run: last
};

// Placed, partly filled, amended through the price popup, filled: every view after every step.
void TestOrderViews::orderLife() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    QTableWidget* h = history().table();

    // Placed: the request's row shows ID 0 until the server numbers it, and keeps its one row.
    const std::uint32_t clOrdID = placeLimit(client(), kAccountA, kFuture, '1', 2990.0, 5);
    QVERIFY(clOrdID != 0);
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::IdColumn), QString("0"));
    QCOMPARE(stored(w, 0, WorkingOrderDialog::IdColumn), QString::number(SimSession::kUserID));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('A'));
    const std::uint32_t orderID = acknowledgedOrderId(working(), clOrdID);
    QVERIFY(orderID != 0);
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('0'));
    QCOMPARE(stored(w, 0, WorkingOrderDialog::StatusColumn), QString("48"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::TypeColumn), ordTypeText('2'));
    QCOMPARE(stored(w, 0, WorkingOrderDialog::TypeColumn), QString("50"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::ExchangeColumn), QString("SIMX"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::InstrumentColumn), QString("C201"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::AccountColumn), QString("ACC-31"));
    QCOMPARE(stored(w, 0, WorkingOrderDialog::AccountColumn), QString("31"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::SideColumn), QString("Buy"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::LotsColumn), QString("5"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::PriceColumn), QString("2990.0"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::FilledColumn), QString("0"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::InstrumentIdColumn), QString("201"));
    QCOMPARE(h->rowCount(), 0);
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(0));

    // Partly filled: account B sells 2 into it. B's order fills whole and goes to the history.
    const std::uint32_t sellID = placeLimit(client(), kAccountB, kFuture, '2', 2990.0, 2);
    QVERIFY(waitUntil([&] {
        return cell(w, working().rowOfOrder(orderID), WorkingOrderDialog::FilledColumn) == "2" &&
               h->rowCount() == 1;
    }));
    int row = working().rowOfOrder(orderID);
    QCOMPARE(cell(w, row, WorkingOrderDialog::StatusColumn), ordStatusText('1'));
    QCOMPARE(cell(w, row, WorkingOrderDialog::AvgPriceColumn), QString("2990.00"));
    QCOMPARE(cell(w, row, WorkingOrderDialog::PriceColumn), QString("2990.0")); // a limit keeps its price
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(h, 0, OrderHistoryDialog::ClOrdIdColumn), QString::number(sellID));
    QCOMPARE(cell(h, 0, OrderHistoryDialog::StatusColumn), ordStatusText('2'));
    QCOMPARE(cell(h, 0, OrderHistoryDialog::SideColumn), QString("Sell"));
    QCOMPARE(cell(h, 0, OrderHistoryDialog::FilledColumn), QString("2"));
    // Two fills wait: B's (shown, the newest) and A's partial one, "W 3 \ F 2".
    QVERIFY(waitUntil([&] { return fills().waitingFills().size() == 2; }));
    QVERIFY(fills().isVisible());
    // The form is refreshed at most 20 times a second: the newest fill shows a moment later.
    QTRY_COMPARE(textOf(fills(), "m_balanceValLabel"), QString("W 0 \\ F 2"));
    QCOMPARE(textOf(fills(), "m_nextPushButton"), QString("Next"));
    QTest::mouseClick(childOf<QPushButton>(fills(), "m_nextPushButton"), Qt::LeftButton);
    QCOMPARE(textOf(fills(), "m_balanceValLabel"), QString("W 3 \\ F 2"));
    QCOMPARE(textOf(fills(), "m_volumeValLabel"), QString("2"));
    QCOMPARE(textOf(fills(), "m_priceValLabel"), QString("2990.0"));
    QCOMPARE(textOf(fills(), "m_accountValLabel"), QString("ACC-31"));
    QCOMPARE(textOf(fills(), "m_nextPushButton"), QString("Close"));
    QTest::mouseClick(childOf<QPushButton>(fills(), "m_nextPushButton"), Qt::LeftButton);
    QVERIFY(!fills().isVisible());
    // The positions: A long 2, B short 2 of C201.
    QVERIFY(waitUntil([&] {
        const QTreeWidgetItem* a = positions().positionRow(kAccountA, kFuture);
        const QTreeWidgetItem* b = positions().positionRow(kAccountB, kFuture);
        return a && b && a->text(UserPositionDialog::LongQtyColumn) == "2" &&
               b->text(UserPositionDialog::ShortQtyColumn) == "2";
    }));
    QCOMPARE(positions().accountRow(kAccountA)->text(UserPositionDialog::LongQtyColumn), QString("2"));
    QCOMPARE(positions().positionRow(kAccountA, kFuture)->text(UserPositionDialog::LongPxColumn),
             QString("2990.00"));

    // Amended through the popup: a press on the Price cell opens it beside the cell; its top value is two
    // ticks up, and it leaves on the tick.
    row = working().rowOfOrder(orderID);
    sim().clearOrderRequests();
    QTest::mousePress(w->viewport(), Qt::LeftButton, {}, cellCentre(w, row, WorkingOrderDialog::PriceColumn));
    QTest::mouseRelease(w->viewport(), Qt::LeftButton, {},
                        cellCentre(w, row, WorkingOrderDialog::PriceColumn));
    QPriceTicksWidget* popup = working().pricePopup();
    QVERIFY(popup->isVisible());
    QTableWidget* values = popup->table();
    QCOMPARE(values->item(0, 0)->text(), QString("2990.4"));
    QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                      values->visualItemRect(values->item(0, 0)).center());
    QCoreApplication::sendPostedEvents(&working(), TableCellValueChangeEvent::kType);
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QCOMPARE(cell(w, row, WorkingOrderDialog::StatusColumn), ordStatusText('E'));
    QVERIFY(waitUntil(
        [&] { return cell(w, working().rowOfOrder(orderID), WorkingOrderDialog::PriceColumn) == "2990.4"; }));
    row = working().rowOfOrder(orderID);
    QCOMPARE(cell(w, row, WorkingOrderDialog::StatusColumn), ordStatusText('5'));
    QCOMPARE(cell(w, row, WorkingOrderDialog::LotsColumn), QString("5")); // a price amend keeps the lots
    const std::vector<Order> requests = sim().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].MsgType, ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(requests[0].Price, 2990.4);
    QCOMPARE(requests[0].OrderQty, 5);

    // Filled: B sells the other 3. The row leaves; the history shows the order at its amended price.
    fills().onClickIgnoreAllButton();
    placeLimit(client(), kAccountB, kFuture, '2', 2990.4, 3);
    QVERIFY(waitUntil([&] { return w->rowCount() == 0 && h->rowCount() == 3; }));
    const int done = history().rowOfOrder(orderID, clOrdID);
    QVERIFY(done >= 0);
    QCOMPARE(cell(h, done, OrderHistoryDialog::StatusColumn), ordStatusText('2'));
    QCOMPARE(cell(h, done, OrderHistoryDialog::PriceColumn), QString("2990.4"));
    QCOMPARE(cell(h, done, OrderHistoryDialog::FilledColumn), QString("5"));
    QCOMPARE(cell(h, done, OrderHistoryDialog::TypeColumn), ordTypeText('2'));
    QCOMPARE(cell(h, done, OrderHistoryDialog::AvgPriceColumn), QString("2990.24"));
    QVERIFY(waitUntil([&] { return fills().waitingFills().size() == 2; }));
    QVERIFY(waitUntil([&] {
        return positions().positionRow(kAccountA, kFuture)->text(UserPositionDialog::LongQtyColumn) == "5";
    }));
    // The position's figures are its logical position's, two decimals from the value (once the newest
    // report of it has arrived: the fee and the last price may follow the fill).
    const QTreeWidgetItem* position = positions().positionRow(kAccountA, kFuture);
    QVERIFY(waitUntil([&] {
        const auto detail = client().logicalPosition(kAccountA, 0, kFuture);
        return detail &&
               position->text(UserPositionDialog::TotalPnLColumn) == formatNumber(detail->getTotalPnL()) &&
               position->text(UserPositionDialog::FeesColumn) == formatNumber(detail->getFee());
    }));
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(0));
}

// A press on the cancel mark cancels at once; the mark goes while the cancel is pending.
void TestOrderViews::cancelFromTheMark() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t clOrdID = placeLimit(client(), kAccountA, kFuture, '1', 2900.0, 1);
    const std::uint32_t orderID = acknowledgedOrderId(working(), clOrdID);
    QVERIFY(orderID != 0);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, cellCentre(w, 0, WorkingOrderDialog::CancelColumn));
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QCOMPARE(stored(w, 0, WorkingOrderDialog::StatusColumn), QString("54"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('6'));
    QVERIFY(waitUntil([&] { return w->rowCount() == 0 && history().table()->rowCount() == 1; }));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::StatusColumn), ordStatusText('4'));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::IdColumn), QString::number(orderID));
}

// The mark cancels at once, even with double confirmation on, and does not test the connection (offline
// the operation sends nothing and says so only in the log). The C key asks first, and refuses offline.
void TestOrderViews::cancelMarkAtOnceAndTheCKeyAsks() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t first = restingOrder(kAccountA, kFuture, '1', 2900.0, 1);
    const std::uint32_t second = restingOrder(kAccountA, kFuture, '1', 2900.2, 1);
    QVERIFY(first != 0 && second != 0);
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    sim().clearOrderRequests();
    {
        MessageBoxRecorder boxes(QMessageBox::Cancel);
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {},
                          cellCentre(w, working().rowOfOrder(first), WorkingOrderDialog::CancelColumn));
        QCOMPARE(boxes.count(), 0);
        QVERIFY(waitUntil([&] { return working().rowOfOrder(first) < 0; }));
        const std::vector<Order> requests = sim().orderRequests();
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].MsgType, ORDER_CANCEL_REQUEST);
        QCOMPARE(requests[0].OrderID, first);

        // The C key on the selected order asks; declined, nothing leaves.
        sim().clearOrderRequests();
        w->setFocus();
        w->selectRow(working().rowOfOrder(second));
        QTest::keyClick(w, Qt::Key_C);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QString("Cancel Order"));
        QCOMPARE(boxes.last().text, QString("Do you really want to cancel these orders?"));
        QCOMPARE(boxes.last().icon, QMessageBox::Question);
        QTest::qWait(50);
        QVERIFY(sim().orderRequests().empty());
    }
    client().disconnect();
    QVERIFY(waitUntil([&] { return !client().isOnline(); }));
    MessageBoxRecorder boxes(QMessageBox::Ok);
    const int row = working().rowOfOrder(second);
    w->selectRow(row);
    QTest::keyClick(w, Qt::Key_C);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {},
                      cellCentre(w, row, WorkingOrderDialog::CancelColumn));
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(stored(w, row, WorkingOrderDialog::StatusColumn), QString("48"));
    QCOMPARE(client().pendingCancelOrders().size(), std::size_t(0));
}

// Cancel All cancels every row from the bottom up without a question, with double confirmation on too;
// an order waiting for an answer (a cancel pending, or a new order not yet numbered) gets the pending
// warning and nothing is sent for it.
void TestOrderViews::cancelAllCancelsEveryRowAndWarnsPending() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    MessageBoxRecorder boxes(QMessageBox::Ok);
    working().cancelAllOrders(); // no rows: nothing
    QCOMPARE(boxes.count(), 0);
    std::vector<std::uint32_t> ids;
    for (const double price : {2900.0, 2900.2, 2900.4}) {
        ids.push_back(restingOrder(kAccountA, kFuture, '1', price, 1));
        QVERIFY(ids.back() != 0);
    }
    // The server stops reading: the cancel of the second order stays unanswered, and so does a new order.
    QVERIFY(sim().stall(m_session.sessionId(), 3000));
    QVERIFY(cancelOrder(client(), kFuture, ids[1]));
    const std::uint32_t unnumbered = placeLimit(client(), kAccountA, kFuture, '1', 2900.6, 1);
    QVERIFY(unnumbered != 0);
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QCOMPARE(w->rowCount(), 4);
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    std::vector<std::uint32_t> expected; // the working ones, bottom row first
    for (int row = w->rowCount() - 1; row >= 0; --row) {
        const std::uint32_t id = cell(w, row, WorkingOrderDialog::IdColumn).toUInt();
        if (id != 0 && id != ids[1]) {
            expected.push_back(id);
        }
    }
    QCOMPARE(expected.size(), std::size_t(2));
    sim().clearOrderRequests();
    working().cancelAllOrders();
    QCOMPARE(boxes.count(), 2);
    for (const ShownMessageBox& box : boxes.boxes) {
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text,
                 QString("the order can't be canceled because it's pending for the previous request."));
    }
    // Once the server reads again: the three cancels, the two of Cancel All in the order of the rows from
    // the bottom; the unnumbered order stays working.
    std::vector<Order> requests;
    QVERIFY(waitUntil([&] {
        requests = sim().orderRequests();
        return requests.size() >= 4 && history().table()->rowCount() == 3;
    }));
    std::vector<std::uint32_t> cancelled;
    for (const Order& request : requests) {
        if (request.MsgType == ORDER_CANCEL_REQUEST) {
            cancelled.push_back(request.OrderID);
        }
    }
    QCOMPARE(cancelled, (std::vector<std::uint32_t>{ids[1], expected[0], expected[1]}));
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::ClOrdIdColumn), QString::number(unnumbered));
}

// The C key's question takes the selected orders before it opens: another order that fills while it is
// open (its row leaves, the rows below move up) changes nothing about which order is cancelled.
void TestOrderViews::theCKeyCancelsTheOrderAskedAbout() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t top = restingOrder(kAccountA, kFuture, '1', 2990.0, 1);
    const std::uint32_t asked = restingOrder(kAccountA, kFuture, '1', 2980.0, 1);
    const std::uint32_t below = restingOrder(kAccountA, kFuture, '1', 2970.0, 1);
    QVERIFY(top != 0 && asked != 0 && below != 0);
    w->sortByColumn(WorkingOrderDialog::PriceColumn, Qt::DescendingOrder);
    QCOMPARE(working().rowOfOrder(top), 0);
    QCOMPARE(working().rowOfOrder(asked), 1);
    QCOMPARE(working().rowOfOrder(below), 2);
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    sim().clearOrderRequests();
    MessageBoxRecorder boxes(QMessageBox::Ok);
    boxes.whileOpen([&] {
        // Account B sells 1 at 2990: the top order fills and leaves the table.
        placeLimit(client(), kAccountB, kFuture, '2', 2990.0, 1);
        QVERIFY(waitUntil([&] { return working().rowOfOrder(top) < 0; }));
        QCOMPARE(working().rowOfOrder(asked), 0);
        sim().clearOrderRequests();
    });
    w->setFocus();
    w->selectRow(1);
    QTest::keyClick(w, Qt::Key_C);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(waitUntil([&] { return working().rowOfOrder(asked) < 0; }));
    QTest::qWait(100);
    const std::vector<Order> requests = sim().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].MsgType, ORDER_CANCEL_REQUEST);
    QCOMPARE(requests[0].OrderID, asked);
    QVERIFY(working().rowOfOrder(below) >= 0);
}

// An amendment asked about with double confirmation acts, after the box, only on the order asked about
// and only while it still works: an order the server ended meanwhile is left alone.
void TestOrderViews::amendAfterTheQuestionOnlyWhileWorking() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID = restingOrder(kAccountA, kFuture, '1', 2990.0, 5);
    QVERIFY(orderID != 0);
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    MessageBoxRecorder boxes(QMessageBox::Ok);
    boxes.whileOpen([&] {
        QVERIFY(sim().endOrder(orderID, 'C'));
        QVERIFY(waitUntil([&] { return working().rowOfOrder(orderID) < 0; }));
        sim().clearOrderRequests();
    });
    QCoreApplication::postEvent(&working(), new TableCellValueChangeEvent(
                                                static_cast<int>(orderID), 0, WorkingOrderDialog::PriceColumn,
                                                2990.4f, w->item(0, WorkingOrderDialog::PriceColumn)));
    QCoreApplication::sendPostedEvents(&working(), TableCellValueChangeEvent::kType);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Amend Order"));
    QTest::qWait(100);
    QVERIFY(sim().orderRequests().empty());
}

// A fill that comes before its order's new report takes over the request's row: no row stays "Pending
// New" beside it, a partial fill makes no second row, and the new report that follows changes nothing.
// An order that is not acknowledged yet is not cancelled: the pending warning, nothing sent.
void TestOrderViews::fillBeforeItsNewReportTakesOverTheRequest() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const auto request = [&](std::uint32_t clOrdID) {
        Order o = buildNewOrderMessage(client(), kFuture, kAccountA, '2', '0', '0', '0', clOrdID, '1', 2990.0,
                                       0.0, 5, false, 0, false);
        QCoreApplication::postEvent(&working(), new UserOrderMessageEvent(o));
        QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
        return o;
    };
    const auto report = [&](const Order& from, std::uint32_t orderID, char execType, char status,
                            std::int32_t cumQty) {
        Order r = from;
        r.MsgType = EXECUTION_REPORT;
        r.OrderID = orderID;
        r.ExecType = execType;
        r.OrdStatus = status;
        r.CumQty = cumQty;
        r.LastShares = cumQty;
        r.LastPx = 2990.0;
        r.AvgPx = 2990.0;
        QCoreApplication::postEvent(&working(), new ExecutionReportEvent(r, false));
        QCoreApplication::sendPostedEvents(&working(), ExecutionReportEvent::kType);
    };
    const Order partlyFilled = request(9101);
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('A'));

    // Not acknowledged yet: the mark warns and sends nothing.
    sim().clearOrderRequests();
    {
        MessageBoxRecorder boxes;
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {},
                          cellCentre(w, 0, WorkingOrderDialog::CancelColumn));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().text,
                 QString("the order can't be canceled because it's pending for the previous request."));
    }

    report(partlyFilled, 880001, '1', '1', 2);
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(working().rowOfOrder(880001), 0);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::IdColumn), QString("880001"));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('1'));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::FilledColumn), QString("2"));
    report(partlyFilled, 880001, '0', '0', 0); // its new report, late
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('1'));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::FilledColumn), QString("2"));
    report(partlyFilled, 880001, '2', '2', 5);
    QCOMPARE(w->rowCount(), 0);

    // Filled at once, before its new report: the request's row leaves with it; the late new report makes
    // no row for an order that has ended.
    const Order filled = request(9102);
    QCOMPARE(w->rowCount(), 1);
    report(filled, 880002, '2', '2', 5);
    QCOMPARE(w->rowCount(), 0);
    report(filled, 880002, '0', '0', 0);
    QCOMPARE(w->rowCount(), 0);
    QTest::qWait(50);
    QVERIFY(sim().orderRequests().empty());
}

// A refused amend: the row shows the status of the order's latest report again, with that report's code,
// so the cancel mark is back; the reject alert names the order and the reason.
void TestOrderViews::cancelRejectRestoresTheLatestStatus() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2900.0, 2));
    QVERIFY(orderID != 0);
    QVERIFY(amendOrder(client(), kFuture, orderID, -5.0, std::nullopt)); // no price below one tick
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QCOMPARE(stored(w, 0, WorkingOrderDialog::StatusColumn), codeText('E'));
    QVERIFY(waitUntil([&] { return rejects().waitingRejects().size() == 1; }));
    QVERIFY(waitUntil([&] { return stored(w, 0, WorkingOrderDialog::StatusColumn) == "48"; }));
    QCOMPARE(cell(w, 0, WorkingOrderDialog::StatusColumn), ordStatusText('0'));
    QVERIFY(rejects().isVisible());
    QCOMPARE(textOf(rejects(), "m_orderIdValLabel"), QString::number(orderID));
    QCOMPARE(textOf(rejects(), "m_reasonValLabel"), QString("Invalid-Limit-Price"));
    QCOMPARE(textOf(rejects(), "m_contractValLabel"), QString("SIMX \\ C201"));
    QCOMPARE(textOf(rejects(), "m_accountValLabel"), QString("ACC-31"));
    QCOMPARE(textOf(rejects(), "m_nextPushButton"), QString("Close"));
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(history().table()->rowCount(), 0);
}

void TestOrderViews::endedByTheServer_data() {
    QTest::addColumn<char>("status");
    QTest::newRow("done for day") << '3';
    QTest::newRow("expired") << 'C';
}

// An order the server ends for the day or lets expire leaves the working orders for the history.
void TestOrderViews::endedByTheServer() {
    QFETCH(char, status);
    QVERIFY(startSession());
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '2', 3100.0, 4));
    QVERIFY(orderID != 0);
    QVERIFY(sim().endOrder(orderID, status));
    QVERIFY(
        waitUntil([&] { return working().table()->rowCount() == 0 && history().table()->rowCount() == 1; }));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::StatusColumn), ordStatusText(status));
    QCOMPARE(stored(history().table(), 0, OrderHistoryDialog::StatusColumn), codeText(status));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::IdColumn), QString::number(orderID));
    QCOMPARE(fills().waitingFills().size(), std::size_t(0));
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(0));
}

// Rejected orders reach the history: the server's by their OrderID; orders ended without one, each by its
// ClOrdID with a row of its own; their reject alert shows "N/A".
void TestOrderViews::rejectedOrdersEachGetARow() {
    QVERIFY(startSession());
    QTableWidget* h = history().table();
    // A quantity the server refuses.
    QVERIFY(sendNewOrder(client(), kFuture, kAccountA, '2', '0', '0', '0', '1', 2990.0, 0.0, -1, false, 0,
                         false));
    QVERIFY(waitUntil([&] { return h->rowCount() == 1 && rejects().waitingRejects().size() == 1; }));
    QVERIFY(cell(h, 0, OrderHistoryDialog::IdColumn).toUInt() != 0);
    QCOMPARE(cell(h, 0, OrderHistoryDialog::StatusColumn), ordStatusText('8'));
    QCOMPARE(textOf(rejects(), "m_reasonValLabel"), QString("Invalid-Order-Size"));
    QCOMPARE(working().table()->rowCount(), 0);
    // Two reports of orders that never got an OrderID, as a server may send them.
    const Order rejected = lastReport(client(), kFuture, cell(h, 0, OrderHistoryDialog::IdColumn).toUInt());
    for (const std::uint32_t clOrdID : {7001u, 7002u}) {
        Order report = rejected;
        report.OrderID = 0;
        report.ClOrdID = clOrdID;
        report.UserID = SimSession::kUserID;
        setFieldText(report.Text, "refused\nat the gateway");
        for (QObject* view : {static_cast<QObject*>(&working()), static_cast<QObject*>(&rejects())}) {
            QCoreApplication::postEvent(view, new ExecutionReportEvent(report, false));
        }
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(h->rowCount(), 3);
    QCOMPARE(history().rowOfOrder(0, 7001), 1);
    QCOMPARE(history().rowOfOrder(0, 7002), 2);
    QCOMPARE(cell(h, 2, OrderHistoryDialog::IdColumn), QString("0"));
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(3));
    QTRY_COMPARE(textOf(rejects(), "m_orderIdValLabel"), QString("N/A"));
    QCOMPARE(textOf(rejects(), "m_reasonValLabel"), QString("refused at the gateway"));
    // An order handed over again keeps its one row.
    Order again = rejected;
    again.OrderID = 0;
    again.ClOrdID = 7001;
    working().moveToHistory(kFuture, again);
    working().moveToHistory(kFuture, rejected);
    QCOMPARE(h->rowCount(), 3);
}

// A partial fill of an order the page does not show (its earlier reports never reached it) makes a working
// row: the order still works and is not filed as ended. Its fill then takes it to the history.
void TestOrderViews::partialFillWithoutARowStaysWorking() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID = restingOrder(kAccountA, kFuture, '1', 2990.0, 5);
    QVERIFY(orderID != 0);
    Order partial = lastReport(client(), kFuture, orderID);
    partial.OrderID = orderID + 5000;
    partial.ClOrdID = 8001;
    partial.ExecType = '1';
    partial.OrdStatus = '1';
    partial.CumQty = 2;
    partial.LastShares = 2;
    partial.LastPx = 2990.0;
    partial.AvgPx = 2990.0;
    QCoreApplication::postEvent(&working(), new ExecutionReportEvent(partial, false));
    QCoreApplication::sendPostedEvents();
    const int row = working().rowOfOrder(partial.OrderID);
    QVERIFY(row >= 0);
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(cell(w, row, WorkingOrderDialog::StatusColumn), ordStatusText('1'));
    QCOMPARE(cell(w, row, WorkingOrderDialog::FilledColumn), QString("2"));
    QCOMPARE(history().table()->rowCount(), 0);
    // The fill ends it: the row leaves.
    Order filled = partial;
    filled.ExecType = '2';
    filled.OrdStatus = '2';
    filled.CumQty = 5;
    QCoreApplication::postEvent(&working(), new ExecutionReportEvent(filled, false));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(working().rowOfOrder(partial.OrderID), -1);
    QCOMPARE(w->rowCount(), 1);
}

// A price picked in the popup leaves on the instrument's tick (0.2); a quantity of 0 or less sends nothing.
void TestOrderViews::amendFromThePopupLeavesOnTheTick() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID = restingOrder(kAccountA, kFuture, '1', 2990.0, 5);
    QVERIFY(orderID != 0);
    sim().clearOrderRequests();
    QCoreApplication::postEvent(&working(), new TableCellValueChangeEvent(
                                                static_cast<int>(orderID), 0, WorkingOrderDialog::LotsColumn,
                                                0.6f, w->item(0, WorkingOrderDialog::LotsColumn)));
    QCoreApplication::postEvent(&working(), new TableCellValueChangeEvent(
                                                static_cast<int>(orderID), 0, WorkingOrderDialog::PriceColumn,
                                                2990.33f, w->item(0, WorkingOrderDialog::PriceColumn)));
    QCoreApplication::sendPostedEvents(&working(), TableCellValueChangeEvent::kType);
    QVERIFY(waitUntil([&] { return cell(w, 0, WorkingOrderDialog::PriceColumn) == "2990.4"; }));
    const std::vector<Order> requests = sim().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].MsgType, ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(requests[0].Price, 2990.4);
    QCOMPARE(requests[0].OrderQty, 5);
}

// A lost account takes its rows with it, found by the account's id (two accounts may share a code).
void TestOrderViews::accountRemovalComparesTheId() {
    QVERIFY(startSession());
    QVERIFY(acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2900.0, 1)) != 0);
    QVERIFY(acknowledgedOrderId(working(), placeLimit(client(), kAccountB, kFuture, '1', 2900.0, 1)) != 0);
    QCoreApplication::postEvent(&working(), new UserAccountRelationUpdateEvent(kAccountB, 'A'));
    QCoreApplication::postEvent(&positions(), new UserAccountRelationUpdateEvent(kAccountB, 'A'));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(working().table()->rowCount(), 2);
    QVERIFY(positions().accountRow(kAccountB));
    QCoreApplication::postEvent(&working(), new UserAccountRelationUpdateEvent(kAccountB, 'D'));
    QCoreApplication::postEvent(&positions(), new UserAccountRelationUpdateEvent(kAccountB, 'D'));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(working().table()->rowCount(), 1);
    QCOMPARE(stored(working().table(), 0, WorkingOrderDialog::AccountColumn), QString::number(kAccountA));
    QVERIFY(!positions().accountRow(kAccountB));
    QVERIFY(positions().accountRow(kAccountA));
}

// The pages sort only after the start-up's synchronisation, and never while rows change.
void TestOrderViews::sortingWaitsForTheSynchronisation() {
    m_views.reset();
    m_session.setMainWindowStep([this] { m_views = std::make_unique<Views>(); });
    QVERIFY(m_session.start(SimSession::defaultConfig(), false));
    m_views->tabs.show();
    QCoreApplication::sendPostedEvents();
    QVERIFY(waitUntil([&] { return client().isInitialised(); }));
    QVERIFY(waitUntil([&] { return working().table()->isSortingEnabled(); }));
    QCOMPARE(history().table()->isSortingEnabled(), false); // not visible: its tab is not current
    const std::uint32_t clOrdID = placeLimit(client(), kAccountA, kFuture, '1', 2900.0, 1);
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    QVERIFY(!working().table()->isSortingEnabled());
    QVERIFY(working().isSortingSuspended());
    QVERIFY(acknowledgedOrderId(working(), clOrdID) != 0);
    // Back on within 3 seconds, by the page's timer.
    QVERIFY(waitUntil([&] { return working().table()->isSortingEnabled(); }, 5000));
}

// Accounts, positions, a spread with its legs and the account summary: the figures are the logical
// positions', summed from values; a position in a currency without a rate is marked and not counted.
void TestOrderViews::positionsTree() {
    QVERIFY(startSession(tradingDayConfig()));
    UserPositionDialog& p = positions();
    QVERIFY(waitUntil(
        [&] { return p.legRow(kAccountA, kSpread, kSecond) && p.positionRow(kAccountB, kNoRate); }));
    QTreeWidgetItem* accountA = p.accountRow(kAccountA);
    QCOMPARE(UserPositionDialog::rowKind(accountA), UserPositionDialog::RowKind::Account);
    QCOMPARE(accountA->whatsThis(UserPositionDialog::ContractColumn), QString("48"));
    QTreeWidgetItem* spread = p.positionRow(kAccountA, kSpread);
    QVERIFY(spread);
    QCOMPARE(UserPositionDialog::rowKind(spread), UserPositionDialog::RowKind::Spread);
    QCOMPARE(spread->childCount(), 2);
    QTreeWidgetItem* legUp = p.legRow(kAccountA, kSpread, kFuture);
    QTreeWidgetItem* legDown = p.legRow(kAccountA, kSpread, kSecond);
    QCOMPARE(legUp->text(UserPositionDialog::ContractColumn), QString("SIMX [X900] +1"));
    QCOMPARE(legDown->text(UserPositionDialog::ContractColumn), QString("SIMX [X900] -1"));
    QCOMPARE(legUp->text(UserPositionDialog::LongQtyColumn), QString("2"));
    QCOMPARE(legDown->text(UserPositionDialog::ShortQtyColumn), QString("2"));
    QTreeWidgetItem* single = p.positionRow(kAccountA, kThird);
    QCOMPARE(single->text(UserPositionDialog::ContractColumn), QString("SIMX / C203"));
    QCOMPARE(single->text(UserPositionDialog::LongQtyColumn), QString("3"));
    QCOMPARE(single->text(UserPositionDialog::FeesColumn), QString("0.00"));
    QCOMPARE(single->text(UserPositionDialog::MarginColumn), QString("400.00"));
    // Each instrument subscribed once.
    QVERIFY(p.subscribedInstruments().count(kSpread) == 1 && p.subscribedInstruments().count(kThird) == 1);
    QCOMPARE(client().subscriptionCount(kThird), 1);

    // The market moves: the leg and the position are re-valued, the spread sums its legs, the account sums
    // its rows. Multiplier 10 / 0.2 = 50.
    QVERIFY(sim().setPrice(kFuture, 3000.0));
    QVERIFY(sim().setPrice(kThird, 46.6));
    QVERIFY(waitUntil([&] {
        return legUp->text(UserPositionDialog::OpenPnLColumn) == "1,000.00" &&
               single->text(UserPositionDialog::OpenPnLColumn) == "150.00";
    }));
    QCOMPARE(p.increasedColor(), QColor(210, 0, 0));
    QCOMPARE(legUp->whatsThis(UserPositionDialog::OpenPnLColumn), UserPositionDialog::kCustomColor);
    QCOMPARE(legUp->foreground(UserPositionDialog::OpenPnLColumn).color(), p.increasedColor());
    QCOMPARE(legDown->foreground(UserPositionDialog::OpenPnLColumn).color(), p.decreasedColor());
    QCOMPARE(legUp->whatsThis(UserPositionDialog::CumPnLColumn), QString()); // 0.00 is not coloured
    // Another theme: its colours, on the rows already shown.
    m_settings->setString("Configuration_1", "IncreasedPriceColor", "0 0 255");
    p.onChangeStyleSheet("Black Theme", "QHeaderView::section { color: white; }");
    QVERIFY(p.isBlackTheme());
    QCOMPARE(legUp->foreground(UserPositionDialog::OpenPnLColumn).color(), QColor(0, 0, 255));
    m_settings->setString("Configuration_1", "IncreasedPriceColor", "210 0 0");
    p.onChangeStyleSheet("White Theme", QString().toStdString());
    QVERIFY(!p.isBlackTheme());
    QCOMPARE(spread->text(UserPositionDialog::OpenPnLColumn),
             formatNumber(1000.0 + client().logicalPosition(kAccountA, kSpread, kSecond)->getOpenPnL()));
    AccountSummary summary;
    QVERIFY(p.accountSummary(accountA, summary));
    const double total = client().logicalPosition(kAccountA, 0, kThird)->getTotalPnL() +
                         client().logicalPosition(kAccountA, kSpread, kFuture)->getTotalPnL() +
                         client().logicalPosition(kAccountA, kSpread, kSecond)->getTotalPnL();
    QCOMPARE(summary.totalPnL, total);
    QCOMPARE(summary.longQty, 3);
    QCOMPARE(summary.margin, 400.0);
    QCOMPARE(summary.equity, 1e6 + total);
    QCOMPARE(summary.freeMargin, 1e6 + total - 400.0);
    QCOMPARE(accountA->text(UserPositionDialog::TotalPnLColumn), formatNumber(total));
    QCOMPARE(accountA->text(UserPositionDialog::CurrencyColumn), QString("USDT"));
    QCOMPARE(UserPositionDelegate::summaryLabel(summary, "USDT"),
             QString("ACC-31 [Equity: %1, FreeMargin: %2, Fee: 0.00 USDT]")
                 .arg(formatNumber(summary.equity), formatNumber(summary.freeMargin)));

    // Account B's only position has no rate: marked, counted in the lots, not in the money.
    QTreeWidgetItem* accountB = p.accountRow(kAccountB);
    QTreeWidgetItem* noRate = p.positionRow(kAccountB, kNoRate);
    QCOMPARE(noRate->text(UserPositionDialog::CurrencyColumn), QString("XYZ ?"));
    QVERIFY(p.accountSummary(accountB, summary));
    QCOMPARE(summary.unconverted, 1);
    QCOMPARE(summary.shortQty, 4);
    QCOMPARE(summary.totalPnL, 0.0);
    QCOMPARE(summary.equity, 1e6);
    QVERIFY(UserPositionDelegate::summaryLabel(summary, "USDT").endsWith(" *"));
    QVERIFY(!accountB->toolTip(UserPositionDialog::ContractColumn).isEmpty());

    // Close Position: offered for the account and the single position, not for the spread or a leg.
    QVERIFY(p.canClose(accountA));
    QVERIFY(p.canClose(single));
    QVERIFY(!p.canClose(spread));
    QVERIFY(!p.canClose(legUp));
    // From the account row with confirmation on: one question listing its positions, then a close each.
    sim().clearOrderRequests();
    MessageBoxRecorder boxes(QMessageBox::Ok);
    p.setRowToClose(accountA);
    p.closePosition();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Close Positions"));
    QVERIFY(boxes.last().informativeText.contains("C203 - Long Position:3"));
    QVERIFY(waitUntil([&] { return single->text(UserPositionDialog::LongQtyColumn).isEmpty(); }));
    const std::vector<Order> requests = sim().orderRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].Side, '2');
    QCOMPARE(requests[0].OrderQty, 3);
    QCOMPARE(requests[0].InstrumentID, kThird);
    QVERIFY(!p.canClose(single));
}

// The client starts again over the day's stored orders: the views show them as before, and no fill or
// reject pops up for what is replayed (from the store or by the server's message synchronisation).
void TestOrderViews::restartRestoresTheDayWithoutAlerts() {
    QVERIFY(startSession());
    const std::uint32_t resting =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2980.0, 4));
    QVERIFY(resting != 0);
    placeLimit(client(), kAccountB, kFuture, '2', 2980.0, 1); // partly fills the resting order
    QVERIFY(sendNewOrder(client(), kFuture, kAccountA, '2', '0', '0', '0', '1', 2990.0, 0.0, -1, false, 0,
                         false));
    QVERIFY(waitUntil([&] {
        return history().table()->rowCount() == 2 && fills().waitingFills().size() == 2 &&
               rejects().waitingRejects().size() == 1;
    }));
    const QString partly = cell(working().table(), 0, WorkingOrderDialog::StatusColumn);
    QCOMPARE(partly, ordStatusText('1'));

    // The program restarts: new windows on a new client, made before the day's orders come back.
    m_views.reset();
    QVERIFY(m_session.restartClient());
    m_views->tabs.show();
    QVERIFY(
        waitUntil([&] { return working().table()->rowCount() == 1 && history().table()->rowCount() == 2; }));
    QCOMPARE(working().rowOfOrder(resting), 0);
    QCOMPARE(cell(working().table(), 0, WorkingOrderDialog::StatusColumn), partly);
    QCOMPARE(cell(working().table(), 0, WorkingOrderDialog::FilledColumn), QString("1"));
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(fills().waitingFills().size(), std::size_t(0));
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(0));
    QVERIFY(!fills().isVisible());
    QVERIFY(!rejects().isVisible());
    QVERIFY(waitUntil([&] {
        const QTreeWidgetItem* row = positions().positionRow(kAccountA, kFuture);
        return row && row->text(UserPositionDialog::LongQtyColumn) == "1";
    }));
    // Live news after the restart does pop up.
    placeLimit(client(), kAccountB, kFuture, '2', 2980.0, 1);
    QVERIFY(waitUntil([&] { return fills().waitingFills().size() == 2; }));
}

// The details of an order, newest first; selecting a row describes its message.
void TestOrderViews::detailsDialog() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2990.0, 5));
    QVERIFY(orderID != 0);
    placeLimit(client(), kAccountB, kFuture, '2', 2990.0, 2);
    QVERIFY(waitUntil([&] { return cell(w, 0, WorkingOrderDialog::FilledColumn) == "2"; }));
    QVERIFY(cancelOrder(client(), kFuture, orderID));
    QVERIFY(waitUntil([&] { return history().table()->rowCount() == 2; }));
    const int row = history().rowOfOrder(orderID, 0);
    QVERIFY(row >= 0);
    // The history shows a balance cancel.
    QCOMPARE(cell(history().table(), row, OrderHistoryDialog::StatusColumn), ordStatusText('F'));

    bool ran = false;
    setDialogRunner([&](QDialog& dialog) {
        ran = true;
        auto& details = static_cast<OrderDetailDialog&>(dialog);
        details.show();
        QTableWidget* t = details.table();
        // Request, new, partial fill, cancel request, canceled: Msg IDs 5 to 1 from the top.
        [&] {
            QCOMPARE(t->rowCount(), 5);
            QCOMPARE(cell(t, 0, OrderDetailDialog::MsgIdColumn), QString("5"));
            QCOMPARE(cell(t, 4, OrderDetailDialog::MsgIdColumn), QString("1"));
            QCOMPARE(cell(t, 0, OrderDetailDialog::StatusColumn), QString("Balance-Canceled"));
            QCOMPARE(details.headerText("m_statusValueLabel"), ordStatusText('4'));
            QCOMPARE(details.headerText("m_totalFilledValueLabel"), QString("2"));
            QCOMPARE(details.headerText("m_exchOrderValueLabel"), QString::number(orderID));
            QCOMPARE(details.headerText("m_orderTypeAndTIFValueLabel"),
                     ordTypeText('2') + " & " + timeInForceText('0'));
            const QString created = details.headerText("m_createdValueLabel");
            // The last row is the oldest message, the request.
            t->setCurrentCell(4, 0);
            QCOMPARE(details.currentMessage().MsgType, ORDER_SINGLE);
            QCOMPARE(details.headerText("m_lastUpdatedValueLabel"), created);
            t->setCurrentCell(2, 0);
            QCOMPARE(details.currentMessage().ExecType, '1');
        }();
        details.hide(); // as a modal run ends
        return int(QDialog::Accepted);
    });
    QTableWidget* h = history().table();
    h->setCurrentCell(row, OrderHistoryDialog::StatusColumn);
    history().dblClickOrder(h->item(row, OrderHistoryDialog::StatusColumn));
    QVERIFY(ran);
    // An order without an OrderID is shown from the one message it was given; an order whose book holds
    // nothing is not opened.
    OrderDetailDialog& details = *history().detailDialog();
    Order rejected = lastReport(client(), kFuture, orderID);
    rejected.OrderID = 0;
    rejected.ExecType = '8';
    details.setMessages({rejected});
    QVERIFY(details.loadMessages());
    int shown = -1;
    setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        shown = static_cast<OrderDetailDialog&>(dialog).table()->rowCount();
        dialog.hide();
        return int(QDialog::Accepted);
    });
    runDialog(details);
    QCOMPARE(shown, 1);
    details.setOrderID(static_cast<int>(orderID) + 777);
    details.setInstrumentID(kFuture);
    QVERIFY(!details.loadMessages());
}

// A spread's order gets no history row, and its details are listed with a header of its own; a message
// without a definition gets no row, and every other row still describes its own message. A position key
// that names no security is subscribed once, however often it is reported.
void TestOrderViews::spreadsAndUnknownKeys() {
    QVERIFY(startSession(tradingDayConfig()));
    const std::uint32_t orderID = restingOrder(kAccountA, kFuture, '1', 2900.0, 1);
    QVERIFY(orderID != 0);
    const Order report = lastReport(client(), kFuture, orderID);
    Order spreadReport = report;
    spreadReport.InstrumentID = kSpread;
    spreadReport.OrderID = orderID + 100;
    spreadReport.ExecType = '4';
    spreadReport.OrdStatus = '4';
    history().addCompletedOrder(static_cast<int>(kSpread), spreadReport);
    QCOMPARE(history().table()->rowCount(), 0);

    OrderDetailDialog details;
    setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        dialog.hide();
        return int(QDialog::Accepted);
    });
    // First an order of C201, then the spread's: the header describes the spread's own message.
    details.setOrderID(static_cast<int>(orderID));
    details.setInstrumentID(static_cast<int>(kFuture));
    QVERIFY(details.loadMessages());
    runDialog(details);
    QCOMPARE(details.headerText("m_exchOrderValueLabel"), QString::number(orderID));
    Order unknown = report;
    unknown.InstrumentID = 77777;
    unknown.ExecType = '0';
    Order spreadNew = spreadReport;
    spreadNew.ExecType = '0';
    spreadNew.OrdStatus = '0';
    // Oldest first: a message of an unknown instrument, the spread's new report, its cancel.
    details.setMessages({unknown, spreadNew, spreadReport});
    QVERIFY(details.loadMessages());
    runDialog(details);
    QTableWidget* t = details.table();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(cell(t, 0, OrderDetailDialog::MsgIdColumn), QString("3"));
    QCOMPARE(cell(t, 1, OrderDetailDialog::MsgIdColumn), QString("2"));
    QCOMPARE(details.headerText("m_exchOrderValueLabel"), QString::number(spreadReport.OrderID));
    QCOMPARE(details.headerText("m_statusValueLabel"), ordStatusText('4'));
    t->setCurrentCell(1, 0);
    QCOMPARE(details.currentMessage().ExecType, '0');
    QCOMPARE(details.currentMessage().InstrumentID, kSpread);
    QCOMPARE(details.headerText("m_statusValueLabel"), ordStatusText('0'));

    constexpr std::uint32_t kNoSecurity = 7777;
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::postEvent(
            &positions(), new LogicalPositionReportEvent(
                              kAccountA, kNoSecurity, kFuture,
                              std::make_shared<LogicalPositionDetail>(kAccountA, kNoSecurity, kFuture)));
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(client().subscriptionCount(kNoSecurity), 1);
    QCOMPARE(positions().subscribedInstruments().count(kNoSecurity), std::size_t(1));
    QVERIFY(!positions().positionRow(kAccountA, kNoSecurity));
}

// Three fills show the newest; Next steps back to the first, which reads Close. Ignore All drops every
// waiting reject; the next one shows alone. Nothing pops up with fill alerts off.
void TestOrderViews::alertsStepThroughAndIgnore() {
    QVERIFY(startSession());
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2990.0, 5));
    QVERIFY(orderID != 0);
    Order fill = lastReport(client(), kFuture, orderID);
    fill.ExecType = '1';
    fill.OrdStatus = '1';
    for (const int lots : {1, 2, 3}) {
        fill.LastShares = 1;
        fill.CumQty = lots;
        fill.LastPx = 2990.0;
        QCoreApplication::postEvent(&fills(), new ExecutionReportEvent(fill, false));
    }
    QCoreApplication::postEvent(&fills(), new ExecutionReportEvent(fill, true)); // replayed: never shown
    QCoreApplication::sendPostedEvents();
    QCOMPARE(fills().waitingFills().size(), std::size_t(3));
    QVERIFY(fills().isVisible());
    QTRY_COMPARE(textOf(fills(), "m_balanceValLabel"), QString("W 2 \\ F 3"));
    QCOMPARE(textOf(fills(), "m_nextPushButton"), QString("Next"));
    QTest::mouseClick(childOf<QPushButton>(fills(), "m_nextPushButton"), Qt::LeftButton);
    QCOMPARE(textOf(fills(), "m_balanceValLabel"), QString("W 3 \\ F 2"));
    QTest::mouseClick(childOf<QPushButton>(fills(), "m_nextPushButton"), Qt::LeftButton);
    QCOMPARE(textOf(fills(), "m_balanceValLabel"), QString("W 4 \\ F 1"));
    QCOMPARE(textOf(fills(), "m_nextPushButton"), QString("Close"));
    QTest::mouseClick(childOf<QPushButton>(fills(), "m_nextPushButton"), Qt::LeftButton);
    QVERIFY(!fills().isVisible());
    GeneralSettings::setIsFillAlertsEnabled(false);
    QCoreApplication::postEvent(&fills(), new ExecutionReportEvent(fill, false));
    QCoreApplication::sendPostedEvents();
    Order ack = fill;
    ack.ExecType = '0';
    GeneralSettings::setIsFillAlertsEnabled(true);
    QCoreApplication::postEvent(&fills(), new ExecutionReportEvent(ack, false)); // no fill
    QCoreApplication::sendPostedEvents();
    QCOMPARE(fills().waitingFills().size(), std::size_t(0));

    Order reject = fill;
    reject.ExecType = '8';
    reject.OrdStatus = '8';
    reject.OrdRejReason = '8';
    std::memset(reject.Text, 0, sizeof reject.Text);
    QCoreApplication::postEvent(&rejects(), new ExecutionReportEvent(reject, false));
    QCoreApplication::postEvent(&rejects(), new OrderCancelRejectEvent(reject, true)); // replayed
    QCoreApplication::postEvent(&rejects(), new LocalRejectOrderEvent(reject));
    QCoreApplication::postEvent(&rejects(), new ExecutionReportEvent(fill, false)); // no reject
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(2));
    QTRY_COMPARE(textOf(rejects(), "m_reasonValLabel"), oneLine(rejectReasonText('8')));
    QCOMPARE(textOf(rejects(), "m_detailsValLabel"), QString("Buy \\ 2990.0 \\ 5"));
    QTest::mouseClick(childOf<QPushButton>(rejects(), "m_ignorePushButton"), Qt::LeftButton);
    QVERIFY(!rejects().isVisible());
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(0));
    QCoreApplication::postEvent(&rejects(), new LocalRejectOrderEvent(reject));
    QCoreApplication::sendPostedEvents();
    QVERIFY(rejects().isVisible());
    QCOMPARE(rejects().waitingRejects().size(), std::size_t(1));
    QCOMPARE(textOf(rejects(), "m_nextPushButton"), QString("Close"));
}

// A language change rebuilds every text from the stored codes: the synthetic mark stays, a row without a
// type cell is passed over.
void TestOrderViews::languageChangeRebuildsTexts() {
    QVERIFY(startSession());
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2990.0, 1));
    QVERIFY(orderID != 0);
    Order synthetic = lastReport(client(), kFuture, orderID);
    synthetic.OrderID = orderID + 1000;
    synthetic.ClOrdID = 9001;
    synthetic.OrdType = '3';
    synthetic.OrderInfoMask = kOrderInfoSynthetic;
    QCoreApplication::postEvent(&working(), new ExecutionReportEvent(synthetic, false));
    QCoreApplication::sendPostedEvents();
    QTableWidgetEx* w = working().table();
    int row = working().rowOfOrder(synthetic.OrderID);
    QVERIFY(row >= 0);
    QCOMPARE(cell(w, row, WorkingOrderDialog::TypeColumn), "#" + ordTypeText('3'));
    QVERIFY(cancelOrder(client(), kFuture, orderID));
    QVERIFY(waitUntil([&] { return history().table()->rowCount() == 1; }));
    delete history().table()->takeItem(0, OrderHistoryDialog::TypeColumn);

    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    QCoreApplication::sendPostedEvents();
    row = working().rowOfOrder(synthetic.OrderID); // the page may sort again
    QCOMPARE(cell(w, row, WorkingOrderDialog::TypeColumn), "#" + ordTypeText('3'));
    QVERIFY(ordTypeText('3') != QString("Stop"));
    QCOMPARE(cell(w, row, WorkingOrderDialog::StatusColumn), ordStatusText('0'));
    QCOMPARE(cell(w, row, WorkingOrderDialog::SideColumn), WorkingOrderDialog::tr("Buy"));
    QVERIFY(cell(w, row, WorkingOrderDialog::SideColumn) != QString("Buy"));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::StatusColumn), ordStatusText('4'));
    QCOMPARE(w->horizontalHeaderItem(WorkingOrderDialog::StatusColumn)->text(),
             WorkingOrderDialog::tr("Status"));
    QCOMPARE(working().cancelAction()->text(), WorkingOrderDialog::tr("&Cancel Order"));
}

// A trading day's orders and positions, photographed in both languages: the three tabs, both alerts and
// the details of an order.
void TestOrderViews::screenshots() {
    QVERIFY(startSession(tradingDayConfig()));
    sim().setSyntheticFills(false); // the prices move below; the resting orders stay
    TradeClient& c = client();
    // Working: a resting buy, a partly filled sell, a second account's order with a cancel pending.
    const std::uint32_t partly =
        acknowledgedOrderId(working(), placeLimit(c, kAccountA, kFuture, '2', 3004.0, 6));
    placeLimit(c, kAccountB, kFuture, '1', 3004.0, 2);
    acknowledgedOrderId(working(), placeLimit(c, kAccountA, kSecond, '1', 118.4, 3));
    acknowledgedOrderId(working(), placeLimit(c, kAccountB, kThird, '1', 44.0, 10));
    const std::uint32_t pending =
        acknowledgedOrderId(working(), placeLimit(c, kAccountB, kSecond, '2', 125.0, 1));
    // History: filled, canceled, balance canceled, expired, rejected.
    placeLimit(c, kAccountA, kThird, '2', 47.0, 2);
    placeLimit(c, kAccountB, kThird, '1', 47.0, 2);
    const std::uint32_t toCancel =
        acknowledgedOrderId(working(), placeLimit(c, kAccountA, kFuture, '1', 2950.0, 1));
    const std::uint32_t toExpire =
        acknowledgedOrderId(working(), placeLimit(c, kAccountB, kFuture, '1', 2940.0, 7));
    const std::uint32_t balance =
        acknowledgedOrderId(working(), placeLimit(c, kAccountB, kThird, '2', 48.0, 3));
    placeLimit(c, kAccountA, kThird, '1', 48.0, 1);
    QVERIFY(partly && pending && toCancel && toExpire && balance);
    QVERIFY(waitUntil([&] {
        return cell(working().table(), working().rowOfOrder(partly), WorkingOrderDialog::FilledColumn) ==
                   "2" &&
               cell(working().table(), working().rowOfOrder(balance), WorkingOrderDialog::FilledColumn) ==
                   "1";
    }));
    QVERIFY(cancelOrder(c, kFuture, toCancel));
    QVERIFY(cancelOrder(c, kThird, balance));
    QVERIFY(sim().endOrder(toExpire, 'C'));
    QVERIFY(sendNewOrder(c, kSecond, kAccountA, '2', '0', '0', '0', '2', 121.0, 0.0, -3, false, 0, false));
    QVERIFY(waitUntil([&] { return history().table()->rowCount() == 8; }));
    QVERIFY(sim().setPrice(kFuture, 3006.0));
    QVERIFY(sim().setPrice(kThird, 46.2));
    QVERIFY(waitUntil([&] {
        return !positions()
                    .positionRow(kAccountA, kThird)
                    ->text(UserPositionDialog::OpenPnLColumn)
                    .startsWith("0.00");
    }));
    QVERIFY(waitUntil(
        [&] { return fills().waitingFills().size() >= 4 && rejects().waitingRejects().size() >= 1; }));

    // A cancel still waiting for its answer while the pictures are taken: no cancel mark on its row.
    QVERIFY(sim().stall(m_session.sessionId(), 20000));
    QVERIFY(cancelOrder(c, kSecond, pending));
    QCoreApplication::sendPostedEvents(&working(), UserOrderMessageEvent::kType);
    m_views->tabs.resize(1024, 400);
    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese}) {
        QVERIFY(TestLanguage::use(language));
        // The columns are fitted to the new texts a moment after they changed.
        QTest::qWait(ColumnFitter::kFitDelayMs + 100);
        for (QWidget* page :
             {static_cast<QWidget*>(m_views->working), static_cast<QWidget*>(m_views->history),
              static_cast<QWidget*>(m_views->positions)}) {
            m_views->tabs.setCurrentWidget(page);
            QCoreApplication::sendPostedEvents();
            QVERIFY(testsupport::saveScreenshot(page, page->metaObject()->className()));
        }
        QVERIFY(fills().isVisible());
        QVERIFY(testsupport::saveScreenshot(&fills(), "FillAlertsDialog"));
        QVERIFY(rejects().isVisible());
        QVERIFY(testsupport::saveScreenshot(&rejects(), "RejectAlertsDialog"));
        bool shot = false;
        setDialogRunner([&](QDialog& dialog) {
            dialog.show();
            shot = testsupport::saveScreenshot(&dialog, "OrderDetailDialog");
            dialog.hide();
            return int(QDialog::Accepted);
        });
        m_views->tabs.setCurrentWidget(m_views->working);
        QTableWidgetEx* w = working().table();
        const int row = working().rowOfOrder(partly);
        w->setCurrentCell(row, WorkingOrderDialog::StatusColumn);
        working().dblClickOrder(w->item(row, WorkingOrderDialog::StatusColumn));
        QString ids;
        for (int r = 0; r < w->rowCount(); ++r) {
            ids += cell(w, r, WorkingOrderDialog::IdColumn) + "/" +
                   cell(w, r, WorkingOrderDialog::StatusColumn) + " ";
        }
        QVERIFY2(shot,
                 qPrintable(QString("%3: row %1 of order %2: %4").arg(row).arg(partly).arg(language, ids)));
        setDialogRunner({});
    }
}

// A change soon after a frame holds the painting; once the interval has passed the widget paints what
// came meanwhile, and the next change after that frame may hold again. (A long interval keeps it clear of
// a busy machine's pauses.)
void TestOrderViews::paintThrottleHoldsAStreamAndPaintsItsEnd() {
    struct Painted : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return QObject::eventFilter(watched, event);
        }
    } painted;
    QWidget widget;
    widget.resize(80, 40);
    widget.installEventFilter(&painted);
    PaintThrottle throttle(&widget, &widget, 400);
    widget.show();
    QVERIFY(waitUntil([&] { return painted.count > 0; }));
    throttle.changed();
    QVERIFY(throttle.isHolding());
    QVERIFY(!widget.updatesEnabled());
    const int held = painted.count;
    for (int i = 0; i < 5; ++i) {
        widget.update();
        throttle.changed();
        QCoreApplication::processEvents();
    }
    QCOMPARE(painted.count, held);
    QVERIFY(waitUntil([&] { return !throttle.isHolding() && painted.count > held; }, 5000));
    QVERIFY(widget.updatesEnabled());
}

void TestOrderViews::keptTextsPaintAsTheStandardDelegate_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("none") << QString();
    QTest::newRow("text") << QStringLiteral("text");
    QTest::newRow("colour") << QStringLiteral("colour");
    QTest::newRow("alignment") << QStringLiteral("alignment");
    QTest::newRow("font") << QStringLiteral("font");
    QTest::newRow("palette") << QStringLiteral("palette");
    QTest::newRow("column width") << QStringLiteral("width");
}

// The order tables' delegate draws plain cells as the standard one does (texts, integers, alignments,
// colours, selection, focus, empty cells; a text too wide is elided, Chinese drawn as there), and after
// a text, colour, alignment, font, palette or width change, what it kept shows nothing stale.
void TestOrderViews::keptTextsPaintAsTheStandardDelegate() {
    QFETCH(QString, change);
    const auto fill = [](QTableWidget& t) {
        t.setAlternatingRowColors(true);
        t.verticalHeader()->setDefaultSectionSize(24);
        const auto put = [&](int row, int column, const QVariant& value, Qt::Alignment alignment) {
            auto* item = new QTableWidgetItem();
            item->setData(Qt::DisplayRole, value);
            item->setTextAlignment(alignment | Qt::AlignVCenter);
            t.setItem(row, column, item);
            return item;
        };
        put(0, 0, QStringLiteral("Partially Filled"), Qt::AlignLeft);
        put(0, 1, QStringLiteral("2990.4"), Qt::AlignRight)->setForeground(QColor(210, 0, 0));
        put(0, 2, 12345, Qt::AlignRight);
        put(1, 0, QStringLiteral("SIMX / C201 Dec 2026 with a long name"), Qt::AlignHCenter);
        put(1, 1, QStringLiteral(""), Qt::AlignRight);
        put(1, 2, 7u, Qt::AlignHCenter);
        put(2, 0, QStringLiteral("部分成交"), Qt::AlignLeft);
        put(2, 1, QStringLiteral("10:15:02"), Qt::AlignRight);
        put(2, 2, QStringLiteral("Buy"), Qt::AlignHCenter);
        t.resize(420, 130);
        t.setColumnWidth(0, 150);
        t.show();
        t.setCurrentCell(1, 2);
        t.item(2, 1)->setSelected(true);
    };
    const auto apply = [&](QTableWidget& t) {
        if (change == "text") {
            t.item(0, 1)->setText(QStringLiteral("2990.6"));
            t.item(0, 2)->setData(Qt::DisplayRole, 12);
        } else if (change == "colour") {
            t.item(0, 1)->setForeground(QColor(0, 140, 0));
        } else if (change == "alignment") {
            t.item(0, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else if (change == "font") {
            QFont font = t.font();
            font.setPointSizeF(font.pointSizeF() * 1.3);
            t.setFont(font);
        } else if (change == "palette") {
            QPalette palette = t.palette();
            palette.setColor(QPalette::Text, QColor(40, 40, 200));
            palette.setColor(QPalette::Highlight, QColor(200, 200, 40));
            t.setPalette(palette);
        } else if (change == "width") {
            t.setColumnWidth(1, 30);
        }
    };
    QTableWidget standard(3, 3);
    standard.setItemDelegate(new MyItemDelegate(&standard));
    QTableWidget ours(3, 3);
    auto* delegate = new KeptTextItemDelegate(&ours);
    ours.setItemDelegate(delegate);
    fill(standard);
    fill(ours);
    QVERIFY(QTest::qWaitForWindowExposed(&ours));
    QVERIFY(QTest::qWaitForWindowExposed(&standard));
    QCOMPARE(ours.grab().toImage(), standard.grab().toImage());
    QVERIFY(delegate->keptTexts() > 0);
    apply(standard);
    apply(ours);
    QCOMPARE(ours.grab().toImage(), standard.grab().toImage());
}

void TestOrderViews::rowCellWriterWritesAsInPlace_data() {
    QTest::addColumn<bool>("sorting");
    QTest::addColumn<bool>("existingItems");
    QTest::newRow("new row") << false << false;
    QTest::newRow("row with items") << false << true;
    QTest::newRow("sorting table") << true << false;
}

// A row written through the writer holds what the same cells written one by one in place hold.
void TestOrderViews::rowCellWriterWritesAsInPlace() {
    QFETCH(bool, sorting);
    QFETCH(bool, existingItems);
    QTableWidget inPlace(1, 5);
    QTableWidget written(1, 5);
    for (QTableWidget* t : {&inPlace, &written}) {
        if (existingItems) {
            for (int column = 0; column < 5; ++column) {
                auto* item = new QTableWidgetItem(QStringLiteral("old"));
                item->setWhatsThis(QStringLiteral("old code"));
                t->setItem(0, column, item);
            }
        }
        t->setSortingEnabled(sorting);
    }
    setTableText(&inPlace, 0, 0, QStringLiteral("Working"), QStringLiteral("0"));
    setTableValue(&inPlace, 0, 1, 12);
    inPlace.setItem(0, 2, new QTableWidgetItem(QStringLiteral("SIMX")));
    setTableText(&inPlace, 0, 3, QStringLiteral("2990.4"));
    setTableText(&inPlace, 0, 3, QStringLiteral("2990.6"), QString());
    alignCell(&inPlace, 0, 1, Qt::AlignRight);
    alignCell(&inPlace, 0, 4, Qt::AlignRight); // a cell without an item stays without
    {
        RowCellWriter cells(&written, 0);
        cells.setText(0, QStringLiteral("Working"), QStringLiteral("0"));
        cells.setValue(1, 12);
        cells.setItem(2, new QTableWidgetItem(QStringLiteral("SIMX")));
        cells.setText(3, QStringLiteral("2990.4"));
        cells.setText(3, QStringLiteral("2990.6"), QString());
        cells.align(1, Qt::AlignRight);
        cells.align(4, Qt::AlignRight);
    }
    for (int column = 0; column < 5; ++column) {
        const QTableWidgetItem* a = inPlace.item(0, column);
        const QTableWidgetItem* b = written.item(0, column);
        QCOMPARE(b != nullptr, a != nullptr);
        if (!a) {
            continue;
        }
        for (const int role : {int(Qt::DisplayRole), int(Qt::WhatsThisRole), int(Qt::TextAlignmentRole)}) {
            QCOMPARE(b->data(role), a->data(role));
        }
    }
}

// The working page finds each order's row after the rows were sorted and after a row above went.
void TestOrderViews::rowsFollowedThroughSortingAndRemoval() {
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    std::vector<std::uint32_t> orders;
    for (const double price : {2900.0, 2910.0, 2920.0, 2930.0}) {
        orders.push_back(restingOrder(kAccountA, kFuture, '1', price, 1));
        QVERIFY(orders.back() != 0);
    }
    const auto rowsFound = [&] {
        for (int row = 0; row < w->rowCount(); ++row) {
            const std::uint32_t id = cell(w, row, WorkingOrderDialog::IdColumn).toUInt();
            if (working().rowOfOrder(id) != row) {
                return false;
            }
        }
        return true;
    };
    QVERIFY(rowsFound());
    w->sortByColumn(WorkingOrderDialog::PriceColumn, Qt::DescendingOrder);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::IdColumn), QString::number(orders[3]));
    QVERIFY(rowsFound());
    // Ended by the server: the row goes from above the others.
    QVERIFY(sim().endOrder(orders[2], 'C'));
    QVERIFY(waitUntil([&] { return w->rowCount() == 3; }));
    QCOMPARE(working().rowOfOrder(orders[2]), -1);
    QVERIFY(rowsFound());
    QVERIFY(sim().endOrder(orders[3], 'C'));
    QVERIFY(waitUntil([&] { return w->rowCount() == 2; }));
    QVERIFY(rowsFound());
    QCOMPARE(working().rowOfOrder(orders[1]), 0);
    QCOMPARE(working().rowOfOrder(orders[0]), 1);
}

// Offline, "Close Position" tells the trader so once, before any question, and sends nothing.
void TestOrderViews::closeRefusedOfflineIsTold() {
    QVERIFY(startSession(tradingDayConfig()));
    UserPositionDialog& p = positions();
    QVERIFY(waitUntil([&] {
        const QTreeWidgetItem* row = p.positionRow(kAccountA, kThird);
        return row && row->text(UserPositionDialog::LongQtyColumn) == "3";
    }));
    client().disconnect();
    QVERIFY(waitUntil([&] { return !client().isOnline(); }));
    GeneralSettings::setIsPositionToBeDblConfirmed(true);
    MessageBoxRecorder boxes(QMessageBox::Ok);
    p.setRowToClose(p.accountRow(kAccountA));
    p.closePosition();
    p.setRowToClose(p.positionRow(kAccountA, kThird));
    p.closePosition();
    QCOMPARE(boxes.count(), 2);
    for (const ShownMessageBox& box : boxes.boxes) {
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.title, QString("Warning"));
        QCOMPARE(box.text, QString("The position can't be closed because the client is offline, please "
                                   "reconnect and try it again."));
    }
    QCOMPARE(client().pendingNewOrders().size(), std::size_t(0));
}

// A spread leg that goes flat starts its row's round trip from 0, and what it realised stays in the
// spread's row and in the account's totals.
void TestOrderViews::flatLegKeepsItsRealisedInTheTotals() {
    QVERIFY(startSession(tradingDayConfig()));
    UserPositionDialog& p = positions();
    QVERIFY(waitUntil([&] {
        const auto leg = client().logicalPosition(kAccountA, kSpread, kFuture);
        const auto single = client().logicalPosition(kAccountA, 0, kThird);
        return p.legRow(kAccountA, kSpread, kSecond) && leg && leg->getLastPx() > 0 && single &&
               single->getLastPx() > 0;
    }));
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents();
    // The long leg of 2 at 2990 sells 2 at 3000: 10 points at 50 a point, twice.
    const SecurityDefinition definition = *client().security(kFuture);
    auto flat = std::make_shared<LogicalPositionDetail>(kAccountA, kSpread, kFuture);
    flat->setSecurityDefinition(&definition);
    PositionItem item;
    std::memset(&item, 0, sizeof item);
    item.AccountID = kAccountA;
    item.StrategyID = kSpread;
    item.Security = kFuture;
    item.NetPos = 2;
    item.AvgPrice = 2990.0;
    flat->setFromPositionReport(item);
    Order sale;
    std::memset(&sale, 0, sizeof sale);
    sale.Side = '2';
    sale.LastShares = 2;
    sale.LastPx = 3000.0;
    flat->onFill(sale, nullptr);
    QCOMPARE(flat->getPosition(), 0);
    QCOMPARE(flat->getCumPnL(), 1000.0);
    QCoreApplication::postEvent(&p,
                                new LogicalPositionReportEvent(kAccountA, kSpread, kFuture, flat->clone()));
    QCoreApplication::sendPostedEvents(&p);
    const QTreeWidgetItem* leg = p.legRow(kAccountA, kSpread, kFuture);
    QCOMPARE(leg->text(UserPositionDialog::TotalPnLColumn), QString("0.00"));
    QCOMPARE(leg->text(UserPositionDialog::CumPnLColumn), QString("0.00"));
    QCOMPARE(leg->text(UserPositionDialog::LegBaseColumn), QString("1,000.00"));
    const double otherLeg = client().logicalPosition(kAccountA, kSpread, kSecond)->getTotalPnL();
    const double single = client().logicalPosition(kAccountA, 0, kThird)->getTotalPnL();
    QCOMPARE(p.positionRow(kAccountA, kSpread)->text(UserPositionDialog::TotalPnLColumn),
             formatNumber(1000.0 + otherLeg));
    QCOMPARE(p.positionRow(kAccountA, kSpread)->text(UserPositionDialog::CumPnLColumn),
             formatNumber(1000.0 + client().logicalPosition(kAccountA, kSpread, kSecond)->getCumPnL()));
    AccountSummary summary;
    QVERIFY(p.accountSummary(p.accountRow(kAccountA), summary));
    QCOMPARE(summary.totalPnL, 1000.0 + otherLeg + single);
    QCOMPARE(summary.equity, 1e6 + 1000.0 + otherLeg + single);
}

// The details of an order the server rejected before it numbered it describe the reject and its reason;
// the request is listed below it.
void TestOrderViews::detailsOfAnOrderRejectedWithoutAnOrderID() {
    QVERIFY(startSession());
    // The server reads nothing for a moment: the reject below reaches the client before any answer of its
    // own to the request.
    QVERIFY(sim().stall(m_session.sessionId(), 800));
    const std::uint32_t clOrdID = placeLimit(client(), kAccountA, kFuture, '1', 2990.0, -1);
    QVERIFY(clOrdID != 0);
    Order reject = buildNewOrderMessage(client(), kFuture, kAccountA, '2', '0', '0', '0', clOrdID, '1',
                                        2990.0, 0.0, -1, false, 0, false);
    reject.MsgType = EXECUTION_REPORT;
    reject.ExecType = '8';
    reject.OrdStatus = '8';
    reject.OrdRejReason = 'E';
    setFieldText(reject.Text, "refused at the gateway");
    QVERIFY(sim().pushRecord(m_session.sessionId(), reject));
    QVERIFY(waitUntil([&] { return history().rowOfOrder(0, clOrdID) >= 0; }));
    // Filed under OrderID 0: the request, then the reject.
    std::vector<Order> filed;
    for (const Order& message : client().orderBook(kFuture)->messages(0)) {
        if (message.ClOrdID == clOrdID) {
            filed.push_back(message);
        }
    }
    QCOMPARE(filed.size(), std::size_t(2));
    QCOMPARE(filed[0].MsgType, ORDER_SINGLE);
    int rows = -1;
    Order described;
    QString reason;
    QString status;
    setDialogRunner([&](QDialog& dialog) {
        auto& details = static_cast<OrderDetailDialog&>(dialog);
        details.show();
        rows = details.table()->rowCount();
        described = details.currentMessage();
        reason = details.headerText("m_reasonValueLabel");
        status = details.headerText("m_statusValueLabel");
        details.hide();
        return int(QDialog::Accepted);
    });
    QTableWidget* h = history().table();
    const int row = history().rowOfOrder(0, clOrdID);
    h->setCurrentCell(row, OrderHistoryDialog::StatusColumn);
    history().dblClickOrder(h->item(row, OrderHistoryDialog::StatusColumn));
    QCOMPARE(rows, 2);
    QCOMPARE(described.ExecType, '8');
    QCOMPARE(reason, QString("refused at the gateway"));
    QCOMPARE(status, ordStatusText('8'));
}

// Every second the page works out each account's risk state from its "Pnl Pctg" (equity over the
// start-of-day value) and shows it on alternate ticks: the row in the state's colour, its name in the
// label. Warning below 80%, force flat below 50%; none at 100% and none for an account without lots.
void TestOrderViews::riskStateBlinksOnTheAccountRow() {
    QVERIFY(startSession(riskConfig()));
    UserPositionDialog& p = positions();
    const auto pctg = [&](std::uint32_t account) {
        const QTreeWidgetItem* row = p.accountRow(account);
        return row ? row->text(UserPositionDialog::PnlPctgColumn) : QString();
    };
    QVERIFY(waitUntil([&] {
        return pctg(kAccountA) == "75.00%" && pctg(kAccountB) == "45.00%" && pctg(kAccountC) == "100.00%";
    }));
    QCOMPARE(pctg(kAccountD), QString("100.00%"));
    QTreeWidgetItem* a = p.accountRow(kAccountA);
    QTreeWidgetItem* b = p.accountRow(kAccountB);
    QTreeWidgetItem* c = p.accountRow(kAccountC);
    QTreeWidgetItem* d = p.accountRow(kAccountD);
    const auto shown = [](const QTreeWidgetItem* row) {
        return row->whatsThis(UserPositionDialog::PnlPctgColumn);
    };
    // Two ticks in a row: the states show on one of them, all accounts together.
    p.riskTick();
    const QString first = shown(a);
    const QString firstB = shown(b);
    p.riskTick();
    QCOMPARE(first + shown(a), QString("Warning"));
    QCOMPARE(firstB + shown(b), QString("ForceFlat"));
    QCOMPARE(first.isEmpty(), firstB.isEmpty());
    QCOMPARE(shown(c), QString());
    QCOMPARE(shown(d), QString());
    QCOMPARE(p.riskState(a), RiskState::Warning);
    QCOMPARE(p.riskState(b), RiskState::ForceFlat);
    QCOMPARE(p.riskState(c), RiskState::None);
    QCOMPARE(p.riskState(d), RiskState::None);

    // Painted: on the shown tick the row is amber (warning) or red (force flat) where it has no text (the
    // short price column of an account row), on the other tick it is not.
    m_views->tabs.setCurrentWidget(&p);
    m_views->tabs.resize(1280, 400);
    QCoreApplication::sendPostedEvents();
    QTest::qWait(ColumnFitter::kFitDelayMs + 100);
    const auto colourOf = [&](const QTreeWidgetItem* row) {
        QTreeWidgetWithGrid* tree = p.tree();
        const QRect rect = tree->visualItemRect(row);
        const int x = tree->header()->sectionViewportPosition(UserPositionDialog::ShortPxColumn) +
                      tree->header()->sectionSize(UserPositionDialog::ShortPxColumn) / 2;
        return tree->viewport()->grab().toImage().pixelColor(x, rect.top() + 3);
    };
    if (shown(a).isEmpty()) {
        p.riskTick();
    }
    QCOMPARE(colourOf(a), QColor(255, 191, 0));
    QCOMPARE(colourOf(b), QColor(204, 0, 0));
    QVERIFY(colourOf(c) != QColor(255, 191, 0) && colourOf(c) != QColor(204, 0, 0));
    p.riskTick();
    QVERIFY(colourOf(a) != QColor(255, 191, 0));
    QVERIFY(colourOf(b) != QColor(204, 0, 0));

    // An account that gains back above the warning level leaves the state.
    QVERIFY(sim().setPrice(kFuture, 3040.0)); // -5,000: 95%
    QVERIFY(waitUntil([&] { return pctg(kAccountA) == "95.00%"; }));
    p.riskTick();
    p.riskTick();
    QCOMPARE(p.riskState(a), RiskState::None);
    QCOMPARE(shown(a), QString());
    QVERIFY(sim().setPrice(kFuture, 3000.0));
    QVERIFY(waitUntil([&] { return pctg(kAccountA) == "75.00%"; }));

    // The page with a warned and a forced-flat account, in both languages, on a tick that shows them.
    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese}) {
        QVERIFY(TestLanguage::use(language));
        QTest::qWait(ColumnFitter::kFitDelayMs + 100);
        QCoreApplication::sendPostedEvents();
        p.riskTick();
        if (shown(a).isEmpty()) {
            p.riskTick();
        }
        QCOMPARE(shown(a), QString("Warning"));
        QVERIFY(testsupport::saveScreenshot(&p, "UserPositionDialog", "risk"));
    }
}

// On an exchange that takes no native amendment, a quantity picked in the popup cancels the order and
// enters a new one for the new quantity at the order's price.
void TestOrderViews::amendOnAListedExchangeCancelsAndReenters() {
    m_settings->setInt("ExchangeConfig", "ChineseExchangeCount", 1);
    m_settings->setString("ExchangeConfig", "ChineseExchange_1", "SIMX");
    ExchangeConfig::setIniSetting(m_settings.get());
    ExchangeConfig::load();
    QVERIFY(ExchangeConfig::isChineseExchange("SIMX"));
    QVERIFY(startSession());
    QTableWidgetEx* w = working().table();
    const std::uint32_t orderID =
        acknowledgedOrderId(working(), placeLimit(client(), kAccountA, kFuture, '1', 2990.0, 5));
    QVERIFY(orderID != 0);
    sim().clearOrderRequests();
    // A press on the Lots cell opens the popup for the lots; the value picked is 7.
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, cellCentre(w, 0, WorkingOrderDialog::LotsColumn));
    QVERIFY(working().pricePopup()->isVisible());
    QCOMPARE(working().pricePopup()->centreCount(), 5);
    QCoreApplication::postEvent(&working(), new TableCellValueChangeEvent(
                                                static_cast<int>(orderID), 0, WorkingOrderDialog::LotsColumn,
                                                7.9f, w->item(0, WorkingOrderDialog::LotsColumn)));
    QCoreApplication::sendPostedEvents(&working(), TableCellValueChangeEvent::kType);
    QVERIFY(waitUntil([&] {
        return history().table()->rowCount() == 1 && w->rowCount() == 1 &&
               cell(w, 0, WorkingOrderDialog::IdColumn).toUInt() > orderID;
    }));
    const std::vector<Order> requests = sim().orderRequests();
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests[0].MsgType, ORDER_CANCEL_REQUEST);
    QCOMPARE(requests[1].MsgType, ORDER_SINGLE);
    QCOMPARE(requests[1].OrderQty, 7); // 7.9 taken as 7 lots
    QCOMPARE(requests[1].Price, 2990.0);
    QCOMPARE(cell(w, 0, WorkingOrderDialog::LotsColumn), QString("7"));
    QCOMPARE(cell(history().table(), 0, OrderHistoryDialog::StatusColumn), ordStatusText('4'));
    // A value that arrives for a row now showing another order is ignored.
    sim().clearOrderRequests();
    QCoreApplication::postEvent(&working(), new TableCellValueChangeEvent(
                                                static_cast<int>(orderID), 0, WorkingOrderDialog::LotsColumn,
                                                9.0f, w->item(0, WorkingOrderDialog::LotsColumn)));
    QCoreApplication::sendPostedEvents(&working(), TableCellValueChangeEvent::kType);
    QTest::qWait(50);
    QVERIFY(sim().orderRequests().empty());
}

QTEST_MAIN(TestOrderViews)
#include "tst_order_views.moc"
