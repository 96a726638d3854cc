#pragma once
// What the position book asks of its owner, on the network thread inside the owner's dispatch mutex: the
// cached definition of an instrument and its order book, and the announcement of a changed position. The
// trade client implements it privately; tests implement it with plain maps, so the book needs no
// connection to be exercised.
//
// Pointers returned here stay valid for the implementer's lifetime. A definition is never changed once
// cached, and an order book locks itself for each call, so a position may keep the definition's pointer.

#include <cstdint>

class OrderBook;
struct SecurityDefinition;

class PositionBookHost {
public:
    virtual ~PositionBookHost() = default;
    // The instrument's definition by SecurityID, null when not cached.
    virtual const SecurityDefinition* findSecurity(unsigned securityId) const = 0;
    // The instrument's order book, null when it has none.
    virtual const OrderBook* findOrderBook(unsigned instrumentId) const = 0;
    // Announces a changed position to the windows (once the owner counts as initialised).
    virtual void postLogicalPosition(std::uint32_t accountID, std::uint32_t strategyID,
                                     std::uint32_t instrumentID) = 0;
};
