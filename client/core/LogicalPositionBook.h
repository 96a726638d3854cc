#pragma once
// The logical positions of the session: one LogicalPositionDetail per account, strategy and instrument that
// has traded or been reported, keyed "account-strategy-instrument" in decimal (for example "1001-0-35").
// The terminal's own calculation: the server's position report only seeds it.
//
// Written on the network thread inside the owner's dispatch mutex; find() is also called on the main
// thread. The map's mutex is held only for a lookup or an insertion and released before a detail's lock is
// taken. The book owns its details; they live until the book is destroyed, so pointers handed out stay
// valid for the owner's lifetime.

#include "app/core/GuardedHashMap.h"
#include "client/core/CacheLookup.h"
#include "client/core/LogicalPosition.h"

#include <cstdint>
#include <map>
#include <string>

struct Order;
struct PositionItem;

class LogicalPositionBook {
public:
    explicit LogicalPositionBook(PositionBookHost& host);
    LogicalPositionBook(const LogicalPositionBook&) = delete;
    LogicalPositionBook& operator=(const LogicalPositionBook&) = delete;

    static std::string makeKey(std::uint32_t accountID, std::uint32_t strategyID, std::uint32_t instrumentID);

    // The detail of the key, or null.
    LogicalPositionDetail* find(std::uint32_t accountID, std::uint32_t strategyID,
                                std::uint32_t instrumentID) const;
    // A new detail with the instrument's definition attached, stored under its key (replacing an existing
    // entry); null for an instrument without a definition or a spread.
    LogicalPositionDetail* create(std::uint32_t accountID, std::uint32_t strategyID,
                                  std::uint32_t instrumentID);
    // The order's detail by its AccountID, StrategyID and InstrumentID, created when missing.
    LogicalPositionDetail* findOrCreate(const Order& order);
    // Seeds a new detail from a position report item; an existing detail is left unchanged. Returns the
    // detail of the item's key, or null when none could be made.
    LogicalPositionDetail* createFromPositionReport(const PositionItem& item);

    // Execution reports: the detail's operation of the same name, then the host posts the position.
    // Nothing happens for an instrument that cannot have a detail.
    void onNewOrder(const Order& order);
    void onFill(const Order& order);
    void onAmended(const Order& order);
    void onCanceled(const Order& order);

    // Every detail by key, taken under the map's mutex (the live details, not copies).
    std::map<std::string, LogicalPositionDetail*> allPositions() const;

private:
    void post(const Order& order);

    PositionBookHost& m_host;
    GuardedHashMap<std::string, LogicalPositionDetail> m_details;
};
