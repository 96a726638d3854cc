#pragma once
// What the shared helpers of the foundation read of the trade client: its caches of instruments, quotes,
// accounts and order books, and the logged-on user's name. The trade client sits above the foundation, so
// it registers an implementation of this interface when it is created and removes it before it goes away;
// until then every look-up finds nothing.
//
// The caches lock themselves on every call; the records found stay valid for the life of the trade client.

#include <string>

struct AccountRecord;
class MarketDataRecord;
class OrderBook;
struct SecurityDefinition;

class TradeCaches {
public:
    virtual ~TradeCaches() = default;

    // The instrument's definition by SecurityID (an order's InstrumentID), null when not cached.
    virtual const SecurityDefinition* findSecurity(unsigned securityId) const = 0;
    // The instrument's merged quote, null when none is kept.
    virtual const MarketDataRecord* findMarketData(unsigned instrumentId) const = 0;
    // The account by AccountID, null when not cached.
    virtual const AccountRecord* findAccount(unsigned accountId) const = 0;
    // The instrument's order book, null when it has none.
    virtual const OrderBook* findOrderBook(unsigned instrumentId) const = 0;
    // The name of the logged-on user.
    virtual std::string userName() const = 0;
};

// Registers the trade client's caches (null removes them). Safe to read from any thread.
void setTradeCaches(const TradeCaches* caches);
const TradeCaches* tradeCaches();
