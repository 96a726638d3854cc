/*
 * Brings execution reports and position report items to the detail they concern. An order report
 * looks its detail up by key, creates it when the instrument allows one, lets the detail do the
 * sums, and then has the host post the position. A position item takes the same lookup but seeds
 * only a detail it has just created, and posts nothing. Definitions and order books come from the
 * host, and no money is calculated here.
 */
#include "client/core/LogicalPositionBook.h"

#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/SessionRecords.h"

LogicalPositionBook::LogicalPositionBook(PositionBookHost& host) : m_host(host) {}

// The dashes keep the ids apart: 1, 23, 4 gives "1-23-4" and 12, 3, 4 gives "12-3-4", where bare
// digits would make both "1234".
std::string LogicalPositionBook::makeKey(std::uint32_t accountID, std::uint32_t strategyID,
                                         std::uint32_t instrumentID) {
    std::string key = std::to_string(accountID);
    key += '-';
    key += std::to_string(strategyID);
    key += '-';
    key += std::to_string(instrumentID);
    return key;
}

LogicalPositionDetail* LogicalPositionBook::find(std::uint32_t accountID, std::uint32_t strategyID,
                                                 std::uint32_t instrumentID) const {
    return m_details.find(makeKey(accountID, strategyID, instrumentID));
}

LogicalPositionDetail* LogicalPositionBook::create(std::uint32_t accountID, std::uint32_t strategyID,
                                                   std::uint32_t instrumentID) {
    const SecurityDefinition* definition = m_host.findSecurity(instrumentID);
    // Tested before anything is allocated or stored, so a refused instrument leaves no entry and
    // its next report tries again.
    if (definition == nullptr || definition->SecurityType == kSecurityTypeSpread) {
        return nullptr;
    }
    auto* detail = new LogicalPositionDetail(accountID, strategyID, instrumentID);
    // Attached before the map publishes the detail, so a find() on another thread gets one that
    // already has its definition.
    detail->setSecurityDefinition(definition);
    m_details.set(makeKey(accountID, strategyID, instrumentID), detail);
    return detail;
}

LogicalPositionDetail* LogicalPositionBook::findOrCreate(const Order& order) {
    // The lookup must come first because create() would replace a live entry and its sums. The two
    // steps lock the map separately, so they rely on the owner's dispatch mutex to keep other
    // writers out.
    if (LogicalPositionDetail* detail = find(order.AccountID, order.StrategyID, order.InstrumentID)) {
        return detail;
    }
    return create(order.AccountID, order.StrategyID, order.InstrumentID);
}

LogicalPositionDetail* LogicalPositionBook::createFromPositionReport(const PositionItem& item) {
    if (LogicalPositionDetail* detail = find(item.AccountID, item.StrategyID, item.Security)) {
        return detail;
    }
    LogicalPositionDetail* detail = create(item.AccountID, item.StrategyID, item.Security);
    if (detail != nullptr) {
        detail->setFromPositionReport(item);
    }
    return detail;
}

void LogicalPositionBook::onNewOrder(const Order& order) {
    if (LogicalPositionDetail* detail = findOrCreate(order)) {
        detail->onNewOrder(order);
        post(order);
    }
}

void LogicalPositionBook::onFill(const Order& order) {
    if (LogicalPositionDetail* detail = findOrCreate(order)) {
        detail->onFill(order, m_host.findOrderBook(order.InstrumentID));
        post(order);
    }
}

void LogicalPositionBook::onAmended(const Order& order) {
    if (LogicalPositionDetail* detail = findOrCreate(order)) {
        detail->onAmended(order, m_host.findOrderBook(order.InstrumentID));
        post(order);
    }
}

void LogicalPositionBook::onCanceled(const Order& order) {
    if (LogicalPositionDetail* detail = findOrCreate(order)) {
        detail->onCanceled(order, m_host.findOrderBook(order.InstrumentID));
        post(order);
    }
}

std::map<std::string, LogicalPositionDetail*> LogicalPositionBook::allPositions() const {
    return m_details.snapshot();
}

void LogicalPositionBook::post(const Order& order) {
    // Passes ids only, no values, so callers post after the detail has taken the report.
    m_host.postLogicalPosition(order.AccountID, order.StrategyID, order.InstrumentID);
}
