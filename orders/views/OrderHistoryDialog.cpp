/*
 * Keeps the table of ended orders: one row for each order, written once from its reports.
 * addCompletedOrder picks the newest and the first execution report from the order book, and
 * addOrderRow turns them into a row. m_listed holds the keys of the rows and has to change
 * together with the table, on adding as well as on removal of an account's rows. The same key is
 * computed from a message and, through keyOfRow, from the ID and ClOrdID cells, so those cells
 * must keep their plain numbers.
 */
#include "orders/views/OrderHistoryDialog.h"

#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/viewlogic/OrderRowValues.h"
#include "orders/views/OrderDetailDialog.h"
#include "orders/views/OrderTableCells.h"
#include "shell/KeptCellText.h"
#include "shell/ShellClient.h"

#include "ui_OrderHistoryDialog.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const char* const kLogPrefix = "Order History";

// Tells the shared cell functions which of this page's columns holds which value. The entries are
// matched by position alone, so two swapped ones would still compile and send values to the wrong
// columns. IdColumn is not among them; addOrderRow writes it itself.
constexpr OrderTableColumns kColumns{
    OrderHistoryDialog::TypeColumn,         OrderHistoryDialog::TifColumn,
    OrderHistoryDialog::StatusColumn,       OrderHistoryDialog::ExchangeColumn,
    OrderHistoryDialog::InstrumentColumn,   OrderHistoryDialog::AccountColumn,
    OrderHistoryDialog::SideColumn,         OrderHistoryDialog::LotsColumn,
    OrderHistoryDialog::PriceColumn,        OrderHistoryDialog::Price2Column,
    OrderHistoryDialog::FilledColumn,       OrderHistoryDialog::AvgPriceColumn,
    OrderHistoryDialog::ExtInfoColumn,      OrderHistoryDialog::TimeColumn,
    OrderHistoryDialog::InstrumentIdColumn, OrderHistoryDialog::ClOrdIdColumn};

} // namespace

OrderHistoryDialog::OrderHistoryDialog(QWidget* parent)
    : OrderTablePage(parent), m_ui(std::make_unique<Ui::OrderHistoryDialog>()),
      m_subscription(this, {ReceiverKind::Order, ReceiverKind::AccountRelation}) {
    m_ui->setupUi(this);
    QTableWidget* t = table();
    // The InstrumentID and ClOrdID cells are more than display: dblClickOrder and keyOfRow read
    // their numbers back.
    setUpTable(t, ColumnCount, 2, {ExtInfoColumn, InstrumentIdColumn, ClOrdIdColumn}, client());
    t->setItemDelegate(new KeptTextItemDelegate(t));
    connect(t, &QTableWidget::itemDoubleClicked, this, &OrderHistoryDialog::dblClickOrder);
    retranslate();
    applyLanguageFonts(this);
}

// The Ui class and OrderDetailDialog are only declared in the header; their unique_ptr members
// need the complete types for deletion.
OrderHistoryDialog::~OrderHistoryDialog() = default;

TradeClient& OrderHistoryDialog::client() const {
    return shellTradeClient();
}

QTableWidget* OrderHistoryDialog::table() const {
    return m_ui->m_orderTableWidget;
}

// ---- events ---------------------------------------------------------------------------------------------

void OrderHistoryDialog::customEvent(QEvent* event) {
    handleGuarded(kLogPrefix, [&] { handleEvent(event); });
}

void OrderHistoryDialog::handleEvent(QEvent* event) {
    if (noteSynchronisation(event) || event->type() != UserAccountRelationUpdateEvent::kType) {
        return;
    }
    const auto* e = static_cast<UserAccountRelationUpdateEvent*>(event);
    if (e->getUpdateType() == 'D') {
        // The callback reads the key from the row's cells, so it has to run while the row is still
        // there. Erasing the key lets the same order be listed again later.
        removeAccountRows(AccountColumn, e->getAccountID(),
                          [this](int row) { m_listed.erase(keyOfRow(row)); });
    }
}

void OrderHistoryDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        applyLanguageFonts(this);
        return;
    }
    QWidget::changeEvent(event);
}

// ---- rows -----------------------------------------------------------------------------------------------

void OrderHistoryDialog::addCompletedOrder(int instrumentId, const Order& order) {
    const auto id = static_cast<unsigned>(instrumentId);
    // A spread order gets no row here; only the tab page is dealt with.
    if (isSpread(client(), id)) {
        showTabPageOf(this);
        return;
    }
    if (order.OrderID != 0) {
        // The row shows the order's final report: its newest execution report in the book.
        Order newest;
        Order first;
        // The MsgType tests further down rely on the zeroing: a record that received no report
        // must not look like one.
        zeroRecord(newest);
        zeroRecord(first);
        const bool hasBook = client().withOrderBook(id, [&](const OrderBook& book) {
            const std::vector<Order> messages = book.messages(order.OrderID);
            // Searched from the newest end, passing over requests. For request, report, report,
            // request it stops at the third message.
            for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
                if (it->MsgType == EXECUTION_REPORT) {
                    newest = *it;
                    break;
                }
            }
            first = book.firstExecutionReport(order.OrderID);
        });
        // A missing book and a book without an execution report both add no row, but only the
        // first is logged.
        if (!hasBook) {
            writeLog(LM_INFO, "Order History - Can't find the order book for security %d", instrumentId);
        } else if (newest.MsgType == EXECUTION_REPORT && !isListed(newest)) {
            addOrderRow(newest, first);
        }
    } else if (order.MsgType == EXECUTION_REPORT && !isListed(order)) {
        // Never numbered (rejected at once): the report is its own first and last.
        addOrderRow(order, order);
    }
    showTabPageOf(this);
}

// Tells whether an order already has a row. Handing over a listed order again leaves that row as
// it was, without an update.
bool OrderHistoryDialog::isListed(const Order& message) const {
    return m_listed.count(orderRowKey(message)) != 0;
}

int OrderHistoryDialog::rowOfOrder(std::uint32_t orderID, std::uint32_t clOrdID) const {
    // Compares keys taken from the cells, because a row number kept from earlier would be wrong
    // once the table is sorted or rows are removed.
    const std::uint64_t key = orderRowKey(orderID, clOrdID);
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (keyOfRow(row) == key) {
            return row;
        }
    }
    return -1;
}

std::uint64_t OrderHistoryDialog::keyOfRow(int row) const {
    // An absent or unreadable cell counts as 0, the same value a message without an OrderID
    // carries.
    return orderRowKey(cellNumber(table(), row, IdColumn), cellNumber(table(), row, ClOrdIdColumn));
}

void OrderHistoryDialog::addOrderRow(const Order& message, const Order& firstReport) {
    const std::optional<SecurityDefinition> definition = client().security(message.InstrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Order History - Can't find security definition for %d",
                 static_cast<int>(message.InstrumentID));
        return;
    }
    const signed char decimals = definition->DecimalPlace;
    // With sorting active, a new cell in the sorted column could move the row, and the cells after
    // it would land in another order's row.
    suspendSorting();
    QTableWidget* t = table();
    const int row = t->rowCount();
    t->setRowCount(row + 1);
    {
        // The writer holds new cells back and puts them into the table when it is destroyed. The
        // enclosing block makes that happen before resumeSorting().
        RowCellWriter cells(t, row);
        cells.setValue(IdColumn, message.OrderID);
        // The type the order was placed with, from its first report; no cell when that report is missing.
        const bool hasFirst =
            firstReport.MsgType == EXECUTION_REPORT && firstReport.OrderID == message.OrderID;
        // An order the server never numbered passes this test too: its one report is given as both
        // arguments, so 0 is compared with 0.
        if (hasFirst) {
            cells.setText(TypeColumn, orderTypeCellText(firstReport.OrdType, firstReport.OrderInfoMask),
                          orderTypeCode(firstReport.OrdType, firstReport.OrderInfoMask));
        }
        const char status = historyStatus(message);
        // The raw code goes in beside the text, because retranslateOrderRows makes the new text
        // from it.
        cells.setText(StatusColumn, ordStatusText(status), codeText(status));
        // A filled market order shows what it was filled at; any other order its latest price, which for
        // an amended order is the amended one.
        const QString price = message.CumQty > 0 && message.OrdType == '1'
                                  ? priceText(displayDecimals(decimals), static_cast<float>(message.AvgPx))
                                  : priceText(decimals, static_cast<float>(message.Price));
        // Has to precede fillSharedOrderCells, which right-aligns the price column but skips a
        // column that has no cell yet.
        cells.setText(PriceColumn, price);
        fillSharedOrderCells(cells, kColumns, message, *definition, client(), tr("Buy"), tr("Sell"));
    }
    // Recorded only once the row exists. An order turned away above for lack of a definition is
    // not marked and can still be added by a later call.
    m_listed.insert(orderRowKey(message));
    resumeSorting();
}

// Works from the table's current row, not from the item passed in, so a call without a current row
// does nothing.
void OrderHistoryDialog::dblClickOrder(QTableWidgetItem*) {
    QTableWidget* t = table();
    const int row = t->currentRow();
    if (row < 0) {
        return;
    }
    // Made on first use and reused from then on. It has no Qt parent, so the unique_ptr is its
    // only owner.
    if (!m_detailDialog) {
        m_detailDialog = std::make_unique<OrderDetailDialog>(nullptr);
    }
    const std::uint32_t orderID = cellNumber(t, row, IdColumn);
    const std::uint32_t instrumentID = cellNumber(t, row, InstrumentIdColumn);
    const std::uint32_t clOrdID = cellNumber(t, row, ClOrdIdColumn);
    // Each branch also undoes the other's input: giving ids drops an earlier message list, and
    // setMessages sets both ids to 0. The reused dialog therefore does not mix two orders.
    if (orderID != 0) {
        m_detailDialog->setOrderID(static_cast<int>(orderID));
        m_detailDialog->setInstrumentID(static_cast<int>(instrumentID));
    } else {
        // An order the server never numbered: its messages among those filed without an OrderID, by its
        // ClOrdID, oldest first. The request is the first of them; the newest, the reject with its reason,
        // is the one the dialog describes. Nothing found leaves an empty list, and the dialog is not shown.
        std::vector<Order> messages;
        client().withOrderBook(instrumentID, [&](const OrderBook& book) {
            for (const Order& message : book.messages(0)) {
                if (message.ClOrdID == clOrdID) {
                    messages.push_back(message);
                }
            }
        });
        m_detailDialog->setMessages(messages);
    }
    if (m_detailDialog->loadMessages()) {
        runDialog(*m_detailDialog);
    }
}

// ---- language -------------------------------------------------------------------------------------------

void OrderHistoryDialog::retranslate() {
    m_ui->retranslateUi(this);
    QTableWidget* t = table();
    // In the order of Column, 17 texts for 17 columns, since the loop below uses the column number
    // as index.
    const QStringList headers = {
        tr("ID"),        tr("Type"),     tr("TIF"),  tr("Status"),       tr("Exchange"), tr("Instrument"),
        tr("Account"),   tr("Buy/Sell"), tr("Lots"), tr("Price"),        tr("Price 2"),  tr("Filled"),
        tr("Avg Price"), tr("Ext Info"), tr("Time"), tr("InstrumentID"), tr("ClOrdID")};
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem* header = t->horizontalHeaderItem(column)) {
            header->setText(headers.at(column));
        }
    }
    // The cells are translated from their stored codes, so the order books are not needed for a
    // change of language.
    retranslateOrderRows(t, kColumns, client(), tr("Buy"), tr("Sell"));
    textsChanged();
}
