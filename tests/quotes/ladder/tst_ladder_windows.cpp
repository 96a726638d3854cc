// The price ladders, their manager and the price-depth panel with the real trade client against the
// simulator: the ladder's display, orders from its cells, drags and the quantity editor, Flatten and
// Reverse, the saved ladders across a restart of the client, the depth panel's marks, clicks and keys;
// each window photographed in English and Chinese.

#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/MsgType.h"
#include "orders/ops/OrderOperations.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "quotes/core/ReflectorWrapper.h"
#include "quotes/ladder/PriceDepthDialog.h"
#include "quotes/ladder/ReflectorDialog.h"
#include "quotes/ladder/ReflectorManager.h"
#include "quotes/ladder/ReflectorTableDelegate.h"
#include "shell/MyCornerData.h"
#include "shell/MyItemDelegate.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellEvents.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "sim/Simulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::SimSession;
using testsupport::TestLanguage;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kInstrument = 201;
constexpr std::uint32_t kOtherInstrument = 202;
constexpr std::uint32_t kAccount = 31;
constexpr std::uint32_t kSecondAccount = 32;
using Col = ReflectorDialog::Column;

template <typename T> T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("no %s", name);
    }
    return widget;
}

// Every message box answered with a chosen button; their titles and texts in order.
struct Boxes {
    QStringList texts;
    QStringList titles;
    int answer;
    explicit Boxes(int answerWith = QMessageBox::Yes) : answer(answerWith) {
        setMessageBoxAnswerer([this](QMessageBox& box) {
            texts << box.text();
            titles << box.windowTitle();
            return answer;
        });
    }
    ~Boxes() { setMessageBoxAnswerer({}); }
};

QString text(ReflectorDialog* ladder, int row, int column) {
    const QTableWidgetItem* item = ladder->table()->item(row, column);
    return item ? item->text() : QString();
}

QString hidden(ReflectorDialog* ladder, int row, int column) {
    const QTableWidgetItem* item = ladder->table()->item(row, column);
    return item ? item->whatsThis() : QString();
}

QPoint cellCentre(QTableWidget* table, int row, int column) {
    return table->visualRect(table->model()->index(row, column)).center();
}

void click(QTableWidget* table, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(table->viewport(), button, Qt::NoModifier, cellCentre(table, row, column));
}

// A move of the mouse over the table's cells, at an event position.
void moveTo(QTableWidget* table, int row, int column, Qt::MouseButtons buttons) {
    const QPoint pos = cellCentre(table, row, column);
    QMouseEvent move(QEvent::MouseMove, pos, table->viewport()->mapToGlobal(pos), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &move);
}

void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // As the window system delivers it: a wheel the table does not use goes on to the ladder.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(widget, &event);
}

// The own-order mark of a depth-panel volume cell, and where it is drawn (viewport coordinates).
QString markText(QTableWidget* table, int row) {
    return table->item(row, PriceDepthDialog::VolumeColumn)
        ->data(Qt::DisplayRole)
        .value<MyCornerData>()
        .cornerText();
}

QRect markRect(QTableWidget* table, int row) {
    return MyItemDelegate::cornerTextRect(table, row, PriceDepthDialog::VolumeColumn);
}

void rightClickAt(QTableWidget* table, const QPoint& pos) {
    QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier, pos);
}

// The requests of one type the simulator received for an order.
int received(SimSession& session, char msgType, std::uint32_t orderId) {
    int n = 0;
    for (const Order& o : session.simulator().orderRequests()) {
        n += o.MsgType == msgType && o.OrderID == orderId ? 1 : 0;
    }
    return n;
}

// The working orders of an account in the instrument, by their newest reports.
std::vector<Order> working(TradeClient& client, std::uint32_t account,
                           std::uint32_t instrument = kInstrument) {
    std::vector<Order> orders;
    client.withOrderBook(instrument, [&](const OrderBook& book) { orders = book.workingOrders(account); });
    return orders;
}

Order lastReport(TradeClient& client, std::uint32_t orderId, std::uint32_t instrument = kInstrument) {
    Order report{};
    client.withOrderBook(instrument,
                         [&](const OrderBook& book) { report = book.lastExecutionReport(orderId); });
    return report;
}

int position(TradeClient& client, std::uint32_t account = kAccount) {
    const auto p = client.logicalPosition(account, 0, kInstrument);
    return p ? p->getPosition() : 0;
}

// The panel at its size hint, shown, on the test's instrument.
void showPanel(PriceDepthDialog& panel) {
    panel.resize(panel.sizeHint());
    panel.show();
    panel.setInstrument(kInstrument);
}

std::size_t requestCount(SimSession& session) {
    return session.client().storedOrderMessageCount() + session.client().pendingNewOrders().size();
}

// A table of four price rows painted by the ladder's cell painter, with quantities, prices and own-order
// quantities in its cells, as the ladder shows them.
std::unique_ptr<QTableWidget> paintedTable() {
    auto table = std::make_unique<QTableWidget>(4, Col::ColumnCount);
    table->setItemDelegate(new ReflectorTableDelegate(nullptr, table.get()));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < Col::ColumnCount; ++column) {
        table->setColumnWidth(column, 48);
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setRowHeight(row, 21);
        table->setItem(row, Col::BidQ, new QTableWidgetItem(QString::number(10 + row)));
        table->setItem(row, Col::Price, new QTableWidgetItem(QString::number(3000.2 + row * 0.2, 'f', 1)));
        table->setItem(row, Col::AskQ, new QTableWidgetItem(QString::number(12 + row)));
    }
    table->setItem(1, Col::MBQ, new QTableWidgetItem(QStringLiteral("3")));
    table->setItem(2, Col::MAQ, new QTableWidgetItem(QStringLiteral("14")));
    table->resize(360, 100);
    table->show();
    return table;
}

QImage picture(QWidget& widget) {
    return widget.grab().toImage();
}

} // namespace

class LadderWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openNearTheCursorAndLive();
    void refusedWithoutDefinition();
    void rowsKeysAndWheel();
    void wheelDeltas_data();
    void wheelDeltas();
    void twoQuickPressesAreTwoOrders_data();
    void twoQuickPressesAreTwoOrders();
    void limitOrderDragAndPull();
    void marketOrderFromTheEdgeRows();
    void confirmationAndAccountZero();
    void flattenAndReverse_data();
    void flattenAndReverse();
    void quantityEditor();
    void savedWhenChangedAndRestoredLive();
    void restoreDropsDelistedAndRunsOnce();
    void closedLadderIsForgotten();
    void restoredLadderKeepsMissingAccount();
    void languageChange();
    void depthPanelLevelsAndSubscription();
    void depthPanelTitleFont();
    void depthPanelMarksAndCancel();
    void depthPanelAmendedAndPending();
    void depthPanelCancelTakesIdsBeforeTheBox();
    void depthPanelKeys();
    void depthPanelClicks();
    void cellTextAsDrawnText_data();
    void cellTextAsDrawnText();
    void cellTextFollowsChanges();
    void screenshots();

private:
    ReflectorDialog* openLadder();
    bool waitLive(ReflectorDialog* ladder);
    // Sends a limit order from the ladder's BidQ or AskQ cell and waits until the ladder shows it.
    std::uint32_t placeFromLadder(ReflectorDialog* ladder, int row, bool buy, int quantity);
    bool buildPosition(int quantity);

    std::unique_ptr<SimSession> m_session;
    std::unique_ptr<ReflectorManager> m_manager;
};

void LadderWindowsTest::initTestCase() {
    TestLanguage::setUp();
}

void LadderWindowsTest::init() {
    m_session = std::make_unique<SimSession>();
    QVERIFY(m_session->start());
    ReflectorWrapper::clear();
    m_manager = std::make_unique<ReflectorManager>();
}

void LadderWindowsTest::cleanup() {
    setMessageBoxAnswerer({});
    setDialogRunner({});
    TestLanguage::use(TestLanguage::kEnglish);
    m_manager.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_session.reset();
    ReflectorWrapper::clear();
}

ReflectorDialog* LadderWindowsTest::openLadder() {
    return m_manager->openReflector(nullptr, kInstrument, QPoint(400, 20));
}

bool LadderWindowsTest::waitLive(ReflectorDialog* ladder) {
    return waitUntil([&] {
        return ladder->layout().hasPrices() &&
               ladder->layout().bidQuantity(ladder->layout().anchorBidRow()) > 0;
    });
}

std::uint32_t LadderWindowsTest::placeFromLadder(ReflectorDialog* ladder, int row, bool buy, int quantity) {
    const std::int64_t ticks = ladder->layout().ticksAt(row);
    const std::size_t before = working(m_session->client(), kAccount).size();
    child<QSpinBox>(ladder, "m_orderQty")->setValue(quantity);
    click(ladder->table(), row, buy ? Col::BidQ : Col::AskQ);
    if (!waitUntil([&] { return working(m_session->client(), kAccount).size() == before + 1; })) {
        return 0;
    }
    std::uint32_t id = 0;
    for (const Order& o : working(m_session->client(), kAccount)) {
        if (ladder->layout().grid().ticksOf(o.Price) == ticks) {
            id = std::max(id, o.OrderID);
        }
    }
    waitUntil([&] {
        return hidden(ladder, ladder->layout().rowOfTicks(ticks), buy ? Col::BP : Col::AP)
            .contains(QString::number(id));
    });
    return id;
}

bool LadderWindowsTest::buildPosition(int quantity) {
    if (!sendNewOrder(m_session->client(), kInstrument, kAccount, '1', '3', 0, 0, '1', 0.0, 0.0, quantity,
                      false, 0, false)) {
        return false;
    }
    return waitUntil([&] { return position(m_session->client()) == quantity; });
}

void LadderWindowsTest::openNearTheCursorAndLive() {
    TradeClient& client = m_session->client();
    QCOMPARE(client.subscriptionCount(kInstrument), 0);
    ReflectorDialog* ladder = m_manager->openReflector(nullptr, kInstrument, QPoint(800, 300));
    QVERIFY(ladder);
    QCOMPARE(ladder->pos(), QPoint(800 - 351 / 2, 300));
    QVERIFY(ladder->isVisible());
    QCOMPARE(ladder->rowCount(), 26);
    QCOMPARE(ladder->accountId(), kAccount);
    QCOMPARE(child<QComboBox>(ladder, "m_accountComboBox")->currentText(), QStringLiteral("ACC-31"));
    QCOMPARE(child<QSpinBox>(ladder, "m_orderQty")->value(), 1);
    QVERIFY(!child<QCheckBox>(ladder, "m_enableMktOrderCheckBox")->isChecked());
    QCOMPARE(ladder->windowTitle(), QStringLiteral("SIMX/S201/C201 - Nimbal Ladder"));
    // The ladder holds its own subscription, so it is live without any other window.
    QCOMPARE(client.subscriptionCount(kInstrument), 1);
    QVERIFY(waitLive(ladder));

    const LadderLayout& layout = ladder->layout();
    QCOMPARE(layout.anchorAskRow(), 12);
    QCOMPARE(layout.anchorBidRow(), 13);
    const std::optional<MarketDataRecord> md = client.marketData(kInstrument);
    QVERIFY(md);
    QCOMPARE(hidden(ladder, 13, Col::Price), layout.grid().priceText(md->getDepthPrice('1', 1)));
    QCOMPARE(text(ladder, 13, Col::BidQ), QString::number(md->getDepthVolume('1', 1)));
    QCOMPARE(text(ladder, 12, Col::AskQ), QString::number(md->getDepthVolume('2', 1)));
    QCOMPARE(text(ladder, 0, Col::BidQ), QStringLiteral("BUY"));
    QCOMPARE(text(ladder, 0, Col::Price), QStringLiteral("PRICE"));
    QCOMPARE(text(ladder, 0, Col::AskQ), QStringLiteral("SELL"));
    QCOMPARE(text(ladder, 25, Col::BidQ), QStringLiteral("MKT"));
    QCOMPARE(text(ladder, 25, Col::AskQ), QStringLiteral("MKT"));

    // A move of the market re-lays the rows once the quote arrives.
    const double moved = md->getDepthPrice('1', 1) + 1.0;
    QVERIFY(m_session->simulator().setPrice(kInstrument, moved + 0.1));
    QVERIFY(waitUntil(
        [&] { return client.marketData(kInstrument)->getDepthPrice('1', 1) > md->getDepthPrice('1', 1); }));
    QVERIFY(waitUntil([&] {
        return hidden(ladder, 13, Col::Price) ==
               layout.grid().priceText(client.marketData(kInstrument)->getDepthPrice('1', 1));
    }));

    m_manager->closeAll();
    QCOMPARE(client.subscriptionCount(kInstrument), 0);
}

void LadderWindowsTest::refusedWithoutDefinition() {
    Boxes boxes(QMessageBox::Ok);
    QVERIFY(m_manager->openReflector(nullptr, 999, QPoint(100, 100)) == nullptr);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("999")));
    QVERIFY(m_manager->reflectors().empty());
    QCOMPARE(m_session->client().subscriptionCount(999), 0);
}

void LadderWindowsTest::rowsKeysAndWheel() {
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    const std::int64_t top = ladder->layout().ticksAt(1);

    // Up and Down reaching the window change the rows by two, never below three.
    QTest::keyClick(ladder, Qt::Key_Up);
    QCOMPARE(ladder->rowCount(), 28);
    QCOMPARE(ladder->table()->rowCount(), 28);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(ladder, Qt::Key_Down);
    }
    QCOMPARE(ladder->rowCount(), 4);
    QTest::keyClick(ladder, Qt::Key_Down);
    QCOMPARE(ladder->rowCount(), 4);
    QTest::keyClick(ladder, Qt::Key_Up);
    QCOMPARE(ladder->rowCount(), 6);
    QTest::keyClick(ladder, Qt::Key_Down);
    QTest::keyClick(ladder, Qt::Key_Up);
    // Five rows: Down leaves three.
    QTest::keyClick(ladder, Qt::Key_Up);
    QCOMPARE(ladder->rowCount(), 8);

    // Escape is swallowed: the ladder stays open.
    QTest::keyClick(ladder, Qt::Key_Escape);
    QVERIFY(ladder->isVisible());

    // Back to 26 rows with Ctrl and the wheel over the table.
    for (int i = 0; i < 9; ++i) {
        wheel(ladder->table()->viewport(), 120, Qt::ControlModifier);
    }
    QCOMPARE(ladder->rowCount(), 26);
    QCOMPARE(ladder->layout().ticksAt(1), top);
    wheel(ladder->table()->viewport(), 120, Qt::NoModifier);
    QCOMPARE(ladder->scrollOffset(), 1);
    QCOMPARE(ladder->rowCount(), 26);
    QCOMPARE(ladder->layout().ticksAt(1), top - 1);
    wheel(ladder->table()->viewport(), -120, Qt::NoModifier);
    wheel(ladder->table()->viewport(), -120, Qt::NoModifier);
    QCOMPARE(ladder->layout().ticksAt(1), top + 1);
    // The offset is not part of what is saved; the row count is.
    QCOMPARE(ladder->record().PriceCount, 24);
}

void LadderWindowsTest::wheelDeltas_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("steps");
    for (const bool ctrl : {false, true}) {
        const char* with = ctrl ? ", Ctrl" : "";
        QTest::addRow("5%s", with) << QList<int>{5} << ctrl << 0;
        QTest::addRow("-5%s", with) << QList<int>{-5} << ctrl << 0;
        QTest::addRow("0%s", with) << QList<int>{0} << ctrl << 0;
        QTest::addRow("60%s", with) << QList<int>{60} << ctrl << 0;
        QTest::addRow("120%s", with) << QList<int>{120} << ctrl << 1;
        QTest::addRow("-120%s", with) << QList<int>{-120} << ctrl << -1;
        QTest::addRow("240%s", with) << QList<int>{240} << ctrl << 2;
        QTest::addRow("60 twice%s", with) << QList<int>{60, 60} << ctrl << 1;
        QTest::addRow("5 x 24%s", with) << QList<int>(24, 5) << ctrl << 1;
        QTest::addRow("-5 x 24%s", with) << QList<int>(24, -5) << ctrl << -1;
        QTest::addRow("0 x 10%s", with) << QList<int>(10, 0) << ctrl << 0;
        // A turn the other way starts a new sum: the 60 up is not spent on the way down.
        QTest::addRow("60 then -60 twice%s", with) << QList<int>{60, -60, -60} << ctrl << -1;
    }
}

void LadderWindowsTest::wheelDeltas() {
    // Parts of a notch add up to whole steps of 120 in their own direction; each step moves the prices
    // by one tick, or with Ctrl changes the rows by two.
    QFETCH(QList<int>, deltas);
    QFETCH(bool, ctrl);
    QFETCH(int, steps);
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    const int rows = ladder->rowCount();
    const std::int64_t top = ladder->layout().ticksAt(1);
    for (const int delta : deltas) {
        wheel(ladder->table()->viewport(), delta, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    if (ctrl) {
        QCOMPARE(ladder->rowCount(), rows + 2 * steps);
        QCOMPARE(ladder->table()->rowCount(), rows + 2 * steps);
        QCOMPARE(ladder->scrollOffset(), 0);
    } else {
        QCOMPARE(ladder->scrollOffset(), steps);
        QCOMPARE(ladder->rowCount(), rows);
        QCOMPARE(ladder->layout().ticksAt(1), top - steps);
    }
}

void LadderWindowsTest::twoQuickPressesAreTwoOrders_data() {
    QTest::addColumn<bool>("buy");
    QTest::newRow("BidQ") << true;
    QTest::newRow("AskQ") << false;
}

void LadderWindowsTest::twoQuickPressesAreTwoOrders() {
    // Two quick presses make a double click in Qt's eyes: through the window, as the window system
    // delivers them, each is an order.
    QFETCH(bool, buy);
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    const LadderLayout& layout = ladder->layout();
    const int row = buy ? layout.anchorBidRow() + 3 : layout.anchorAskRow() - 3;
    const double price = layout.priceAt(row);
    child<QSpinBox>(ladder, "m_orderQty")->setValue(2);
    m_session->simulator().clearOrderRequests();
    QTableWidgetEx* t = ladder->table();
    const QPoint at = t->viewport()->mapTo(ladder, cellCentre(t, row, buy ? Col::BidQ : Col::AskQ));
    QTest::mouseDClick(ladder->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(waitUntil([&] { return working(client, kAccount).size() == 2; }));
    std::vector<Order> sent;
    for (const Order& o : m_session->simulator().orderRequests()) {
        if (o.MsgType == ORDER_SINGLE) {
            sent.push_back(o);
        }
    }
    QCOMPARE(sent.size(), std::size_t(2));
    for (const Order& o : sent) {
        QCOMPARE(o.Side, buy ? '1' : '2');
        QCOMPARE(o.OrdType, '2');
        QCOMPARE(o.Price, price);
        QCOMPARE(o.OrderQty, 2);
    }
    QVERIFY(waitUntil([&] { return text(ladder, row, buy ? Col::MBQ : Col::MAQ) == QStringLiteral("4"); }));
}

void LadderWindowsTest::limitOrderDragAndPull() {
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    QTableWidgetEx* t = ladder->table();
    const int bidRow = ladder->layout().anchorBidRow();
    const int row = bidRow + 3;
    const double price = ladder->layout().priceAt(row);

    const std::uint32_t id = placeFromLadder(ladder, row, true, 5);
    QVERIFY(id != 0);
    const Order placed = lastReport(client, id);
    QCOMPARE(placed.Side, '1');
    QCOMPARE(placed.OrdType, '2');
    QCOMPARE(placed.TimeInForce, '0');
    QCOMPARE(placed.OrderQty, 5);
    QCOMPARE(placed.AccountID, kAccount);
    QCOMPARE(placed.Price, price);
    QCOMPARE(text(ladder, row, Col::MBQ), QStringLiteral("5"));
    QCOMPARE(text(ladder, row, Col::BP), QStringLiteral("X"));
    QCOMPARE(text(ladder, 0, Col::BP), QStringLiteral("X"));
    QCOMPARE(text(ladder, 25, Col::BP), QStringLiteral("X"));
    QCOMPARE(text(ladder, 0, Col::AP), QString());

    // Drops that change nothing: the start row, another column, the header row.
    for (const auto& [toRow, column] :
         {std::pair{row, int(Col::MBQ)}, std::pair{row - 2, int(Col::BidQ)}, std::pair{0, int(Col::MBQ)}}) {
        QTest::mousePress(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, Col::MBQ));
        QVERIFY(ladder->dragRecord().has_value());
        moveTo(t, toRow, column, Qt::LeftButton);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, toRow, column));
        QVERIFY(!ladder->dragRecord().has_value());
    }
    QTest::qWait(200);
    QCOMPARE(lastReport(client, id).Price, price);

    // Two rows up: the order moves there with its quantity, as the same order.
    QTest::mousePress(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, Col::MBQ));
    moveTo(t, row - 2, Col::MBQ, Qt::LeftButton);
    QCOMPARE(ladder->dragRecord()->targetRow, row - 2);
    QCOMPARE(ladder->dragRecord()->quantity, 5);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row - 2, Col::MBQ));
    const double newPrice = ladder->layout().priceAt(row - 2);
    QVERIFY(waitUntil([&] { return lastReport(client, id).Price == newPrice; }));
    QCOMPARE(lastReport(client, id).OrderQty, 5);
    QVERIFY(waitUntil([&] { return text(ladder, row - 2, Col::MBQ) == QStringLiteral("5"); }));
    QCOMPARE(text(ladder, row, Col::MBQ), QString());
    QCOMPARE(hidden(ladder, row - 2, Col::BP), QString::number(id));

    // The trader clicks the quantity and at once drags it: Qt takes that press for the second of a double
    // click and delivers it as a double-click event only. It still starts the drag, and the release two
    // rows down moves the order back there.
    const int from = row - 2;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, from, Col::MBQ));
    {
        const QPoint at = cellCentre(t, from, Col::MBQ);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, t->viewport()->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t->viewport(), &second);
    }
    QVERIFY(ladder->dragRecord().has_value());
    moveTo(t, row, Col::MBQ, Qt::LeftButton);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, Col::MBQ));
    QVERIFY(waitUntil([&] { return lastReport(client, id).Price == price; }));
    QVERIFY(waitUntil([&] { return text(ladder, row, Col::MBQ) == QStringLiteral("5"); }));
    // And up again to where the first drag left it, for what follows.
    QTest::mousePress(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, row, Col::MBQ));
    moveTo(t, from, Col::MBQ, Qt::LeftButton);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(t, from, Col::MBQ));
    QVERIFY(waitUntil([&] { return lastReport(client, id).Price == newPrice; }));
    QVERIFY(waitUntil([&] { return text(ladder, from, Col::MBQ) == QStringLiteral("5"); }));

    // A BP cell without orders cancels nothing; the one with the order cancels it.
    click(t, row, Col::BP);
    QTest::qWait(100);
    QCOMPARE(working(client, kAccount).size(), std::size_t(1));
    click(t, row - 2, Col::BP);
    QVERIFY(waitUntil([&] { return working(client, kAccount).empty(); }));
    QCOMPARE(lastReport(client, id).OrdStatus, '4');
    QVERIFY(waitUntil([&] { return text(ladder, row - 2, Col::MBQ).isEmpty(); }));
    QCOMPARE(text(ladder, 0, Col::BP), QString());
}

void LadderWindowsTest::marketOrderFromTheEdgeRows() {
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    Boxes boxes;
    child<QCheckBox>(ladder, "m_confirmOrder")->setChecked(true);
    QTableWidgetEx* t = ladder->table();
    const int last = ladder->rowCount() - 1;

    // Without "Enable Market Order" nothing leaves.
    const std::size_t before = requestCount(*m_session);
    click(t, last, Col::BidQ);
    click(t, 0, Col::AskQ);
    QTest::qWait(200);
    QCOMPARE(requestCount(*m_session), before);

    child<QCheckBox>(ladder, "m_enableMktOrderCheckBox")->setChecked(true);
    child<QSpinBox>(ladder, "m_orderQty")->setValue(2);
    click(t, last, Col::BidQ);
    QVERIFY(waitUntil([&] { return position(client) == 2; }));
    QVERIFY(
        waitUntil([&] { return child<QLabel>(ladder, "m_positionLabel")->text() == QStringLiteral("2"); }));
    // "BUY" in the header row buys at the market too; no confirmation for market orders.
    click(t, 0, Col::BidQ);
    QVERIFY(waitUntil([&] { return position(client) == 4; }));
    click(t, 0, Col::AskQ);
    QVERIFY(waitUntil([&] { return position(client) == 2; }));
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(ladder->record().EnableMktOrder);
}

void LadderWindowsTest::confirmationAndAccountZero() {
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    const int row = ladder->layout().anchorBidRow() + 2;
    child<QCheckBox>(ladder, "m_confirmOrder")->setChecked(true);
    {
        Boxes no(QMessageBox::No);
        click(ladder->table(), row, Col::BidQ);
        QCOMPARE(no.texts, QStringList{QStringLiteral("Do you confirm to place new order?")});
        QCOMPARE(no.titles.first(), QStringLiteral("Quorvex"));
    }
    QTest::qWait(200);
    QVERIFY(working(client, kAccount).empty());

    // A saved ladder of an account the user does not have shows no account and trades for none: the
    // trader is told instead of the order vanishing.
    const QRect geometry(50, 50, 351, 600);
    auto* orphan = new ReflectorDialog(m_manager.get(), QStringLiteral("{orphan}"), 77, kInstrument, 1, 24,
                                       true, &geometry);
    std::unique_ptr<ReflectorDialog> guard(orphan);
    orphan->show();
    QVERIFY(waitLive(orphan));
    QCOMPARE(orphan->accountId(), 0u);
    QCOMPARE(child<QComboBox>(orphan, "m_accountComboBox")->currentIndex(), -1);
    // Its row keeps the saved account until the trader picks another.
    QCOMPARE(orphan->record().AccountID, 77u);
    {
        Boxes yes(QMessageBox::Yes);
        click(orphan->table(), row, Col::BidQ);
        click(orphan->table(), orphan->rowCount() - 1, Col::AskQ);
        QCOMPARE(yes.texts.size(), 2);
        QVERIFY(yes.texts.at(1).contains(QStringLiteral("account")));
    }
    QTest::qWait(200);
    QVERIFY(working(client, kAccount).empty());
    QCOMPARE(position(client), 0);
    // Choosing an account in the box makes the ladder trade for it.
    child<QComboBox>(orphan, "m_accountComboBox")->setCurrentIndex(1);
    QCOMPARE(orphan->accountId(), kSecondAccount);
    QCOMPARE(orphan->record().AccountID, kSecondAccount);
    child<QCheckBox>(orphan, "m_confirmOrder")->setChecked(false);
    click(orphan->table(), row, Col::BidQ);
    QVERIFY(waitUntil([&] { return working(client, kSecondAccount).size() == 1; }));
}

void LadderWindowsTest::flattenAndReverse_data() {
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("withWorking");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("boxes");
    QTest::newRow("flatten") << false << false << int(QMessageBox::Yes) << 0 << 0;
    QTest::newRow("flatten, working orders, yes") << false << true << int(QMessageBox::Yes) << 0 << 1;
    QTest::newRow("flatten, working orders, no") << false << true << int(QMessageBox::No) << 2 << 1;
    QTest::newRow("reverse") << true << false << int(QMessageBox::Yes) << -2 << 0;
    QTest::newRow("reverse, working orders, yes") << true << true << int(QMessageBox::Yes) << -2 << 1;
    QTest::newRow("reverse, working orders, no") << true << true << int(QMessageBox::No) << 2 << 1;
}

void LadderWindowsTest::flattenAndReverse() {
    QFETCH(bool, reverse);
    QFETCH(bool, withWorking);
    QFETCH(int, answer);
    QFETCH(int, expected);
    QFETCH(int, boxes);
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    QVERIFY(buildPosition(2));
    QVERIFY(
        waitUntil([&] { return child<QLabel>(ladder, "m_positionLabel")->text() == QStringLiteral("2"); }));
    if (withWorking) {
        QVERIFY(placeFromLadder(ladder, 2, false, 1) != 0);
    }
    Boxes shown(answer);
    QTest::mouseClick(
        child<QPushButton>(ladder, reverse ? "m_reversePositionButton" : "m_closePositionButton"),
        Qt::LeftButton);
    QCOMPARE(shown.texts.size(), boxes);
    if (boxes > 0) {
        QVERIFY(shown.texts.first().contains(reverse ? QStringLiteral("reverse") : QStringLiteral("close")));
    }
    if (expected != 2) {
        QVERIFY(waitUntil([&] { return position(client) == expected; }));
        QVERIFY(waitUntil(
            [&] { return child<QLabel>(ladder, "m_positionLabel")->text() == QString::number(expected); }));
    } else {
        QTest::qWait(300);
        QCOMPARE(position(client), 2);
    }
    // The working orders are left in the market either way.
    QCOMPARE(working(client, kAccount).size(), std::size_t(withWorking ? 1 : 0));
}

void LadderWindowsTest::quantityEditor() {
    TradeClient& client = m_session->client();
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    const int row = 3;
    const std::uint32_t first = placeFromLadder(ladder, row, false, 3);
    const std::uint32_t second = placeFromLadder(ladder, row, false, 4);
    QVERIFY(first != 0 && second != 0 && first < second);
    QVERIFY(waitUntil([&] { return text(ladder, row, Col::MAQ) == QStringLiteral("7"); }));
    QCOMPARE(hidden(ladder, row, Col::AP), QStringLiteral("%1,%2").arg(first).arg(second));
    QCOMPARE(text(ladder, row, Col::AP), QStringLiteral("X"));

    // Nothing for an empty quantity cell.
    QPriceTicksWidget* editor = ladder->quantityEditor();
    click(ladder->table(), row + 1, Col::MAQ, Qt::RightButton);
    QVERIFY(!editor->isVisible());

    const auto choose = [&](int value, int decreaseClicks) {
        click(ladder->table(), row, Col::MAQ, Qt::RightButton);
        if (!editor->isVisible()) {
            return false;
        }
        for (int i = 0; i < decreaseClicks; ++i) {
            QTest::mouseClick(child<QToolButton>(editor, "m_decreaseToolButton"), Qt::LeftButton);
        }
        QTableWidget* values = editor->table();
        for (int r = 0; r < values->rowCount(); ++r) {
            if (values->item(r, 0) && values->item(r, 0)->text() == QString::number(value)) {
                QTest::mouseClick(values->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  cellCentre(values, r, 0));
                return true;
            }
        }
        return false;
    };
    // The editor lies to the right of an MAQ cell.
    QVERIFY(choose(9, 0));
    QVERIFY(
        editor->geometry().left() >=
        ladder->table()
            ->viewport()
            ->mapToGlobal(ladder->table()->visualItemRect(ladder->table()->item(row, Col::MAQ)).topRight())
            .x());
    // An increase goes whole to the first order.
    QVERIFY(waitUntil([&] { return lastReport(client, first).OrderQty == 5; }));
    QCOMPARE(lastReport(client, second).OrderQty, 4);
    QVERIFY(waitUntil([&] { return text(ladder, row, Col::MAQ) == QStringLiteral("9"); }));

    // 9 to 4: the first order (5) is cancelled, the second keeps its 4.
    QVERIFY(choose(4, 3));
    QVERIFY(waitUntil([&] { return lastReport(client, first).OrdStatus == '4'; }));
    QCOMPARE(lastReport(client, second).OrderQty, 4);
    QVERIFY(waitUntil([&] { return text(ladder, row, Col::MAQ) == QStringLiteral("4"); }));

    // 4 to 2 (from 4 the editor offers 6 to 2): the second order is reduced by two.
    QVERIFY(choose(2, 0));
    QVERIFY(waitUntil([&] { return lastReport(client, second).OrderQty == 2; }));
    QVERIFY(waitUntil([&] { return text(ladder, row, Col::MAQ) == QStringLiteral("2"); }));
}

void LadderWindowsTest::savedWhenChangedAndRestoredLive() {
    TradeClient& client = m_session->client();
    const QString db = m_manager->databaseFile();
    QVERIFY(!db.isEmpty());
    ReflectorDialog* a = m_manager->openReflector(nullptr, kInstrument, QPoint(300, 40));
    ReflectorDialog* b = m_manager->openReflector(nullptr, kOtherInstrument, QPoint(700, 40));
    QVERIFY(a && b);
    const QString uuidA = a->uuid();
    const QString uuidB = b->uuid();
    QVERIFY(uuidA.startsWith('{') && uuidA.endsWith('}') && uuidA.size() == 38);
    // New ladders are written once shown, without waiting for the main window to close.
    const auto stored = [&](const QString& uuid) {
        ReflectorWrapper::clear();
        ReflectorWrapper::load(db);
        const auto records = ReflectorWrapper::records();
        const auto it = records.find(uuid);
        return it == records.end() ? std::optional<ReflectorRecord>()
                                   : std::optional<ReflectorRecord>(it->second);
    };
    QVERIFY(waitUntil([&] { return stored(uuidA) && stored(uuidB); }));

    // Moved, resized and changed: written while the ladder stays open.
    a->setGeometry(120, 130, 360, 620);
    child<QSpinBox>(a, "m_orderQty")->setValue(7);
    child<QCheckBox>(a, "m_enableMktOrderCheckBox")->setChecked(true);
    QTest::keyClick(a, Qt::Key_Down);
    child<QComboBox>(a, "m_accountComboBox")->setCurrentIndex(1);
    const QRect geometryA = a->geometry();
    QVERIFY(waitUntil([&] {
        const auto r = stored(uuidA);
        return r && r->Quantity == 7 && r->geometry() == geometryA && r->PriceCount == 22 &&
               r->EnableMktOrder && r->AccountID == kSecondAccount;
    }));
    const QRect geometryB = b->geometry();

    // The main window closes; the client restarts (a new session on a new simulator); the saved rows are
    // carried into the new user database as a restart keeps the file.
    m_manager->closeAll();
    QTest::qWait(50);
    ReflectorWrapper::clear();
    ReflectorWrapper::load(db);
    const auto saved = ReflectorWrapper::records();
    QCOMPARE(saved.size(), std::size_t(2));
    m_manager.reset();
    m_session = std::make_unique<SimSession>();
    QVERIFY(m_session->start());
    ReflectorWrapper::clear();
    for (const auto& entry : saved) {
        QVERIFY(ReflectorWrapper::save(
            AppDataHelper::userConfigDbPath(QString::fromStdString(SimSession::kUser)), entry.second));
    }
    ReflectorWrapper::clear();

    m_manager = std::make_unique<ReflectorManager>();
    QVERIFY(m_manager->reflectors().empty()); // none opens before the definitions are all there
    m_manager->restoreReflectors(nullptr);
    QCOMPARE(m_manager->reflectors().size(), std::size_t(2));
    ReflectorDialog* ra = nullptr;
    ReflectorDialog* rb = nullptr;
    for (ReflectorDialog* l : m_manager->reflectors()) {
        (l->uuid() == uuidA ? ra : rb) = l;
    }
    QVERIFY(ra && rb);
    QCOMPARE(rb->uuid(), uuidB);
    QCOMPARE(ra->geometry(), geometryA);
    QCOMPARE(rb->geometry(), geometryB);
    QCOMPARE(ra->rowCount(), 24);
    QCOMPARE(child<QSpinBox>(ra, "m_orderQty")->value(), 7);
    QVERIFY(child<QCheckBox>(ra, "m_enableMktOrderCheckBox")->isChecked());
    QCOMPARE(ra->accountId(), kSecondAccount);
    QCOMPARE(child<QComboBox>(ra, "m_accountComboBox")->currentText(), QStringLiteral("ACC-32"));
    // Live: subscribed by themselves, their rows fill as the quotes arrive.
    QCOMPARE(m_session->client().subscriptionCount(kInstrument), 1);
    QVERIFY(waitLive(ra));
    QVERIFY(waitLive(rb));
    (void)client;
}

void LadderWindowsTest::restoreDropsDelistedAndRunsOnce() {
    const QString db = m_manager->databaseFile();
    QVERIFY(ReflectorWrapper::save(
        db, ReflectorRecord{"{1-known}", kAccount, kInstrument, 2, 10, 10, 10, 351, 500, false}));
    QVERIFY(ReflectorWrapper::save(
        db, ReflectorRecord{"{2-gone}", kAccount, 999, 2, 10, 10, 10, 351, 500, false}));
    ReflectorWrapper::clear();
    m_manager = std::make_unique<ReflectorManager>();
    Boxes boxes(QMessageBox::Ok);
    m_manager->restoreReflectors(nullptr);
    QCOMPARE(m_manager->reflectors().size(), std::size_t(1));
    QCOMPARE(m_manager->reflectors().front()->uuid(), QStringLiteral("{1-known}"));
    // The delisted one is dropped from the table, so it does not fail again at the next start.
    ReflectorWrapper::clear();
    ReflectorWrapper::load(db);
    QCOMPARE(ReflectorWrapper::records().count("{2-gone}"), std::size_t(0));
    QCOMPARE(ReflectorWrapper::records().count("{1-known}"), std::size_t(1));
    // A second announcement of the definitions (after a reconnection) opens no twins.
    m_manager->restoreReflectors(nullptr);
    QCOMPARE(m_manager->reflectors().size(), std::size_t(1));
    QVERIFY(boxes.texts.isEmpty());
}

void LadderWindowsTest::closedLadderIsForgotten() {
    TradeClient& client = m_session->client();
    const QString db = m_manager->databaseFile();
    QPointer<ReflectorDialog> ladder = openLadder();
    const QString uuid = ladder->uuid();
    QVERIFY(waitUntil([&] {
        ReflectorWrapper::clear();
        ReflectorWrapper::load(db);
        return ReflectorWrapper::records().count(uuid) == 1;
    }));
    ladder->close();
    QVERIFY(m_manager->reflectors().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ladder.isNull());
    QCOMPARE(client.subscriptionCount(kInstrument), 0);
    ReflectorWrapper::clear();
    ReflectorWrapper::load(db);
    QCOMPARE(ReflectorWrapper::records().count(uuid), std::size_t(0));
    // Nothing writes it again.
    QTest::qWait(400);
    ReflectorWrapper::clear();
    ReflectorWrapper::load(db);
    QVERIFY(ReflectorWrapper::records().empty());
}

void LadderWindowsTest::restoredLadderKeepsMissingAccount() {
    // A saved ladder of an account the user does not have (now) shows none and trades for none, and its
    // row keeps that account across every save until the trader picks another.
    const QString db = m_manager->databaseFile();
    const QString uuid = QStringLiteral("{kept}");
    QVERIFY(
        ReflectorWrapper::save(db, ReflectorRecord{uuid, 77, kInstrument, 3, 20, 40, 40, 351, 600, true}));
    const auto stored = [&]() -> std::optional<ReflectorRecord> {
        ReflectorWrapper::clear();
        ReflectorWrapper::load(db);
        const auto records = ReflectorWrapper::records();
        const auto it = records.find(uuid);
        return it == records.end() ? std::nullopt : std::optional<ReflectorRecord>(it->second);
    };
    const auto restore = [&]() -> ReflectorDialog* {
        m_manager = std::make_unique<ReflectorManager>();
        m_manager->restoreReflectors(nullptr);
        return m_manager->reflectors().size() == 1 ? m_manager->reflectors().front() : nullptr;
    };
    ReflectorWrapper::clear();
    ReflectorDialog* ladder = restore();
    QVERIFY(ladder);
    QVERIFY(waitLive(ladder));
    QCOMPARE(ladder->accountId(), 0u);
    QCOMPARE(child<QComboBox>(ladder, "m_accountComboBox")->currentIndex(), -1);
    QVERIFY(child<QComboBox>(ladder, "m_accountComboBox")->currentText().isEmpty());
    // Changed while open (written shortly after) and closed with the main window: the account stays.
    child<QSpinBox>(ladder, "m_orderQty")->setValue(5);
    QVERIFY(waitUntil([&] { return stored() && stored()->Quantity == 5; }));
    QCOMPARE(stored()->AccountID, 77u);
    m_manager->closeAll();
    QCOMPARE(stored()->AccountID, 77u);

    // The next start: still shown as none; the trader picks ACC-31, which the row keeps from then on.
    ladder = restore();
    QVERIFY(ladder);
    QCOMPARE(ladder->accountId(), 0u);
    child<QComboBox>(ladder, "m_accountComboBox")->setCurrentIndex(0);
    QCOMPARE(ladder->accountId(), kAccount);
    m_manager->closeAll();
    QCOMPARE(stored()->AccountID, kAccount);
    QCOMPARE(stored()->Quantity, 5);
}

void LadderWindowsTest::languageChange() {
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    QVERIFY(ladder->windowTitle().startsWith(QStringLiteral("SIMX/S201/C201 - ")));
    QVERIFY(ladder->windowTitle() != QStringLiteral("SIMX/S201/C201 - Nimbal Ladder"));
    QVERIFY(text(ladder, ladder->rowCount() - 1, Col::BidQ) != QStringLiteral("MKT"));
    QVERIFY(child<QPushButton>(ladder, "m_pullAllButton")->text() != QStringLiteral("Pull All"));
    // The value labels keep their values.
    QCOMPARE(child<QLabel>(ladder, "m_positionLabel")->text(), QStringLiteral("0"));
}

void LadderWindowsTest::depthPanelLevelsAndSubscription() {
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    panel.show();
    QCOMPARE(panel.instrumentId(), 0u);
    QCOMPARE(panel.sizeHint(), QSize(360, 512));
    panel.setInstrument(kInstrument);
    QCOMPARE(client.subscriptionCount(kInstrument), 1);
    panel.setInstrument(kInstrument);
    QCOMPARE(client.subscriptionCount(kInstrument), 1);
    QCOMPARE(child<QLabel>(&panel, "m_codeNameLabel")->text().contains(QStringLiteral("[201]")), true);

    QVERIFY(waitUntil([&] { return !panel.bidTable()->item(0, 1)->text().isEmpty(); }));
    const MarketDataRecord md = *client.marketData(kInstrument);
    const LadderGrid grid(0.2, 1);
    for (int level = 1; level <= 5; ++level) {
        QCOMPARE(panel.bidTable()->item(level - 1, 1)->text(), grid.priceText(md.getDepthPrice('1', level)));
        QCOMPARE(panel.askTable()->item(5 - level, 1)->text(), grid.priceText(md.getDepthPrice('2', level)));
        QCOMPARE(panel.askTable()->item(5 - level, 1)->whatsThis(),
                 QString::number(md.getDepthVolume('2', level)));
    }
    QVERIFY(panel.askTable()->item(0, 0)->text().startsWith(QStringLiteral("Ask")));
    QVERIFY(panel.bidTable()->item(0, 0)->text().startsWith(QStringLiteral("Bid")));
    QCOMPARE(panel.statisticsTable()->item(0, 0)->text(), QStringLiteral("Price"));

    // An instrument without a definition is refused and moves nothing.
    {
        Boxes boxes(QMessageBox::Ok);
        panel.setInstrument(999);
        QCOMPARE(boxes.texts.size(), 1);
    }
    QCOMPARE(panel.instrumentId(), kInstrument);
    QCOMPARE(client.subscriptionCount(kInstrument), 1);
    QCOMPARE(client.subscriptionCount(999), 0);

    panel.setInstrument(kOtherInstrument);
    QCOMPARE(client.subscriptionCount(kInstrument), 0);
    QCOMPARE(client.subscriptionCount(kOtherInstrument), 1);
    panel.setInstrument(0);
    QCOMPARE(client.subscriptionCount(kOtherInstrument), 0);
    QVERIFY(panel.bidTable()->item(0, 1)->text().isEmpty());
}

void LadderWindowsTest::depthPanelMarksAndCancel() {
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return !panel.bidTable()->item(0, 1)->text().isEmpty(); }));
    const double bestBid = client.marketData(kInstrument)->getDepthPrice('1', 1);
    // Working buys of 2 and 3 lots at the best bid in the user's two accounts.
    QVERIFY(
        sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '1', bestBid, 0.0, 2, false, 0, false));
    QVERIFY(sendNewOrder(client, kInstrument, kSecondAccount, '2', '0', 0, 0, '1', bestBid, 0.0, 3, false, 0,
                         false));
    const auto corner = [&](QTableWidget* t, int row) {
        return t->item(row, 2)->data(Qt::DisplayRole).value<MyCornerData>().cornerText();
    };
    QVERIFY(waitUntil([&] { return corner(panel.bidTable(), 0) == QStringLiteral("W5"); }));
    QCOMPARE(corner(panel.bidTable(), 1), QString());
    QCOMPARE(panel.marks().at(true, 1).orderIds.size(), std::size_t(2));

    // The mouse resting on the mark cancels nothing.
    QCoreApplication::postEvent(&panel, new SelectCornerDataEvent(panel.bidTable(), 0, 2));
    QTest::qWait(200);
    QCOMPARE(working(client, kAccount).size() + working(client, kSecondAccount).size(), std::size_t(2));

    // A right click beside the mark, on the volume or below the mark, asks nothing and cancels nothing.
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    const auto unconfirm = qScopeGuard([] { GeneralSettings::setIsOrderToBeDblConfirmed(false); });
    const QRect mark = markRect(panel.bidTable(), 0);
    QVERIFY(!mark.isEmpty());
    const QRect cell = panel.bidTable()->visualItemRect(panel.bidTable()->item(0, 2));
    QVERIFY(cell.contains(mark));
    {
        Boxes none(QMessageBox::Ok);
        for (const QPoint& beside :
             {QPoint(cell.left() + 4, cell.center().y()), QPoint(mark.center().x(), cell.bottom() - 1),
              QPoint(mark.left() - 3, mark.center().y())}) {
            QVERIFY(!mark.contains(beside));
            rightClickAt(panel.bidTable(), beside);
        }
        QVERIFY(none.texts.isEmpty());
    }
    QTest::qWait(200);
    QCOMPARE(working(client, kAccount).size() + working(client, kSecondAccount).size(), std::size_t(2));

    // The right click on the mark itself does, after the confirmation when it is asked for.
    {
        Boxes cancel(QMessageBox::Cancel);
        rightClickAt(panel.bidTable(), mark.center());
        QCOMPARE(cancel.titles, QStringList{QStringLiteral("Cancel Order")});
    }
    QTest::qWait(200);
    QCOMPARE(working(client, kAccount).size() + working(client, kSecondAccount).size(), std::size_t(2));
    {
        Boxes ok(QMessageBox::Ok);
        rightClickAt(panel.bidTable(), mark.center());
        QCOMPARE(ok.texts.size(), 1);
    }
    QVERIFY(waitUntil(
        [&] { return working(client, kAccount).empty() && working(client, kSecondAccount).empty(); }));
    QVERIFY(waitUntil([&] { return corner(panel.bidTable(), 0).isEmpty(); }));
}

void LadderWindowsTest::depthPanelTitleFont() {
    // The title is drawn in Verdana, 12 points, bold, kerned, in every language; where Verdana is not
    // installed the panel's own family stands in.
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    auto* title = child<QLabel>(&panel, "m_codeNameLabel");
    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese, TestLanguage::kEnglish}) {
        QVERIFY(TestLanguage::use(language));
        const QFont font = title->font();
        QCOMPARE(font.families().value(0), QStringLiteral("Verdana"));
        QVERIFY(font.families().size() >= 2);
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(font.kerning());
        const QString fallback = font.families().at(1);
        if (!QFontDatabase::hasFamily(QStringLiteral("Verdana")) && QFontDatabase::hasFamily(fallback)) {
            QCOMPARE(QFontInfo(font).family(), fallback);
        }
        QVERIFY(title->text().endsWith(QStringLiteral("C201 [201]")));
    }
}

void LadderWindowsTest::depthPanelAmendedAndPending() {
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return !panel.bidTable()->item(0, 1)->text().isEmpty(); }));
    const double bestBid = client.marketData(kInstrument)->getDepthPrice('1', 1);
    QVERIFY(
        sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '1', bestBid, 0.0, 2, false, 0, false));
    QVERIFY(
        sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '1', bestBid, 0.0, 3, false, 0, false));
    QVERIFY(waitUntil([&] { return panel.marks().at(true, 1).quantity == 5; }));
    const std::vector<std::uint32_t> ids = panel.marks().at(true, 1).orderIds;
    QCOMPARE(ids.size(), std::size_t(2));
    const std::uint32_t amended = std::min(ids[0], ids[1]);
    const std::uint32_t pending = std::max(ids[0], ids[1]);

    // Amended natively to 4 lots: reported '5' and still working, so still counted.
    QVERIFY(amendOrder(client, kInstrument, amended, std::nullopt, 4));
    QVERIFY(waitUntil([&] { return lastReport(client, amended).OrdStatus == '5'; }));
    QVERIFY(waitUntil([&] { return markText(panel.bidTable(), 0) == QStringLiteral("W7"); }));
    QCOMPARE(panel.marks().at(true, 1).orderIds.size(), std::size_t(2));

    // The other one's cancel waits for its answer (the server stops reading for a while): it is still
    // counted at the level, but the cancel from the mark leaves it out instead of one refusal box for it.
    m_session->simulator().clearOrderRequests();
    QVERIFY(m_session->simulator().stall(m_session->sessionId(), 1500));
    QVERIFY(cancelOrder(client, kInstrument, pending));
    Order last{};
    client.withOrderBook(kInstrument, [&](const OrderBook& book) { last = book.lastMessage(pending); });
    QCOMPARE(last.OrdStatus, '6');
    panel.refreshNow();
    QCOMPARE(markText(panel.bidTable(), 0), QStringLiteral("W7"));
    {
        Boxes boxes(QMessageBox::Ok);
        rightClickAt(panel.bidTable(), markRect(panel.bidTable(), 0).center());
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
    }
    QVERIFY(waitUntil([&] { return working(client, kAccount).empty(); }));
    QCOMPARE(lastReport(client, amended).OrdStatus, '4');
    QCOMPARE(lastReport(client, pending).OrdStatus, '4');
    // What the simulator received: one cancel of each, the panel's of the amended one only.
    QCOMPARE(received(*m_session, ORDER_CANCEL_REQUEST, amended), 1);
    QCOMPARE(received(*m_session, ORDER_CANCEL_REQUEST, pending), 1);
    QVERIFY(waitUntil([&] { return markText(panel.bidTable(), 0).isEmpty(); }));
}

void LadderWindowsTest::depthPanelCancelTakesIdsBeforeTheBox() {
    // Under double confirmation the orders are those counted when the trader asked: while the box is open
    // the market moves up, level 1 now shows a higher price with another own order, and the answer Ok
    // cancels the first order only.
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return !panel.bidTable()->item(0, 1)->text().isEmpty(); }));
    const MarketDataRecord md = *client.marketData(kInstrument);
    const double bestBid = md.getDepthPrice('1', 1);
    QVERIFY(
        sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '1', bestBid, 0.0, 2, false, 0, false));
    QVERIFY(waitUntil([&] { return markText(panel.bidTable(), 0) == QStringLiteral("W2"); }));
    const std::uint32_t first = panel.marks().at(true, 1).orderIds.at(0);
    m_session->simulator().clearOrderRequests();

    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    const auto unconfirm = qScopeGuard([] { GeneralSettings::setIsOrderToBeDblConfirmed(false); });
    std::uint32_t second = 0;
    int asked = 0;
    bool moved = false;
    setMessageBoxAnswerer([&](QMessageBox&) {
        ++asked;
        const auto higherBid = [&] { return client.marketData(kInstrument)->getDepthPrice('1', 1); };
        if (!m_session->simulator().setPrice(kInstrument, bestBid + 1.1) ||
            !waitUntil([&] { return higherBid() > bestBid + 0.5; })) {
            return int(QMessageBox::Cancel);
        }
        if (!sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '1', higherBid(), 0.0, 1, false, 0,
                          false)) {
            return int(QMessageBox::Cancel);
        }
        // The panel follows the market while the box is open: level 1 now counts the new order alone.
        moved = waitUntil([&] {
            const auto& ids = panel.marks().at(true, 1).orderIds;
            return ids.size() == 1 && ids[0] != first &&
                   markText(panel.bidTable(), 0) == QStringLiteral("W1");
        });
        if (moved) {
            second = panel.marks().at(true, 1).orderIds.at(0);
        }
        return int(QMessageBox::Ok);
    });
    rightClickAt(panel.bidTable(), markRect(panel.bidTable(), 0).center());
    setMessageBoxAnswerer({});
    QCOMPARE(asked, 1);
    QVERIFY(moved);
    QVERIFY(second != 0);
    QVERIFY(waitUntil([&] { return lastReport(client, first).OrdStatus == '4'; }));
    QTest::qWait(300);
    QCOMPARE(lastReport(client, second).OrdStatus, '0');
    QCOMPARE(received(*m_session, ORDER_CANCEL_REQUEST, first), 1);
    QCOMPARE(received(*m_session, ORDER_CANCEL_REQUEST, second), 0);
}

void LadderWindowsTest::depthPanelKeys() {
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return !panel.askTable()->item(4, 1)->text().isEmpty(); }));
    const double bestAsk = client.marketData(kInstrument)->getDepthPrice('2', 1);
    QVERIFY(
        sendNewOrder(client, kInstrument, kAccount, '2', '0', 0, 0, '2', bestAsk, 0.0, 4, false, 0, false));
    QVERIFY(waitUntil([&] { return panel.marks().at(false, 1).quantity == 4; }));

    // Up at the top of the bid table moves to the bottom of the ask table, Down back.
    panel.bidTable()->setCurrentCell(0, 2);
    QTest::keyClick(panel.bidTable(), Qt::Key_Up);
    QCOMPARE(panel.askTable()->currentRow(), 4);
    QCOMPARE(panel.askTable()->currentColumn(), 2);
    QTest::keyClick(panel.askTable(), Qt::Key_Down);
    QCOMPARE(panel.bidTable()->currentRow(), 0);
    // Escape on a cell without a mark cancels nothing and does not close the panel.
    QTest::keyClick(panel.bidTable(), Qt::Key_Escape);
    QVERIFY(panel.isVisible());
    QTest::qWait(100);
    QCOMPARE(working(client, kAccount).size(), std::size_t(1));
    // Ctrl+C on the marked cell copies, it does not cancel; C alone cancels the orders counted there.
    panel.askTable()->setCurrentCell(4, 2);
    QTest::keyClick(panel.askTable(), Qt::Key_C, Qt::ControlModifier);
    QTest::qWait(100);
    QCOMPARE(working(client, kAccount).size(), std::size_t(1));
    QTest::keyClick(panel.askTable(), Qt::Key_C);
    QVERIFY(waitUntil([&] { return working(client, kAccount).empty(); }));
}

void LadderWindowsTest::depthPanelClicks() {
    TradeClient& client = m_session->client();
    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return !panel.bidTable()->item(2, 1)->text().isEmpty(); }));
    const MarketDataRecord md = *client.marketData(kInstrument);
    const unsigned mask = client.security(kInstrument)->OrdTypeMask;

    // The ticket as each click opened it; a click while it is open asks for nothing more.
    struct Opened {
        NewOrderDialogEx* ticket;
        unsigned typeBit;
        double price;
        int volume;
        bool busy;
    };
    std::vector<Opened> opened;
    setDialogRunner([&](QDialog& dialog) {
        auto* ticket = qobject_cast<NewOrderDialogEx*>(&dialog);
        if (!ticket) {
            return int(QDialog::Rejected);
        }
        opened.push_back({ticket, ticket->currentOrderType().bit,
                          child<QDoubleSpinBox>(ticket, "m_priceSpinBox")->value(),
                          child<QSpinBox>(ticket, "m_volumeEdit")->value(), panel.isBusy()});
        click(panel.askTable(), 3, 1);
        return int(QDialog::Rejected);
    });

    // The label column opens nothing.
    click(panel.askTable(), 4, 0);
    QVERIFY(opened.empty());

    // The price of the best ask: a buy at that price, the limit bit, the default lots.
    click(panel.askTable(), 4, 1);
    QCOMPARE(opened.size(), std::size_t(1));
    QVERIFY(panel.lastTicketRequest()->buy);
    QCOMPARE(panel.lastTicketRequest()->orderTypeBit, defaultOrderTypeBit(false, mask));
    const double bestAsk = QString::number(md.getDepthPrice('2', 1), 'f', 1).toDouble();
    QCOMPARE(panel.lastTicketRequest()->price, bestAsk);
    QCOMPARE(panel.lastTicketRequest()->quantity, GeneralSettings::defaultLotsPerOrder());
    QCOMPARE(opened[0].typeBit, defaultOrderTypeBit(false, mask));
    QCOMPARE(opened[0].price, bestAsk);
    QCOMPARE(opened[0].volume, GeneralSettings::defaultLotsPerOrder());
    QVERIFY(opened[0].busy);
    QVERIFY(!panel.isBusy());
    QVERIFY(panel.askTable()->selectedItems().isEmpty());

    // The volume of bid level 3 with cumulative volumes: a sell of the three levels' sum, the market bit,
    // in the same ticket.
    GeneralSettings::setIsDepthCumulativeVolume(true);
    click(panel.bidTable(), 2, 2);
    GeneralSettings::setIsDepthCumulativeVolume(false);
    QCOMPARE(opened.size(), std::size_t(2));
    QCOMPARE(opened[1].ticket, opened[0].ticket);
    QCOMPARE(panel.ticket(), opened[0].ticket);
    QVERIFY(!panel.lastTicketRequest()->buy);
    QCOMPARE(panel.lastTicketRequest()->orderTypeBit, defaultOrderTypeBit(true, mask));
    const int sum = md.getDepthVolume('1', 1) + md.getDepthVolume('1', 2) + md.getDepthVolume('1', 3);
    QCOMPARE(panel.lastTicketRequest()->quantity, sum);
    QCOMPARE(opened[1].volume, sum);
    QCOMPARE(opened[1].typeBit, defaultOrderTypeBit(true, mask));

    // Offline, a click opens nothing.
    client.disconnect();
    QVERIFY(waitUntil([&] { return !client.isOnline(); }));
    click(panel.askTable(), 3, 2);
    QCOMPARE(opened.size(), std::size_t(2));
}

void LadderWindowsTest::cellTextAsDrawnText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<double>("pointSize");
    const QStringList texts = {QStringLiteral("3000.2"),  QStringLiteral("12"),    QStringLiteral("1"),
                               QStringLiteral("BUY"),     QStringLiteral("PRICE"), QStringLiteral("MKT"),
                               QStringLiteral("M 3"),     QStringLiteral("100.4"), QString::fromUtf8("买入"),
                               QString::fromUtf8("市价"), QStringLiteral("a\tb"),  QStringLiteral(" 7"),
                               QStringLiteral("W&1")};
    const QSize cells[] = {QSize(50, 19), QSize(73, 20), QSize(31, 17), QSize(120, 40), QSize(9, 6)};
    for (const QString& text : texts) {
        for (const QSize& cell : cells) {
            for (const double pointSize : {9.0, 12.5}) {
                QTest::addRow("%s %dx%d %.1fpt", qPrintable(text), cell.width(), cell.height(), pointSize)
                    << text << cell << pointSize;
            }
        }
    }
}

void LadderWindowsTest::cellTextAsDrawnText() {
    // The painter's text is the text fitted to the cell (fitFontToRect) and drawn centred by drawText, to
    // the pixel: on its first paint and on later ones, wherever the cell is.
    QFETCH(QString, text);
    QFETCH(QSize, cell);
    QFETCH(double, pointSize);
    // The same BidQ cell with the text and without it: its fill and frame do not depend on the text.
    QStandardItemModel model(2, Col::ColumnCount);
    QStandardItemModel empty(2, Col::ColumnCount);
    model.setData(model.index(1, Col::BidQ), text);
    const QModelIndex withText = model.index(1, Col::BidQ);
    const QModelIndex withoutText = empty.index(1, Col::BidQ);
    ReflectorTableDelegate delegate(nullptr);
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const QPoint& at : {QPoint(1, 1), QPoint(4, 3), QPoint(1, 1), QPoint(7, 2)}) {
            QStyleOptionViewItem option;
            option.rect = QRect(at, cell);
            option.font = font;
            option.state = QStyle::State_Enabled;
            const QSize size = cell + QSize(12, 8);

            QImage expected(size, format);
            expected.fill(Qt::white);
            {
                QPainter painter(&expected);
                delegate.paint(&painter, option, withoutText);
                painter.setFont(font);
                fitFontToRect(&painter, Qt::AlignCenter, option.rect, text);
                painter.setPen(Qt::black);
                painter.drawText(option.rect, Qt::AlignCenter, text);
            }
            QImage painted(size, format);
            painted.fill(Qt::white);
            {
                QPainter painter(&painted);
                delegate.paint(&painter, option, withText);
            }
            QVERIFY2(
                painted == expected,
                qPrintable(QStringLiteral("format %1 at %2,%3").arg(int(format)).arg(at.x()).arg(at.y())));
        }
    }
}

void LadderWindowsTest::cellTextFollowsChanges() {
    // After its texts were painted once, the painter paints a changed text, font, cell size or direction
    // as a painter that never saw the old one does.
    const std::unique_ptr<QTableWidget> used = paintedTable();
    std::vector<std::function<void(QTableWidget&)>> changes;
    const auto asFresh = [&](const std::function<void(QTableWidget&)>& change) {
        const QImage before = picture(*used);
        change(*used);
        changes.push_back(change);
        const QImage after = picture(*used);
        const std::unique_ptr<QTableWidget> fresh = paintedTable();
        for (const auto& made : changes) {
            made(*fresh);
        }
        if (after == before) {
            qWarning("the change painted nothing new");
            return false;
        }
        return after == picture(*fresh);
    };
    QVERIFY(picture(*used) == picture(*paintedTable()));
    QVERIFY(asFresh([](QTableWidget& t) { t.item(1, Col::BidQ)->setText(QStringLiteral("13")); }));
    QVERIFY(asFresh([](QTableWidget& t) { t.item(2, Col::Price)->setText(QStringLiteral("3000.2")); }));
    QVERIFY(asFresh([](QTableWidget& t) {
        QFont font = t.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        t.setFont(font);
    }));
    QVERIFY(asFresh([](QTableWidget& t) { t.setFont(QFont(QStringLiteral("Monospace"), 8)); }));
    QVERIFY(asFresh([](QTableWidget& t) {
        for (int row = 0; row < t.rowCount(); ++row) {
            t.setRowHeight(row, 15);
        }
        t.setColumnWidth(Col::BidQ, 70);
    }));
    QVERIFY(asFresh([](QTableWidget& t) { t.setLayoutDirection(Qt::RightToLeft); }));
    QVERIFY(asFresh([](QTableWidget& t) { t.item(0, Col::AskQ)->setText(QString()); }));
}

void LadderWindowsTest::screenshots() {
    // A colour theme, so the values show their rising and falling colours.
    QTemporaryDir dir;
    IniSetting ini(dir.filePath(QStringLiteral("theme.ini")));
    ini.setString(QStringLiteral("Configuration_1"), QStringLiteral("ConfigName"), QStringLiteral("Shot"));
    ini.setString(QStringLiteral("Configuration_1"), QStringLiteral("MainChartTemplate"),
                  QStringLiteral("Main"));
    ini.setString(QStringLiteral("Configuration_1"), QStringLiteral("TickDataChartTemplate"),
                  QStringLiteral("Tick"));
    ini.setString(QStringLiteral("Configuration_1"), QStringLiteral("IncreasedPriceColor"),
                  QStringLiteral("220 0 0"));
    ini.setString(QStringLiteral("Configuration_1"), QStringLiteral("DecreasedPriceColor"),
                  QStringLiteral("0 150 0"));
    ini.setString(QStringLiteral("Configuration"), QStringLiteral("ActiveConfig"), QStringLiteral("1"));
    setChartIniSetting(&ini);
    loadThemeConfigs();
    const auto unregister = qScopeGuard([] {
        setChartIniSetting(nullptr);
        loadThemeConfigs();
    });
    ReflectorDialog* ladder = openLadder();
    QVERIFY(waitLive(ladder));
    // The position first: a market order would trade against the ladder's own resting orders.
    QVERIFY(buildPosition(2));
    const int bidRow = ladder->layout().anchorBidRow();
    QVERIFY(placeFromLadder(ladder, bidRow + 2, true, 3) != 0);
    QVERIFY(placeFromLadder(ladder, bidRow + 2, true, 2) != 0);
    const std::uint32_t sell = placeFromLadder(ladder, bidRow - 4, false, 4);
    QVERIFY(sell != 0);
    QVERIFY(placeFromLadder(ladder, bidRow + 5, true, 1) != 0);
    QVERIFY(
        waitUntil([&] { return child<QLabel>(ladder, "m_positionLabel")->text() == QStringLiteral("2"); }));

    PriceDepthDialog panel(nullptr, 0);
    showPanel(panel);
    QVERIFY(waitUntil([&] { return panel.marks().at(true, 3).quantity == 5; }));
    // The sell amended natively to 6 lots: reported '5', still marked.
    QVERIFY(amendOrder(m_session->client(), kInstrument, sell, std::nullopt, 6));
    QVERIFY(waitUntil([&] { return panel.marks().at(false, 4).quantity == 6; }));
    // No cell is current: the picture shows the marks, not where the keyboard would act.
    panel.askTable()->setCurrentCell(-1, -1);

    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese}) {
        QVERIFY(TestLanguage::use(language));
        ladder->refreshNow();
        panel.refreshNow();
        QVERIFY(
            testsupport::saveScreenshot(ladder, QStringLiteral("ReflectorDialog"), QStringLiteral("live")));
        QVERIFY(testsupport::saveScreenshot(&panel, QStringLiteral("PriceDepthDialog")));
    }
}

QTEST_MAIN(LadderWindowsTest)
#include "tst_ladder_windows.moc"
