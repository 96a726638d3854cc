#pragma once
// Every order message of one instrument that the client has seen: its own requests, the execution reports
// and the cancel rejects, grouped by OrderID and kept oldest first. Messages without an OrderID yet (the
// reject of a new order before the server assigned one) are filed under OrderID 0.
//
// The network thread fills a book, the windows read it on the main thread; one mutex guards the whole
// book for the duration of each operation, and every result is a copy, so a window may keep it while the
// book changes. Lock order: the trade client's dispatch mutex, then the book's mutex, then a receiver
// list's mutex.

#include "client/wire/Order.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

class OrderBook {
public:
    OrderBook() = default;
    ~OrderBook();
    // A copy of every message, taken under the other book's mutex: what a window keeps of a book.
    OrderBook(const OrderBook& other);
    OrderBook& operator=(const OrderBook&) = delete;

    // Appends a copy of the message to the list of orderID, creating the list when the id is new.
    void addOrder(std::uint32_t orderID, const Order& message);
    // addOrder keyed by the message's OrderID.
    void addMessage(const Order& message);
    // Appends a copy to the list of the message's OrderID when the book has that id; false (nothing
    // stored) when it has not.
    bool appendMessage(const Order& message);

    // The results below are zeroed (every byte 0) when there is nothing to return.
    // The newest message of the order.
    Order lastMessage(std::uint32_t orderID) const;
    // The oldest and the newest execution report ('8') of the order.
    Order firstExecutionReport(std::uint32_t orderID) const;
    Order lastExecutionReport(std::uint32_t orderID) const;
    // The newest execution report older than the report whose MsgID is msgID; zeroed when that report is
    // not found or is the oldest one.
    Order previousExecutionReport(std::uint32_t orderID, std::uint32_t msgID) const;
    // The first message filed under OrderID 0 whose ClOrdID is clOrdID.
    Order findByClOrdID(std::uint32_t clOrdID) const;

    // Every OrderID of the book in the map's own order, 0 included when such messages exist.
    std::vector<std::uint32_t> allOrders() const;
    // At most one entry: the oldest execution report whose ExecType is 'F', '2' or '1'.
    std::vector<Order> firstFill(std::uint32_t orderID) const;
    // The whole list of the order, oldest first; empty when the id is not in the book.
    std::vector<Order> messages(std::uint32_t orderID) const;

    // An order belongs to the account of its oldest message and is working when its newest execution
    // report is working (its OrdStatus is none of '8', '2', '3', '4', 'C'); an order without a report is
    // not counted.
    bool hasWorkingOrders(std::uint32_t accountID) const;
    // The newest execution report of every working order of the account, in map order.
    std::vector<Order> workingOrders(std::uint32_t accountID) const;

    void clear();

private:
    using MessageList = std::vector<Order>;

    const MessageList* findList(std::uint32_t orderID) const;
    static const Order* newestReport(const MessageList& list);

    mutable std::mutex m_mutex;
    std::unordered_map<std::uint32_t, MessageList> m_orders;
};
