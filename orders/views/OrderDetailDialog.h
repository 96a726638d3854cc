#pragma once
// The modal dialog that lists every message of one order (the user's requests and the server's reports,
// as the instrument's order book keeps them), newest first, above a header that describes one message:
// the newest when it opens, then the one the user selects. The working-order and history pages each
// create one on their first double-click, with no parent, and reuse it: they tell it which order to show
// (setOrderID and setInstrumentID, or setMessages for an order that never got an OrderID), ask
// loadMessages(), and run it modally only when that found something. It receives no trade client events.

#include "client/wire/Order.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class OrderDetailDialog;
}
class ColumnFitter;
class ColumnWidthAdjuster;
class QTableWidget;
class TradeClient;

class OrderDetailDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDetailDialog)

public:
    enum Column {
        MsgIdColumn = 0,
        ExecTypeColumn,
        StatusColumn,
        SideColumn,
        PriceColumn,
        QuantityColumn,
        FillPriceColumn,
        FillLotsColumn,
        BalanceColumn,
        AccountColumn,
        ExtInfoColumn,
        DateTimeColumn,
        ClOrdIdColumn,
        ColumnCount
    };

    explicit OrderDetailDialog(QWidget* parent = nullptr);
    ~OrderDetailDialog() override;

    // The order to show by its ids; giving either drops a list given before.
    void setOrderID(int orderID);
    void setInstrumentID(int instrumentID);
    // The messages to show, for an order without an OrderID; both ids become 0.
    void setMessages(const std::vector<Order>& messages);
    // Fills the list to show: the order's messages from its book (both ids given), else the given list.
    // True when it holds at least one message.
    bool loadMessages();

    QTableWidget* table() const;
    const std::vector<Order>& shownMessages() const { return m_shown; }
    // The message the header describes.
    const Order& currentMessage() const { return m_current; }
    // The header's value texts, for tests and screenshots: type and TIF, status, reason and so on.
    QString headerText(const char* valueObjectName) const;

public Q_SLOTS:
    void orderSelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TradeClient& client() const;
    void fillTable();
    void addMessageRow(int number, const Order& message);
    void refreshHeader();
    void retranslateHeaders();
    void applyFonts();
    void fitColumns();

    std::unique_ptr<Ui::OrderDetailDialog> m_ui;
    int m_instrumentID = 0;
    int m_orderID = 0;
    Order m_first{};
    Order m_current{};
    std::unique_ptr<ColumnWidthAdjuster> m_widthAdjuster;
    std::unique_ptr<ColumnFitter> m_columnFitter;
    std::vector<Order> m_shown;
    std::vector<Order> m_given;
};
