/*
 * Lists the messages of one order in a table and describes one of them in the header labels.
 * loadMessages copies the messages into m_shown, oldest first; showing the dialog loads them
 * again, rebuilds the rows and describes the newest. Selecting a row leads back through its
 * message number to m_shown and from there to m_current, which refreshHeader reads. The ids or the
 * message list must therefore be given before the dialog is shown.
 */
#include "orders/views/OrderDetailDialog.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/viewlogic/OrderRowValues.h"
#include "orders/views/OrderTableCells.h"
#include "shell/ColumnWidthAdjuster.h"
#include "shell/MyItemDelegate.h"
#include "shell/ShellClient.h"

#include "ui_OrderDetailDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

OrderDetailDialog::OrderDetailDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::OrderDetailDialog>()) {
    m_ui->setupUi(this);
    QTableWidget* t = table();
    t->setRowCount(0);
    t->setColumnCount(ColumnCount);
    m_widthAdjuster = std::make_unique<ColumnWidthAdjuster>(t, 4);
    // The plan looks up m_widthAdjuster at each fit, so the adjuster has to exist whenever a fit
    // can run.
    m_columnFitter =
        std::make_unique<ColumnFitter>(t, t->horizontalHeader(), [this] { m_widthAdjuster->adjust(); });
    // The header items are made once, empty; retranslateHeaders only changes the text of items
    // that exist.
    for (int column = 0; column < ColumnCount; ++column) {
        t->setHorizontalHeaderItem(column, new QTableWidgetItem());
    }
    setUpOrderTable(t, {ExtInfoColumn, ClOrdIdColumn});
    // Must follow setUpOrderTable, which turns the alternating colours on.
    t->setAlternatingRowColors(false);
    t->setItemDelegate(new MyItemDelegate(t));
    connect(t, &QTableWidget::itemSelectionChanged, this, &OrderDetailDialog::orderSelectionChanged);
    retranslateHeaders();
    applyFonts();
    zeroRecord(m_current);
    zeroRecord(m_first);
}

// Defined where the Ui class and the column helpers are complete types, as their unique_ptr
// members need for deletion.
OrderDetailDialog::~OrderDetailDialog() = default;

TradeClient& OrderDetailDialog::client() const {
    return shellTradeClient();
}

QTableWidget* OrderDetailDialog::table() const {
    return m_ui->m_orderListWidget;
}

// One id alone selects nothing: until both differ from 0, loadMessages falls back on the given
// list, which is empty from here on.
void OrderDetailDialog::setOrderID(int orderID) {
    m_orderID = orderID;
    m_given.clear();
}

void OrderDetailDialog::setInstrumentID(int instrumentID) {
    m_instrumentID = instrumentID;
    m_given.clear();
}

void OrderDetailDialog::setMessages(const std::vector<Order>& messages) {
    m_given = messages;
    m_orderID = 0;
    m_instrumentID = 0;
}

bool OrderDetailDialog::loadMessages() {
    if (m_instrumentID != 0 && m_orderID != 0) {
        // Emptied first, so that an earlier order's messages do not stay when there is no book to
        // read and the callback does not run.
        m_shown.clear();
        client().withOrderBook(static_cast<unsigned>(m_instrumentID), [&](const OrderBook& book) {
            // Copied inside the callback: the rows, the selection and the header then work on
            // m_shown without going back to the book.
            m_shown = book.messages(static_cast<std::uint32_t>(m_orderID));
        });
    } else {
        m_shown = m_given;
    }
    return !m_shown.empty();
}

// Looks the widget up by its object name, first as a label, then as a line edit; a name that fits
// neither gives an empty text.
QString OrderDetailDialog::headerText(const char* valueObjectName) const {
    const QString name = QString::fromLatin1(valueObjectName);
    if (const auto* label = findChild<QLabel*>(name)) {
        return label->text();
    }
    if (const auto* edit = findChild<QLineEdit*>(name)) {
        return edit->text();
    }
    return QString();
}

void OrderDetailDialog::showEvent(QShowEvent* event) {
    // The rows are built before the columns are fitted, because the fit measures the texts they
    // hold.
    fillTable();
    QDialog::showEvent(event);
    fitColumns();
}

void OrderDetailDialog::fillTable() {
    // A spread's order is listed like any other: the header never keeps an earlier order's texts.
    table()->setRowCount(0);
    if (!loadMessages()) {
        return;
    }
    // Walks backwards so that the newest message gets the top row, while numbers count from the
    // oldest. With three messages the rows read 3, 2, 1. The index is signed because the loop ends
    // by reaching -1.
    for (int index = static_cast<int>(m_shown.size()) - 1; index >= 0; --index) {
        addMessageRow(index + 1, m_shown[static_cast<std::size_t>(index)]);
    }
    // front() and back() need a filled list, which the successful loadMessages() above guarantees.
    m_first = m_shown.front();
    m_current = m_shown.back();
    refreshHeader();
}

void OrderDetailDialog::addMessageRow(int number, const Order& message) {
    const std::optional<SecurityDefinition> definition = client().security(message.InstrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Order Details - can't find security definition for client order: %d",
                 static_cast<int>(message.ClOrdID));
        // Returns before a row is added, so no blank row appears; the message still keeps its
        // place and number in m_shown.
        return;
    }
    QTableWidget* t = table();
    const signed char decimals = definition->DecimalPlace;
    const int row = t->rowCount();
    t->setRowCount(row + 1);
    setTableValue(t, row, MsgIdColumn, number);
    setTableText(t, row, ExecTypeColumn, execTypeText(message.ExecType));
    // A canceled balance takes precedence over the text of the plain status code.
    setTableText(t, row, StatusColumn,
                 isBalanceCanceled(message) ? tr("Balance-Canceled") : ordStatusText(message.OrdStatus));
    setTableText(t, row, SideColumn, message.Side == '1' ? tr("Buy") : tr("Sell"));
    setTableText(t, row, PriceColumn, priceText(decimals, static_cast<float>(message.Price)));
    setTableValue(t, row, QuantityColumn, message.OrderQty);
    setTableText(t, row, FillPriceColumn, priceText(decimals, static_cast<float>(message.LastPx)));
    setTableValue(t, row, FillLotsColumn, message.LastShares);
    setTableValue(t, row, BalanceColumn, message.LeavesQty);
    // An unknown account leaves the cell out altogether instead of writing an empty one.
    if (client().account(message.AccountID)) {
        setTableText(t, row, AccountColumn, accountCodeText(client(), message.AccountID));
    }
    setTableText(t, row, ExtInfoColumn, orderExtraText(message, *definition));
    setTableText(t, row, DateTimeColumn, orderTimeText(message.TransactTime));
    setTableValue(t, row, ClOrdIdColumn, message.ClOrdID);
}

void OrderDetailDialog::orderSelectionChanged() {
    const int row = table()->currentRow();
    // There is no current row once the table has been emptied, for instance while it is being
    // refilled.
    if (row < 0) {
        return;
    }
    // The row keeps the number of its message: rows of messages without a definition are left out, so
    // the row's position alone does not name its message.
    const std::uint32_t number = cellNumber(table(), row, MsgIdColumn);
    // cellNumber gives 0 for a missing or unreadable cell. It has to be refused before the
    // subtraction below, which would wrap round, as the number is unsigned. Message 3 of 3 is
    // m_shown[2]; a 4 would be past the end.
    if (number == 0 || number > m_shown.size()) {
        return;
    }
    m_current = m_shown[number - 1];
    refreshHeader();
}

void OrderDetailDialog::refreshHeader() {
    const std::optional<SecurityDefinition> definition = client().security(m_current.InstrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Order Details - Can't find the security definition for security %d",
                 static_cast<int>(m_current.InstrumentID));
        return;
    }
    const Order& m = m_current;
    m_ui->m_exchOrderValueLabel->setText(QString::number(m.OrderID));
    m_ui->m_reasonValueLabel->setText(orderReasonText(m));
    const QString type = ordTypeText(m.OrdType);
    // A synthetic order is marked with a leading "#": type text T and time in force F read "#T &
    // F", otherwise "T & F".
    m_ui->m_orderTypeAndTIFValueLabel->setText(
        (isSyntheticOrder(m.OrdType, m.TimeInForce, m.OrderInfoMask) ? QStringLiteral("#") + type : type) +
        QStringLiteral(" & ") + timeInForceText(m.TimeInForce));
    m_ui->m_statusValueLabel->setText(ordStatusText(m.OrdStatus));
    // The average goes through displayDecimals, while the order and fill prices in the rows use
    // the definition's DecimalPlace directly.
    m_ui->m_avFillPriceValueLabel->setText(
        priceText(displayDecimals(definition->DecimalPlace), static_cast<float>(m.AvgPx)));
    m_ui->m_totalFilledValueLabel->setText(QString::number(m.CumQty));
    // The creation time comes from the oldest message and stays the same whichever row is
    // selected; the update time below follows the selection.
    m_ui->m_createdValueLabel->setText(orderTimeText(m_first.TransactTime));
    m_ui->m_lastUpdatedValueLabel->setText(orderTimeText(m.TransactTime));
}

// At 400 by 300 the layout widget becomes 397 by 298 with its corner at (2, 2). qMax keeps a tiny
// dialog from giving it a negative size.
void OrderDetailDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list and the header follow the dialog's size.
    m_ui->layoutWidget->setGeometry(2, 2, qMax(0, width() - 3), qMax(0, height() - 2));
    fitColumns();
}

void OrderDetailDialog::fitColumns() {
    // The list takes its width from the layout: settle it before the columns are spread over it.
    m_ui->m_mainLayout->activate();
    m_columnFitter->fitNow();
}

void OrderDetailDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslateHeaders();
        applyFonts();
        // A hidden dialog is left to showEvent, which rebuilds the rows and fits the columns
        // anyway.
        if (isVisible()) {
            fitColumns();
        }
        return;
    }
    QDialog::changeEvent(event);
}

void OrderDetailDialog::retranslateHeaders() {
    // One text for each value of Column, in the same order, because the loop below indexes the
    // list by column number. A new column needs its text at the matching place.
    const QStringList headers = {tr("Msg ID"),         tr("Exec Type"), tr("Status"),     tr("Side"),
                                 tr("Price"),          tr("Quantity"),  tr("Fill Price"), tr("Fill Lots"),
                                 tr("Balance"),        tr("Account"),   tr("Ext Info"),   tr("Date/Time"),
                                 tr("Client Order ID")};
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem* header = table()->horizontalHeaderItem(column)) {
            header->setText(headers.at(column));
        }
    }
}

void OrderDetailDialog::applyFonts() {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    // Without a font map for the current language the widgets keep the fonts they have.
    if (!fonts) {
        return;
    }
    WidgetFontApplier applier(this, fonts);
    applier.setBoldWidgets({m_ui->m_exchOrderIDLabel, m_ui->m_reasonIDLabel, m_ui->m_orderTypeAndTIFLabel,
                            m_ui->m_statusIDLabel, m_ui->m_avFillPriceIDLabel, m_ui->m_totalFilledIDLabel,
                            m_ui->m_createdIDLabel, m_ui->m_lastUpdatedIDLabel});
    applier.apply();
}
