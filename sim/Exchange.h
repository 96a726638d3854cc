#pragma once
// The simulated exchange: one market per instrument (random walk, history, matching book) and the orders of
// every user. Requests go in as the protocol's Order records, and what they cause comes back as Effects:
// the execution reports and cancel rejects to publish (each stamped with the next MsgID of its account and
// kept in that account's journal, which message synchronisation replays) and the quotes that changed.
// Single-threaded: the server calls it from its one thread.

#include "client/wire/Order.h"
#include "sim/MarketHistory.h"
#include "sim/MatchingBook.h"
#include "sim/PriceWalk.h"
#include "sim/SimConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quorvex::sim {

// One instrument's market.
struct Market {
    Market(const InstrumentSpec& s, const SimConfig& config, uint32_t anchorTime);
    InstrumentSpec instr;
    PriceWalk walk;
    MarketHistory history;
    MatchingBook book;
};

class Exchange {
public:
    // What a request or a market step caused.
    struct Effects {
        // Reports and cancel rejects for every session of the message's account.
        std::vector<Order> accountMessages;
        // Answers for the requesting session only: a repeated answer to a resent request, or a reject that
        // names an account the user does not have (not journaled, MsgID 0).
        std::vector<Order> directMessages;
        // Instruments whose quote changed, with the bits that changed.
        std::map<uint32_t, uint32_t> quoteChanges;
        // Trades that happened, per instrument, for live bar updates.
        std::set<uint32_t> tradedInstruments;
    };

    Exchange(const SimConfig& config, uint32_t anchorTime);

    Market* market(uint32_t instrumentId);
    const std::map<uint32_t, std::unique_ptr<Market>>& markets() const { return m_markets; }

    // The three requests of a logged-on user; `now` is the time of the answers.
    Effects newOrder(const Order& request, const UserSpec& user, uint64_t now);
    Effects amendOrder(const Order& request, const UserSpec& user, uint64_t now);
    Effects cancelOrder(const Order& request, const UserSpec& user, uint64_t now);

    // Advances an instrument's walk by one step; resting orders that the new quote crosses fill at their
    // own price when synthetic fills are on.
    Effects stepMarket(uint32_t instrumentId, uint64_t now);
    Effects setPrice(uint32_t instrumentId, double price, uint64_t now);
    // Ends a working order as the exchange does at the close: done for the day (status '3') or expired
    // ('C'). The report carries that code as ExecType and OrdStatus, with nothing left to fill. Nothing
    // happens for an unknown or ended order or another status; *ended says whether it was ended.
    Effects endOrder(uint32_t orderId, char status, uint64_t now, bool* ended = nullptr);

    // The journal of an account after a MsgID, oldest first.
    std::vector<Order> messagesAfter(uint32_t accountId, uint32_t msgId) const;
    // The order as last reported, if the exchange knows it.
    std::optional<Order> order(uint32_t orderId) const;

    void setSyntheticFills(bool on) { m_syntheticFills = on; }

private:
    struct OrderState {
        Order current{};     // the order as its last report showed it
        Order firstAnswer{}; // the answer to the 'D' (new or rejected), repeated for a resent 'D'
        int64_t priceTicks = 0;
        bool working = false;
    };

    static bool userHasAccount(const UserSpec& user, uint32_t accountId);
    Order makeReport(OrderState& state, char execType, char ordStatus, uint64_t now);
    void publish(Effects& fx, Order& message, bool journal);
    void recordTrade(Effects& fx, Market& market, double price, int32_t quantity, uint64_t now);
    void fill(Effects& fx, OrderState& state, double price, int32_t quantity, uint64_t now);
    void matchIncoming(Effects& fx, Market& market, OrderState& state, uint64_t now);
    void finishUnfilled(Effects& fx, Market& market, OrderState& state, uint64_t now);
    Effects rejectNew(const Order& request, const UserSpec& user, char reason, const char* text,
                      uint64_t now);
    Effects cancelReject(const Order& request, const UserSpec& user, const OrderState* state, char reason,
                         const char* text, uint64_t now);
    void sweepCrossed(Effects& fx, Market& market, uint64_t now);

    const SimConfig& m_config;
    bool m_syntheticFills;
    std::map<uint32_t, std::unique_ptr<Market>> m_markets;
    std::map<uint32_t, OrderState> m_orders;                       // by OrderID
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_newOrders; // (UserID, ClOrdID) of a 'D' -> OrderID
    std::map<uint32_t, std::vector<Order>> m_journals;             // by AccountID
    uint32_t m_nextOrderId = 1;
    uint32_t m_nextExecId = 1;
};

// The (OrdType, TimeInForce) pairs the exchange can work, and whether an instrument's OrdTypeMask offers
// them: limit orders for the day, good till cancel, good till date, fill-and-kill and fill-or-kill; market
// orders for the day, fill-and-kill and fill-or-kill.
bool isSupportedOrderType(char ordType, char timeInForce, uint32_t ordTypeMask);

} // namespace quorvex::sim
