#pragma once
// What the working-order and history pages share: a tab page (BackOffInterface) over one order table
// that fills the page, sized by hand, its columns spread by one of the fixed width plans and widened
// where their texts need it; and the sorting regime: the table sorts only after the start-up's message
// synchronisation, never while rows change, and at most once every 3 seconds while the page is visible
// (its one-second timer turns sorting back on).

#include "orders/viewlogic/SortingGate.h"
#include "shell/BackOffInterface.h"

#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class ColumnFitter;
class PaintThrottle;
class ColumnWidthAdjuster;
class QTableWidget;
class TradeClient;

class OrderTablePage : public QWidget, public BackOffInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderTablePage)

public:
    ~OrderTablePage() override;

    bool isSortingSuspended() const { return m_sorting.isSuspended(); }
    QSize sizeHint() const override { return m_sizeHint; }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

public Q_SLOTS:
    // The style sheet of the table's horizontal header (the colour theme's).
    void onChangeStyleSheet(std::string styles);

protected:
    explicit OrderTablePage(QWidget* parent);

    // After the form is built: the table with its columns (hidden ones hidden), header items, the width
    // plan of the kind, and the sorting regime, synchronised at once when the client already is (a page
    // made later missed the completion).
    void setUpTable(QTableWidget* table, int columnCount, int widthKind,
                    std::initializer_list<int> hiddenColumns, const TradeClient& client);
    // Rows are about to change (suspendSorting says it too): the columns are fitted and the page painted
    // at their rates.
    void rowsChanging();
    // Takes the start-up's completion (MsgSyncCompletionEvent with id 0); true when the event was one.
    bool noteSynchronisation(const QEvent* event);
    void suspendSorting();
    void resumeSorting();
    // The texts changed (a language change): the columns are fitted again.
    void textsChanged();
    // Removes the rows whose account cell stores the account's id, from the last row up; beforeRemove
    // runs for each row before it goes.
    void removeAccountRows(int accountColumn, std::uint32_t accountID,
                           const std::function<void(int)>& beforeRemove);

    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_table = nullptr;
    QSize m_sizeHint{1024, 360};
    SortingGate m_sorting;
    int m_timerId = -1;
    std::unique_ptr<ColumnWidthAdjuster> m_widthAdjuster;
    std::unique_ptr<ColumnFitter> m_columnFitter;
    std::unique_ptr<PaintThrottle> m_paintThrottle;
};
