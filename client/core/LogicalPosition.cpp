/*
 * Tracks the net position of one account, strategy and instrument with its realised and open
 * profit, fee and margin. A fill goes through Position::apply for quantity, average price and
 * realised profit; the order's previous execution report then turns its margin and fees into
 * increments, and updateLastPrice revalues what is still open. Amendments and cancellations change
 * only the margin. The lock is recursive because update methods call other locking methods while
 * holding it.
 */
#include "client/core/LogicalPosition.h"

#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/OrderBook.h"
#include "client/wire/SessionRecords.h"

#include <cmath>
#include <cstdlib>

// Folds in a signed fill, positive for a buy, and returns the realised profit as price difference
// times quantity, without the contract multiplier. Example: long 3 at 100, sell 5 at 110 gives a =
// -2, realises 30 and leaves a short of 2 with average price 110.
double Position::apply(std::int32_t q, double px) {
    const std::int32_t n = m_quantity;
    const std::int32_t a = n + q;
    double realised = 0.0;
    if (n == 0) {
        m_averagePrice = px;
    } else if (n > 0 && q < 0) {
        // Selling a long: flat or reversed realises the whole long, and the rest opens at the fill price.
        if (a <= 0) {
            realised = (px - m_averagePrice) * n;
            m_averagePrice = px;
        } else {
            // A partial close leaves the average price alone: long 5 at 100, selling 2 at 110
            // realises 20 and keeps 3 at 100.
            realised = std::abs(q) * (px - m_averagePrice);
        }
    } else if (n < 0 && q > 0) {
        // Buying back a short.
        if (a <= 0) {
            // This case includes a buy that ends exactly flat. The old average then stays behind,
            // but it is multiplied by a quantity of 0 and the next opening fill replaces it.
            realised = (m_averagePrice - px) * q;
        } else {
            // The short is closed in full and the rest opens a long at the fill price: short 2 at
            // 50, buying 5 at 45 realises 10 and leaves 3 at 45.
            realised = std::abs(n) * (m_averagePrice - px);
            m_averagePrice = px;
        }
    } else {
        // Adding in the same direction (or a zero fill): the average is weighted by quantity.
        m_averagePrice = a != 0 ? (n * m_averagePrice + q * px) / a : 0.0;
    }
    m_quantity = a;
    return realised;
}

LogicalPositionDetail::LogicalPositionDetail(std::uint32_t accountID, std::uint32_t strategyID,
                                             std::uint32_t instrumentID)
    : m_accountID(accountID), m_strategyID(strategyID), m_instrumentID(instrumentID) {}

// Keeps the pointer, not a copy, so the definition must outlive this position. Figures already
// computed are not recalculated here.
void LogicalPositionDetail::setSecurityDefinition(const SecurityDefinition* definition) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_definition = definition;
}

const SecurityDefinition* LogicalPositionDetail::getSecurityDefinition() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_definition;
}

// Copies the whole state under the source's lock, so the clone is one consistent snapshot. It has
// a lock of its own and shares only the definition pointer.
std::shared_ptr<LogicalPositionDetail> LogicalPositionDetail::clone() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto copy = std::make_shared<LogicalPositionDetail>(m_accountID, m_strategyID, m_instrumentID);
    copy->m_lastPx = m_lastPx;
    copy->m_openPnL = m_openPnL;
    copy->m_cumPnL = m_cumPnL;
    copy->m_fee = m_fee;
    copy->m_margin = m_margin;
    copy->m_position = m_position;
    copy->m_definition = m_definition;
    return copy;
}

void LogicalPositionDetail::setFromPositionReport(const PositionItem& item) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (item.AccountID != m_accountID || item.StrategyID != m_strategyID || item.Security != m_instrumentID) {
        return;
    }
    // The report replaces margin and position outright. Fee and cumulative profit are kept, and
    // the open profit stays at its old value until the next updateLastPrice.
    m_margin = item.Margin;
    m_position = Position(item.NetPos, item.AvgPrice);
}

void LogicalPositionDetail::onNewOrder(const Order& order) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    writeLog(LM_INFO,
             "Logical Position Detail - New Order Message - Account: %u, Strategy: %u, Instrument: %u, "
             "Order: %u",
             m_accountID, m_strategyID, m_instrumentID, order.OrderID);
    // Adds the order's whole margin; later reports of the order add only the change since the
    // report before.
    m_margin += order.Margin;
}

namespace {

// The order's execution report before this one, when the book has it.
bool previousReport(const OrderBook& orderBook, const Order& order, Order* previous) {
    *previous = orderBook.previousExecutionReport(order.OrderID, order.MsgID);
    // The book hands back an Order by value, so a miss is recognised by a message type or order
    // number that does not match.
    return previous->MsgType == '8' && previous->OrderID == order.OrderID;
}

} // namespace

void LogicalPositionDetail::onFill(const Order& order, const OrderBook* orderBook) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    writeLog(LM_INFO,
             "Logical Position Detail - Fill Message - Account: %u, Strategy: %u, Instrument: %u, Order: %u, "
             "LastShares: %d, LastPx: %f",
             m_accountID, m_strategyID, m_instrumentID, order.OrderID, order.LastShares, order.LastPx);
    // Side '1' is a buy; any other side is booked as a sale with a negative quantity.
    const std::int32_t q = order.Side == '1' ? order.LastShares : -order.LastShares;
    const double px = atDecimals(order.LastPx);
    // The realised profit is booked before anything can stop the update, so a fill is never lost.
    m_cumPnL += multiplier() * m_position.apply(q, px);
    // Leaving here keeps the new quantity and realised profit, but margin, fee, last price and
    // open profit stay as they were.
    if (orderBook == nullptr) {
        writeLog(LM_ERROR, "Logical Position Detail - can't find the order book for security %d",
                 static_cast<int>(m_instrumentID));
        return;
    }
    Order previous;
    if (previousReport(*orderBook, order, &previous)) {
        // Margin and Fees are treated as running totals of the order, so only the change counts:
        // from 1000 and 2 in the previous report to 800 and 5 in this one, margin falls by 200 and
        // the fee rises by 3.
        m_margin += order.Margin - previous.Margin;
        m_fee += order.Fees - previous.Fees;
    } else {
        writeLog(LM_WARNING,
                 "Logical Position Detail - the amended order should have one execution report message %d",
                 static_cast<int>(order.OrderID));
        // With no earlier report the full amounts are added, as if the previous ones were 0;
        // applyMarginDifference changes nothing in that case.
        m_margin += order.Margin;
        m_fee += order.Fees;
    }
    // Must come after apply, since the open profit is computed from the new quantity and average
    // price.
    updateLastPrice(px, true);
}

void LogicalPositionDetail::onAmended(const Order& order, const OrderBook* orderBook) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    writeLog(
        LM_INFO,
        "Logical Position Detail - Amended Message - Account: %u, Strategy: %u, Instrument: %u, Order: %u, "
        "ClOrdID: %u",
        m_accountID, m_strategyID, m_instrumentID, order.OrderID, order.ClOrdID);
    applyMarginDifference(order, orderBook);
}

void LogicalPositionDetail::onCanceled(const Order& order, const OrderBook* orderBook) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    writeLog(LM_INFO,
             "Logical Position Detail - Canceled Message - Account: %u, Strategy: %u, Instrument: %u, Order: "
             "%u, ClOrdID: %u",
             m_accountID, m_strategyID, m_instrumentID, order.OrderID, order.ClOrdID);
    applyMarginDifference(order, orderBook);
}

// Takes no lock itself; the caller must hold it. If the previous report had a margin of 1500 and
// this one has 0, the position's margin drops by 1500. Fees are not touched.
void LogicalPositionDetail::applyMarginDifference(const Order& order, const OrderBook* orderBook) {
    if (orderBook == nullptr) {
        writeLog(LM_ERROR, "Logical Position Detail - can't find the order book for security %d",
                 static_cast<int>(m_instrumentID));
        return;
    }
    Order previous;
    if (!previousReport(*orderBook, order, &previous)) {
        writeLog(LM_ERROR,
                 "Logical Position Detail - the amended order should have one execution report message %d",
                 static_cast<int>(order.OrderID));
        return;
    }
    m_margin += order.Margin - previous.Margin;
}

void LogicalPositionDetail::updateLastPrice(double px, bool dumpState) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_lastPx = atDecimals(px);
    // The signed quantity makes one formula serve both directions: short 2 at 50 with a last price
    // of 45 and a multiplier of 300 gives -2 * -5 * 300 = 3000.
    m_openPnL = m_position.getQuantity() * (m_lastPx - m_position.getAveragePrice()) * multiplier();
    if (dumpState) {
        writeLog(
            LM_INFO,
            "Logical Position Detail - Last Price - Account: %u, Strategy: %u, Instrument: %u, LastPx: %f",
            m_accountID, m_strategyID, m_instrumentID, m_lastPx);
        dump();
    }
}

void LogicalPositionDetail::dump() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    writeLog(
        LM_INFO,
        "Logical Position Detail - Dump - Account: %u, Strategy: %u, Instrument: %u, LastPx: %f, AvgPx: %f, "
        "Margin: %f, Fee: %f, Position: %d, OpenP&L: %f, CumP&L: %f, TotalP&L: %f",
        m_accountID, m_strategyID, m_instrumentID, m_lastPx, m_position.getAveragePrice(), m_margin, m_fee,
        m_position.getQuantity(), m_openPnL, m_cumPnL, m_openPnL + m_cumPnL);
}

// Money per 1.0 of price for one contract: a tick of 0.2 worth 60 gives 300. Without a usable
// definition it is 0, and a fill booked then adds nothing to the cumulative profit, even if a
// definition is set later. So the definition has to be in place before the first fill.
double LogicalPositionDetail::multiplier() const {
    if (m_definition == nullptr) {
        return 0.0;
    }
    // The float tick at the instrument's decimals: 0.2f is 0.200000003, which would make a multiplier of
    // 299.9999955 instead of 300 and shift every figure by cents.
    const double tick = atDecimals(static_cast<double>(m_definition->TickSize));
    const double value = static_cast<double>(m_definition->TickValue);
    // Written as a negated comparison so that a NaN tick, which fails every comparison, is
    // rejected along with zero and negative ones.
    if (!(tick > 0.0) || !std::isfinite(tick) || !std::isfinite(value)) {
        return 0.0;
    }
    return value / tick;
}

// Without a definition the decimals are unknown, so the value passes through unrounded.
double LogicalPositionDetail::atDecimals(double value) const {
    if (m_definition == nullptr) {
        return value;
    }
    return snapToDecimals(m_definition->DecimalPlace, value);
}

// The getters take the lock as well: the main thread reads while the network thread writes, and the lock
// is uncontended almost always. A reader still sees the state from just before or after an update.
int LogicalPositionDetail::getDecimalPlace() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_definition != nullptr ? m_definition->DecimalPlace : 0;
}

double LogicalPositionDetail::getLastPx() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_lastPx;
}

std::int32_t LogicalPositionDetail::getPosition() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_position.getQuantity();
}

double LogicalPositionDetail::getAvgPx() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_position.getAveragePrice();
}

double LogicalPositionDetail::getOpenPnL() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_openPnL;
}

double LogicalPositionDetail::getCumPnL() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_cumPnL;
}

// Both parts are read under one lock and so belong to the same update; adding the results of
// getOpenPnL and getCumPnL could mix two. The fee is not deducted.
double LogicalPositionDetail::getTotalPnL() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_openPnL + m_cumPnL;
}

double LogicalPositionDetail::getFee() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_fee;
}

double LogicalPositionDetail::getMargin() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_margin;
}
