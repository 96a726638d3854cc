/*
 * Makes the amendment helper and the three pages, and gives the working orders their history page
 * before any order can end there; destruction runs so that neither the history nor the helper goes
 * while the working orders still live.
 */
#include "orders/views/OrderViews.h"

#include "orders/ops/SyntheticAmendHelper.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/UserPositionDialog.h"
#include "orders/views/WorkingOrderDialog.h"

OrderViews::OrderViews(TradeClient& client, bool showMarginColumns)
    : m_amendments(std::make_unique<SyntheticAmendHelper>(client)) {
    m_history = new OrderHistoryDialog(nullptr);
    m_working = new WorkingOrderDialog(nullptr);
    m_working->setOrderHistoryDialog(m_history);
    m_positions = new UserPositionDialog(nullptr, showMarginColumns);
}

OrderViews::~OrderViews() {
    // The working orders first: they hand ended orders to the history while they live.
    delete m_working.data();
    delete m_history.data();
    delete m_positions.data();
    m_amendments.reset();
}
