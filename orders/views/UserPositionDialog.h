#pragma once
// The positions tab page of the main window: every account of the trader as a top-level row with its
// totals in one display currency (equity, free margin, fees, margin, long and short lots, open,
// cumulative and total profit), and under it one row per instrument or spread in which the account holds
// a logical position, with last price, long and short price and lots, fees, margin and profit. A spread
// has one more level with a row per leg, each showing its current round trip; the spread's row shows the
// sums of its legs' whole figures (what a leg realised before it went flat included), and so they reach
// the account's totals. A right-click on an account row or a position row offers "Close Position".
//
// It learns of positions only from LogicalPositionReportEvent (a private copy of one position per event)
// and reads accounts, securities and currencies from the trade client. Amounts are kept as values beside
// the rows: every text is made from them, the account's totals are summed from them. A position in a
// currency without a rate is marked and left out of its account's totals rather than taken at a rate of 1.
//
// The main window creates exactly one with no parent, showMarginColumns from [MarginConfig] IsShowMargin,
// places it as a lower tab, and hands it every colour theme through StyleSheetInterface. GUI thread only.

#include "orders/viewlogic/PositionFigures.h"
#include "shell/BackOffInterface.h"
#include "shell/ReceiverSubscription.h"
#include "shell/StyleSheetInterface.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QItemDelegate>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Ui {
class UserPositionDialog;
}
class ColumnFitter;
class PaintThrottle;
class QAction;
class QTreeWidgetItem;
class QTreeWidgetWithGrid;
class TradeClient;
class LogicalPositionReportEvent;
class UserPositionDialog;

// Paints every row of the position tree: the grid, the account row's one-line summary and its figures,
// and coloured profit texts. Rows are 24 pixels high.
class UserPositionDelegate : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserPositionDelegate)

public:
    explicit UserPositionDelegate(UserPositionDialog* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The account row's label: code, equity, free margin and fees in the display currency.
    static QString summaryLabel(const AccountSummary& summary, const QString& currencyCode);

private:
    UserPositionDialog* m_view;
    // Text widths by font and text: the tree asks for every cell's hint of its first row whenever one of
    // that row's texts changes (with every report), and most of the row's texts have not changed.
    mutable QHash<QFont, QHash<QString, int>> m_advances;
};

class UserPositionDialog : public QWidget, public StyleSheetInterface, public BackOffInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserPositionDialog)

public:
    enum Column {
        ContractColumn = 0,
        CurrencyColumn,
        LastPxColumn,
        LongPxColumn,
        LongQtyColumn,
        ShortPxColumn,
        ShortQtyColumn,
        FeesColumn,
        MarginColumn,
        UnrealizedColumn,
        RealizedColumn,
        OpenPnLColumn,
        CumPnLColumn,
        TotalPnLColumn,
        LegBaseColumn,
        PnlPctgColumn,
        MarginPctgColumn,
        MaxProfitColumn,
        MaxLostColumn,
        ReservedColumn,
        ColumnCount
    };
    // The kind of a row, kept as the what's-this of its first column ("48" to "51").
    enum class RowKind : char { Account = '0', Position = '1', Spread = '2', Leg = '3' };
    // What's-this of a cell whose text is drawn in its own foreground colour.
    static const QString kCustomColor;

    UserPositionDialog(QWidget* parent, bool showMarginColumns);
    ~UserPositionDialog() override;

    bool isBlackTheme() override { return m_isBlackTheme; }
    void onChangeStyleSheet(const std::string& name, const std::string& styles) override;

    QTreeWidgetWithGrid* tree() const;
    bool showsMarginColumns() const { return m_showMarginColumns; }
    // The rows by their ids; null when there is none.
    QTreeWidgetItem* accountRow(std::uint32_t accountID) const;
    QTreeWidgetItem* positionRow(std::uint32_t accountID, std::uint32_t keyID) const;
    QTreeWidgetItem* legRow(std::uint32_t accountID, std::uint32_t spreadID, std::uint32_t legID) const;
    // The summary of an account row; false for a row without one.
    bool accountSummary(const QTreeWidgetItem* row, AccountSummary& out) const;
    // The display currency's code of an account row.
    QString accountCurrencyCode(const QTreeWidgetItem* row) const;
    static RowKind rowKind(const QTreeWidgetItem* row);
    // The instruments whose market data the page subscribed to (each once).
    const std::set<std::uint32_t>& subscribedInstruments() const { return m_subscribed; }
    // Whether "Close Position" is offered for a row: an account or single-instrument row that holds lots.
    bool canClose(const QTreeWidgetItem* row) const;
    // Remembers the row as the context menu does; closePosition() then closes it.
    void setRowToClose(const QTreeWidgetItem* row);
    QAction* closeAction() const { return m_closeAction; }
    QColor increasedColor() const { return m_increasedColor; }
    QColor decreasedColor() const { return m_decreasedColor; }

    // The risk state. Every second the page works out each account's state from its "Pnl Pctg" (equity
    // as a share of the start-of-day value) and the account's warning and force-flat levels; on every
    // other tick it writes the state's name ("Warning", "ForceFlat") as the what's-this of the account
    // row's "Pnl Pctg" cell (empty on the other ticks and without a state) and repaints the row, which
    // then shows the state's colour: the row blinks while the state lasts. riskTick is one such second.
    void riskTick();
    RiskState riskState(const QTreeWidgetItem* row) const;
    static QString riskStateText(RiskState state);
    // "97.53%"; empty without a percentage.
    static QString pnlPercentageText(const std::optional<double>& percentage);

    QSize sizeHint() const override;

public Q_SLOTS:
    void closePosition();

protected:
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct AccountRowData {
        QTreeWidgetItem* item = nullptr;
        AccountSummary summary;
        QString currencyCode;
        RiskState riskState = RiskState::None; // as the last tick found it
    };
    struct PositionRowData {
        QTreeWidgetItem* item = nullptr;
        bool spread = false;
        PositionFigures figures;
    };
    struct LegRowData {
        QTreeWidgetItem* item = nullptr;
        LegRoundTrip roundTrip;
        PositionFigures reported; // as the leg's logical position reports it: the day's whole figures
        PositionFigures shown;    // the current round trip, as the leg's row shows it
    };
    using PositionKey = std::pair<std::uint32_t, std::uint32_t>;            // account, key id
    using LegKey = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>; // account, spread, leg
    // A row to close, by its ids (the row itself may go while the menu is open).
    struct CloseTarget {
        RowKind kind = RowKind::Account;
        std::uint32_t accountID = 0;
        std::uint32_t keyID = 0;
    };
    struct ClosingPosition {
        std::uint32_t instrumentID;
        std::int32_t quantity;
    };

    TradeClient& client() const;
    void handleEvent(QEvent* event);
    void setUpTree();
    void addAccountRow(const AccountRecord& account);
    void setBoldFont(QTreeWidgetItem* row) const;
    void onAccountData(std::uint32_t accountID);
    void removeAccount(std::uint32_t accountID);
    void onPositionReport(const LogicalPositionReportEvent& event);
    PositionRowData* addPositionRow(std::uint32_t accountID, std::uint32_t keyID);
    void ensureLegRows(std::uint32_t accountID, std::uint32_t keyID);
    void updatePositionRow(PositionRowData& row, const SecurityDefinition& definition,
                           const PositionFigures& figures);
    void updateLegRow(LegRowData& row, std::uint32_t legID, const PositionFigures& figures);
    void updateSpreadRow(std::uint32_t accountID, std::uint32_t spreadID);
    void updateAccountSummary(std::uint32_t accountID);
    void updateAllAccountSummaries();
    void setAccountLabel(QTreeWidgetItem* row, const std::string& code, double equity);
    void setQuantityCells(QTreeWidgetItem* row, const PositionFigures& figures, signed char decimals);
    void setMoney(QTreeWidgetItem* row, int column, double value, bool coloured);
    void setCellColor(QTreeWidgetItem* row, int column, double value);
    void recolourAll();
    void loadPriceColours();
    void resizeColumns();
    void planColumns();
    void retranslate();
    void applyFonts();
    std::optional<CloseTarget> closeTargetOf(const QTreeWidgetItem* row) const;
    void closePositions(std::uint32_t accountID, const std::vector<ClosingPosition>& positions, bool confirm);
    void closeOnePosition(std::uint32_t accountID, const ClosingPosition& position, bool confirm);
    bool confirmWithWorkingOrders(std::uint32_t accountID, const std::vector<ClosingPosition>& positions);

    std::unique_ptr<Ui::UserPositionDialog> m_ui;
    ReceiverSubscription m_subscription;
    const bool m_showMarginColumns;
    QSize m_sizeHint{1024, 360};
    bool m_isBlackTheme = false;
    QColor m_increasedColor;
    QColor m_decreasedColor;
    QAction* m_closeAction = nullptr;
    std::optional<CloseTarget> m_closeTarget;
    std::vector<int> m_widthColumns;
    std::vector<double> m_widthWeights;
    std::map<std::uint32_t, AccountRowData> m_accounts;
    std::map<PositionKey, PositionRowData> m_positions;
    std::map<LegKey, LegRowData> m_legs;
    std::set<std::uint32_t> m_subscribed;
    std::unique_ptr<ColumnFitter> m_columnFitter;
    std::unique_ptr<PaintThrottle> m_paintThrottle;
    int m_timerId = -1;
    bool m_riskShown = false; // this tick shows the risk states
};
