#pragma once
// What the position book and the live-bar calculator need of the trade client's caches, as two small
// interfaces. The trade client implements both (one findSecurity serves both bases); tests implement them
// with plain maps, so neither needs a connection to be exercised.
//
// Pointers returned here are owned by the implementer and stay valid for its lifetime (the trade client's
// guarded maps never free a value before they are destroyed).

#include <cstdint>

class MarketDataRecord;
class OrderBook;
struct SecurityDefinition;

// Definition and quote of an instrument, looked up on every call.
class MarketDataLookup {
public:
    virtual ~MarketDataLookup() = default;

    // The cached definition of the instrument; null when it has none.
    virtual const SecurityDefinition* findSecurity(std::uint32_t securityID) const = 0;
    // The merged quote of the instrument; null when no update has arrived for it.
    virtual const MarketDataRecord* findMarketData(std::uint32_t instrumentID) const = 0;
};

// What the logical position book asks of its owner. Called on the network thread inside the owner's
// dispatch mutex.
class PositionBookHost {
public:
    virtual ~PositionBookHost() = default;

    // The cached definition of the instrument; null when it has none.
    virtual const SecurityDefinition* findSecurity(std::uint32_t securityID) const = 0;
    // The order book of the instrument; null when no order message of it has arrived.
    virtual const OrderBook* findOrderBook(std::uint32_t instrumentID) const = 0;
    // Announces a changed position to the windows (once the owner counts as initialised).
    virtual void postLogicalPosition(std::uint32_t accountID, std::uint32_t strategyID,
                                     std::uint32_t instrumentID) = 0;
};
