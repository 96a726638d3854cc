#pragma once
// What the simulated server keeps of one trading day, as plain values: its start-of-day accounts and
// positions, every order with the answer to its new-order request, each account's journal of reports and
// cancel rejects, and each market where it stood. The exchange hands these out as they change and takes
// them back at a restart; the state file (DayStore) writes and reads them.

#include "client/wire/Order.h"
#include "sim/MarketHistory.h"
#include "sim/SimConfig.h"

#include <cstdint>
#include <map>
#include <vector>

namespace quorvex::sim {

// One order as the exchange keeps it.
struct SavedOrder {
    Order current{};     // the order as its last report showed it
    Order firstAnswer{}; // the answer to the 'D' (new or rejected), repeated for a resent 'D'
    int64_t priceTicks = 0;
    bool working = false;
    uint32_t takenClOrdId =
        0; // the ClOrdID of its new-order request (0: none), taken by its user for the day
};

// Where one instrument's market stood: the best bid, the last trade and the live minutes of the day.
struct SavedMarket {
    uint32_t instrumentId = 0;
    int64_t bidTicks = 0;
    float lastPx = 0;
    int32_t lastVol = 0;
    std::vector<SimBar> minutes;
};

// What changed in the orders of a day: the orders as they now are, the messages added to the journals
// (in the order they were added) and the next ids.
struct OrderChanges {
    std::vector<SavedOrder> orders;
    std::vector<Order> journal;
    uint32_t nextOrderId = 0;
    uint32_t nextExecId = 0;
    bool empty() const { return orders.empty() && journal.empty(); }
};

struct TradingDay {
    uint32_t tradeDate = 0;
    uint32_t anchorTime = 0; // the day's first start: the history before it is generated, after it is live
    std::vector<AccountSpec> accounts; // start-of-day balances and levels, fixed for the day
    std::vector<PositionSpec> positions;
    std::vector<SavedOrder> orders;                  // by OrderID, ascending
    std::map<uint32_t, std::vector<Order>> journals; // by AccountID, MsgID 1 first
    std::vector<SavedMarket> markets;
};

} // namespace quorvex::sim
