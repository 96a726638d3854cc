#pragma once
// The caches the trade client keeps for the windows, in one set: instruments, quotes, accounts, order
// books, currencies, subscriptions, bar and tick requests, the main window's chart series and the logical
// positions. The trade client owns one set and is the only one to touch its members; windows read copies
// through the trade client's readers.
//
// Which lock guards what:
// - records the network thread changes in place (quotes, accounts, currencies, subscription counts, request
//   entries) are RecordMaps: held by value, changed and copied under the map's mutex;
// - definitions are never changed once cached, and an order book locks itself for each call, so both stay
//   in GuardedHashMaps whose values live as long as the set (the position book keeps definition pointers);
// - the logical positions lock themselves, each detail with its own mutex; the live bars have one mutex.

#include "app/core/GuardedHashMap.h"
#include "client/core/CacheLookup.h"
#include "client/core/DataAdaptor.h"
#include "client/core/LiveBars.h"
#include "client/core/LogicalPositionBook.h"
#include "client/core/RecordMap.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/OrderBook.h"
#include "client/wire/SessionRecords.h"

#include <cstdint>
#include <string>

// What the trade client keeps per bar request; the chart counts the bars it receives and ends the entry
// once its request is complete.
struct BarRequestEntry {
    char update = 0;
    char BarType = 0;
    char RequestType = 0;
    std::uint32_t RequestID = 0;
    std::uint32_t StartTime = 0;
    std::uint32_t EndTime = 0;
    std::uint16_t Count = 0;
    char SortOrder = 0;
    char Subscribe = 0;
    std::uint16_t Received = 0;
};

// What the trade client keeps per tick request.
struct TickRequestEntry {
    char RequestType = 0;
    std::uint32_t RequestID = 0;
    std::uint32_t StartTime = 0;
    std::uint32_t EndTime = 0;
    std::uint16_t Count = 0;
    char SortOrder = 0;
};

struct TradeClientCaches {
    explicit TradeClientCaches(PositionBookHost& host) : logicalPositions(host) {}
    TradeClientCaches(const TradeClientCaches&) = delete;
    TradeClientCaches& operator=(const TradeClientCaches&) = delete;

    GuardedHashMap<std::uint32_t, SecurityDefinition> securities;
    RecordMap<std::uint32_t, MarketDataRecord> marketData;
    RecordMap<std::uint32_t, AccountRecord> accounts;
    GuardedHashMap<std::uint32_t, OrderBook> orderBooks;
    RecordMap<std::string, std::uint32_t> currenciesByCode;
    RecordMap<std::uint32_t, CurrencyRecord> currenciesById;
    RecordMap<std::uint32_t, std::int32_t> subscriptions; // reference count per instrument
    RecordMap<std::uint32_t, BarRequestEntry> barDataRequests;
    RecordMap<std::uint32_t, TickRequestEntry> tickDataRequests;
    DataAdaptorCaches adaptors; // the main window's chart series; only the main thread touches them
    LogicalPositionBook logicalPositions;
    LiveBars liveBars; // the charts' live bars, fed every trade
};
