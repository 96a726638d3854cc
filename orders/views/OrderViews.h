#pragma once
// The order and position pages of the main window with the synthetic amendment they use, made and
// destroyed in the one order the program needs: the amendment helper first (the working-order page and
// the chart's order lines amend through it), then the completed orders, the working orders (which hand
// their ended orders to the completed ones) and the positions; at the end the pages go first and the
// helper last, so no page outlives it and it never outlives the trade client it was made on.
//
// The main window makes one after logon and places the pages in its lower tabs (they have no parent
// until then); it destroys this after its chart and before it goes itself, and the trade client goes
// later still. Tests make their pages the same way, so they get what the program gets. GUI thread only.

#include <QPointer>

#include <memory>

class OrderHistoryDialog;
class SyntheticAmendHelper;
class TradeClient;
class UserPositionDialog;
class WorkingOrderDialog;

class OrderViews {
public:
    OrderViews(TradeClient& client, bool showMarginColumns);
    ~OrderViews();
    OrderViews(const OrderViews&) = delete;
    OrderViews& operator=(const OrderViews&) = delete;

    SyntheticAmendHelper& amendments() const { return *m_amendments; }
    OrderHistoryDialog* history() const { return m_history; }
    WorkingOrderDialog* working() const { return m_working; }
    UserPositionDialog* positions() const { return m_positions; }

private:
    std::unique_ptr<SyntheticAmendHelper> m_amendments;
    // Owned here until a tab widget takes them; a page its parent already deleted is not deleted again.
    QPointer<OrderHistoryDialog> m_history;
    QPointer<WorkingOrderDialog> m_working;
    QPointer<UserPositionDialog> m_positions;
};
