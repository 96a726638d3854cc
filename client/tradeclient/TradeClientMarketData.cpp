// Market-data subscriptions with their reference counts, the quote merge with local ticks and position
// revaluation, bar and tick requests with their answers, and the account and position updates the server
// pushes.

#include "client/tradeclient/TradeClient.h"

#include "app/core/Logger.h"
#include "client/core/TradeUpdate.h"

#include <ace/Log_Msg.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// The clamp keeps every use of the result as an index into Legs inside the array: a negative
// LegNumber gives 0 and one above kMaxLegs gives kMaxLegs.
int legCount(const SecurityDefinition& definition) {
    return std::clamp<int>(definition.LegNumber, 0, kMaxLegs);
}

} // namespace

// ---- subscriptions -----------------------------------------------------------------------------------

bool TradeClient::subscribeMarketData(int instrumentId, bool subscribe) {
    // One lock covers the legs and the instrument itself, so two callers cannot interleave their
    // changes to the counts.
    std::lock_guard<std::mutex> lock(m_subscriptionMutex);
    const auto id = static_cast<std::uint32_t>(instrumentId);
    // An instrument with legs counts one reference on each leg as well as on itself. Subscribing a
    // two-leg spread therefore changes three counts, and unsubscribing it takes the same three
    // back. An unknown instrument has no legs to walk and only its own count changes.
    if (const SecurityDefinition* definition = m_caches.securities.find(id)) {
        const int legs = legCount(*definition);
        for (int i = 0; i < legs; ++i) {
            changeSubscription(definition->Legs[i].SecurityID, subscribe);
        }
    }
    // The return value speaks for the instrument itself; the outcome of each leg shows only in the
    // log line that changeSubscription writes.
    return changeSubscription(id, subscribe);
}

// Keeps one server subscription per instrument however many callers want it: only the step from 0
// to 1 sends a request and only the step from 1 to 0 sends a cancel. With two windows on one
// instrument the counts run 1, 2, 1, 0, and messages go out at the first and the last step.
bool TradeClient::changeSubscription(std::uint32_t instrumentId, bool subscribe) {
    // Called under m_subscriptionMutex: the count cannot change between the look-up and the change.
    bool sent = false;
    bool result = true;
    // Stays -1, and is logged so, when an unsubscribe finds no reference to take back.
    int count = -1;
    if (subscribe) {
        // A missing entry is created at 0 and then raised, so the first subscriber sees 1. The
        // entry stays even when the send below fails, which leaves it among the keys that
        // resubscribeMarketData walks.
        m_caches.subscriptions.modify(
            instrumentId, [] { return std::int32_t{0}; }, [&count](std::int32_t& n, bool) { count = ++n; });
        if (count == 1) {
            sent = true;
            result = sendMarketDataRequest(instrumentId, true);
        }
    } else if (m_caches.subscriptions.find(instrumentId).value_or(0) > 0) {
        // Reached only with a count above 0, so an unsubscribe too many can neither drive the
        // count negative nor send a second cancel.
        m_caches.subscriptions.update(instrumentId, [&count](std::int32_t& n) { count = --n; });
        if (count == 0) {
            // The entry must go at 0, because resubscribeMarketData asks for every key in this
            // cache without looking at its count.
            m_caches.subscriptions.erase(instrumentId);
            sent = true;
            result = sendMarketDataRequest(instrumentId, false);
        }
    }
    writeLog(
        LM_INFO,
        "Trade Client - Subscribe market data for instrument: %d, ref count: %d, send: %s - (subscribe: %s)",
        static_cast<int>(instrumentId), count, boolText(sent), boolText(subscribe));
    // A change that only moved the count had nothing to send and so counts as success.
    return sent ? result : true;
}

// Sends the bare request and leaves the counts alone; changeSubscription does the counting, and
// the recovery relies on being able to send without counting again.
bool TradeClient::sendMarketDataRequest(std::uint32_t instrumentId, bool subscribe) {
    MarketDataRequest request;
    zeroRecord(request);
    request.MsgType = subscribe ? MARKET_DATA_REQUEST : MARKET_DATA_CANCEL;
    request.InstrumentID = instrumentId;
    return send(request);
}

// Asks again for each instrument that still has references, one request each whatever its count.
// Legs need no special care here, since they have entries of their own. The first failed send
// stops the walk and returns false, with the remaining instruments not asked for.
bool TradeClient::resubscribeMarketData() {
    writeLog(LM_INFO, "Trade Client - Recover all the market data subscriptions");
    for (const std::uint32_t id : m_caches.subscriptions.keys()) {
        writeLog(LM_INFO, "Trade Client - Send market data request for instrument: %d", static_cast<int>(id));
        if (!sendMarketDataRequest(id, true)) {
            return false;
        }
    }
    return true;
}

// ---- quotes ------------------------------------------------------------------------------------------

void TradeClient::onMarketDataUpdate(const MarketDataUpdate& update) {
    // The definition is looked up first because the trade test and the live bars below both need
    // it; a quote for an unknown instrument is dropped before it touches the cache.
    const SecurityDefinition* definition = m_caches.securities.find(update.SecurityID);
    if (definition == nullptr) {
        writeLog(LM_ERROR, "Trade Client - Market Data Update - can't find the definition for security: %u",
                 update.SecurityID);
        return;
    }
    // The quote is merged under its cache's lock, so a window copying it never sees half an update; the
    // rest works on a copy of the merged quote.
    std::int32_t previousTotal = 0;
    MarketDataRecord merged;
    // The callback does as little as it can under the cache's lock: it saves the old day total,
    // merges and copies. Ticks, revaluation and bars follow outside it, working from the copy.
    m_caches.marketData.modify(
        update.SecurityID, [&update] { return MarketDataRecord(update.SecurityID); },
        [&](MarketDataRecord& record, bool created) {
            // The old total has to be read before record.update overwrites it. For a record
            // created just now it stays 0, which the volume rule below takes as "no earlier total
            // known".
            if (!created) {
                previousTotal = record.Quantities[3];
            }
            record.update(update);
            merged = record;
        });
    const MarketDataRecord* record = &merged;
    // Only an update that moved the last trade counts: one that changed the book alone must not count the
    // previous trade's quantity again.
    if (isTradeUpdate(*definition, *record)) {
        // Of the quantities, index 3 is the day's total and index 2 the last trade's own quantity.
        // With a previous total of 1000 and a new one of 1012 the tick gets 12, which also covers
        // trades merged into one update. With no previous total, or one that fell from 5000 to 3,
        // the tick gets lastVol; otherwise the first quote received would book the whole day's
        // volume as one trade.
        const std::int32_t total = record->Quantities[3];
        const std::int32_t lastVol = record->Quantities[2];
        TickRecord tick{};
        tick.Time = update.Time;
        tick.Price = record->Prices[5];
        // A day total that fell (a new session) says nothing about this trade: its own quantity does.
        tick.Volume = previousTotal != 0 && total >= previousTotal ? total - previousTotal : lastVol;
        if (receiverList(ReceiverKind::TickData).size() != 0) {
            feedTick(update.SecurityID, tick); // only tick charts take local ticks
        }
        // Positions are revalued only when the update carried a last price; a trade update without
        // that bit leaves their value as it is.
        if (record->ChangedMask.test(kMdBitLastPx)) {
            revalueLogicalPositions(update.SecurityID, record->Prices[5]);
        }
        // The bars are fed whether or not any tick chart listens, so this stays outside the
        // receiver check above.
        m_caches.liveBars.feed(*definition, *record);
    }
    // One queued event per window and instrument: the window reads the newest quote when it comes.
    receiverList(ReceiverKind::MarketData).postCoalesced<MarketDataUpdateEvent>(update.SecurityID);
}

// Wraps one local trade in the message type the server uses for ticks and hands it to onTickData,
// so tick charts get local and requested ticks by the same path.
void TradeClient::feedTick(std::uint32_t instrumentId, const TickRecord& tick) {
    // The tick message is some 2.9 kB; built once per thread instead of on every trade.
    thread_local TickData data;
    // The buffer still holds the previous trade of this thread, so it is cleared before each use.
    zeroRecord(data);
    data.MsgType = TICK_DATA_UPDATE;
    // 100 is the value by which onTickData recognises a live tick and logs it at debug level
    // instead of info.
    data.Completed = 100;
    // Zero because no tick request stands behind a local tick.
    data.RequestID = 0;
    data.Instrument = instrumentId;
    data.UpdateTime = tick.Time;
    data.ItemNumber = 1;
    data.Ticks[0] = tick;
    onTickData(data);
}

// Finds the positions by the end of their key, so a single trade updates the instrument's
// positions in every account and strategy. The cost is a walk over all positions for each trade
// that moves the price.
void TradeClient::revalueLogicalPositions(std::uint32_t instrumentId, double lastPx) {
    // Keys end in "-" and the instrument id: "-12" must not match the key of instrument 112.
    char text[16];
    // The longest text, "-4294967295", takes 11 characters and a terminator, so it is never cut in
    // the 16-byte buffer and the returned length is the true length of the suffix.
    const int length = std::snprintf(text, sizeof text, "-%u", static_cast<unsigned>(instrumentId));
    const std::string_view suffix(text, static_cast<std::size_t>(length));
    for (const auto& [key, position] : m_caches.logicalPositions.allPositions()) {
        if (!std::string_view(key).ends_with(suffix)) {
            continue;
        }
        position->updateLastPrice(lastPx, false);
        // Posted after the price is set, so the snapshot taken there shows the new value. It
        // returns early when no window listens, but the position itself has been updated by then.
        postLogicalPosition(position->getAccountID(), position->getStrategyID(), instrumentId);
    }
}

// ---- live bars -----------------------------------------------------------------------------------------

bool TradeClient::startLiveBar(std::uint32_t instrumentId, char barType) {
    // These bars are built locally from the trades that onMarketDataUpdate feeds in; they are
    // separate from the bar history that requestBarData asks the server for.
    return m_caches.liveBars.start(instrumentId, barType);
}

void TradeClient::stopLiveBar(std::uint32_t instrumentId, char barType) {
    m_caches.liveBars.stop(instrumentId, barType);
}

std::optional<BarRecord> TradeClient::liveBar(std::uint32_t instrumentId, char barType) const {
    return m_caches.liveBars.lastBar(instrumentId, barType);
}

std::vector<BarRecord> TradeClient::liveBars(std::uint32_t instrumentId, char barType) const {
    return m_caches.liveBars.bars(instrumentId, barType);
}

// ---- bars and ticks ----------------------------------------------------------------------------------

bool TradeClient::requestBarData(char barType, int instrumentId, bool update, char requestType,
                                 std::uint32_t requestId, std::uint32_t start, std::uint32_t end,
                                 std::uint16_t count, bool ascending, bool subscribe) {
    // The request is written twice: as the message for the server and as an entry kept under its
    // RequestID. The update flag goes only into the entry, so the server never sees it.
    BarDataRequest request;
    zeroRecord(request);
    request.MsgType = BAR_DATA_REQUEST;
    request.BarType = barType;
    request.RequestType = requestType;
    request.RequestID = requestId;
    request.InstrumentID = static_cast<std::uint32_t>(instrumentId);
    request.StartTime = start;
    request.EndTime = end;
    request.Count = count;
    // Ascending is sent as 0 and descending as 1, so a zeroed request means ascending.
    request.SortOrder = ascending ? 0 : 1;
    request.Subscribe = subscribe ? 1 : 0;
    BarRequestEntry entry;
    entry.update = update ? 1 : 0;
    entry.BarType = barType;
    entry.RequestType = requestType;
    entry.RequestID = requestId;
    entry.StartTime = start;
    entry.EndTime = end;
    entry.Count = count;
    entry.SortOrder = static_cast<char>(request.SortOrder);
    entry.Subscribe = static_cast<char>(request.Subscribe);
    // Stored before the send, so an answer that comes at once already finds its entry. The entry
    // stays when the send fails.
    m_caches.barDataRequests.set(requestId, entry);
    return send(request);
}

// The cancel names its target by instrument and bar type; RequestID stays zero, and the entry
// stored by requestBarData is not touched.
bool TradeClient::cancelBarData(int instrumentId, char barType) {
    BarDataRequest request;
    zeroRecord(request);
    request.MsgType = BAR_DATA_CANCEL;
    request.BarType = barType;
    request.InstrumentID = static_cast<std::uint32_t>(instrumentId);
    return send(request);
}

bool TradeClient::requestTickData(int instrumentId, bool sort, std::uint16_t count, char requestType,
                                  std::uint32_t requestId, std::uint32_t start, std::uint32_t end) {
    TickDataRequest request;
    zeroRecord(request);
    request.MsgType = TICK_DATA_REQUEST;
    request.RequestType = requestType;
    request.RequestID = requestId;
    request.InstrumentID = static_cast<std::uint32_t>(instrumentId);
    request.StartTime = start;
    request.EndTime = end;
    request.Count = count;
    // The flag is passed on as it is, true as 1. In requestBarData it is the other way round,
    // where a true ascending becomes 0, so the two arguments cannot be swapped freely.
    request.SortOrder = sort ? 1 : 0;
    TickRequestEntry entry;
    entry.RequestType = requestType;
    entry.RequestID = requestId;
    entry.StartTime = start;
    entry.EndTime = end;
    entry.Count = count;
    entry.SortOrder = static_cast<char>(request.SortOrder);
    // Kept by RequestID and stored before the send, as for bars.
    m_caches.tickDataRequests.set(requestId, entry);
    return send(request);
}

// Passes a bar answer to the bar windows only if its instrument is known and its type is accepted;
// a refused message ends here with an error line, and no window is told. Zero characters are
// logged as a blank, since a zero byte would end the log text early.
void TradeClient::onBarData(const BarData& data) {
    writeLog(LM_INFO,
             "Trade Client - Bar Data - MsgType: %c, RequestID: %d, Instrument: %d, BarDataType: %c, "
             "ItemNumber: %d, "
             "Completed: %d",
             data.MsgType, static_cast<int>(data.RequestID), static_cast<int>(data.Instrument),
             data.BarDataType ? data.BarDataType : ' ', static_cast<int>(data.ItemNumber),
             static_cast<int>(data.Completed));
    if (m_caches.securities.find(data.Instrument) == nullptr) {
        writeLog(LM_ERROR, "Trade Client - Bar Data Update - can't find the definition for security: %u",
                 data.Instrument);
        return;
    }
    if (!isAcceptedBarType(data.BarDataType)) {
        writeLog(LM_ERROR, "Trade Client - Bar Data - the bar data update type is invalid - %c",
                 data.BarDataType ? data.BarDataType : ' ');
        return;
    }
    receiverList(ReceiverKind::BarData).post(BarDataUpdateEvent(data));
}

void TradeClient::onTickData(const TickData& data) {
    // A live tick comes with every trade: its debug line is not even formatted unless debug lines are kept.
    const int priority = data.Completed == 100 ? LM_DEBUG : LM_INFO;
    // Only the formatting is skipped when the priority is off; the checks and the delivery below
    // run in either case.
    if (ACE_LOG_MSG->log_priority_enabled(static_cast<ACE_Log_Priority>(priority))) {
        writeLog(priority,
                 "Trade Client - Tick Data - MsgType: %c, RequestID: %d, Instrument: %d, ItemNumber: %d, "
                 "Completed: %d",
                 data.MsgType, static_cast<int>(data.RequestID), static_cast<int>(data.Instrument),
                 static_cast<int>(data.ItemNumber), static_cast<int>(data.Completed));
    }
    // Applies to local ticks too, although onMarketDataUpdate has already found their definition,
    // because answers from the server enter here as well.
    if (m_caches.securities.find(data.Instrument) == nullptr) {
        writeLog(LM_ERROR, "Trade Client - Tick Data Update - can't find the definition for security: %u",
                 data.Instrument);
        return;
    }
    // The event carries the whole tick message: not built when no tick chart listens.
    if (receiverList(ReceiverKind::TickData).size() != 0) {
        receiverList(ReceiverKind::TickData).post(TickDataUpdateEvent(data));
    }
}

// Summaries go to the same receiver list as bar data, so a bar window must handle both event
// types. No definition is looked up here.
void TradeClient::onBarSummary(const BarSummary& summary) {
    writeLog(LM_DEBUG, "Trade Client - Bar Summary - MsgType: %c, ChangeBits: %d, SecurityID: %d",
             summary.MsgType, static_cast<int>(summary.ChangeBits), static_cast<int>(summary.SecurityID));
    receiverList(ReceiverKind::BarData).post(BarSummaryUpdateEvent(summary));
}

// ---- account and position updates --------------------------------------------------------------------

void TradeClient::onLiquidityUpdate(const LiquidityUpdate& update) {
    writeLog(LM_DEBUG,
             "Trade Client - Liquidity Update - MsgType: %c, AccountID: %d, CurrencyID: %d, SODLiquidity: %f",
             update.MsgType, static_cast<int>(update.AccountID), static_cast<int>(update.CurrencyID),
             update.SODLiquidity);
    // The account is changed before the event is posted, so a window that reads it on receiving
    // the event finds the new figures. SODLiquidity is kept in the field SODNLV, and the two
    // levels are narrowed to float.
    m_caches.accounts.update(update.AccountID, [&update](AccountRecord& account) {
        account.SODNLV = update.SODLiquidity;
        account.WarningLevel = static_cast<float>(update.WarningLevel);
        account.ForceFlatLevel = static_cast<float>(update.ForceFlatLevel);
    });
    receiverList(ReceiverKind::Liquidity)
        .post(LiquidityUpdateEvent(static_cast<int>(update.AccountID), update.SODLiquidity));
}

// Only forwarded, without touching the account cache; it shares the receiver list with the reports
// from onPositionUpdate.
void TradeClient::onCnLiquidityUpdate(const LiquidityUpdate& update) {
    receiverList(ReceiverKind::CnPosition).post(CnLiquidityUpdateEvent(update));
}

// Logs the report and forwards it whole; neither the account cache nor the logical positions are
// changed by it.
void TradeClient::onPositionUpdate(const PositionUpdate& update) {
    writeLog(
        LM_INFO,
        "Trade Client - Position Update - MsgType: %c, ResultFlag: %c, PositionType: %c, HedgeFlag: %c, "
        "UserID: "
        "%u, AccountID: %u, RequestID: %u, InstrumentID: %u, ExchangeAccount = %s, Qty: %d, TodayQty: %d, "
        "YesterdayQty: %d, AvaiableQty: %d, AvgPrice: %f, Margin: %f, RealizedProfit: %f, UnrealizedProfit: "
        "%f",
        update.MsgType, update.ResultFlag ? update.ResultFlag : ' ',
        update.PositionType ? update.PositionType : ' ', update.HedgeFlag ? update.HedgeFlag : ' ',
        update.UserID, update.AccountID, update.RequestID, update.InstrumentID,
        std::string(fieldText(update.ExchangeAccount)).c_str(), static_cast<int>(update.Qty),
        static_cast<int>(update.TodayQty), static_cast<int>(update.YesterdayQty),
        static_cast<int>(update.AvaiableQty), update.AvgPrice, update.Margin, update.RealizedProfit,
        update.UnrealizedProfit);
    receiverList(ReceiverKind::CnPosition).post(CnPositionReportEvent(update));
}

// Keeps the account cache and the default account in step with the server. Only type 'D' changes
// anything here; other types are just passed on to the windows.
void TradeClient::onUserAccountRelationUpdate(const UserAccountRelationUpdate& update) {
    writeLog(LM_INFO,
             "Trade Client - User Account Relation Update - MsgType: %c, UpdateType: %c, RequestID: %d, "
             "UserID: %d, "
             "AccountID: %d",
             update.MsgType, update.UpdateType ? update.UpdateType : ' ', static_cast<int>(update.RequestID),
             static_cast<int>(update.UserID), static_cast<int>(update.AccountID));
    if (update.UpdateType == 'D') {
        // The account must leave the cache before the values are read below, or it could be chosen
        // as its own successor.
        m_caches.accounts.invalidate(update.AccountID);
        // With accounts 7 and 9 and 7 as the default, removing 7 makes 9 the default, while
        // removing 9 leaves 7 in place. When none is left the default is zeroed, so its AccountID
        // is 0.
        if (m_defaultAccount.AccountID == update.AccountID) {
            const std::vector<AccountRecord> left = m_caches.accounts.values();
            if (left.empty()) {
                zeroRecord(m_defaultAccount);
            } else {
                m_defaultAccount = left.front();
            }
        }
    }
    // Posted last, so windows that react to it see the cache and the default account already
    // changed.
    receiverList(ReceiverKind::AccountRelation)
        .post(UserAccountRelationUpdateEvent(update.AccountID, update.UpdateType));
}
