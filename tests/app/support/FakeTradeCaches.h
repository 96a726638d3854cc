#pragma once
// The trade client's caches as the foundation's helpers see them, filled by a test and registered while the
// object lives.

#include "app/core/TradeCaches.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/SessionRecords.h"

#include <cstring>
#include <map>
#include <string>

class FakeTradeCaches : public TradeCaches {
public:
    FakeTradeCaches() { setTradeCaches(this); }
    ~FakeTradeCaches() override { setTradeCaches(nullptr); }
    FakeTradeCaches(const FakeTradeCaches&) = delete;
    FakeTradeCaches& operator=(const FakeTradeCaches&) = delete;

    const SecurityDefinition* findSecurity(unsigned id) const override { return find(securities, id); }
    const MarketDataRecord* findMarketData(unsigned id) const override { return find(marketData, id); }
    const AccountRecord* findAccount(unsigned id) const override { return find(accounts, id); }
    const OrderBook* findOrderBook(unsigned id) const override { return findBook(id); }
    std::string userName() const override { return user; }

    // A zeroed definition with the given id, type, decimals, tick and order-type mask.
    SecurityDefinition& addSecurity(unsigned id, char type = 'F', int decimals = 2, float tick = 0.5f,
                                    unsigned mask = 0x41) {
        SecurityDefinition d;
        std::memset(&d, 0, sizeof d);
        d.MsgType = 'd';
        d.SecurityID = id;
        d.SecurityType = type;
        d.DecimalPlace = static_cast<std::int8_t>(decimals);
        d.TickSize = tick;
        d.OrdTypeMask = mask;
        return securities[id] = d;
    }

    AccountRecord& addAccount(unsigned id, const char* code) {
        AccountRecord a;
        std::memset(&a, 0, sizeof a);
        a.AccountID = id;
        std::strncpy(a.AccountCode, code, sizeof a.AccountCode - 1);
        return accounts[id] = a;
    }

    MarketDataRecord& addMarketData(unsigned id) {
        return marketData.emplace(id, MarketDataRecord(id)).first->second;
    }

    std::map<unsigned, SecurityDefinition> securities;
    std::map<unsigned, MarketDataRecord> marketData;
    std::map<unsigned, AccountRecord> accounts;
    std::string user = "trader1";

protected:
    // Order books are added by tests that need them.
    virtual const OrderBook* findBook(unsigned) const { return nullptr; }

private:
    template <typename T> static const T* find(const std::map<unsigned, T>& map, unsigned id) {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
};
