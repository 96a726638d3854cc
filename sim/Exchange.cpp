/*
 * Turns order requests and market ticks into trades: a request is checked, matched against resting
 * orders and, when synthetic fills are on, the displayed quote, and answered through an Effects
 * that carries the messages and quote changes to send. New orders, amendments and moving quotes
 * end in fill for the order and recordTrade for the market, and makeReport and publish produce the
 * order's reports. On the way the code notes which orders, journal messages and markets changed,
 * and takeOrderChanges and takeMarketChanges hand these over for saving. After a restart, restore
 * must come before openSessions, because the session is opened from the restored bars and last
 * price.
 */
#include "sim/Exchange.h"

#include "app/core/Logger.h"
#include "client/wire/WireCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace quorvex::sim {

namespace {

// Reject reasons of order messages.
constexpr char kRejectInvalidSecurity = '6';
constexpr char kRejectInvalidAccount = '7';
constexpr char kRejectOrderNotFound = '8';
constexpr char kRejectInvalidOrderState = 'C';
constexpr char kRejectInvalidLimitPrice = 'D';
constexpr char kRejectInvalidOrderSize = 'E';
constexpr char kRejectInvalidOrderType = 'F';
constexpr char kRejectInvalidClOrdId = 'G';
// Serves two refusals: a side other than '1' or '2', and an order or amendment that would trade
// with its own account.
constexpr char kRejectIncorrectOrderInfo = 'I';
// This reason and the next two answer an amend or cancel of an order that has finished;
// finishedReason picks among them by the order's last status.
constexpr char kRejectOrderFilled = 'J';
constexpr char kRejectOrderCanceled = 'K';
constexpr char kRejectOrderRejected = 'L';

constexpr int64_t kSecondsPerDay = 86400; // the day bars' day, counted from 1970-01-01 00:00 UTC

// The reject text of an order refused because it would trade with the same account's resting order.
std::string selfTradeText(uint32_t restingOrderId) {
    return std::string("Self-Trade: would trade with order ")
        .append(std::to_string(restingOrderId))
        .append(" of the same account");
}

constexpr char kOrdTypeMarket = '1';
constexpr char kOrdTypeLimit = '2';
constexpr char kTifFak = '3';
constexpr char kTifFok = '4';

// A new order as the exchange keeps it: the fields the client chose, copied from the request, and the user
// who sent it; everything else zero.
void takeRequest(Order& o, const Order& request, const UserSpec& user) {
    // Clearing first matters: the ids, quantities filled and left, fees and texts must start at
    // zero, whatever the request carried in those fields. Callers then set OrderID and, for an
    // accepted order, LeavesQty themselves.
    zeroRecord(o);
    o.Side = request.Side;
    o.OrdType = request.OrdType;
    o.TimeInForce = request.TimeInForce;
    o.AccountID = request.AccountID;
    o.ClOrdID = request.ClOrdID;
    o.StrategyID = request.StrategyID;
    o.InstrumentID = request.InstrumentID;
    o.ExpireDate = request.ExpireDate;
    o.Price = request.Price;
    o.Price2 = request.Price2;
    o.MinQty = request.MinQty;
    o.OrderQty = request.OrderQty;
    o.OrderInfoMask = request.OrderInfoMask;
    // Copies kReserveBlockLength bytes starting at ReserveBits as one block, so the client gets
    // its own values back in the reports.
    std::memcpy(&o.ReserveBits, &request.ReserveBits, kReserveBlockLength);
    // The user comes from the caller's UserSpec and not from the request's own UserID field.
    o.UserID = user.userId;
}

} // namespace

// Maps the pair of codes to its bit and tests that bit in the instrument's mask. With mask 0x5, a
// limit order with time in force '4' gives 0x4 and passes, while '3' gives 0x2 and fails. A pair
// not listed leaves bits at 0, which no mask can accept.
bool isSupportedOrderType(char ordType, char timeInForce, uint32_t mask) {
    uint32_t bits = 0;
    if (ordType == kOrdTypeLimit) {
        switch (timeInForce) {
        case '0':
            bits = 0x1;
            break;
        case '3':
            bits = 0x2;
            break;
        case '4':
            bits = 0x4;
            break;
        case '1':
            bits = 0x8;
            break;
        case '6':
            bits = 0x10;
            break;
        default:
            break;
        }
    } else if (ordType == kOrdTypeMarket) {
        switch (timeInForce) {
        case '0':
            // Either bit in the mask is enough, since the two types cannot be told apart by their
            // codes.
            bits = 0x40 | 0x800; // market, and market-to-limit, which travels with the same codes
            break;
        case '3':
            bits = 0x80;
            break;
        case '4':
            bits = 0x100;
            break;
        default:
            break;
        }
    }
    return (bits & mask) != 0;
}

Market::Market(const InstrumentSpec& s, const SimConfig& config, uint32_t anchorTime)
    : instr(s), walk(s, config.seed, config.market.tradeProbability),
      history(s, config.seed, anchorTime, config.market.historyDays, config.market.minuteVolatility) {}

// Markets are created only here, one for each configured instrument, so an id outside the
// configuration makes market() return null for the whole run.
Exchange::Exchange(const SimConfig& config, uint32_t anchorTime)
    : m_config(config), m_syntheticFills(config.market.syntheticFills) {
    for (const InstrumentSpec& s : config.instruments) {
        m_markets.emplace(s.id, std::make_unique<Market>(s, config, anchorTime));
    }
}

// Takes the larger of both values, so a counter can only move forward and an id already used in
// this run is not given out again.
void Exchange::continueIds(uint32_t nextOrderId, uint32_t nextExecId) {
    m_nextOrderId = std::max(m_nextOrderId, nextOrderId);
    m_nextExecId = std::max(m_nextExecId, nextExecId);
}

// Puts the day's orders in place of the current ones, or leaves the exchange without orders when
// day is null. The id counters are not reset, and the quotes and histories are not touched. The
// lists of changes are emptied too, so what was loaded is not reported as new by the next
// takeOrderChanges.
void Exchange::replaceOrders(const TradingDay* day) {
    for (auto& [id, m] : m_markets) {
        m->book = MatchingBook();
    }
    m_orders.clear();
    m_newOrders.clear();
    m_journals.clear();
    m_changedOrders.clear();
    m_newJournal.clear();
    if (!day) {
        return;
    }
    for (const SavedOrder& saved : day->orders) {
        const uint32_t orderId = saved.current.OrderID;
        OrderState& state = m_orders[orderId];
        state = saved;
        // The key is the ClOrdID the order was first sent with. The one in the current state may
        // differ, because amendOrder and cancelOrder overwrite it, and a resend of the first
        // request must still be recognized.
        if (saved.takenClOrdId != 0) {
            m_newOrders[{saved.current.UserID, saved.takenClOrdId}] = orderId;
        }
        Market* m = market(saved.current.InstrumentID);
        if (saved.working && m) {
            // Back into the book in OrderID order: the order in which they first rested.
            m->book.add(orderId, saved.current.Side, saved.priceTicks, saved.current.LeavesQty);
        }
        // Keeps new ids above every restored one: after a restored order 41 the next is at least
        // 42.
        m_nextOrderId = std::max(m_nextOrderId, orderId + 1);
    }
    // The journals must come back whole and in order, because publish takes the next MsgID from a
    // journal's length and messagesAfter uses the MsgID as an index.
    m_journals = day->journals;
}

// Loads the orders first, then sets each saved market's quote and minutes. A saved market whose
// instrument is no longer configured is skipped.
void Exchange::restore(const TradingDay& day) {
    replaceOrders(&day);
    for (const SavedMarket& saved : day.markets) {
        Market* m = market(saved.instrumentId);
        if (!m) {
            continue;
        }
        m->walk.resume(saved.bidTicks, saved.lastPx, saved.lastVol);
        for (const SimBar& minute : saved.minutes) {
            m->history.restoreMinute(minute);
        }
    }
}

// Gives each quote the open, high, low and volume of the current day, so a restart in the middle
// of a day continues its session. The day is the count of whole 86400-second days in now: 90000
// gives day 1.
void Exchange::openSessions(uint64_t now) {
    for (auto& [id, m] : m_markets) {
        m->sessionDay = static_cast<int64_t>(now) / kSecondsPerDay;
        const SimBar day = m->history.currentBar(kSecondsPerDay, static_cast<uint32_t>(now));
        if (day.time != 0) {
            m->walk.startSession(day.open, day.high, day.low, day.volume);
        } else {
            // Nothing traded yet today: the session opens at the last price, and the day's bar with it.
            const float last = m->walk.quote().prices[QuoteState::LastPx];
            m->walk.startSession(last, last, last, 0);
            m->history.addPrint(static_cast<uint32_t>(now), last);
            m_changedMarkets.insert(id);
        }
    }
}

// Starts a new session when now falls on another day than the market's last one, and otherwise
// does nothing. It has to run before a trade or price move is applied, or that change would be
// counted in the old day and then wiped from the quote by the reset.
void Exchange::keepSession(Effects& fx, Market& market, uint64_t now) {
    const int64_t day = static_cast<int64_t>(now) / kSecondsPerDay;
    if (day == market.sessionDay) {
        return;
    }
    // A new day's bar begins: so does the session the quote shows, at the last price.
    market.sessionDay = day;
    const float last = market.walk.quote().prices[QuoteState::LastPx];
    // The bits are combined with those already collected, because one request or step can change
    // the same quote several times and is answered with a single set.
    fx.quoteChanges[market.instr.id] |= market.walk.startSession(last, last, last, 0).bits;
    market.history.addPrint(static_cast<uint32_t>(now), last);
    m_changedMarkets.insert(market.instr.id);
}

// Hands over what changed since the last call and forgets it, so a caller that drops the result
// loses these changes. An order with several reports appears once, in its latest state, while the
// journal holds each of its messages.
OrderChanges Exchange::takeOrderChanges() {
    OrderChanges changes;
    for (const uint32_t id : m_changedOrders) {
        const auto it = m_orders.find(id);
        if (it != m_orders.end()) {
            changes.orders.push_back(it->second);
        }
    }
    changes.journal = std::move(m_newJournal);
    changes.nextOrderId = m_nextOrderId;
    changes.nextExecId = m_nextExecId;
    m_changedOrders.clear();
    // A moved-from vector is valid but its content is unspecified, so it is cleared before it is
    // used again.
    m_newJournal.clear();
    return changes;
}

// Collects the last state of each market touched since the previous call. Only the changed minutes
// are included, so the result must be added to what is saved and not replace it.
std::vector<SavedMarket> Exchange::takeMarketChanges() {
    std::vector<SavedMarket> changed;
    for (const uint32_t id : m_changedMarkets) {
        Market* m = market(id);
        if (!m) {
            continue;
        }
        SavedMarket saved;
        saved.instrumentId = id;
        saved.bidTicks = m->walk.bestBidTicks();
        saved.lastPx = m->walk.quote().prices[QuoteState::LastPx];
        saved.lastVol = m->walk.quote().quantities[QuoteState::LastVol];
        saved.minutes = m->history.takeChangedMinutes();
        changed.push_back(std::move(saved));
    }
    m_changedMarkets.clear();
    return changed;
}

Market* Exchange::market(uint32_t instrumentId) {
    const auto it = m_markets.find(instrumentId);
    return it == m_markets.end() ? nullptr : it->second.get();
}

bool Exchange::userHasAccount(const UserSpec& user, uint32_t accountId) {
    return std::find(user.accounts.begin(), user.accounts.end(), accountId) != user.accounts.end();
}

std::optional<Order> Exchange::order(uint32_t orderId) const {
    const auto it = m_orders.find(orderId);
    if (it == m_orders.end()) {
        return std::nullopt;
    }
    return it->second.current;
}

// Returns the messages a client missed after the last MsgID it has. With five messages in the
// journal, msgId 3 gives numbers 4 and 5; an msgId of 5 or more, or an account without a journal,
// gives an empty list.
std::vector<Order> Exchange::messagesAfter(uint32_t accountId, uint32_t msgId) const {
    std::vector<Order> result;
    const auto it = m_journals.find(accountId);
    if (it == m_journals.end()) {
        return result;
    }
    // MsgIDs of an account run 1, 2, 3, ..., so the journal's index is the MsgID minus one.
    const std::vector<Order>& journal = it->second;
    for (size_t i = std::min<size_t>(msgId, journal.size()); i < journal.size(); ++i) {
        result.push_back(journal[i]);
    }
    return result;
}

// A journaled message gets the account's next MsgID and can be fetched again later; any other goes
// out once with MsgID 0. The message is changed in place, so a caller that keeps a copy as the
// first answer must take it after this call.
void Exchange::publish(Effects& fx, Order& message, bool journal) {
    if (!journal) {
        message.MsgID = 0;
        fx.directMessages.push_back(message);
        return;
    }
    std::vector<Order>& j = m_journals[message.AccountID];
    message.MsgID = static_cast<uint32_t>(j.size() + 1);
    j.push_back(message);
    m_newJournal.push_back(message);
    fx.accountMessages.push_back(message);
}

// Builds a report from the order's current state, so callers update quantities and status first.
// The trade fields, reason and text come out empty, and callers fill them in afterwards. Each call
// uses up one ExecID and marks the order as changed for saving.
Order Exchange::makeReport(OrderState& state, char execType, char ordStatus, uint64_t now) {
    Order r = state.current;
    r.MsgType = '8';
    r.ExecType = execType;
    r.OrdStatus = ordStatus;
    r.TransactTime = now;
    r.LastPx = 0.0;
    r.LastShares = 0;
    r.OrdRejReason = 0;
    r.MsgID = 0;
    setFieldText(r.Text, "");
    setFieldText(r.ExecID, std::string("E").append(std::to_string(m_nextExecId++)));
    m_changedOrders.insert(r.OrderID);
    const Market* m = market(r.InstrumentID);
    if (m) {
        // The money value of a price move of 1.0: a tick value of 12.5 and a tick size of 0.25
        // give 50.
        const double multiplier = m->instr.tickValue / m->instr.tickSize;
        // Market orders keep a price of 0, so their average fill price stands in for it.
        const double price = r.Price != 0.0 ? r.Price : r.AvgPx;
        r.Fees = r.CumQty * m_config.market.feePerLot;
        // Margin covers only the quantity still open, so it falls to 0 when the order finishes.
        // The absolute price is needed because instruments with legs may trade at negative prices.
        // For price 4000, 2 lots open, multiplier 50 and rate 0.05 it is 20000.
        r.Margin = std::fabs(price) * r.LeavesQty * multiplier * m_config.market.marginRate;
        // Written back to the order as well, so that a later cancel reject can quote the same fees
        // and margin.
        state.current.Fees = r.Fees;
        state.current.Margin = r.Margin;
    }
    return r;
}

// Enters one trade in the quote and the history. It is called once per trade, not once per order,
// so a match of two orders adds its volume a single time.
void Exchange::recordTrade(Effects& fx, Market& market, double price, int32_t quantity, uint64_t now) {
    keepSession(fx, market, now);
    m_changedMarkets.insert(market.instr.id);
    const PriceWalk::Change change = market.walk.recordTrade(price, quantity);
    market.history.addTrade(static_cast<uint32_t>(now), price, quantity);
    fx.quoteChanges[market.instr.id] |= change.bits;
    fx.tradedInstruments.insert(market.instr.id);
}

// Applies one execution to one order and reports it. The book is left alone: the caller reduces or
// removes a resting order itself. The quantity must be positive and no larger than LeavesQty.
void Exchange::fill(Effects& fx, OrderState& state, double price, int32_t quantity, uint64_t now) {
    Order& o = state.current;
    const int32_t cum = o.CumQty + quantity;
    // The average is weighted by quantity and must be computed before CumQty is updated. With 2
    // filled at 100, a fill of 3 at 101 gives (200 + 303) / 5 = 100.6.
    o.AvgPx = (o.AvgPx * o.CumQty + price * quantity) / cum;
    o.CumQty = cum;
    o.LeavesQty -= quantity;
    const char status = o.LeavesQty == 0 ? '2' : '1';
    o.OrdStatus = status;
    o.ExecType = status;
    if (o.LeavesQty == 0) {
        state.working = false;
    }
    Order report = makeReport(state, status, status, now);
    // Set after makeReport, which clears both fields.
    report.LastPx = price;
    report.LastShares = quantity;
    publish(fx, report, true);
}

// A refused order still takes an OrderID and is kept with status '8', so a later cancel of it can
// be answered as rejected.
Exchange::Effects Exchange::rejectNew(const Order& request, const UserSpec& user, char reason,
                                      const char* text, uint64_t now) {
    Effects fx;
    OrderState state;
    Order& o = state.current;
    takeRequest(o, request, user);
    o.OrderID = m_nextOrderId++;
    o.OrdStatus = '8';
    o.ExecType = '8';
    Order report = makeReport(state, '8', '8', now);
    report.OrdRejReason = reason;
    setFieldText(report.Text, text);
    // An account the user does not have must not get this message in its journal, so the reject
    // then goes out directly.
    publish(fx, report, userHasAccount(user, request.AccountID));
    state.firstAnswer = report;
    if (request.ClOrdID != 0) {
        // A resend of the refused request finds this entry and gets the same answer, without being
        // checked again. A ClOrdID of 0 identifies nothing and is not remembered.
        m_newOrders[{user.userId, request.ClOrdID}] = o.OrderID;
        state.takenClOrdId = request.ClOrdID;
    }
    m_orders.emplace(o.OrderID, state);
    writeLog(LM_INFO, "Simulator - Order - rejected new order - user: %s, ClOrdID: %u, reason: %c, %s",
             user.name.c_str(), request.ClOrdID, reason, text);
    return fx;
}

// Checks the request, refuses a self-trade, acknowledges the order and only then matches it, so
// the acknowledgement precedes any fill. The resend check comes first: it must not take a new id
// or repeat a trade. ClOrdIDs are kept per user, so two users may use the same one.
Exchange::Effects Exchange::newOrder(const Order& request, const UserSpec& user, uint64_t now) {
    if (request.ClOrdID != 0) {
        const auto known = m_newOrders.find({user.userId, request.ClOrdID});
        if (known != m_newOrders.end()) {
            // A resent request: the order exists already; its first answer goes out again.
            Effects fx;
            fx.directMessages.push_back(m_orders.at(known->second).firstAnswer);
            writeLog(LM_INFO,
                     "Simulator - Order - repeated the answer to a resent new order - user: %s, ClOrdID: %u",
                     user.name.c_str(), request.ClOrdID);
            return fx;
        }
    }
    if (!userHasAccount(user, request.AccountID)) {
        return rejectNew(request, user, kRejectInvalidAccount, "Invalid-Account-ID", now);
    }
    if (request.ClOrdID == 0) {
        return rejectNew(request, user, kRejectInvalidClOrdId, "Invalid-Client-Order-ID", now);
    }
    Market* m = market(request.InstrumentID);
    if (!m) {
        return rejectNew(request, user, kRejectInvalidSecurity, "Invalid-Security-ID", now);
    }
    if (request.Side != '1' && request.Side != '2') {
        return rejectNew(request, user, kRejectIncorrectOrderInfo, "Incorrect-Order-Info", now);
    }
    if (!isSupportedOrderType(request.OrdType, request.TimeInForce, m->instr.ordTypeMask)) {
        return rejectNew(request, user, kRejectInvalidOrderType, "Invalid-Order-Type", now);
    }
    if (request.OrderQty <= 0 || request.MinQty < 0 || request.MinQty > request.OrderQty) {
        return rejectNew(request, user, kRejectInvalidOrderSize, "Invalid-Order-Size", now);
    }
    int64_t ticks = 0;
    const bool limit = request.OrdType == kOrdTypeLimit;
    // Only instruments with legs may have a limit price of zero or below. Market orders skip the
    // check and keep ticks at 0.
    if (limit && (!PriceWalk::toTicks(request.Price, m->instr.tickSize, &ticks) ||
                  (m->instr.legs.empty() && ticks <= 0))) {
        return rejectNew(request, user, kRejectInvalidLimitPrice, "Invalid-Limit-Price", now);
    }

    OrderState state;
    state.priceTicks = ticks;
    state.takenClOrdId = request.ClOrdID;
    Order& o = state.current;
    takeRequest(o, request, user);
    // Computed back from the ticks, so the order's price and the book's price level are the same.
    o.Price = limit ? m->walk.priceOf(ticks) : 0.0;
    o.LeavesQty = request.OrderQty;
    // An order that would trade with a resting order of its own account is refused whole, before it
    // trades anything, as exchanges refuse a self-trade.
    const MatchPlan plan = planMatch(*m, o, ticks);
    if (plan.selfTradeWith != 0) {
        return rejectNew(request, user, kRejectIncorrectOrderInfo, selfTradeText(plan.selfTradeWith).c_str(),
                         now);
    }

    Effects fx;
    o.OrderID = m_nextOrderId++;
    setFieldText(o.ExchOrderID, std::string("SIM").append(std::to_string(o.OrderID)));
    setFieldText(o.ExchClOrdID, std::to_string(o.ClOrdID));
    o.OrdStatus = '0';
    o.ExecType = '0';
    state.working = true;

    Order ack = makeReport(state, '0', '0', now);
    publish(fx, ack, true);
    // Taken after publish, so a repeated answer carries the MsgID of the first one.
    state.firstAnswer = ack;
    m_newOrders[{user.userId, o.ClOrdID}] = o.OrderID;
    // The map now holds its own copy. From here on changes must go to stored, since changes to the
    // local state or o would be lost.
    OrderState& stored = m_orders.emplace(o.OrderID, state).first->second;
    writeLog(
        LM_INFO,
        "Simulator - Order - new order - user: %s, OrderID: %u, ClOrdID: %u, account: %u, instrument: %u, "
        "side: %c, qty: %d, price: %f",
        user.name.c_str(), o.OrderID, o.ClOrdID, o.AccountID, o.InstrumentID, o.Side, o.OrderQty, o.Price);

    // An order for 10 with 6 available is canceled with nothing traded. It is acknowledged first,
    // so the client sees it accepted and then canceled.
    if (request.TimeInForce == kTifFok && plan.quantity < stored.current.OrderQty) {
        // Fill or kill: only when the whole quantity is there now.
        Order& so = stored.current;
        stored.working = false;
        so.LeavesQty = 0;
        so.OrdStatus = '4';
        so.ExecType = '4';
        Order killed = makeReport(stored, '4', '4', now);
        setFieldText(killed.Text, "Fill-or-kill order could not be filled");
        publish(fx, killed, true);
        return fx;
    }
    matchIncoming(fx, *m, stored, now);
    return fx;
}

// Lists the fills an order would get now, without changing anything: resting orders priced better
// than the quote's touch first, then the touch for the rest. For a buy of 5 limited at 102, with 2
// offered in the book at 100 and the ask at 101, the plan is 2 at 100 and 3 at 101.
Exchange::MatchPlan Exchange::planMatch(const Market& market, const Order& incoming,
                                        int64_t priceTicks) const {
    MatchPlan plan;
    const bool buy = incoming.Side == '1';
    const bool limit = incoming.OrdType == kOrdTypeLimit;
    // A market order accepts any price; a limit order accepts its own price or better.
    auto within = [&](int64_t p) { return !limit || (buy ? p <= priceTicks : p >= priceTicks); };
    // The displayed quote: its touch takes any quantity, when fills against the quote are on.
    std::optional<int64_t> touch;
    if (m_syntheticFills) {
        const int64_t t = buy ? market.walk.bestAskTicks() : market.walk.bestBidTicks();
        if (within(t)) {
            touch = t;
        }
    }
    int32_t left = incoming.LeavesQty;
    for (const MatchingBook::Resting& r : market.book.opposite(
             incoming.Side, limit ? std::optional<int64_t>(priceTicks) : std::nullopt, left)) {
        if (left <= 0 || (touch && !(buy ? r.priceTicks < *touch : r.priceTicks > *touch))) {
            break; // the touch is as good: it takes the rest
        }
        const auto resting = m_orders.find(r.orderId);
        // Reached only for an order that would really be used, so an own order no better than the
        // touch does not count as a self-trade. Fills planned before it stay in the plan, so
        // callers must look at selfTradeWith before they use them.
        if (resting != m_orders.end() && resting->second.current.AccountID == incoming.AccountID) {
            plan.selfTradeWith = r.orderId;
            return plan;
        }
        const int32_t quantity = std::min(left, r.leaves);
        plan.fills.push_back({r.orderId, r.priceTicks, quantity});
        plan.quantity += quantity;
        left -= quantity;
    }
    if (left > 0 && touch) {
        // Order id 0 marks a fill against the quote, which has no resting order to update.
        plan.fills.push_back({0, *touch, left});
        plan.quantity += left;
    }
    return plan;
}

// Plans again and carries the plan out. For a new order nothing has moved since the first plan, so
// the result is the same. Trades happen at the resting or quoted price, not at the incoming
// order's limit.
void Exchange::matchIncoming(Effects& fx, Market& market, OrderState& state, uint64_t now) {
    const MatchPlan plan = planMatch(market, state.current, state.priceTicks);
    // Callers refuse a self-trade before they get here; an order that would make one trades nothing.
    if (plan.selfTradeWith == 0) {
        for (const PlannedFill& f : plan.fills) {
            const double price = market.walk.priceOf(f.priceTicks);
            if (f.restingOrderId != 0) {
                OrderState& resting = m_orders.at(f.restingOrderId);
                // Worked out before fill lowers LeavesQty; computed afterwards it would subtract
                // the quantity twice. With 5 resting and 2 taken, the book keeps 3.
                const int32_t left = resting.current.LeavesQty - f.quantity;
                if (left > 0) {
                    market.book.reduce(f.restingOrderId, left);
                } else {
                    market.book.remove(f.restingOrderId);
                }
                fill(fx, resting, price, f.quantity, now);
            }
            fill(fx, state, price, f.quantity, now);
            recordTrade(fx, market, price, f.quantity, now);
            writeLog(LM_INFO,
                     "Simulator - Order - trade - OrderID: %u, account: %u, side: %c, qty: %d, price: %f, "
                     "against: "
                     "%s %u",
                     state.current.OrderID, state.current.AccountID, state.current.Side, f.quantity, price,
                     f.restingOrderId != 0 ? "order" : "the quote", f.restingOrderId);
        }
    }
    finishUnfilled(fx, market, state, now);
}

// Decides what happens to the quantity matching left over: a plain limit order rests in the book,
// the others end here. A fill-and-kill order for 5 that got 3 ends with CumQty 3, LeavesQty 0 and
// status '4'.
void Exchange::finishUnfilled(Effects& fx, Market& market, OrderState& state, uint64_t now) {
    Order& o = state.current;
    if (o.LeavesQty <= 0) {
        return;
    }
    if (o.OrdType == kOrdTypeMarket || o.TimeInForce == kTifFak || o.TimeInForce == kTifFok) {
        // Nothing left to take: the rest of a market or fill-and-kill order is canceled.
        o.LeavesQty = 0;
        o.OrdStatus = '4';
        state.working = false;
        Order report = makeReport(state, '4', '4', now);
        setFieldText(report.Text, "Remaining quantity canceled");
        publish(fx, report, true);
        return;
    }
    market.book.add(o.OrderID, o.Side, state.priceTicks, o.LeavesQty);
}

// Answers a refused amend or cancel and leaves the order unchanged. It builds the message from the
// request instead of using makeReport, so no ExecID is used and the order is not marked for
// saving. A null state means no order was found: the status is then '8' and fees and margin stay
// zero.
Exchange::Effects Exchange::cancelReject(const Order& request, const UserSpec& user, const OrderState* state,
                                         char reason, const char* text, uint64_t now) {
    Effects fx;
    Order r;
    zeroRecord(r);
    r.MsgType = '9';
    r.OrdStatus = state ? state->current.OrdStatus : '8';
    r.OrdRejReason = reason;
    r.AccountID = request.AccountID;
    r.StrategyID = request.StrategyID;
    r.InstrumentID = request.InstrumentID;
    r.ClOrdID = request.ClOrdID;
    r.OrderID = request.OrderID;
    r.TransactTime = now;
    r.OrderInfoMask = request.OrderInfoMask;
    if (state) {
        r.Fees = state->current.Fees;
        r.Margin = state->current.Margin;
    }
    std::memcpy(&r.ReserveBits, &request.ReserveBits, kReserveBlockLength);
    r.UserID = user.userId;
    setFieldText(r.Text, text);
    publish(fx, r, userHasAccount(user, request.AccountID));
    writeLog(LM_INFO,
             "Simulator - Order - cancel reject - user: %s, OrderID: %u, ClOrdID: %u, reason: %c, %s",
             user.name.c_str(), request.OrderID, request.ClOrdID, reason, text);
    return fx;
}

namespace {

// Why an order that no longer works cannot be amended or canceled.
char finishedReason(char ordStatus) {
    // Orders ended by endOrder with '3' or 'C' have no reason of their own and fall to the
    // default.
    switch (ordStatus) {
    case '2':
        return kRejectOrderFilled;
    case '4':
        return kRejectOrderCanceled;
    case '8':
        return kRejectOrderRejected;
    default:
        return kRejectInvalidOrderState;
    }
}

const char* reasonText(char reason) {
    switch (reason) {
    case kRejectOrderFilled:
        return "Order-Is-Filled";
    case kRejectOrderCanceled:
        return "Order-Is-Canceled";
    case kRejectOrderRejected:
        return "Order-Is-Rejected";
    default:
        return "Invalid-Order-State";
    }
}

} // namespace

// Validates everything before it changes the order, so a refused amendment leaves it working on
// its old terms. An order of an account the user does not have is answered like an unknown one.
Exchange::Effects Exchange::amendOrder(const Order& request, const UserSpec& user, uint64_t now) {
    const auto it = m_orders.find(request.OrderID);
    if (it == m_orders.end() || !userHasAccount(user, it->second.current.AccountID)) {
        return cancelReject(request, user, nullptr, kRejectOrderNotFound, "Order-Not-Found", now);
    }
    OrderState& state = it->second;
    Order& o = state.current;
    if (!state.working) {
        const char reason = finishedReason(o.OrdStatus);
        return cancelReject(request, user, &state, reason, reasonText(reason), now);
    }
    Market& m = *market(o.InstrumentID);
    // The new quantity is the order's total, fills included. With 4 of 10 filled, a request for 4
    // is refused and one for 7 leaves 3 open.
    if (request.OrderQty <= 0 || request.OrderQty <= o.CumQty) {
        return cancelReject(request, user, &state, kRejectInvalidOrderSize, "Invalid-Order-Size", now);
    }
    int64_t ticks = 0;
    if (!PriceWalk::toTicks(request.Price, m.instr.tickSize, &ticks) ||
        (m.instr.legs.empty() && ticks <= 0)) {
        return cancelReject(request, user, &state, kRejectInvalidLimitPrice, "Invalid-Limit-Price", now);
    }

    const bool priceChanged = ticks != state.priceTicks;
    const int32_t leaves = request.OrderQty - o.CumQty;
    const bool larger = leaves > o.LeavesQty;
    if (priceChanged) {
        // The plan is made on a copy with the new quantity, so the real order stays untouched if
        // this shows a self-trade.
        Order moved = o;
        moved.LeavesQty = leaves;
        const MatchPlan plan = planMatch(m, moved, ticks);
        if (plan.selfTradeWith != 0) {
            // The order stays as it was.
            return cancelReject(request, user, &state, kRejectIncorrectOrderInfo,
                                selfTradeText(plan.selfTradeWith).c_str(), now);
        }
    }

    Effects fx;
    // The old id must be saved before the next line overwrites it. The entry in m_newOrders stays
    // under the first ClOrdID.
    o.OrigClOrdID = o.ClOrdID;
    o.ClOrdID = request.ClOrdID;
    o.Price = m.walk.priceOf(ticks);
    o.Price2 = request.Price2;
    o.OrderQty = request.OrderQty;
    o.LeavesQty = leaves;
    o.OrdStatus = '5';
    o.ExecType = '5';
    state.priceTicks = ticks;
    Order report = makeReport(state, '5', '5', now);
    // Sent before matching, so the client learns of the new terms before any fill at the new
    // price.
    publish(fx, report, true);
    writeLog(LM_INFO, "Simulator - Order - replaced - OrderID: %u, qty: %d, price: %f", o.OrderID, o.OrderQty,
             o.Price);
    if (priceChanged) {
        // A new price may cross; the order loses its place either way.
        m.book.remove(o.OrderID);
        matchIncoming(fx, m, state, now);
    } else if (larger) {
        m.book.add(o.OrderID, o.Side, ticks, leaves);
    } else {
        // A smaller or equal quantity at the same price only updates the resting amount.
        m.book.reduce(o.OrderID, leaves);
    }
    return fx;
}

// Ends a working order at the client's request; what was filled before stays in CumQty and AvgPx.
// The order leaves the book before its state changes, so it cannot be matched after the report.
Exchange::Effects Exchange::cancelOrder(const Order& request, const UserSpec& user, uint64_t now) {
    const auto it = m_orders.find(request.OrderID);
    if (it == m_orders.end() || !userHasAccount(user, it->second.current.AccountID)) {
        return cancelReject(request, user, nullptr, kRejectOrderNotFound, "Order-Not-Found", now);
    }
    OrderState& state = it->second;
    Order& o = state.current;
    if (!state.working) {
        const char reason = finishedReason(o.OrdStatus);
        return cancelReject(request, user, &state, reason, reasonText(reason), now);
    }
    Effects fx;
    market(o.InstrumentID)->book.remove(o.OrderID);
    o.OrigClOrdID = o.ClOrdID;
    o.ClOrdID = request.ClOrdID;
    o.LeavesQty = 0;
    o.OrdStatus = '4';
    o.ExecType = '4';
    state.working = false;
    Order report = makeReport(state, '4', '4', now);
    publish(fx, report, true);
    writeLog(LM_INFO, "Simulator - Order - canceled - OrderID: %u", o.OrderID);
    return fx;
}

// Fills resting orders that the moved quote has reached, whole and at their own price. A buy
// resting at 100 is filled at 100 when the ask falls to 99. With synthetic fills off, resting
// orders trade only with incoming ones.
void Exchange::sweepCrossed(Effects& fx, Market& market, uint64_t now) {
    if (!m_syntheticFills || market.book.size() == 0) {
        return;
    }
    for (const MatchingBook::Resting& r :
         market.book.crossedBy(market.walk.bestBidTicks(), market.walk.bestAskTicks())) {
        market.book.remove(r.orderId);
        OrderState& state = m_orders.at(r.orderId);
        const double price = market.walk.priceOf(r.priceTicks);
        // Read before fill, which brings LeavesQty down to 0; recordTrade needs the full amount
        // afterwards.
        const int32_t quantity = state.current.LeavesQty;
        fill(fx, state, price, quantity, now);
        recordTrade(fx, market, price, quantity, now);
        writeLog(
            LM_INFO,
            "Simulator - Order - trade - OrderID: %u, account: %u, side: %c, qty: %d, price: %f, against: "
            "the quote it rested in",
            state.current.OrderID, state.current.AccountID, state.current.Side, quantity, price);
    }
}

// Moves one quote by a step of its random walk. The order is fixed: the day change first, then the
// step, then the sweep, which must see the new quote. An unknown instrument gives an empty result.
Exchange::Effects Exchange::stepMarket(uint32_t instrumentId, uint64_t now) {
    Effects fx;
    Market* m = market(instrumentId);
    if (!m) {
        return fx;
    }
    keepSession(fx, *m, now);
    m_changedMarkets.insert(instrumentId);
    const PriceWalk::Change change = m->walk.step();
    fx.quoteChanges[instrumentId] |= change.bits;
    if (change.trade.happened) {
        // This trade comes from the walk itself, so it goes straight to the history; recordTrade
        // would hand it to the walk a second time.
        m->history.addTrade(static_cast<uint32_t>(now), change.trade.price, change.trade.volume);
        fx.tradedInstruments.insert(instrumentId);
    }
    sweepCrossed(fx, *m, now);
    return fx;
}

// Moves the quote to a given price and fills the orders this crosses. The move itself is not a
// trade: the instrument is listed as traded only if the sweep fills something.
Exchange::Effects Exchange::setPrice(uint32_t instrumentId, double price, uint64_t now) {
    Effects fx;
    Market* m = market(instrumentId);
    if (!m) {
        return fx;
    }
    keepSession(fx, *m, now);
    m_changedMarkets.insert(instrumentId);
    fx.quoteChanges[instrumentId] |= m->walk.setPrice(price).bits;
    // The day's bar follows the price the market was moved to, as the quote's high and low do.
    m->history.addPrint(static_cast<uint32_t>(now), m->walk.quote().prices[QuoteState::LastPx]);
    sweepCrossed(fx, *m, now);
    return fx;
}

// Ends a working order without a client request, so its ClOrdID stays as it is. Only '3' (done for
// day) and 'C' (expired) are accepted; another status, an unknown id or a finished order gives an
// empty result and leaves *ended false. The ended pointer may be null.
Exchange::Effects Exchange::endOrder(uint32_t orderId, char status, uint64_t now, bool* ended) {
    Effects fx;
    if (ended) {
        *ended = false;
    }
    const auto it = m_orders.find(orderId);
    if ((status != '3' && status != 'C') || it == m_orders.end() || !it->second.working) {
        return fx;
    }
    OrderState& state = it->second;
    Order& o = state.current;
    market(o.InstrumentID)->book.remove(o.OrderID);
    o.LeavesQty = 0;
    o.OrdStatus = status;
    o.ExecType = status;
    state.working = false;
    Order report = makeReport(state, status, status, now);
    setFieldText(report.Text, status == '3' ? "Done for day" : "Expired");
    publish(fx, report, true);
    writeLog(LM_INFO, "Simulator - Order - ended with status %c - OrderID: %u", status, o.OrderID);
    if (ended) {
        *ended = true;
    }
    return fx;
}

} // namespace quorvex::sim
