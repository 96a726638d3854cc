#pragma once
// What the position book asks of its owner: the trade client's caches (the same look-ups every foundation
// helper reads through TradeCaches) plus the announcement of a changed position. The live-bar calculator
// needs only the caches and takes a TradeCaches. The trade client implements both; tests implement them with
// plain maps, so neither needs a connection to be exercised.
//
// Pointers returned here are owned by the implementer and stay valid for its lifetime (the trade client's
// guarded maps never free a value before they are destroyed).

#include "app/core/TradeCaches.h"

#include <cstdint>

// Called on the network thread inside the owner's dispatch mutex.
class PositionBookHost : public TradeCaches {
public:
    // Announces a changed position to the windows (once the owner counts as initialised).
    virtual void postLogicalPosition(std::uint32_t accountID, std::uint32_t strategyID,
                                     std::uint32_t instrumentID) = 0;
};
