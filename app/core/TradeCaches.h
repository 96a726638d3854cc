#pragma once
// What the shared helpers of the foundation read of the trade client: its instruments, quotes, accounts
// and order books, and the logged-on user's name. The helpers that need it take it as an argument; the
// trade client implements it, tests implement it with plain maps.
//
// Every reader returns a copy taken under the lock of the cache that holds the record, so a caller on any
// thread may keep it while the network thread goes on changing the original.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/SessionRecords.h"

#include <functional>
#include <optional>
#include <string>

class OrderBook;

class TradeCaches {
public:
    virtual ~TradeCaches() = default;

    // The instrument's definition by SecurityID (an order's InstrumentID); empty when not cached.
    virtual std::optional<SecurityDefinition> security(unsigned securityId) const = 0;
    // The instrument's merged quote; empty when none is kept.
    virtual std::optional<MarketDataRecord> marketData(unsigned instrumentId) const = 0;
    // The account by AccountID; empty when not cached.
    virtual std::optional<AccountRecord> account(unsigned accountId) const = 0;
    // Runs visit on the instrument's order book and returns true; false (visit not run) when it has none.
    // The book locks itself for each of its calls and returns copies; visit must not keep the reference.
    virtual bool withOrderBook(unsigned instrumentId,
                               const std::function<void(const OrderBook&)>& visit) const = 0;
    // The name of the logged-on user.
    virtual std::string userName() const = 0;
};
