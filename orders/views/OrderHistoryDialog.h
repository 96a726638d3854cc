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

#include "orders/views/OrderTablePage.h"
#include "shell/ReceiverSubscription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace Ui {
class OrderHistoryDialog;
}
class OrderDetailDialog;
class QTableWidget;
class QTableWidgetItem;
class TradeClient;
struct Order;

class OrderHistoryDialog : public OrderTablePage {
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
    // The row of an ended order by its OrderID, or by ClOrdID for one without; -1 when it has none.
    int rowOfOrder(std::uint32_t orderID, std::uint32_t clOrdID) const;

public Q_SLOTS:
    void dblClickOrder(QTableWidgetItem* item);

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TradeClient& client() const;
    void handleEvent(QEvent* event);
    bool isListed(const Order& message) const;
    void addOrderRow(const Order& message, const Order& firstReport);
    std::uint64_t keyOfRow(int row) const;
    void retranslate();

    std::unique_ptr<Ui::OrderHistoryDialog> m_ui;
    ReceiverSubscription m_subscription;
    std::unique_ptr<OrderDetailDialog> m_detailDialog;
    std::unordered_set<std::uint64_t> m_listed; // orderRowKey of every row
};
