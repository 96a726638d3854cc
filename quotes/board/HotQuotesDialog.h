#pragma once
// The quote board, the page of the main window's tab "Nimbal Quotes": one row per chosen instrument (five
// while its depth is expanded), separator rows between groups, in the columns the user chose. It adds
// instruments from its contract selector or a dropped contract list, removes and moves them, keeps the
// list and the columns in [HotQuotesList] of the user's settings file, shows live prices with rising and
// falling colours, opens the order ticket from a bid or ask cell, and asks its receiver (the main window)
// to show an instrument's chart (ContractChangedEvent) or to open its ladder (OpenReflectorEvent).
//
// Quotes: the trade client queues at most one MarketDataUpdateEvent per instrument for the board, however
// many updates arrived; each rewrites the instrument's rows from one copy of its newest market data, only
// the cells whose text changes (the texts of fields that did not change are not even made again). The
// changed cells of all rows are repainted together at the end of the turn, and at most once every 10 ms
// while the market stays busy. The board keeps no pointer to a record of the trade client; rows are found
// by id.
//
// Until the trade client has announced its last security, saved instruments it has not announced yet stay
// in the saved list: every save, column rebuild and deletion keeps them at their saved places.
// Main thread only.

#include "quotes/board/HotQuoteRowInfo.h"
#include "quotes/core/HotQuoteCells.h"
#include "quotes/core/HotQuotesList.h"
#include "shell/BackOffInterface.h"
#include "shell/ReceiverSubscription.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Ui {
class HotQuotesPanel;
}
class IniSetting;
class NewOrderDialogEx;
class QAction;
class QMouseEvent;
class QTableWidgetEx;
class QTableWidgetItem;
class SelectorDialog;

class HotQuotesDialog : public QWidget, public BackOffInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HotQuotesDialog)

public:
    // settings: the user's settings file, not owned (the main window keeps it).
    explicit HotQuotesDialog(IniSetting* settings, QWidget* parent = nullptr);
    ~HotQuotesDialog() override;

    // The instrument of the group holding the table's current row; 0 when there is none.
    std::uint32_t currentInstrument() const;
    // The receiver of ContractChangedEvent and OpenReflectorEvent (the main window); may be null.
    void setMainWidget(QObject* mainWidget);
    QObject* mainWidget() const { return m_mainWidget; }

    // The board's order ticket, made by the first click on a bid or ask cell and re-targeted by every later
    // one; null before.
    NewOrderDialogEx* ticket() const { return m_ticket.get(); }

    // The table, the selector and the bookkeeping, for the main window and tests.
    QTableWidgetEx* table() const;
    SelectorDialog* selector() const { return m_selector.get(); }
    const std::map<std::uint32_t, HotQuoteRowInfo>& rowMap() const { return m_rows; }
    const std::vector<HotQuoteSeparator>& separators() const { return m_separators; }
    // The instruments on the board from top to bottom.
    std::vector<std::uint32_t> instrumentsInRowOrder() const;
    // The board's list as it is saved: its instruments in row order, with the saved instruments not yet
    // announced at their saved places while the trade client is still announcing securities.
    std::vector<HotQuoteListEntry> entriesToSave() const;
    const QStringList& shownColumns() const { return m_shownColumns; }
    const QStringList& hiddenColumns() const { return m_hiddenColumns; }
    const QStringList& columnOrder() const { return m_columnOrder; }
    const std::vector<HotQuoteListEntry>& savedEntries() const { return m_savedEntries; }
    int instrumentLimit() const { return m_instrumentLimit; }
    bool hasSeenEndOfSecurities() const { return m_endOfSecurities; }
    QColor upColour() const { return m_upColour; }
    QColor downColour() const { return m_downColour; }
    // The table column of a column identifier, -1 when the board has no such column.
    int columnIndex(std::uint32_t identifier) const;
    // The index of the instrument among the saved entries, -1 when absent.
    int indexOfSavedEntry(std::uint32_t instrumentId) const;
    // The context menu's entries for a position in board coordinates; null stands for a menu separator.
    QList<QAction*> contextMenuActions(const QPoint& position) const;
    const std::array<QAction*, 6>& actions() const { return m_actions; }

    // Expands or collapses an instrument's depth rows; false when it is not on the board or already so.
    bool setInstrumentExpanded(std::uint32_t instrumentId, bool expanded);
    // A separator after the group of the instrument that holds the row; nothing on a separator row, a row
    // of no instrument, or an instrument that already has one.
    void addSeparatorAt(int row);
    // Gives a bid or ask price cell back its plain colour once its move is more than 5 seconds old; the
    // highlight timer calls it every 2 seconds with the current time.
    void fadeHighlights(std::time_t now);
    // Rewrites the cells of the instrument's rows whose texts or colours change with its newest market data
    // (one copy of it); they are repainted with the other changed cells.
    void refreshInstrument(std::uint32_t instrumentId);
    // Repaints at once every cell changed since the last repaint of changed cells (the board calls it at
    // most once per repaint interval).
    void repaintChangedCells();
    // Whether a drag from that source may drop contracts here: only the program's own trees.
    static bool acceptsDragSource(const QObject* source);

    QSize sizeHint() const override { return size(); }

public Q_SLOTS:
    void showSelector();
    void addSeparator();
    void onMoveUpContract();
    void onMoveDownContract();
    void delInstrumentAndSeparator();
    void onChangeStyleSheet(const std::string& styles);
    void configureColumns();
    void resizeColumnsToContent();
    void resizeColumnsToScreen();
    void openReflector();
    void onColumnMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void sglClickHotQuotes(int row, int column);
    void dblClickHotQuotes(int row, int column);
    void onAddContracts(const QString& text);
    void myMousePressEvent(QMouseEvent* event);
    void myMouseMoveEvent(QMouseEvent* event);
    void myMouseReleaseEvent(QMouseEvent* event);

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where a group goes back when it is restored, and in which state.
    struct GroupState {
        bool expanded = false;
        int separatorCount = 0;
    };

    void createActions();
    void setUpTable();
    void setUpColumns();
    void updateColumnIndexes();
    void applyFonts();
    void loadPriceColours();

    // Persistence.
    void loadInstrumentList();
    void saveInstrumentList();
    void loadColumnList();
    void saveColumnList();

    // Rows and groups.
    bool isOnBoard(std::uint32_t instrumentId) const { return m_rows.count(instrumentId) != 0; }
    // The instrument whose group (separator included) holds the row; 0 for none.
    std::uint32_t instrumentOfRow(int row) const;
    bool isSeparatorRow(int row) const;
    // The row an instrument that is not on the board is inserted at: before the first later saved
    // instrument already on the board, else at the end.
    int insertionRow(std::uint32_t instrumentId) const;
    // Moves the bookkeeping of rows at and below fromRow by delta.
    void shiftRows(int fromRow, int delta);
    // Inserts the instrument's main row. state set: the group is being restored (expansion and separator
    // given, nothing saved); else the list is saved. Returns false when the client has no definition.
    bool addInstrument(std::uint32_t instrumentId, bool alreadySubscribed,
                       std::optional<int> row = std::nullopt, std::optional<GroupState> state = std::nullopt);
    // Takes the group's rows out; its subscription and the selector are left alone.
    GroupState takeGroupOut(std::uint32_t instrumentId);
    void removeInstrument(std::uint32_t instrumentId);
    void removeSeparatorOf(std::uint32_t instrumentId);
    void insertSeparatorRow(std::uint32_t instrumentId);
    void moveGroup(std::uint32_t instrumentId, bool up);
    void restoreSavedInstruments();
    void rebuildBoard();

    // Cells.
    void fillStaticCells(std::uint32_t instrumentId, int row);
    // The text of a cell of the group's row `level` (1: the main row, 2 to 5: the depth rows).
    void setCellText(HotQuoteRowInfo& info, int level, int column, const QString& text);
    // A price cell of the main row: the text, and when the cell already showed a price, the colour of its
    // move recorded in change and changeTime.
    void setPriceCell(HotQuoteRowInfo& info, int column, const QString& text, int* change,
                      std::time_t* changeTime);
    // Notes a cell for the next repaint of changed cells and schedules it.
    void noteChangedCell(HotQuoteRowInfo& info, int level, int column);
    void scheduleRepaint();

    QTableWidgetItem* cellItem(int row, int column, Qt::Alignment alignment);
    void onMarketData(std::uint32_t instrumentId);
    void retranslateTable();
    void retranslateActions();

    // Events.
    void onSecurity(std::uint32_t securityId, bool finished);
    void onColumnChange(const QStringList& columns);
    void postToMainWidget(QEvent* event);
    void openOrderTicket(const SecurityDefinition& definition, const HotQuoteTrade& trade);

    std::unique_ptr<Ui::HotQuotesPanel> m_ui;
    QStringList m_columnOrder;
    QStringList m_shownColumns;
    QStringList m_hiddenColumns;
    QStringList m_defaultColumns;
    std::vector<HotQuoteListEntry> m_savedEntries;
    std::map<std::uint32_t, HotQuoteRowInfo> m_rows;
    std::vector<HotQuoteSeparator> m_separators;
    std::array<QAction*, 6> m_actions{};
    QPointer<QObject> m_mainWidget;
    bool m_endOfSecurities = false;
    int m_timerId = 0;
    IniSetting* m_settings;
    int m_instrumentLimit = 100;
    int m_pressedRow = -1;
    int m_lastRow = -1;
    QColor m_upColour;
    QColor m_downColour;
    std::unique_ptr<SelectorDialog> m_selector;
    std::unique_ptr<NewOrderDialogEx> m_ticket; // no parent: a window of its own, deleted with the board
    bool m_ticketOpen = false;

    // The table column of each identifier bit (bit 0 Exchange ... bit 18 Total Vol), -1 when absent.
    std::array<int, 19> m_columnOfBit{};
    // Changed cells wait for this single shot to be repainted together, at most once per interval.
    QTimer m_repaintTimer;
    QElapsedTimer m_frameClock;
    qint64 m_lastRepaintNs = 0;
    // Saved instruments the trade client has not announced yet; empty once it has announced its last.
    std::set<std::uint32_t> m_awaiting;
    // While a group is restored nothing is saved.
    int m_restoring = 0;
    // Last: leaves the trade client's lists before anything else of the board goes.
    ReceiverSubscription m_subscription;
};
