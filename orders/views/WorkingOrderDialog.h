#pragma once
// The working-order tab page of the main window: one row per working order (requests just sent, orders
// the server acknowledged, partly filled orders), following the trade client's order events. Every order
// that ends (filled, canceled, rejected, done for the day, expired) leaves the table for the order
// history page. From the table the user cancels orders (the cancel mark of the first column, the context
// menu, the keys C, Delete and Backspace) and amends their lots and price through the price popup; a
// double-click opens the order's details.
//
// The table is the page's store: each row's cells hold what later events need, with the raw codes behind
// the translated texts in the cells' what's-this. Rows are found again by the order's id (or, before the
// server acknowledged it, by user and ClOrdID), never by a pointer carried in an event. Sorting is off
// while rows change and comes back at most once every 3 seconds while the page is visible.
//
// The main window creates it with no parent, right after the history page, then calls
// setOrderHistoryDialog(history), places it as the lower tab "Working-Orders", and calls
// onChangeStyleSheet whenever the colour theme changes. GUI thread only.

#include "orders/viewlogic/OrderRowValues.h"
#include "orders/views/OrderTablePage.h"
#include "shell/KeptCellText.h"
#include "shell/ReceiverSubscription.h"

#include <QItemDelegate>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ui {
class WorkingOrderDialog;
}
class OrderDetailDialog;
class OrderHistoryDialog;
class QAction;
class QPriceTicksWidget;
class QTableWidgetEx;
class QTableWidgetItem;
class TableCellValueChangeEvent;
class TradeClient;
struct Order;
struct SecurityDefinition;

class WorkingOrderDialog;

// Paints the first column's cancel mark (none while a cancel is pending) and offers no editors.
class WorkingOrderItemDelegate : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkingOrderItemDelegate)

public:
    explicit WorkingOrderItemDelegate(WorkingOrderDialog* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // How many laid-out texts the plain cells keep.
    int keptTexts() const { return m_texts.keptTexts(); }

private:
    WorkingOrderDialog* m_view;
    KeptCellText m_texts;
};

class WorkingOrderDialog : public OrderTablePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkingOrderDialog)

public:
    enum Column {
        CancelColumn = 0,
        IdColumn,
        TypeColumn,
        TifColumn,
        StatusColumn,
        ExchangeColumn,
        InstrumentColumn,
        AccountColumn,
        SideColumn,
        LotsColumn,
        PriceColumn,
        Price2Column,
        FilledColumn,
        AvgPriceColumn,
        ExtInfoColumn,
        TimeColumn,
        InstrumentIdColumn,
        ClOrdIdColumn,
        ColumnCount
    };

    explicit WorkingOrderDialog(QWidget* parent = nullptr);
    ~WorkingOrderDialog() override;

    // The page that receives the orders that leave the table; may stay null (they are then only
    // removed).
    void setOrderHistoryDialog(OrderHistoryDialog* history);
    void moveToHistory(int instrumentId, const Order& order);

    QTableWidgetEx* table() const;
    QPriceTicksWidget* pricePopup() const { return m_pricePopup.get(); }
    OrderDetailDialog* detailDialog() const { return m_detailDialog.get(); }
    QAction* cancelAction() const { return m_cancelAction; }
    QAction* cancelAllAction() const { return m_cancelAllAction; }
    // The row of a working order, -1 when it has none.
    int rowOfOrder(std::uint32_t orderID) const;
    // What the context menu offers where the mouse is: "&Cancel Order" over an order, "Cancel &All
    // Orders" while there is any.
    QList<QAction*> contextMenuActions() const;

public Q_SLOTS:
    // The selected orders (the context menu and the keys C, Delete and Backspace).
    void cancelOrder();
    // Every order in the table, from the last row to the first, with no question.
    void cancelAllOrders();
    void dblClickOrder(QTableWidgetItem* item);
    void onSelectedOrderCell(int row, int column);

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's keys; false for a key it does not use.
    bool runKey(int key);
    TradeClient& client() const;
    void handleEvent(QEvent* event);
    void onUserOrderMessage(const Order& message);
    void onExecutionReport(const Order& report);
    void onCancelReject(const Order& reject);
    void onCellValueChanged(const TableCellValueChangeEvent& event);
    void removeAccountRows(std::uint32_t accountID, char updateType);

    // Rows.
    int findRequestRow(const Order& order) const;
    void addOrderRow(const Order& order);
    void fillRow(int row, const Order& order, const SecurityDefinition& definition);
    void removeRow(int row);
    // Drops the row from the indexes (it is about to go).
    void forgetRow(int row);
    void indexRow(int row, const Order& order);
    void refreshCancelCell(int row);
    void setStatus(int row, char shownStatus, char storedStatus);
    std::uint32_t orderIdOfRow(int row) const;
    std::uint32_t instrumentIdOfRow(int row) const;

    void acknowledge(const Order& report, const SecurityDefinition& definition);
    void followFill(const Order& report, const SecurityDefinition& definition);
    void followReplace(const Order& report, const SecurityDefinition& definition);
    void followStop(const Order& report, const SecurityDefinition& definition);
    void endOrder(const Order& report, bool byRequest);
    // The row of the report's order; the request's row when the order has none yet (a report that
    // overtook the order's new report), which is numbered then. -1 when there is neither.
    int rowOfReport(const Order& report);
    void rememberEnded(std::uint32_t orderID);
    // The row shows the order as its new report would: nothing filled, no later status.
    bool showsNoLaterState(int row) const;

    // Cancel and amend. An order as an action takes it before any box: by its ids, never by its row.
    struct RowOrder {
        std::uint32_t instrumentID = 0;
        std::uint32_t orderID = 0; // 0 while the server has not numbered it
        RequestKey request;        // the request that entered it
    };
    bool isOnlineForCancel() const;
    bool confirm(const QString& title, const QString& text) const;
    void cancelRow(int row);
    RowOrder orderOfRow(int row) const;
    // The order's newest execution report is working (none of filled, canceled, rejected, done, expired).
    bool isStillWorking(std::uint32_t instrumentID, std::uint32_t orderID) const;
    // The cancel of an order taken earlier, when it still works; one not numbered yet gets the pending
    // warning, unless it was acknowledged meanwhile.
    void cancelIfWorking(const RowOrder& order);
    // The row of the order that the request entered, numbered or not; -1 when it has none.
    int rowOfRequest(const RequestKey& key) const;
    void showAmendPopup(int row, int column);
    bool amendPrice(std::uint32_t orderID, int row, double price);
    bool amendQuantity(std::uint32_t orderID, int row, std::int32_t quantity);
    bool amend(std::uint32_t orderID, int row, const double* price, const std::int32_t* quantity);
    // The order's newest execution report; zeroed (InstrumentID 0) when its book or report is missing.
    Order latestExecutionReport(std::uint32_t instrumentID, std::uint32_t orderID) const;

    void retranslate();
    void applyFonts();

    std::unique_ptr<Ui::WorkingOrderDialog> m_ui;
    ReceiverSubscription m_subscription;
    QAction* m_cancelAction = nullptr;
    QAction* m_cancelAllAction = nullptr;
    QPointer<OrderHistoryDialog> m_history;
    std::unique_ptr<QPriceTicksWidget> m_pricePopup;
    std::unique_ptr<OrderDetailDialog> m_detailDialog;
    // The row of every order, by OrderID once the server numbered the order, and by user and ClOrdID
    // before. The rows are followed through insertion and removal; after the rows were reordered
    // (sorting), or when a row no longer shows what its entry names, the index is made again from the
    // table. (Persistent model indexes would follow the rows too, but the model moves every one below a
    // removed row, one by one: for a day's orders that is most of the cost of a burst of reports.)
    void followRowsInserted(int first, int last);
    void followRowsRemoved(int first, int last);
    void rebuildRowIndex() const;
    mutable std::unordered_map<std::uint32_t, int> m_rowsByOrderId;
    mutable std::map<RequestKey, int> m_requestRows;
    mutable bool m_rowIndexStale = false;
    // The orders that ended while the page watched: a new report that arrives after its order's end
    // (reports may overtake each other) makes no row.
    std::unordered_set<std::uint32_t> m_endedOrders;
};
