#pragma once
// The completed-order tab page of the main window: one row per order of the trading day that has ended
// (filled, canceled, rejected, done for the day, expired), with the order's final state. Its rows come
// only from the working-order page, which hands over every order that ends; the rest is looked up in the
// trade client's order books. A double-click opens the order's details.
//
// The table is the page's store, its raw codes in the cells' what's-this as on the working-order page.
// An order has one row, found by its OrderID, or by its ClOrdID when the server never numbered it.
//
// The main window creates it with no parent before the working-order page, hands it to that page
// (WorkingOrderDialog::setOrderHistoryDialog), places it as the lower tab "Completed-Orders", and calls
// onChangeStyleSheet whenever the colour theme changes. GUI thread only.

#include "orders/viewlogic/SortingGate.h"
#include "shell/BackOffInterface.h"
#include "shell/ReceiverSubscription.h"

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace Ui {
class OrderHistoryDialog;
}
class ColumnWidthAdjuster;
class OrderDetailDialog;
class QTableWidget;
class QTableWidgetItem;
class TradeClient;
struct Order;

class OrderHistoryDialog : public QWidget, public BackOffInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderHistoryDialog)

public:
    enum Column {
        IdColumn = 0,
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

    explicit OrderHistoryDialog(QWidget* parent = nullptr);
    ~OrderHistoryDialog() override;

    // An order that ended; the working-order page calls it for every one.
    void addCompletedOrder(int instrumentId, const Order& order);

    QTableWidget* table() const;
    OrderDetailDialog* detailDialog() const { return m_detailDialog.get(); }
    bool isSortingSuspended() const { return m_sorting.isSuspended(); }
    // The row of an ended order by its OrderID, or by ClOrdID for one without; -1 when it has none.
    int rowOfOrder(std::uint32_t orderID, std::uint32_t clOrdID) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void onChangeStyleSheet(std::string styles);
    void dblClickOrder(QTableWidgetItem* item);

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TradeClient& client() const;
    void handleEvent(QEvent* event);
    bool isListed(const Order& message) const;
    void addOrderRow(const Order& message, const Order& firstReport);
    void removeAccountRows(std::uint32_t accountID);
    std::uint64_t keyOfRow(int row) const;
    void suspendSorting();
    void resumeSorting();
    void retranslate();

    std::unique_ptr<Ui::OrderHistoryDialog> m_ui;
    ReceiverSubscription m_subscription;
    int m_timerId = -1;
    SortingGate m_sorting;
    QSize m_sizeHint{1024, 360};
    std::unique_ptr<ColumnWidthAdjuster> m_widthAdjuster;
    std::unique_ptr<OrderDetailDialog> m_detailDialog;
    std::unordered_set<std::uint64_t> m_listed; // orderRowKey of every row
};
