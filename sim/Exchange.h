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
#include "sim/TradingDay.h"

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
    int64_t sessionDay = -1; // the day (UTC, as the day bars count) whose session the quote shows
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

    // The generated history of every market ends at anchorTime, where the live market begins.
    Exchange(const SimConfig& config, uint32_t anchorTime);

    // Takes back the orders, journals and markets of a saved day (after construction, before anything
    // else). Markets of instruments the configuration no longer has are skipped.
    void restore(const TradingDay& day);
    // A new trading day of orders: every order, journal and resting order is forgotten and the saved
    // day's, when given, taken instead. The markets go on as they are; ids continue.
    void replaceOrders(const TradingDay* day);
    // Opens each market's session as the history's bar of the current day holds it, so the quote's open,
    // high, low and volume are that bar's (called once the markets are restored).
    void openSessions(uint64_t now);

    // What changed in the orders since the last call (written to the state file before any of it is sent).
    OrderChanges takeOrderChanges();
    // The markets that moved since the last call, with their changed live minutes.
    std::vector<SavedMarket> takeMarketChanges();

    uint32_t nextOrderId() const { return m_nextOrderId; }
    uint32_t nextExecId() const { return m_nextExecId; }
    // Ids never go back: a state file's ids of an earlier day, or of a day started anew, stay taken.
    void continueIds(uint32_t nextOrderId, uint32_t nextExecId);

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
    using OrderState = SavedOrder;

    // How an incoming order would trade, planned before anything trades: best price first across the
    // displayed quote and the resting orders; at one price the displayed quantity, which stood there
    // first, before resting orders.
    struct PlannedFill {
        uint32_t restingOrderId = 0; // 0: the displayed quote
        int64_t priceTicks = 0;
        int32_t quantity = 0;
    };
    struct MatchPlan {
        std::vector<PlannedFill> fills;
        int32_t quantity = 0;       // what the fills add up to
        uint32_t selfTradeWith = 0; // a resting order of the same account the order would meet first
    };

    static bool userHasAccount(const UserSpec& user, uint32_t accountId);
    Order makeReport(OrderState& state, char execType, char ordStatus, uint64_t now);
    void publish(Effects& fx, Order& message, bool journal);
    void recordTrade(Effects& fx, Market& market, double price, int32_t quantity, uint64_t now);
    void fill(Effects& fx, OrderState& state, double price, int32_t quantity, uint64_t now);
    MatchPlan planMatch(const Market& market, const Order& incoming, int64_t priceTicks) const;
    void matchIncoming(Effects& fx, Market& market, OrderState& state, uint64_t now);
    void keepSession(Effects& fx, Market& market, uint64_t now);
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
    std::set<uint32_t> m_changedOrders;  // OrderIDs reported since the last takeOrderChanges
    std::vector<Order> m_newJournal;     // journaled since then
    std::set<uint32_t> m_changedMarkets; // instruments moved since the last takeMarketChanges
};

// The (OrdType, TimeInForce) pairs the exchange can work, and whether an instrument's OrdTypeMask offers
// them: limit orders for the day, good till cancel, good till date, fill-and-kill and fill-or-kill; market
// orders for the day, fill-and-kill and fill-or-kill.
bool isSupportedOrderType(char ordType, char timeInForce, uint32_t ordTypeMask);

} // namespace quorvex::sim
