/*
 * Keeps a table of orders that are still working, driven by posted order events on one side and by
 * clicks, keys and menu actions on the other. A user's request becomes a row found by UserID and
 * ClOrdID; the report that numbers it moves it to an index by OrderID, and a report that ends it
 * removes the row and hands the order to the history page. The cells hold the ids and status codes
 * that the code reads back, so both row indexes can be rebuilt from the table. Model signals keep
 * the indexes in step, or mark them stale until the next lookup. Row numbers are short-lived:
 * cancels and amendments work by ids taken before a question is shown, and check the order's
 * newest report before they send.
 */
#include "orders/views/WorkingOrderDialog.h"

#include "app/core/GeneralSettings.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/ops/OrderOperations.h"
#include "orders/ops/SyntheticAmendHelper.h"
#include "orders/views/OrderDetailDialog.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/OrderTableCells.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"

#include "ui_WorkingOrderDialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const char* const kLogPrefix = "Working Order";
const char* const kCancelImage = ":/images/cancel.png";
constexpr int kCancelIconSize = 16;

// Maps the fields of the shared order-table helpers to this page's columns. The entries are
// matched by position, so their order must follow the fields of OrderTableColumns. The ID and
// cancel columns are not among them, which is why fillRow writes those two itself.
constexpr OrderTableColumns kColumns{
    WorkingOrderDialog::TypeColumn,         WorkingOrderDialog::TifColumn,
    WorkingOrderDialog::StatusColumn,       WorkingOrderDialog::ExchangeColumn,
    WorkingOrderDialog::InstrumentColumn,   WorkingOrderDialog::AccountColumn,
    WorkingOrderDialog::SideColumn,         WorkingOrderDialog::LotsColumn,
    WorkingOrderDialog::PriceColumn,        WorkingOrderDialog::Price2Column,
    WorkingOrderDialog::FilledColumn,       WorkingOrderDialog::AvgPriceColumn,
    WorkingOrderDialog::ExtInfoColumn,      WorkingOrderDialog::TimeColumn,
    WorkingOrderDialog::InstrumentIdColumn, WorkingOrderDialog::ClOrdIdColumn};

} // namespace

// ---- delegate -------------------------------------------------------------------------------------------

WorkingOrderItemDelegate::WorkingOrderItemDelegate(WorkingOrderDialog* view)
    : QItemDelegate(view->table()), m_view(view) {}

// Cells outside the cancel column go to the shared text painter, with QItemDelegate as the
// fallback when that declines. The cancel cell is drawn by hand: its "X" text is not painted, an
// image takes its place.
void WorkingOrderItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QTableWidgetEx* table = m_view->table();
    QTableWidgetItem* item =
        index.column() == WorkingOrderDialog::CancelColumn ? table->itemFromIndex(index) : nullptr;
    if (!item) {
        if (!m_texts.paint(painter, option, index)) {
            QItemDelegate::paint(painter, option, index);
        } else if (option.state.testFlag(QStyle::State_HasFocus)) {
            // The shared text painter took the cell, so QItemDelegate::paint did not run and the
            // focus frame has to be added here.
            drawFocus(painter, setOptions(index, option), option.rect);
        }
        return;
    }
    painter->save();
    const QRect rect = option.rect;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.highlight());
    }
    if (option.state & QStyle::State_HasFocus) {
        // A dotted focus frame, one point on every second pixel, since this branch bypasses the
        // frame of QItemDelegate.
        for (int x = 0; x <= rect.width(); x += 2) {
            painter->drawPoint(rect.left() + x, rect.top());
            painter->drawPoint(rect.left() + x, rect.bottom());
        }
        for (int y = 0; y <= rect.height(); y += 2) {
            painter->drawPoint(rect.left(), rect.top() + y);
            painter->drawPoint(rect.right(), rect.top() + y);
        }
    }
    const QTableWidgetItem* status = table->item(index.row(), WorkingOrderDialog::StatusColumn);
    // The decision uses the code stored in the what's-this, not the visible status text, which
    // changes with the language. A missing status cell gives 0, which differs from PendingCancel,
    // so the mark is drawn.
    const char code = status ? codeFromText(status->whatsThis()) : '\0';
    if (code != OrdStatus::PendingCancel) {
        const QPixmap image(QString::fromLatin1(kCancelImage));
        if (!image.isNull()) {
            // Fits the image into a 16 by 16 square without distorting it: a 32 by 24 image
            // becomes 16 by 12 and is then centred in the cell.
            const QSize size = image.size().scaled(kCancelIconSize, kCancelIconSize, Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2));
            // While the mouse button is down on this very cell the image moves two pixels right
            // and down, so that it looks pressed.
            if (table->isMousePressed() && table->itemAtCursor() == item) {
                target.translate(2, 2);
            }
            painter->drawPixmap(target, image);
        }
    }
    painter->restore();
}

QSize WorkingOrderItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index);
}

// Without an editor no cell can be changed in place. Lots and price change through the price
// popup, whose value comes back as an event and passes the checks of onCellValueChanged.
QWidget* WorkingOrderItemDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                                const QModelIndex&) const {
    return nullptr;
}

// ---- construction ---------------------------------------------------------------------------------------

WorkingOrderDialog::WorkingOrderDialog(QWidget* parent)
    : OrderTablePage(parent), m_ui(std::make_unique<Ui::WorkingOrderDialog>()),
      m_subscription(this, {ReceiverKind::Order, ReceiverKind::UserOrder, ReceiverKind::AccountRelation}) {
    // Has to come first: table() returns a pointer that setupUi fills in.
    m_ui->setupUi(this);
    QTableWidgetEx* t = table();
    setUpTable(t, ColumnCount, 1, {ExtInfoColumn, InstrumentIdColumn, ClOrdIdColumn}, client());
    t->setItemDelegate(new WorkingOrderItemDelegate(this)); // the table's child
    connect(t, &QTableWidget::cellPressed, this, &WorkingOrderDialog::onSelectedOrderCell);
    // The row index follows the table's rows (see m_rowsByOrderId).
    QAbstractItemModel* model = t->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { followRowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { followRowsRemoved(first, last); });
    // Sorting, moves and resets rearrange rows in ways that adding or subtracting a count cannot
    // follow. They just mark the index stale, and the next lookup rebuilds it once, however many
    // such signals came before it.
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { m_rowIndexStale = true; });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { m_rowIndexStale = true; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_rowIndexStale = true; });
    connect(t, &QTableWidget::itemDoubleClicked, this, &WorkingOrderDialog::dblClickOrder);
    t->installEventFilter(this);

    m_cancelAction = new QAction(this);
    connect(m_cancelAction, &QAction::triggered, this, &WorkingOrderDialog::cancelOrder);
    m_cancelAllAction = new QAction(this);
    connect(m_cancelAllAction, &QAction::triggered, this, &WorkingOrderDialog::cancelAllOrders);

    m_pricePopup = std::make_unique<QPriceTicksWidget>(this);
    // Both actions must exist by now, because retranslate sets their texts and applyFonts is given
    // them.
    retranslate();
    applyFonts();
    t->setMouseTracking(true);
}

WorkingOrderDialog::~WorkingOrderDialog() {
    // The table goes with the widget's children, after this part of the page: its model's last signals
    // (its reset while it empties) must not reach the row index.
    table()->model()->disconnect(this);
}

TradeClient& WorkingOrderDialog::client() const {
    return shellTradeClient();
}

QTableWidgetEx* WorkingOrderDialog::table() const {
    return m_ui->m_orderTableWidget;
}

void WorkingOrderDialog::setOrderHistoryDialog(OrderHistoryDialog* history) {
    m_history = history;
}

// Without a history page this does nothing, and an ended order simply leaves the table.
void WorkingOrderDialog::moveToHistory(int instrumentId, const Order& order) {
    if (m_history) {
        m_history->addCompletedOrder(instrumentId, order);
    }
}

// ---- events ---------------------------------------------------------------------------------------------

void WorkingOrderDialog::customEvent(QEvent* event) {
    handleGuarded(kLogPrefix, [&] { handleEvent(event); });
}

void WorkingOrderDialog::handleEvent(QEvent* event) {
    // An event that noteSynchronisation takes is finished here. The others are told apart by their
    // type number, and the casts below rely on each kType belonging to one event class.
    if (noteSynchronisation(event)) {
        return;
    }
    switch (static_cast<int>(event->type())) {
    case UserOrderMessageEvent::kType:
        onUserOrderMessage(*static_cast<UserOrderMessageEvent*>(event)->getMessage());
        break;
    case ExecutionReportEvent::kType:
        onExecutionReport(*static_cast<ExecutionReportEvent*>(event)->getMessage());
        break;
    case OrderCancelRejectEvent::kType:
        onCancelReject(*static_cast<OrderCancelRejectEvent*>(event)->getMessage());
        break;
    case TableCellValueChangeEvent::kType:
        onCellValueChanged(*static_cast<TableCellValueChangeEvent*>(event));
        break;
    case UserAccountRelationUpdateEvent::kType: {
        const auto* e = static_cast<UserAccountRelationUpdateEvent*>(event);
        removeAccountRows(e->getAccountID(), e->getUpdateType());
        break;
    }
    default:
        break;
    }
}

void WorkingOrderDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        applyFonts();
        return;
    }
    QWidget::changeEvent(event);
}

// ---- the user's requests --------------------------------------------------------------------------------

void WorkingOrderDialog::onUserOrderMessage(const Order& message) {
    // With sorting active, writing a cell of the sort column could move the row at once, and the
    // following writes by the same row number would land on another order. So sorting rests until
    // all cells are written.
    suspendSorting();
    switch (message.MsgType) {
    case ORDER_SINGLE:
        addOrderRow(message);
        break;
    case ORDER_CANCEL_REQUEST:
    case ORDER_CANCEL_REPLACE_REQUEST: {
        // A cancel or replace request changes just the status and time of its row; new lots and
        // prices are written when the replace report confirms them. A PendingCancel status also
        // makes the cancel mark disappear at the refresh.
        const int row = rowOfOrder(message.OrderID);
        if (row >= 0) {
            setStatus(row, message.OrdStatus, message.OrdStatus);
            setTableText(table(), row, TimeColumn, orderTimeText(message.TransactTime));
            refreshCancelCell(row);
        }
        break;
    }
    default:
        break;
    }
    resumeSorting();
    showTabPageOf(this);
}

// ---- execution reports ----------------------------------------------------------------------------------

void WorkingOrderDialog::onExecutionReport(const Order& report) {
    suspendSorting();
    // True when the report's StrategyID names a spread, so that workingReportAction can tell a
    // leg's fill from a fill of an order of its own.
    const bool legFill = report.StrategyID != 0 && isSpread(client(), report.StrategyID);
    const std::optional<SecurityDefinition> definition = client().security(report.InstrumentID);
    // The instrument's definition may be missing. The branches that need its decimals then leave
    // the row as it is, while End and Reject work without it, so an order can be taken out of the
    // table in that case too.
    switch (workingReportAction(report, legFill)) {
    case WorkingReportAction::Acknowledge:
        if (definition) {
            acknowledge(report, *definition);
        } else {
            addOrderRow(report); // logs the missing definition
        }
        break;
    case WorkingReportAction::Fill:
        // A fill may come before the order's new report: the request's row takes the order over.
        if (rowOfReport(report) < 0) {
            // An order the table does not show: an ended one goes to the history, a working one (a
            // partial fill whose earlier reports were never shown) becomes a row, so it is not filed as
            // ended while it still works.
            if (fillEndsOrder(report)) {
                rememberEnded(report.OrderID);
                moveToHistory(static_cast<int>(report.InstrumentID), report);
            } else {
                addOrderRow(report);
            }
        } else if (definition) {
            followFill(report, *definition);
        }
        break;
    case WorkingReportAction::End:
        endOrder(report, false);
        break;
    case WorkingReportAction::Replace:
        if (definition) {
            followReplace(report, *definition);
        }
        break;
    case WorkingReportAction::Stop:
        if (definition) {
            followStop(report, *definition);
        }
        break;
    case WorkingReportAction::Reject:
        endOrder(report, true);
        break;
    case WorkingReportAction::Ignore:
        break;
    }
    resumeSorting();
    showTabPageOf(this);
}

// Joins a new-order report to the row its request left behind. For example, a request of user 7
// with ClOrdID 12 shows ID 0 with 7 as the what's-this; a report with OrderID 501 turns the cell
// into 501, and indexRow moves the row from the request index to the order index.
void WorkingOrderDialog::acknowledge(const Order& report, const SecurityDefinition& definition) {
    const int request = findRequestRow(report);
    if (request < 0) {
        // Replayed at start-up or sent from elsewhere; an order already shown keeps its one row. A new
        // report that comes after the order's fills or its end (they may overtake it) changes nothing:
        // the row shows a later state, or the order has left for the history.
        const int row = rowOfOrder(report.OrderID);
        if (row >= 0) {
            if (showsNoLaterState(row)) {
                fillRow(row, report, definition);
            }
        } else if (m_endedOrders.count(report.OrderID) == 0) {
            addOrderRow(report);
        }
        return;
    }
    QTableWidgetEx* t = table();
    setTableText(t, request, IdColumn, QString::number(report.OrderID), QString::number(report.UserID));
    setStatus(request, report.OrdStatus, report.OrdStatus);
    setTableText(t, request, TimeColumn, orderTimeText(report.TransactTime));
    indexRow(request, report);
    refreshCancelCell(request);
}

void WorkingOrderDialog::followFill(const Order& report, const SecurityDefinition& definition) {
    // Not tested for -1, because the caller reaches this method after rowOfReport has found the
    // row, or has just numbered it.
    const int row = rowOfOrder(report.OrderID);
    if (fillEndsOrder(report)) {
        rememberEnded(report.OrderID);
        removeRow(row);
        moveToHistory(static_cast<int>(report.InstrumentID), report);
        return;
    }
    QTableWidgetEx* t = table();
    setStatus(row, report.OrdStatus, report.OrdStatus);
    // CumQty is the running total and replaces the cell's value, so a report that arrives twice
    // does not count its lots twice.
    setTableValue(t, row, FilledColumn, report.CumQty);
    const QString avgPx =
        priceText(displayDecimals(definition.DecimalPlace), static_cast<float>(report.AvgPx));
    // For an order of type '1' the Price column also shows the average fill price once something
    // is filled. With other types it keeps the order's own price.
    if (report.CumQty > 0 && report.OrdType == '1') {
        setTableText(t, row, PriceColumn, avgPx);
    }
    setTableText(t, row, AvgPriceColumn, avgPx);
    setTableText(t, row, TimeColumn, orderTimeText(report.TransactTime));
    refreshCancelCell(row);
}

// Takes over what a replacement can change: lots, both prices and the ClOrdID. The filled lots and
// the average price are left as the last fill wrote them. An order without a row is ignored, not
// added.
void WorkingOrderDialog::followReplace(const Order& report, const SecurityDefinition& definition) {
    const int row = rowOfOrder(report.OrderID);
    if (row < 0) {
        return;
    }
    QTableWidgetEx* t = table();
    setStatus(row, report.OrdStatus, report.OrdStatus);
    setTableValue(t, row, LotsColumn, report.OrderQty);
    setTableText(t, row, PriceColumn, priceText(definition.DecimalPlace, static_cast<float>(report.Price)));
    setTableText(t, row, Price2Column, priceText(definition.DecimalPlace, static_cast<float>(report.Price2)));
    setTableText(t, row, TimeColumn, orderTimeText(report.TransactTime));
    setTableValue(t, row, ClOrdIdColumn, report.ClOrdID);
    refreshCancelCell(row);
}

void WorkingOrderDialog::followStop(const Order& report, const SecurityDefinition& definition) {
    const int row = rowOfOrder(report.OrderID);
    if (row < 0) {
        return;
    }
    QTableWidgetEx* t = table();
    // The triggered order shows its new type; the stored type code stays the order's own.
    const QString type = ordTypeText(report.OrdType);
    setTableText(t, row, TypeColumn, type);
    setStatus(row, report.OrdStatus, report.OrdStatus);
    setTableValue(t, row, LotsColumn, report.OrderQty);
    setTableText(t, row, PriceColumn, priceText(definition.DecimalPlace, static_cast<float>(report.Price)));
    // Written as zero when the new type does not need two prices, so that the second price of the
    // earlier type does not stay in the cell.
    const double price2 = needsTwoPrices(type) ? report.Price2 : 0.0;
    setTableText(t, row, Price2Column, priceText(definition.DecimalPlace, static_cast<float>(price2)));
    setTableText(t, row, TimeColumn, orderTimeText(report.TransactTime));
    setTableValue(t, row, ClOrdIdColumn, report.ClOrdID);
    refreshCancelCell(row);
}

// Finds the row in up to three steps. A reject (byRequest) tries UserID and ClOrdID first, since
// its row may not be numbered yet; then the OrderID is tried, then the request again for an end
// that overtook the new report. If no row is found, the order is still remembered and filed in the
// history.
void WorkingOrderDialog::endOrder(const Order& report, bool byRequest) {
    int row = byRequest ? findRequestRow(report) : -1;
    if (row < 0 && report.OrderID != 0) {
        row = rowOfOrder(report.OrderID);
    }
    // An order ended before its new report came: its request's row goes with it.
    if (row < 0) {
        row = findRequestRow(report);
    }
    if (row >= 0) {
        removeRow(row);
    }
    rememberEnded(report.OrderID);
    moveToHistory(static_cast<int>(report.InstrumentID), report);
}

// A lookup with a side effect: when the order is known only by its request, that row receives the
// OrderID here. A second call for the same order then succeeds at rowOfOrder. The result is -1 for
// a report without an OrderID.
int WorkingOrderDialog::rowOfReport(const Order& report) {
    if (report.OrderID == 0) {
        return -1;
    }
    const int row = rowOfOrder(report.OrderID);
    if (row >= 0) {
        return row;
    }
    const int request = findRequestRow(report);
    if (request >= 0) {
        // The order, acknowledged by this report: the row is numbered and found by its OrderID from now.
        setTableText(table(), request, IdColumn, QString::number(report.OrderID),
                     QString::number(report.UserID));
        indexRow(request, report);
    }
    return request;
}

void WorkingOrderDialog::rememberEnded(std::uint32_t orderID) {
    // Zero means "not numbered yet" and is shared by many requests, so it must not enter the set.
    // acknowledge consults the set, so that a late new report does not bring an ended order back
    // as a row.
    if (orderID != 0) {
        m_endedOrders.insert(orderID);
    }
}

// Tells whether a new report may still overwrite the row: nothing is filled and the stored status
// is PendingNew, New or absent. A row with 3 lots filled keeps its cells, and so does one with
// none filled that is in PendingCancel.
bool WorkingOrderDialog::showsNoLaterState(int row) const {
    const QTableWidgetItem* status = table()->item(row, StatusColumn);
    const char code = status ? codeFromText(status->whatsThis()) : '\0';
    return cellNumber(table(), row, FilledColumn) == 0 &&
           (code == OrdStatus::PendingNew || code == OrdStatus::New || code == '\0');
}

void WorkingOrderDialog::onCancelReject(const Order& reject) {
    const int row = rowOfOrder(reject.OrderID);
    if (row >= 0) {
        const Order latest = latestExecutionReport(reject.InstrumentID, reject.OrderID);
        if (latest.InstrumentID != reject.InstrumentID) {
            writeLog(LM_INFO, "Working Order - Can't find the latest order for order id - %d",
                     static_cast<int>(reject.OrderID));
            return;
        }
        // Sorting is suspended after the early return above, so that every suspend in this method
        // meets its resume.
        suspendSorting();
        // The order is as its latest report left it: its status text and its code, so the cancel mark
        // comes back.
        setStatus(row, latest.OrdStatus, latest.OrdStatus);
        setTableText(table(), row, TimeColumn, orderTimeText(reject.TransactTime));
        refreshCancelCell(row);
        resumeSorting();
    }
    showTabPageOf(this);
}

void WorkingOrderDialog::removeAccountRows(std::uint32_t accountID, char updateType) {
    if (updateType == 'D') {
        // forgetRow is passed along because it reads the ids from the row's cells, so it has to
        // run while the row still exists.
        OrderTablePage::removeAccountRows(AccountColumn, accountID, [this](int row) { forgetRow(row); });
    }
}

// Starts from a zeroed record and copies the report out of the book. When there is no book the
// record stays zeroed, so callers recognise "not found" by an InstrumentID that differs from the
// one they asked for, and must make that comparison before using any other field.
Order WorkingOrderDialog::latestExecutionReport(std::uint32_t instrumentID, std::uint32_t orderID) const {
    Order latest;
    zeroRecord(latest);
    client().withOrderBook(instrumentID,
                           [&](const OrderBook& book) { latest = book.lastExecutionReport(orderID); });
    return latest;
}

// ---- rows -----------------------------------------------------------------------------------------------

int WorkingOrderDialog::rowOfOrder(std::uint32_t orderID) const {
    if (orderID == 0) {
        return -1;
    }
    // The first pass trusts the index but compares the cell: if OrderID 501 leads to row 4 and row
    // 4 shows 502, the index is marked stale and the second pass rebuilds it from the cells. After
    // a rebuild index and cells agree, so two passes are enough. A key missing from a fresh index
    // is taken as "no row" without a rebuild, which is why a numbered row has to be entered
    // through indexRow.
    for (int pass = 0; pass < 2; ++pass) {
        if (m_rowIndexStale) {
            rebuildRowIndex();
        }
        const auto it = m_rowsByOrderId.find(orderID);
        if (it == m_rowsByOrderId.end()) {
            return -1;
        }
        if (orderIdOfRow(it->second) == orderID) {
            return it->second;
        }
        m_rowIndexStale = true; // the rows moved in a way not followed
    }
    return -1;
}

// Finds a request that still waits for its number, with the same two-pass check as rowOfOrder.
// Once the row has an OrderID the result is -1, so a later report cannot claim the row as a fresh
// request.
int WorkingOrderDialog::findRequestRow(const Order& order) const {
    const RequestKey key{order.UserID, order.ClOrdID};
    for (int pass = 0; pass < 2; ++pass) {
        if (m_rowIndexStale) {
            rebuildRowIndex();
        }
        const auto it = m_requestRows.find(key);
        if (it == m_requestRows.end()) {
            return -1;
        }
        const int row = it->second;
        const QTableWidgetItem* id = table()->item(row, IdColumn);
        if (id && id->whatsThis().toUInt() == key.userID &&
            cellNumber(table(), row, ClOrdIdColumn) == key.clOrdID) {
            // A request row until the server numbers it.
            return orderIdOfRow(row) == 0 ? row : -1;
        }
        m_rowIndexStale = true;
    }
    return -1;
}

// Gives 0 for a request that the server has not numbered yet; callers use this as the test for
// "not acknowledged".
std::uint32_t WorkingOrderDialog::orderIdOfRow(int row) const {
    return cellNumber(table(), row, IdColumn);
}

std::uint32_t WorkingOrderDialog::instrumentIdOfRow(int row) const {
    return cellNumber(table(), row, InstrumentIdColumn);
}

// Keeps a row in one of the two indexes. When the order has a number its request key is erased,
// otherwise the same row could be found both as a request and as an order.
void WorkingOrderDialog::indexRow(int row, const Order& order) {
    if (order.OrderID != 0) {
        m_requestRows.erase(RequestKey{order.UserID, order.ClOrdID});
        m_rowsByOrderId[order.OrderID] = row;
    } else {
        m_requestRows[RequestKey{order.UserID, order.ClOrdID}] = row;
    }
}

// Reads the keys back from the cells, which are the authority; the maps merely save the search. It
// walks the whole table, so it is left to the next lookup instead of running at each sort. A row
// without an ID cell has been added but not filled, and is skipped.
void WorkingOrderDialog::rebuildRowIndex() const {
    m_rowsByOrderId.clear();
    m_requestRows.clear();
    const QTableWidgetEx* t = table();
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem* id = t->item(row, IdColumn);
        if (!id) {
            continue;
        }
        if (const std::uint32_t orderID = orderIdOfRow(row); orderID != 0) {
            m_rowsByOrderId[orderID] = row;
        } else {
            m_requestRows[RequestKey{id->whatsThis().toUInt(), cellNumber(t, row, ClOrdIdColumn)}] = row;
        }
    }
    m_rowIndexStale = false;
}

// Shifts the entries at or below the insertion point. With rows 3 and 4 inserted the count is 2:
// an order at row 3 moves to 5, one at row 2 stays. The new rows have no entry until indexRow adds
// it.
void WorkingOrderDialog::followRowsInserted(int first, int last) {
    const int count = last - first + 1;
    for (auto& [id, row] : m_rowsByOrderId) {
        row += row >= first ? count : 0;
    }
    for (auto& [key, row] : m_requestRows) {
        row += row >= first ? count : 0;
    }
}

// The counterpart for removal. With rows 2 and 3 removed, an order at row 5 moves to 3, one at row
// 1 stays, and entries for 2 and 3 are erased. erase already returns the next element, so that
// path skips the increment.
void WorkingOrderDialog::followRowsRemoved(int first, int last) {
    const int count = last - first + 1;
    const auto follow = [&](auto& rows) {
        for (auto it = rows.begin(); it != rows.end();) {
            if (it->second > last) {
                it->second -= count;
            } else if (it->second >= first) {
                it = rows.erase(it); // the row went with its order
                continue;
            }
            ++it;
        }
    };
    follow(m_rowsByOrderId);
    follow(m_requestRows);
}

void WorkingOrderDialog::addOrderRow(const Order& order) {
    const std::optional<SecurityDefinition> definition = client().security(order.InstrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Working Order - can't find security definition for client order: %d",
                 static_cast<int>(order.ClOrdID));
        return;
    }
    QTableWidgetEx* t = table();
    const int row = t->rowCount();
    // The row is appended at the end, so the insertion signal shifts no other entry. It is filled
    // before it is indexed, and its number holds in between because the event handlers that lead
    // here have suspended sorting.
    t->setRowCount(row + 1);
    fillRow(row, order, *definition);
    indexRow(row, order);
}

void WorkingOrderDialog::fillRow(int row, const Order& order, const SecurityDefinition& definition) {
    {
        // The inner block ends the writer's life before refreshCancelCell writes to the same row
        // by another route.
        RowCellWriter cells(table(), row);
        // The ID cell carries the OrderID as its text and the UserID as its what's-this. Together
        // with the ClOrdID column that is all rebuildRowIndex needs to restore both kinds of key.
        cells.setText(IdColumn, QString::number(order.OrderID), QString::number(order.UserID));
        cells.setText(TypeColumn, orderTypeCellText(order.OrdType, order.OrderInfoMask),
                      orderTypeCode(order.OrdType, order.OrderInfoMask));
        cells.setText(StatusColumn, ordStatusText(order.OrdStatus), codeText(order.OrdStatus));
        cells.setText(PriceColumn, priceText(definition.DecimalPlace, static_cast<float>(order.Price)));
        fillSharedOrderCells(cells, kColumns, order, definition, client(), tr("Buy"), tr("Sell"));
        cells.setText(CancelColumn, QStringLiteral("X"));
    }
    refreshCancelCell(row);
}

void WorkingOrderDialog::removeRow(int row) {
    if (row < 0 || row >= table()->rowCount()) {
        return;
    }
    // Before the removal, while the cells can still be read. The model's signal then shifts the
    // entries of the rows below.
    forgetRow(row);
    table()->removeRow(row);
}

void WorkingOrderDialog::forgetRow(int row) {
    // The indexes of the row become invalid with it; dropped, so the maps hold working rows only.
    const std::uint32_t orderID = orderIdOfRow(row);
    // For an unnumbered row this erases key 0, which has no effect: neither indexRow nor
    // rebuildRowIndex stores a zero id.
    m_rowsByOrderId.erase(orderID);
    if (const QTableWidgetItem* id = table()->item(row, IdColumn); id && orderID == 0) {
        m_requestRows.erase(RequestKey{id->whatsThis().toUInt(), cellNumber(table(), row, ClOrdIdColumn)});
    }
}

// Repaints the cancel mark after a status change. The cell's own text stays "X", but the delegate
// draws the mark by the status cell of the row, so the repaint has to be requested explicitly.
void WorkingOrderDialog::refreshCancelCell(int row) {
    QTableWidgetEx* t = table();
    setTableText(t, row, CancelColumn, QStringLiteral("X"));
    // The cell's rectangle from the headers' positions: asking the view for it (update(index)) lays out
    // every row again when rows were just added, once per report in a stream.
    t->viewport()->update(t->columnViewportPosition(CancelColumn), t->rowViewportPosition(row),
                          t->columnWidth(CancelColumn), t->rowHeight(row));
}

// The text is for the reader; the code in the what's-this is what paint and showsNoLaterState
// read, so both must be written together.
void WorkingOrderDialog::setStatus(int row, char shownStatus, char storedStatus) {
    setTableText(table(), row, StatusColumn, ordStatusText(shownStatus), codeText(storedStatus));
}

// ---- cancel ---------------------------------------------------------------------------------------------

void WorkingOrderDialog::onSelectedOrderCell(int row, int column) {
    switch (column) {
    case CancelColumn:
        // The mark cancels its order at once, without a question even when double confirmation is on;
        // the order operation refuses what it cannot send.
        cancelRow(row);
        break;
    case LotsColumn:
    case PriceColumn:
        showAmendPopup(row, column);
        break;
    default:
        // A press on any other column dismisses a popup left open for an earlier cell.
        if (m_pricePopup->isVisible()) {
            m_pricePopup->hide();
        }
        break;
    }
}

bool WorkingOrderDialog::isOnlineForCancel() const {
    if (client().isOnline()) {
        return true;
    }
    writeLog(LM_INFO, "Working Order - You can't cancel orders when the client is offline, please reconnect "
                      "and try it again.");
    return false;
}

bool WorkingOrderDialog::confirm(const QString& title, const QString& text) const {
    return showMessageBox(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void WorkingOrderDialog::cancelRow(int row) {
    if (row < 0 || row >= table()->rowCount()) {
        return;
    }
    // An order the server has not numbered yet is refused by the operation with its pending warning.
    ::cancelOrder(client(), instrumentIdOfRow(row), orderIdOfRow(row));
}

// Notes an order by its ids instead of its row number, which may be wrong a moment later. The
// request key is taken too, because with an orderID of 0 it is what lets rowOfRequest find the row
// again.
WorkingOrderDialog::RowOrder WorkingOrderDialog::orderOfRow(int row) const {
    RowOrder order;
    order.instrumentID = instrumentIdOfRow(row);
    order.orderID = orderIdOfRow(row);
    if (const QTableWidgetItem* id = table()->item(row, IdColumn)) {
        order.request = RequestKey{id->whatsThis().toUInt(), cellNumber(table(), row, ClOrdIdColumn)};
    }
    return order;
}

// An order without an execution report counts as not working.
bool WorkingOrderDialog::isStillWorking(std::uint32_t instrumentID, std::uint32_t orderID) const {
    const Order latest = latestExecutionReport(instrumentID, orderID);
    return latest.InstrumentID == instrumentID && isWorkingOrder(latest);
}

// Sends the cancel for an order noted earlier, as it stands now. If it was noted with ID 0 and
// acknowledged as 501 while the question was open, the row is found by its request key and 501 is
// cancelled. If the row is gone or the newest report shows the order ended, a log entry is all
// that happens.
void WorkingOrderDialog::cancelIfWorking(const RowOrder& order) {
    std::uint32_t orderID = order.orderID;
    if (orderID == 0) {
        // Not numbered when it was taken: the server may have acknowledged it since.
        const int row = rowOfRequest(order.request);
        if (row < 0) {
            writeLog(LM_INFO, "Working Order - Cancel - the request %u has ended meanwhile",
                     order.request.clOrdID);
            return;
        }
        orderID = orderIdOfRow(row);
        if (orderID == 0) {
            ::cancelOrder(client(), order.instrumentID, 0); // its pending warning
            return;
        }
    }
    if (!isStillWorking(order.instrumentID, orderID)) {
        writeLog(LM_INFO, "Working Order - Cancel - the order %u has ended meanwhile", orderID);
        return;
    }
    ::cancelOrder(client(), order.instrumentID, orderID);
}

// Searches the cells directly and, unlike findRequestRow, also accepts a row that has been
// numbered since. The request index cannot serve here, because it drops the key as soon as the
// number arrives.
int WorkingOrderDialog::rowOfRequest(const RequestKey& key) const {
    const QTableWidgetEx* t = table();
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem* id = t->item(row, IdColumn);
        if (id && id->whatsThis().toUInt() == key.userID &&
            cellNumber(t, row, ClOrdIdColumn) == key.clOrdID) {
            return row;
        }
    }
    return -1;
}

void WorkingOrderDialog::cancelOrder() {
    if (!isOnlineForCancel()) {
        return;
    }
    // The selection lists cells, not rows: a row with five selected cells would otherwise be
    // cancelled five times. The set also puts the rows in order from top to bottom.
    std::set<int> distinct;
    for (const QTableWidgetItem* item : table()->selectedItems()) {
        distinct.insert(item->row());
    }
    if (distinct.empty()) {
        return;
    }
    // The orders are taken before the question: while it is open, reports remove and re-sort rows.
    std::vector<RowOrder> orders;
    for (const int row : distinct) {
        orders.push_back(orderOfRow(row));
    }
    if (GeneralSettings::isOrderToBeDblConfirmed() &&
        !confirm(tr("Cancel Order"), tr("Do you really want to cancel these orders?"))) {
        return;
    }
    for (const RowOrder& order : orders) {
        cancelIfWorking(order);
    }
}

void WorkingOrderDialog::cancelAllOrders() {
    // Every row, from the last to the first, without a question or a test of the connection here; an
    // order still waiting for an answer gets the operation's own warning. The orders are taken first: a
    // warning box lets reports remove rows while it is open.
    std::vector<RowOrder> orders;
    for (int row = table()->rowCount() - 1; row >= 0; --row) {
        orders.push_back(orderOfRow(row));
    }
    for (const RowOrder& order : orders) {
        cancelIfWorking(order);
    }
}

// ---- keys, menu, double-click ---------------------------------------------------------------------------

bool WorkingOrderDialog::eventFilter(QObject* watched, QEvent* event) {
    // The table has the focus and takes letters for its keyboard search: the page's keys are taken here.
    if (watched == table() && event->type() == QEvent::KeyPress &&
        runKey(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WorkingOrderDialog::keyPressEvent(QKeyEvent* event) {
    // Serves keys that reach the page itself. A key that eventFilter took from the table is not
    // passed on to the parent, so it does not run twice.
    runKey(event->key());
    QWidget::keyPressEvent(event);
}

// Returns true for every key listed here, also when there is no current cell and nothing happens.
// The event filter then keeps the key from the table, whose keyboard search would otherwise jump
// to another row.
bool WorkingOrderDialog::runKey(int key) {
    QTableWidgetEx* t = table();
    const QTableWidgetItem* current = t->currentItem();
    switch (key) {
    case Qt::Key_C:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        cancelOrder();
        break;
    case Qt::Key_Q:
    case Qt::Key_V:
        if (current) {
            showAmendPopup(current->row(), LotsColumn);
        }
        break;
    case Qt::Key_P:
        if (current) {
            showAmendPopup(current->row(), PriceColumn);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current && (current->column() == LotsColumn || current->column() == PriceColumn)) {
            showAmendPopup(current->row(), current->column());
        }
        break;
    default:
        return false;
    }
    return true;
}

// Cancelling single orders is offered when the mouse is over a cell, cancelling all whenever there
// is a row. An empty list means that no menu opens.
QList<QAction*> WorkingOrderDialog::contextMenuActions() const {
    QList<QAction*> actions;
    if (table()->itemAtCursor()) {
        actions.append(m_cancelAction);
    }
    if (table()->rowCount() > 0) {
        actions.append(m_cancelAllAction);
    }
    return actions;
}

void WorkingOrderDialog::contextMenuEvent(QContextMenuEvent* event) {
    const QList<QAction*> actions = contextMenuActions();
    if (!actions.isEmpty()) {
        QMenu menu(this);
        menu.addActions(actions);
        menu.exec(event->globalPos());
    }
}

void WorkingOrderDialog::dblClickOrder(QTableWidgetItem*) {
    QTableWidgetEx* t = table();
    const int row = t->currentRow();
    const int column = t->currentColumn();
    // Lots and price are left out because a press on them already opens the amend popup.
    if (row < 0 || column == LotsColumn || column == PriceColumn) {
        return;
    }
    if (!m_detailDialog) {
        // Created at the first double-click and used again afterwards. It has no parent, so the
        // unique_ptr alone owns it.
        m_detailDialog = std::make_unique<OrderDetailDialog>(nullptr);
    }
    // Both ids must be set before loadMessages, which looks for the messages of that order. The
    // dialog opens only if loading succeeds.
    m_detailDialog->setOrderID(static_cast<int>(orderIdOfRow(row)));
    m_detailDialog->setInstrumentID(static_cast<int>(instrumentIdOfRow(row)));
    if (m_detailDialog->loadMessages()) {
        runDialog(*m_detailDialog);
    }
}

// ---- amend ----------------------------------------------------------------------------------------------

void WorkingOrderDialog::showAmendPopup(int row, int column) {
    if (!client().isOnline()) {
        writeLog(LM_INFO, "Working Order - You can't amend orders when the client is offline, please "
                          "reconnect and try it again.");
        return;
    }
    QTableWidgetEx* t = table();
    QTableWidgetItem* item = t->item(row, column);
    if (!item) {
        return;
    }
    const std::uint32_t orderID = orderIdOfRow(row);
    const std::uint32_t instrumentID = instrumentIdOfRow(row);
    if (orderID == 0) {
        // Not acknowledged yet: its new request is still pending.
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("the order can't be amended because it's pending for the previous request."),
                       QMessageBox::Ok, QString());
        return;
    }
    // Two records are needed. The last message may be the user's own request that still waits for
    // an answer, and so shows whether an amendment is possible now; the execution report holds the
    // price and lots the popup starts from. The optional is filled inside the callback, so it may
    // be read only after hasBook has been checked.
    std::optional<Order> last;
    Order report;
    zeroRecord(report);
    const bool hasBook = client().withOrderBook(instrumentID, [&](const OrderBook& book) {
        last = book.lastMessage(orderID);
        report = book.lastExecutionReport(orderID);
    });
    if (!hasBook) {
        writeLog(LM_INFO, "Working Order - Can't find the order book for security %d",
                 static_cast<int>(instrumentID));
        return;
    }
    if (last->InstrumentID != instrumentID) {
        writeLog(LM_INFO, "Working Order - Can't find the latest order for order id - %d",
                 static_cast<int>(orderID));
        return;
    }
    if (isPendingStatus(last->OrdStatus)) {
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("the order can't be amended because it's pending for the previous request."),
                       QMessageBox::Ok, QString());
        return;
    }
    if (report.InstrumentID != instrumentID) {
        writeLog(LM_INFO, "Working Order - Can't find the latest execution report order for order id - %d",
                 static_cast<int>(orderID));
        return;
    }
    const std::optional<SecurityDefinition> definition = client().security(instrumentID);
    if (!definition) {
        return;
    }
    // Beside the cell, centred on its row.
    const QRect cell = t->visualItemRect(item);
    const QPoint topRight = t->viewport()->mapToGlobal(QPoint(cell.left() + cell.width(), cell.top()));
    // Half the height difference moves the popup up to share the cell's middle. With a popup of
    // 120 pixels and a cell of 24 at y 300, the result is 300 - 48 = 252; both are centred at 312.
    const int y = topRight.y() - (m_pricePopup->height() - cell.height()) / 2;
    m_pricePopup->hide();
    m_pricePopup->move(topRight.x(), y);
    // A price is edited with the instrument's decimals and its TickSize, lots without decimals in
    // steps of 1. The order id goes along and comes back as the event's identifier, by which
    // onCellValueChanged detects that the row has changed hands.
    if (column == PriceColumn) {
        m_pricePopup->setTableTarget(static_cast<int>(orderID), row, column, definition->DecimalPlace, 0,
                                     static_cast<float>(report.Price), definition->TickSize, false, item);
    } else {
        m_pricePopup->setTableTarget(static_cast<int>(orderID), row, column, 0, report.OrderQty, 0.0f, 1.0f,
                                     true, item);
    }
    m_pricePopup->show();
}

void WorkingOrderDialog::onCellValueChanged(const TableCellValueChangeEvent& event) {
    const int row = event.getRow();
    const std::uint32_t identifier = static_cast<std::uint32_t>(event.getIdentifier());
    // The value counts only while the cell still belongs to the order the popup was opened for: rows move
    // when the table sorts, and orders leave it.
    const std::uint32_t orderID = row >= 0 && row < table()->rowCount() ? orderIdOfRow(row) : 0;
    if (orderID == 0 || orderID != identifier || !tableCellTarget(event, table())) {
        return;
    }
    if (event.getColumn() == PriceColumn) {
        const std::optional<SecurityDefinition> definition = client().security(instrumentIdOfRow(row));
        if (definition) {
            amendPrice(identifier, row, roundOrderPrice(*definition, event.getValue()));
        }
    } else {
        // Lots are whole numbers: 5.9 becomes 5, while 0.4 becomes 0 and is dropped. The upper
        // bound keeps the conversion to 32 bits defined, and a value that is not a number fails
        // both comparisons.
        const double value = std::trunc(static_cast<double>(event.getValue()));
        if (value > 0 && value < 2147483647.0) {
            amendQuantity(identifier, row, static_cast<std::int32_t>(value));
        }
    }
    showTabPageOf(this);
}

bool WorkingOrderDialog::amendPrice(std::uint32_t orderID, int row, double price) {
    return amend(orderID, row, &price, nullptr);
}

bool WorkingOrderDialog::amendQuantity(std::uint32_t orderID, int row, std::int32_t quantity) {
    return amend(orderID, row, nullptr, &quantity);
}

// Serves both kinds of amendment; a null pointer means that this value stays as reported. False is
// returned when the report or definition is missing, the user declines, or the order ended
// meanwhile; otherwise the result is that of the operation called.
bool WorkingOrderDialog::amend(std::uint32_t orderID, int row, const double* price,
                               const std::int32_t* quantity) {
    const std::uint32_t instrumentID = instrumentIdOfRow(row);
    const Order report = latestExecutionReport(instrumentID, orderID);
    if (report.InstrumentID != instrumentID) {
        writeLog(LM_INFO, "Working Order - Can't find the latest order for order id - %d",
                 static_cast<int>(orderID));
        return false;
    }
    const std::optional<SecurityDefinition> definition = client().security(instrumentID);
    if (!definition) {
        if (price) {
            writeLog(LM_ERROR, "Working Order - Amend Price - Can't find the definition for security %d",
                     static_cast<int>(instrumentID));
        } else {
            writeLog(LM_ERROR, "Working Order - Amend Quantity - Can't find the definition for security %d",
                     static_cast<int>(instrumentID));
        }
        return false;
    }
    // The order is amended as a whole, so the untouched value is filled in from the report: with
    // 10 lots at 101.5 and a new quantity of 8, the request is 8 lots at 101.5.
    const std::int32_t newQuantity = quantity ? *quantity : report.OrderQty;
    const double newPrice = price ? *price : report.Price;
    if (GeneralSettings::isOrderToBeDblConfirmed() &&
        showMessageBox(QMessageBox::Question, tr("Amend Order"),
                       orderConfirmationText(report.OrdType, report.TimeInForce, definition->DecimalPlace,
                                             report.Side, newQuantity, newPrice, 0.0),
                       QMessageBox::Ok | QMessageBox::Cancel,
                       tr("Do you really want to amend this order?")) != QMessageBox::Ok) {
        return false;
    }
    // The order asked about, by the ids taken before the question, and only while it still works; from
    // its newest report, so fills that came meanwhile count.
    const Order latest = latestExecutionReport(instrumentID, orderID);
    if (latest.InstrumentID != instrumentID || !isWorkingOrder(latest)) {
        writeLog(LM_INFO, "Working Order - Amend - the order %u has ended meanwhile", orderID);
        return false;
    }
    // Through the program's synthetic amendment, which cancels and re-enters on the exchanges that take
    // no native amendment; without one (no main window) natively.
    if (SyntheticAmendHelper* helper = SyntheticAmendHelper::current()) {
        return helper->amendOrder(latest, newQuantity, newPrice);
    }
    return amendOrder(client(), instrumentID, orderID, newPrice, newQuantity);
}

// ---- language -------------------------------------------------------------------------------------------

void WorkingOrderDialog::retranslate() {
    // Comes first because it resets the texts of the form; the headers and rows written afterwards
    // must win.
    m_ui->retranslateUi(this);
    QTableWidgetEx* t = table();
    // One entry per column in the order of the column enum, read by index below, so a new column
    // needs its entry here at the same place. The cancel column comes first and has no title.
    const QStringList headers = {
        QString(),        tr("ID"),        tr("Type"),     tr("TIF"),  tr("Status"),       tr("Exchange"),
        tr("Instrument"), tr("Account"),   tr("Buy/Sell"), tr("Lots"), tr("Price"),        tr("Price 2"),
        tr("Filled"),     tr("Avg Price"), tr("Ext Info"), tr("Time"), tr("InstrumentID"), tr("ClOrderID")};
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem* header = t->horizontalHeaderItem(column)) {
            header->setText(headers.at(column));
        }
    }
    retranslateOrderRows(t, kColumns, client(), tr("Buy"), tr("Sell"));
    textsChanged();
    m_cancelAction->setText(tr("&Cancel Order"));
    m_cancelAllAction->setText(tr("Cancel &All Orders"));
}

void WorkingOrderDialog::applyFonts() {
    applyWindowFonts(this, {m_cancelAction, m_cancelAllAction});
}
