#pragma once
// The one-click price ladder: a top-level window bound to one account and one instrument. Its table shows
// a column of prices around the market (LadderLayout), the market's bid and ask quantities at each price,
// the trader's own working orders at each price and, below, the position with its profit and loss. The
// trader sends, pulls and moves orders with the mouse; every action ends in an order operation.
//
// Row 0 is the header row ("BUY", "PRICE", "SELL"), the last row the market row ("MKT"); the hidden
// texts (item what's-this) of the price rows carry what the actions read: the price in the Price cell,
// the OrderIDs of the own orders in the BP and AP cells.
//
// News arrives as posted events; the ladder only notes what changed and refreshes its cells once per turn
// of the event loop, whatever arrived meanwhile. It keeps a copy of its instrument's definition and reads
// quotes, order books and positions through the trade client's readers, which return copies. It
// subscribes to its instrument's market data for as long as it exists. Opened, restored, saved and closed
// by its ReflectorManager.

#include "client/wire/InstrumentRecords.h"
#include "quotes/core/LadderLayout.h"
#include "quotes/core/ReflectorWrapper.h"
#include "shell/ReceiverSubscription.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ui {
class ReflectorDialog;
}
class LogicalPositionDetail;
class QPriceTicksWidget;
class QTableWidgetEx;
class QTableWidgetItem;
class ReflectorManager;
class TableCellValueChangeEvent;
class TradeClient;

// A drag of own orders from their price to another one, from the press on an MBQ or MAQ cell to the next
// release.
struct ReflectorDragRecord {
    int startRow = -1;
    int startColumn = -1; // 1 MBQ or 5 MAQ
    int quantity = 0;     // as shown in the cell
    QString orderIds;     // the hidden text of the row's BP or AP cell at the press
    std::int64_t startTicks = 0;
    int targetRow = -1; // the cell under the cursor while the button is held, -1 for none
    int targetColumn = -1;
};

class ReflectorDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReflectorDialog)

public:
    enum Column { BP = 0, MBQ = 1, BidQ = 2, Price = 3, AskQ = 4, MAQ = 5, AP = 6, ColumnCount = 7 };

    // geometry may be null (a new ladder); parent is none for a top-level ladder.
    ReflectorDialog(ReflectorManager* manager, const QString& uuid, std::uint32_t accountId,
                    std::uint32_t instrumentId, int quantity, int priceCount, bool enableMktOrder,
                    const QRect* geometry, QWidget* parent = nullptr);
    ~ReflectorDialog() override;

    const QString& uuid() const { return m_uuid; }
    std::uint32_t accountId() const { return m_accountId; }
    std::uint32_t instrumentId() const { return m_instrumentId; }
    const SecurityDefinition& definition() const { return m_definition; }
    int rowCount() const { return m_rowCount; }
    int priceCount() const { return m_rowCount - 2; }
    int scrollOffset() const { return m_scrollOffset; }
    bool isChanged() const { return m_changed; }
    // The account of the box's current item, 0 when it shows none.
    std::uint32_t shownAccountId() const;
    // What the manager stores: the account shown in the box (while it shows none, the saved account the
    // user does not have), the quantity, the price rows, the market order setting and the geometry.
    ReflectorRecord record() const;

    // The table, its rows as last laid out, the drag under way (the cell painter reads it).
    QTableWidgetEx* table() const;
    const LadderLayout& layout() const { return m_layout; }
    // The Time of the quote the price rows were last laid out from.
    std::uint32_t quoteTime() const { return m_quoteTime; }
    const std::optional<ReflectorDragRecord>& dragRecord() const { return m_drag; }
    const QColor& increasedColour() const { return m_increasedColour; }
    const QColor& decreasedColour() const { return m_decreasedColour; }
    QPriceTicksWidget* quantityEditor() const { return m_quantityEditor.get(); }

    // Runs the pending refresh of the cells at once (the event loop runs it otherwise).
    void refreshNow();
    // Reads the price colours of the active theme again (the main window calls it after a theme change).
    void loadPriceColours();

    static int columnWeightPermille(int column);

private Q_SLOTS:
    void onPullAllOrders();
    void onPullBuyOrders();
    void onPullSellOrders();
    void onSendBuyMarketOrder();
    void onSendSellMarketOrder();
    void onClosePosition();
    void onReversePosition();
    void onQuantityChanged(int value);
    void onAccountIndexChanged(int index);
    void onClickTable(int row, int column);
    void onRightClickTable(int row, int column);
    void onDimeBuy();
    void onDimeSell();
    void onMousePressEvent(QMouseEvent* event);
    void onMouseMoveEvent(QMouseEvent* event);
    void onMouseReleaseEvent(QMouseEvent* event);

protected:
    void customEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The wheel over the table is the ladder's: the table itself never scrolls its rows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The price the quantity editor was opened at, with the orders shown there.
    struct EditorTarget {
        bool buy = true;
        std::int64_t ticks = 0;
        std::vector<std::uint32_t> orderIds;
    };

    void handleEvent(QEvent* event);
    void fillAccountBox();
    void applyFonts();
    void setColumnHeaders();
    void setTitle();
    void writeMarketRow();
    void writeHeaderRow();
    void setCell(int row, int column, const QString& text, const QString& hidden = QString());

    void rebuildTable();
    void updatePriceRows(const MarketDataRecord* marketData);
    void updateWorkingOrders(const MarketDataRecord* marketData);
    void updatePositionLabels(std::shared_ptr<const LogicalPositionDetail> position = nullptr);
    void fitColumnWidths();
    void changeRowCount(int delta);
    void markChanged();
    void saveNow();
    void saveRecord();
    void scheduleRefresh(bool cells, bool position);
    void runRefresh();

    std::shared_ptr<const LogicalPositionDetail> logicalPosition() const;
    std::vector<Order> workingOrders() const;
    // The newest reports, read now, of those of the given orders that still work at one price of one side
    // for the ladder's account and instrument.
    std::vector<Order> workingOrdersAt(bool buy, std::int64_t ticks,
                                       const std::vector<std::uint32_t>& among) const;
    std::optional<std::int64_t> rowTicks(int row) const;
    bool requireAccount();

    void sendLimitOrder(bool buy, double price, int quantity);
    void sendMarketOrder(bool buy, int quantity);
    void cancelOrders(const QString& orderIds);
    void cancelWorkingOrders(int side); // 0 both, 1 buy, 2 sell
    void amendOrdersPrice(bool buy, std::int64_t fromTicks, const std::vector<std::uint32_t>& orderIds,
                          double price);
    void amendOrdersQuantity(bool buy, std::int64_t ticks, const std::vector<std::uint32_t>& orderIds,
                             int wanted);
    void sendDimeOrder(bool buy);
    void positionOrder(bool reverse);
    void handleQuantityEditor(const TableCellValueChangeEvent& event);

    ReflectorManager* m_manager;
    QString m_uuid;
    std::uint32_t m_accountId;
    // The saved account the user does not have, kept in the saved row while the box shows none; 0 else.
    std::uint32_t m_missingAccountId = 0;
    std::uint32_t m_instrumentId;
    SecurityDefinition m_definition{};
    bool m_hasDefinition = false;
    int m_rowCount;
    int m_scrollOffset = 0;
    // The wheel's angle delta not yet spent on a whole step, and whether it was turned with Ctrl.
    int m_wheelRemainder = 0;
    bool m_wheelChangesRows = false;
    bool m_editorFirstShow = true;
    std::unique_ptr<QPriceTicksWidget> m_quantityEditor;
    QColor m_increasedColour;
    QColor m_decreasedColour;
    bool m_changed = false;
    std::optional<ReflectorDragRecord> m_drag;

    std::unique_ptr<Ui::ReflectorDialog> m_ui;
    TradeClient& m_client;
    LadderGrid m_grid{1.0, 0};
    LadderLayout m_layout;
    std::uint32_t m_quoteTime = 0;
    bool m_subscribedMarketData = false;
    bool m_shown = false;
    bool m_closing = false;
    std::optional<EditorTarget> m_editorTarget;
    // Refresh once per turn: what is to be refreshed, and the position a report carried.
    QTimer m_refreshTimer;
    bool m_cellsDirty = false;
    bool m_positionDirty = false;
    std::shared_ptr<const LogicalPositionDetail> m_reportedPosition;
    // A changed ladder is written shortly after the change, so a crash does not lose it.
    QTimer m_saveTimer;
    std::optional<ReceiverSubscription> m_subscription;
};
