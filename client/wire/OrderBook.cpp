/*
 * Keeps the messages of an instrument in a map from OrderID to a list that grows only at its end,
 * so position in a list stands for age. Messages come in through addOrder and appendMessage; the
 * queries find a list, scan it from the old or the new end and return copies. The public
 * operations take the mutex themselves, and it is not recursive, so none may call another while
 * holding it. The private helpers findList and newestReport take no lock and rely on the caller's.
 */
#include "client/wire/OrderBook.h"

#include "client/wire/MsgType.h"

#include <cstring>

namespace {

// The "nothing found" result. memset clears the padding as well as the fields, and callers can
// tell it from a report because its MsgType is 0, not '8'.
Order zeroedOrder() {
    Order o;
    std::memset(static_cast<void*>(&o), 0, sizeof o);
    return o;
}

bool isReport(const Order& o) {
    return o.MsgType == EXECUTION_REPORT;
}

// Rejected, filled, done for day, canceled and expired orders are no longer working.
bool isWorkingStatus(char status) {
    return !OrdStatus::isEnded(status);
}

bool isFill(char execType) {
    return execType == ExecType::Trade || execType == ExecType::Fill || execType == ExecType::PartialFill;
}

} // namespace

OrderBook::OrderBook(const OrderBook& other) {
    // Only the source needs locking: no other thread can know the object still under construction.
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_orders = other.m_orders;
}

OrderBook::~OrderBook() {
    clear();
}

void OrderBook::addOrder(std::uint32_t orderID, const Order& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders[orderID].push_back(message);
}

void OrderBook::addMessage(const Order& message) {
    // Takes no lock here, since addOrder locks the mutex and a second lock by the same thread
    // would deadlock.
    addOrder(message.OrderID, message);
}

bool OrderBook::appendMessage(const Order& message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Uses find, not operator[], which would create an empty list for an unknown id.
    const auto it = m_orders.find(message.OrderID);
    if (it == m_orders.end()) {
        return false;
    }
    it->second.push_back(message);
    return true;
}

// The pointer leads into the map and is valid only while the caller holds the mutex; a later clear
// would leave it dangling.
const OrderBook::MessageList* OrderBook::findList(std::uint32_t orderID) const {
    const auto it = m_orders.find(orderID);
    return it == m_orders.end() ? nullptr : &it->second;
}

// Scans from the back, skipping requests and cancel rejects. The result points into the list, and
// a push_back may move the elements, so callers copy it before unlocking.
const Order* OrderBook::newestReport(const MessageList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (isReport(*it)) {
            return &*it;
        }
    }
    return nullptr;
}

Order OrderBook::lastMessage(std::uint32_t orderID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const MessageList* list = findList(orderID);
    return list && !list->empty() ? list->back() : zeroedOrder();
}

Order OrderBook::firstExecutionReport(std::uint32_t orderID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const MessageList* list = findList(orderID)) {
        for (const Order& o : *list) {
            if (isReport(o)) {
                return o;
            }
        }
    }
    return zeroedOrder();
}

Order OrderBook::lastExecutionReport(std::uint32_t orderID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const MessageList* list = findList(orderID)) {
        if (const Order* report = newestReport(*list)) {
            return *report;
        }
    }
    return zeroedOrder();
}

Order OrderBook::previousExecutionReport(std::uint32_t orderID, std::uint32_t msgID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const MessageList* list = findList(orderID)) {
        // Turns true once the report with msgID has been met; the next report on the way back is
        // the answer. With reports 5, 7, 9 in the list, msgID 9 gives 7 and msgID 5 gives a zeroed
        // order. List position decides, not the size of the MsgID.
        bool passed = false;
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (!isReport(*it)) {
                continue;
            }
            if (passed) {
                return *it;
            }
            passed = it->MsgID == msgID;
        }
    }
    return zeroedOrder();
}

Order OrderBook::findByClOrdID(std::uint32_t clOrdID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const MessageList* list = findList(0)) {
        for (const Order& o : *list) {
            if (o.ClOrdID == clOrdID) {
                return o;
            }
        }
    }
    return zeroedOrder();
}

std::vector<std::uint32_t> OrderBook::allOrders() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::uint32_t> ids;
    ids.reserve(m_orders.size());
    for (const auto& [id, list] : m_orders) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<Order> OrderBook::firstFill(std::uint32_t orderID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Order> result;
    if (const MessageList* list = findList(orderID)) {
        for (const Order& o : *list) {
            if (isReport(o) && isFill(o.ExecType)) {
                result.push_back(o);
                break;
            }
        }
    }
    return result;
}

std::vector<Order> OrderBook::messages(std::uint32_t orderID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const MessageList* list = findList(orderID);
    return list ? *list : std::vector<Order>();
}

bool OrderBook::hasWorkingOrders(std::uint32_t accountID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, list] : m_orders) {
        // The empty test must come first, as front() on an empty list is undefined.
        if (list.empty() || list.front().AccountID != accountID) {
            continue;
        }
        const Order* report = newestReport(list);
        if (report && isWorkingStatus(report->OrdStatus)) {
            return true;
        }
    }
    return false;
}

std::vector<Order> OrderBook::workingOrders(std::uint32_t accountID) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Order> result;
    for (const auto& [id, list] : m_orders) {
        if (list.empty() || list.front().AccountID != accountID) {
            continue;
        }
        const Order* report = newestReport(list);
        // Only the newest report counts: a list with New followed by Filled is not working, even
        // if a cancel reject comes after them.
        if (report && isWorkingStatus(report->OrdStatus)) {
            result.push_back(*report);
        }
    }
    return result;
}

void OrderBook::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders.clear();
}
