#pragma once
// The price-depth panel beside the main chart: the five best ask levels above the five best bid levels of
// the instrument the main chart shows, the quantity of the trader's own working orders at each level as a
// corner mark ("W" + quantity) of the level's volume, and a small statistics table. A left click on a
// level opens the order ticket to trade against that level; a right click on a level's mark, or C,
// Delete, Escape or Backspace on it, cancels the orders counted there.
//
// The main window creates one panel with instrument 0 and calls setInstrument whenever the main chart
// changes instrument. The panel subscribes to the market data of the instrument it shows, refreshes once
// per turn of the event loop whatever arrived, and keeps a copy of the instrument's definition.

#include "client/wire/InstrumentRecords.h"
#include "quotes/core/DepthLevels.h"
#include "shell/ReceiverSubscription.h"

#include <QColor>
#include <QDialog>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class PriceDepth;
}
class IniSetting;
class NewOrderDialogEx;
class QTableWidget;
class QTableWidgetItem;
class TradeClient;

// What a click on a level asks the order ticket for: the side (against the level), the default order-type
// bit (market for a click on the volume, limit on the price), the level's price and the quantity.
struct DepthTicketRequest {
    bool buy = true;
    unsigned orderTypeBit = 0;
    double price = 0.0;
    int quantity = 0;
};

class PriceDepthDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PriceDepthDialog)

public:
    enum Column { Label = 0, PriceColumn = 1, VolumeColumn = 2 };

    // settings is not used; the main window passes instrument 0 and no parent.
    PriceDepthDialog(IniSetting* settings, std::uint32_t instrumentId, QWidget* parent = nullptr);
    ~PriceDepthDialog() override;

    // Shows another instrument: refused, with a log line and a message, for an instrument without a
    // definition (the panel keeps the one it shows and its subscription); 0 empties the panel.
    void setInstrument(std::uint32_t instrumentId);
    std::uint32_t instrumentId() const { return m_instrumentId; }

    QSize sizeHint() const override;

    QTableWidget* askTable() const;
    QTableWidget* bidTable() const;
    QTableWidget* statisticsTable() const;
    // The own orders counted at each shown level.
    const DepthOrderMarks& marks() const { return m_marks; }
    bool isSyncComplete() const { return m_syncComplete; }
    bool isBusy() const { return m_busy; }
    // The request of the last click that opened the ticket; none before the first.
    const std::optional<DepthTicketRequest>& lastTicketRequest() const { return m_ticketRequest; }
    // The order ticket, made at the first click and kept (a child of the panel); null before.
    NewOrderDialogEx* ticket() const { return m_ticket; }

    // Runs the pending refresh at once (the event loop runs it otherwise).
    void refreshNow();
    // Reads the price colours of the active theme again.
    void loadPriceColours();

private Q_SLOTS:
    void buyDepthItemSelectionChanged();
    void sellDepthItemSelectionChanged();
    void statisticsItemSelectionChanged();
    void handleItemClicked(QTableWidgetItem* item);
    void firstTableItemClicked(QTableWidgetItem* item);
    void secondTableItemClicked(QTableWidgetItem* item);
    void tableItemClickEvent(QTableWidget* table);

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleEvent(QEvent* event);
    void setUpTable(QTableWidget* table, int rows, int columns);
    void applyFonts();
    void setLevelSuffixes();
    void writeRowLabels();
    void writeStatisticsLabels();
    void setTitle();
    void clearShown();

    void loadInstrument(std::uint32_t instrumentId);
    void updateDepth(std::uint32_t instrumentId);
    void updateWorkingOrders(std::uint32_t instrumentId);
    void cancelOrdersAtRow(QTableWidget* table, int row);
    // Those of the orders that still work in the instrument for one of the user's accounts and whose
    // newest message is no unanswered request, in the given order.
    std::vector<std::uint32_t> cancellableOrders(const std::vector<std::uint32_t>& orderIds) const;
    bool handleKey(QTableWidget* table, QKeyEvent* event);
    bool cancelAtCurrentCell(QTableWidget* table);
    void openTicket(const DepthTicketRequest& request);
    void scheduleRefresh(bool depth, bool orders);
    void runRefresh();

    bool isBidTable(const QTableWidget* table) const;
    // The own-order mark of a volume cell, empty when it has none.
    QString cornerText(const QTableWidget* table, int row) const;
    void setVolumeCell(QTableWidget* table, int row, const QString& volume, const QString& corner);

    std::uint32_t m_instrumentId;
    bool m_syncComplete = false;
    bool m_busy = false;
    std::optional<DepthTicketRequest> m_ticketRequest;
    NewOrderDialogEx* m_ticket = nullptr; // child of the panel
    QString m_title;
    SecurityDefinition m_definition{};
    bool m_hasDefinition = false;
    QColor m_increasedColour;
    QColor m_decreasedColour;
    QString m_levelSuffixes[DepthLevels::kLevels];
    // Per level of each side (index 0 is level 1): the price text last shown.
    std::array<QString, DepthLevels::kLevels> m_bidPrices;
    std::array<QString, DepthLevels::kLevels> m_askPrices;
    LadderGrid m_grid{1.0, 0};
    DepthLevels m_levels;
    DepthOrderMarks m_marks;

    std::unique_ptr<Ui::PriceDepth> m_ui;
    TradeClient& m_client;
    bool m_subscribed = false;
    QTimer m_refreshTimer;
    bool m_depthDirty = false;
    bool m_ordersDirty = false;
    std::optional<ReceiverSubscription> m_subscription;
};
