/*
 * Stands in for the trade caches with plain maps that a test fills directly or through the add
 * helpers. Lookups by id return a copy in an optional, so a missing id reads as an empty optional.
 * Order books are the exception: they are lent to a visitor, and a subclass supplies them by
 * overriding findBook.
 */
#pragma once
// The trade client's caches as the foundation's helpers see them, filled by a test and handed to the
// helpers it calls.

#include "app/core/TradeCaches.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/SessionRecords.h"

#include <cstring>
#include <map>
#include <string>

class FakeTradeCaches : public TradeCaches {
public:
    FakeTradeCaches() = default;
    FakeTradeCaches(const FakeTradeCaches&) = delete;
    FakeTradeCaches& operator=(const FakeTradeCaches&) = delete;

    std::optional<SecurityDefinition> security(unsigned id) const override { return find(securities, id); }
    std::optional<MarketDataRecord> marketData(unsigned id) const override { return find(quotes, id); }
    std::optional<AccountRecord> account(unsigned id) const override { return find(accounts, id); }
    // Returns false without calling the visitor when findBook gives null, which is its answer here
    // until a subclass overrides it.
    bool withOrderBook(unsigned id, const std::function<void(const OrderBook&)>& visit) const override {
        const OrderBook* book = findBook(id);
        if (book == nullptr) {
            return false;
        }
        visit(*book);
        return true;
    }
    std::string userName() const override { return user; }

    // A zeroed definition with the given id, type, decimals, tick and order-type mask.
    SecurityDefinition& addSecurity(unsigned id, char type = 'F', int decimals = 2, float tick = 0.5f,
                                    unsigned mask = 0x41) {
        SecurityDefinition d;
        // Fields not set below read as zero instead of stack garbage.
        std::memset(&d, 0, sizeof d);
        d.MsgType = 'd';
        d.SecurityID = id;
        d.SecurityType = type;
        d.DecimalPlace = static_cast<std::int8_t>(decimals);
        d.TickSize = tick;
        d.OrdTypeMask = mask;
        // Overwrites an earlier definition with the same id. The returned reference points into
        // the map, so a test can go on changing the stored record.
        return securities[id] = d;
    }

    AccountRecord& addAccount(unsigned id, const char* code) {
        AccountRecord a;
        std::memset(&a, 0, sizeof a);
        a.AccountID = id;
        // At most size - 1 characters are copied, so the last byte keeps the zero from memset and
        // a long code is cut but still terminated.
        std::strncpy(a.AccountCode, code, sizeof a.AccountCode - 1);
        return accounts[id] = a;
    }

    // Unlike the other two add helpers, this keeps an existing record: emplace does nothing for a
    // known id and the reference leads to the old one.
    MarketDataRecord& addMarketData(unsigned id) {
        return quotes.emplace(id, MarketDataRecord(id)).first->second;
    }

    std::map<unsigned, SecurityDefinition> securities;
    std::map<unsigned, MarketDataRecord> quotes;
    std::map<unsigned, AccountRecord> accounts;
    std::string user = "trader1";

protected:
    // Order books are added by tests that need them.
    virtual const OrderBook* findBook(unsigned) const { return nullptr; }

private:
    // Copies the value out, so later changes to the map do not reach a result already handed over.
    template <typename T> static std::optional<T> find(const std::map<unsigned, T>& map, unsigned id) {
        const auto it = map.find(id);
        return it == map.end() ? std::nullopt : std::optional<T>(it->second);
    }
};
