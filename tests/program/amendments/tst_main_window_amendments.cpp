// Amendments in the assembled program: the main window built by the login dialog after a real logon to
// the simulated server makes the one synthetic amendment helper with its order pages. On an exchange the
// user's settings list (the new user's template lists CFFEX, SHFE and CZCE) an amendment from the working
// orders or from dragging the order's line on the chart reaches the server as a cancel followed by a new
// order for the open quantity at the new price; on any other exchange as one native amendment.

#include "app/core/AppDataHelper.h"
#include "app/core/ExchangeConfig.h"
#include "app/core/GeneralSettings.h"
#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/ChartGeometry.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/MsgType.h"
#include "client/wire/OrderBook.h"
#include "orders/ops/OrderOperations.h"
#include "orders/ops/SyntheticAmendHelper.h"
#include "orders/views/WorkingOrderDialog.h"
#include "program/LoginDialog.h"
#include "program/QMainWidget.h"
#include "quotes/core/ReflectorWrapper.h"
#include "quotes/ladder/ReflectorManager.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QSplitterEx.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellEvents.h"
#include "sim/Simulator.h"
#include "tests/program/support/ProgramFixture.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include <set>

using namespace programtest;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kUnlisted = 301; // SX2701 on SIMX, 3000.0, tick 0.2
constexpr std::uint32_t kListed = 311;   // IF2701 on CFFEX, 3450.0, tick 0.2
constexpr std::uint32_t kAccount = 41;   // alice's
constexpr std::uint32_t kSecond = 46;    // alice's too, to trade against her own orders

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The program's configuration with a future on CFFEX and a second account for alice.
quorvex::sim::SimConfig amendmentConfig() {
    quorvex::sim::SimConfig c = programConfig();
    quorvex::sim::InstrumentSpec listed = c.instruments.front();
    listed.id = kListed;
    listed.exchange = "CFFEX";
    listed.exchangeId = 1;
    listed.symbol = "IF";
    listed.code = "IF2701";
    listed.exchSecurityId = "IF2701";
    listed.referencePrice = 3450.0;
    c.instruments.push_back(listed);
    quorvex::sim::AccountSpec second = c.accounts.front();
    second.id = kSecond;
    second.code = "ACC-46";
    c.accounts.push_back(second);
    for (quorvex::sim::UserSpec& user : c.users) {
        if (user.name == kAlice.name) {
            user.accounts.push_back(kSecond);
        }
    }
    return c;
}

QPoint cellCentre(QTableWidget* table, int row, int column) {
    return table->visualItemRect(table->item(row, column)).center();
}

bool showsWorkingOrder(const QCandleStick& pane, std::uint32_t orderID) {
    for (const auto& [bar, markers] : pane.orderMarkers()) {
        const auto it = markers.find(static_cast<int>(orderID));
        if (it != markers.end() && isWorkingOrder(it->second.order)) {
            return true;
        }
    }
    return false;
}

// A pixel row of the pane whose price, on the tick, is `price`; -1 when none is.
int rowOfPrice(const QCandleStick& pane, double price) {
    const std::optional<ValueMapping> map = pane.priceMapping();
    if (!map) {
        return -1;
    }
    const int from = static_cast<int>(map->yOf(price)) - 3;
    for (int y = from; y < from + 6; ++y) {
        if (std::fabs(truncateToTick(map->valueAt(y), 0.2, 1) - price) < 1e-9) {
            return y;
        }
    }
    return -1;
}

} // namespace

class TestMainWindowAmendments : public QObject {
    Q_OBJECT

private:
    ProgramFixture m_fixture;
    std::unique_ptr<LoginDialog> m_dialog;

    TradeClient& client() { return m_fixture.client(); }
    quorvex::sim::Simulator& sim() { return m_fixture.simulator(); }

    // The login dialog logs alice on and builds the real main window.
    QMainWidget* logOn() {
        if (!m_fixture.pointUserHere(q(kAlice.name))) {
            return nullptr;
        }
        MessageBoxRecorder boxes;
        m_dialog = std::make_unique<LoginDialog>(
            nullptr, QStringList{q("-U"), q(kAlice.name), q("-P") + q(kAlice.password)});
        m_dialog->show();
        if (!waitUntil([&] { return m_dialog->mainWindow() != nullptr || boxes.count() > 0; })) {
            return nullptr;
        }
        auto* window = qobject_cast<QMainWidget*>(m_dialog->mainWindow());
        if (window == nullptr || !waitUntil([&] { return client().isInitialised(); }, 30000) ||
            !waitUntil([&] { return window->reflectorManager().isRestored(); })) {
            return nullptr;
        }
        window->stopTimer();
        window->resize(1400, 900);
        window->show();
        QCoreApplication::sendPostedEvents();
        return window;
    }

    // A limit order of alice's first account, acknowledged by the server and shown in the working orders;
    // its OrderID, 0 when that did not happen.
    std::uint32_t restingOrder(QMainWidget* window, std::uint32_t instrument, char side, double price,
                               std::int32_t quantity) {
        std::set<std::uint32_t> ids;
        if (!sendNewOrder(client(), instrument, kAccount, '2', '0', '0', '0', side, price, 0.0, quantity,
                          false, 0, false, nullptr, &ids) ||
            ids.size() != 1) {
            return 0;
        }
        const std::uint32_t clOrdID = *ids.begin();
        std::uint32_t orderID = 0;
        QTableWidgetEx* table = window->workingOrders()->table();
        waitUntil([&] {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, WorkingOrderDialog::ClOrdIdColumn)->text() == QString::number(clOrdID)) {
                    orderID = table->item(row, WorkingOrderDialog::IdColumn)->text().toUInt();
                }
            }
            return orderID != 0;
        });
        return orderID;
    }

    // A price picked in the working orders' price popup: a press on the order's Price cell opens it; the
    // value `ticksUp` rows above its centre is clicked.
    bool amendFromThePopup(QMainWidget* window, std::uint32_t orderID, const QString& value) {
        WorkingOrderDialog* working = window->workingOrders();
        window->lowerTabs()->setCurrentWidget(working);
        QCoreApplication::sendPostedEvents();
        QTableWidgetEx* t = working->table();
        const int row = working->rowOfOrder(orderID);
        if (row < 0) {
            return false;
        }
        const QPoint at = cellCentre(t, row, WorkingOrderDialog::PriceColumn);
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, at);
        QPriceTicksWidget* popup = working->pricePopup();
        if (!popup->isVisible()) {
            return false;
        }
        QTableWidget* values = popup->table();
        for (int i = 0; i < values->rowCount(); ++i) {
            QTableWidgetItem* item = values->item(i, 0);
            if (item && item->text() == value) {
                QTest::mouseClick(values->viewport(), Qt::LeftButton, {},
                                  values->visualItemRect(item).center());
                QCoreApplication::sendPostedEvents(working, TableCellValueChangeEvent::kType);
                return true;
            }
        }
        return false;
    }

    // The requests the server received, once at least `count` have arrived and nothing more followed.
    std::vector<Order> requests(std::size_t count) {
        std::vector<Order> received;
        waitUntil([&] {
            received = sim().orderRequests();
            return received.size() >= count;
        });
        QTest::qWait(200);
        return sim().orderRequests();
    }

private Q_SLOTS:
    void initTestCase() {
        testsupport::TestLanguage::setUp();
        QVERIFY(!openDiagnosticLog(AppDataHelper::dataDir() + QStringLiteral("/log")).isEmpty());
        loadIndicatorCatalogue();
        buildDefaultIndicatorInfos();
    }

    void init() {
        QVERIFY(m_fixture.start(amendmentConfig()));
        AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(q(kAlice.name)));
        ReflectorWrapper::clear();
    }

    void cleanup() {
        setMessageBoxAnswerer({});
        m_dialog.reset();
        m_fixture.stop();
        GeneralSettings::resetToDefaults();
    }

    void cleanupTestCase() { closeDiagnosticLog(); }

    // The window makes the one helper with its order pages and takes it away when it goes, while the
    // trade client is still there.
    void theWindowOwnsTheOneHelper() {
        QCOMPARE(SyntheticAmendHelper::current(), nullptr);
        const std::size_t before = client().receivers(ReceiverKind::Order).size();
        QPointer<QMainWidget> window = logOn();
        QVERIFY(window);
        QVERIFY(SyntheticAmendHelper::current() != nullptr);
        QVERIFY(ExchangeConfig::isChineseExchange("CFFEX"));
        QVERIFY(!ExchangeConfig::isChineseExchange("SIMX"));
        m_dialog.reset(); // the login dialog deletes the window
        QVERIFY(window.isNull());
        QCOMPARE(SyntheticAmendHelper::current(), nullptr);
        // Every page and the helper left the client's lists; the client itself is still there.
        QCOMPARE(client().receivers(ReceiverKind::Order).size(), before);
    }

    // A price picked in the working orders on CFFEX: the order of 5, 2 of them filled, is cancelled and
    // the 3 still open enter again at the new price, with its account, type and side.
    void workingOrdersAmendOnAListedExchangeByCancelAndNewOrder() {
        QMainWidget* window = logOn();
        QVERIFY(window);
        const std::uint32_t orderID = restingOrder(window, kListed, '1', 3440.0, 5);
        QVERIFY(orderID != 0);
        std::set<std::uint32_t> sale;
        QVERIFY(sendNewOrder(client(), kListed, kSecond, '2', '0', '0', '0', '2', 3440.0, 0.0, 2, false, 0,
                             false, nullptr, &sale));
        QVERIFY(
            waitUntil([&] { return client().orderBook(kListed)->lastExecutionReport(orderID).CumQty == 2; }));
        QCoreApplication::sendPostedEvents();
        sim().clearOrderRequests();
        QVERIFY(amendFromThePopup(window, orderID, q("3440.4")));
        const std::vector<Order> received = requests(2);
        QCOMPARE(received.size(), std::size_t(2));
        QCOMPARE(received[0].MsgType, ORDER_CANCEL_REQUEST);
        QCOMPARE(received[0].OrderID, orderID);
        QCOMPARE(received[1].MsgType, ORDER_SINGLE);
        QCOMPARE(received[1].OrderQty, 3);
        QCOMPARE(received[1].Price, 3440.4);
        QCOMPARE(received[1].AccountID, kAccount);
        QCOMPARE(received[1].Side, '1');
        QCOMPARE(received[1].OrdType, '2');
        QCOMPARE(received[1].InstrumentID, kListed);
        // The working orders show the new order in place of the cancelled one.
        WorkingOrderDialog* working = window->workingOrders();
        QVERIFY(waitUntil([&] {
            QTableWidgetEx* t = working->table();
            return working->rowOfOrder(orderID) < 0 && t->rowCount() == 1 &&
                   t->item(0, WorkingOrderDialog::PriceColumn)->text() == q("3440.4") &&
                   t->item(0, WorkingOrderDialog::LotsColumn)->text() == q("3");
        }));
    }

    // The same on SIMX, which the settings do not list: one native amendment.
    void workingOrdersAmendElsewhereNatively() {
        QMainWidget* window = logOn();
        QVERIFY(window);
        const std::uint32_t orderID = restingOrder(window, kUnlisted, '1', 2990.0, 5);
        QVERIFY(orderID != 0);
        sim().clearOrderRequests();
        QVERIFY(amendFromThePopup(window, orderID, q("2990.4")));
        const std::vector<Order> received = requests(1);
        QCOMPARE(received.size(), std::size_t(1));
        QCOMPARE(received[0].MsgType, ORDER_CANCEL_REPLACE_REQUEST);
        QCOMPARE(received[0].OrderID, orderID);
        QCOMPARE(received[0].Price, 2990.4);
        QCOMPARE(received[0].OrderQty, 5);
    }

    void chartOrderLineDragged_data() {
        QTest::addColumn<std::uint32_t>("instrument");
        QTest::addColumn<bool>("listed");
        QTest::newRow("CFFEX: cancel and new order") << kListed << true;
        QTest::newRow("SIMX: native amendment") << kUnlisted << false;
    }

    // An order's line dragged two ticks up on the main window's chart.
    void chartOrderLineDragged() {
        QFETCH(std::uint32_t, instrument);
        QFETCH(bool, listed);
        QMainWidget* window = logOn();
        QVERIFY(window);
        // The instrument's chart of one-minute bars, as a double-click on the quote board shows it.
        QCoreApplication::postEvent(window, new ContractChangedEvent(instrument));
        QCoreApplication::sendPostedEvents(window);
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        window->barTypeAction('0')->trigger();
        QCoreApplication::sendPostedEvents(window);
        QVERIFY(waitUntil([&] { return window->isIdle(); }));
        QCOMPARE(window->upperTabs()->currentWidget(), static_cast<QWidget*>(window->chartSplitter()));
        QCandleStick& pane = *window->chart()->candleStick();
        QVERIFY(waitUntil([&] { return pane.priceMapping().has_value(); }));
        // The market near the top of the pane, a resting buy in the middle.
        const double market =
            truncateToTick(pane.priceMapping()->valueAt(pane.paneLayout().plotTop() + 40), 0.2, 1);
        QVERIFY(sim().setPrice(instrument, market));
        QTest::qWait(300);
        const double middle =
            truncateToTick(pane.priceMapping()->valueAt(pane.paneLayout().plotTop() + 200), 0.2, 1);
        const std::uint32_t orderID = restingOrder(window, instrument, '1', middle, 4);
        QVERIFY(orderID != 0);
        QVERIFY(waitUntil([&] { return showsWorkingOrder(pane, orderID); }));
        QCoreApplication::sendPostedEvents();
        sim().clearOrderRequests();
        const double target = middle + 0.4;
        const int from = rowOfPrice(pane, middle);
        const int to = rowOfPrice(pane, target);
        QVERIFY(from > 0 && to > 0);
        QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(400, from));
        QCOMPARE(pane.draggedOrder(), static_cast<int>(orderID));
        QTest::mouseMove(&pane, QPoint(400, (from + to) / 2));
        QTest::mouseMove(&pane, QPoint(400, to));
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(400, to));
        const std::vector<Order> received = requests(listed ? 2 : 1);
        if (listed) {
            QCOMPARE(received.size(), std::size_t(2));
            QCOMPARE(received[0].MsgType, ORDER_CANCEL_REQUEST);
            QCOMPARE(received[0].OrderID, orderID);
            QCOMPARE(received[1].MsgType, ORDER_SINGLE);
            QCOMPARE(received[1].OrderQty, 4);
            QCOMPARE(received[1].Price, target);
            QCOMPARE(received[1].Side, '1');
        } else {
            QCOMPARE(received.size(), std::size_t(1));
            QCOMPARE(received[0].MsgType, ORDER_CANCEL_REPLACE_REQUEST);
            QCOMPARE(received[0].OrderID, orderID);
            QCOMPARE(received[0].Price, target);
            QCOMPARE(received[0].OrderQty, 4);
        }
    }
};

QTEST_MAIN(TestMainWindowAmendments)
#include "tst_main_window_amendments.moc"
