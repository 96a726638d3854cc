/*
 * Runs one order table inside a tab page. Row changes are bracketed by suspendSorting and
 * resumeSorting, and each suspension also asks the column fitter and the paint throttle to act at
 * their own rates. The sorting gate decides when sorting may come back, and a one-second timer
 * keeps asking it. setUpTable has to run before the page is resized or its rows change, because
 * the table, fitter and throttle are used without a null test.
 */
#include "orders/views/OrderTablePage.h"

#include "app/core/NumberHelpers.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/views/OrderTableCells.h"
#include "orders/views/Throttles.h"
#include "shell/ColumnWidthAdjuster.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimerEvent>

OrderTablePage::OrderTablePage(QWidget* parent) : QWidget(parent), BackOffInterface(this) {}

OrderTablePage::~OrderTablePage() {
    // -1 means setUpTable never started the timer.
    if (m_timerId != -1) {
        killTimer(m_timerId);
    }
}

void OrderTablePage::setUpTable(QTableWidget* table, int columnCount, int widthKind,
                                std::initializer_list<int> hiddenColumns, const TradeClient& client) {
    m_table = table;
    table->setColumnCount(columnCount);
    table->setRowCount(0);
    table->setSortingEnabled(false);
    m_widthAdjuster = std::make_unique<ColumnWidthAdjuster>(table, widthKind);
    // The plan calls the width adjuster, so that is made first; declared earlier, it is also
    // destroyed after the fitter.
    m_columnFitter = std::make_unique<ColumnFitter>(table, table->horizontalHeader(),
                                                    [this] { m_widthAdjuster->adjust(); });
    for (int column = 0; column < columnCount; ++column) {
        table->setHorizontalHeaderItem(column, new QTableWidgetItem());
    }
    setUpOrderTable(table, hiddenColumns);
    m_paintThrottle = std::make_unique<PaintThrottle>(this, table->viewport());
    if (client.isInitialised()) {
        m_sorting.synchronise();
    }
    setMouseTracking(true);
    m_timerId = startTimer(1000);
}

void OrderTablePage::onChangeStyleSheet(std::string styles) {
    if (QHeaderView* header = m_table->horizontalHeader()) {
        header->setStyleSheet(QString::fromStdString(styles));
    }
}

bool OrderTablePage::noteSynchronisation(const QEvent* event) {
    if (event->type() != MsgSyncCompletionEvent::kType) {
        return false;
    }
    // Every completion event is consumed, but only id 0 opens the gate. The suspend and resume
    // pair then puts the question of a first sort at once instead of at the next tick.
    if (static_cast<const MsgSyncCompletionEvent*>(event)->getID() == 0) {
        m_sorting.synchronise();
        suspendSorting();
        resumeSorting();
    }
    return true;
}

void OrderTablePage::rowsChanging() {
    // Their texts may need wider columns.
    m_columnFitter->schedule();
    m_paintThrottle->changed();
}

void OrderTablePage::suspendSorting() {
    rowsChanging();
    // Turned off only when on: turning it off lays the table out again, once per report otherwise.
    if (m_sorting.suspend() && m_table->isSortingEnabled()) {
        m_table->setSortingEnabled(false);
    }
}

void OrderTablePage::resumeSorting() {
    // Turning sorting on makes Qt sort the whole table immediately, so the gate is asked first.
    if (m_sorting.resume(nowUtc(), isVisible())) {
        m_table->setSortingEnabled(true);
    }
}

void OrderTablePage::textsChanged() {
    m_columnFitter->schedule();
}

void OrderTablePage::removeAccountRows(int accountColumn, std::uint32_t accountID,
                                       const std::function<void(int)>& beforeRemove) {
    // The account's id is stored behind its code: two accounts may show the same code.
    const QString id = QString::number(accountID);
    // Going upwards, a removal shifts only rows already checked: with rows 0 to 4, removing 3
    // moves 4 into its place and the loop goes on with 2.
    for (int row = m_table->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem* account = m_table->item(row, accountColumn);
        if (account && account->whatsThis() == id) {
            beforeRemove(row);
            m_table->removeRow(row);
        }
    }
}

void OrderTablePage::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timerId) {
        resumeSorting();
    }
}

void OrderTablePage::showEvent(QShowEvent* event) {
    pushToBackOffHistory();
    // Qt already counts the page as visible here, so a sort refused while it was hidden need not
    // wait for the timer.
    resumeSorting();
    QWidget::showEvent(event);
}

void OrderTablePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sizeHint = size();
    // No layout sizes the table, and it must have its new size before the columns are fitted to
    // it.
    m_table->resize(m_sizeHint);
    m_columnFitter->fitNow();
}
