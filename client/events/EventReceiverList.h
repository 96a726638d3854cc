#pragma once
// A list of windows that want one kind of news. The trade client posts an event to the list from any
// thread; the list queues one heap copy of the event per receiver with QCoreApplication::postEvent, and Qt
// delivers each copy to the receiver's customEvent on the receiver's thread.
//
// Windows add themselves when they are built and remove themselves when they are destroyed. A receiver
// that is destroyed without removing itself is dropped from the list as it goes (its destroyed signal), so
// a later post never reaches a dead object. The list's mutex is a leaf lock: nothing else is locked while
// it is held, apart from Qt's own posting and a receiver's coalesced-delivery state.
//
// postCoalesced queues at most one event per key and receiver (see CoalescedDelivery): a window that
// reads the newest state on delivery learns everything, and a busy market cannot flood its thread.

#include "client/events/CoalescedDelivery.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class EventReceiverList {
public:
    EventReceiverList() = default;
    ~EventReceiverList();
    Q_DISABLE_COPY_MOVE(EventReceiverList)

    // Appends the receiver; a receiver added twice gets two copies of every event.
    void add(QObject* receiver);
    // Removes the first occurrence of the receiver, if any.
    void remove(QObject* receiver);
    void clear();
    std::size_t size() const;

    // Queues one copy of the event (made with its copy constructor) for every receiver, in list order. The
    // caller keeps and destroys its own event; the copies belong to Qt's event queue.
    template <class Event> void post(const Event& event) const {
        static_assert(std::is_base_of_v<QEvent, Event>);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (QObject* receiver = entry.guard.data()) {
                QCoreApplication::postEvent(receiver, new Event(event));
            }
        }
    }

    // For every receiver that has no event of the key queued, queues Event(key, delivery); a receiver
    // that has one gets none now and one more once that one is gone. Event's destructor must release the
    // key on the delivery it was given.
    template <class Event> void postCoalesced(std::uint32_t key) const {
        static_assert(std::is_base_of_v<QEvent, Event>);
        postCoalesced(key, [key](const std::shared_ptr<CoalescedDelivery>& delivery) {
            return new Event(key, delivery);
        });
    }
    // The same with the event made by make(delivery), called under the list's mutex for each receiver that
    // gets one.
    template <class Make> void postCoalesced(std::uint64_t key, Make make) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries) {
            QObject* receiver = entry.guard.data();
            if (receiver != nullptr && entry.delivery->claim(key)) {
                QEvent* event = make(entry.delivery);
                QCoreApplication::postEvent(receiver, event);
            }
        }
    }

private:
    struct Entry {
        QObject* receiver;
        QPointer<QObject> guard;
        QMetaObject::Connection destroyedConnection;
        std::shared_ptr<CoalescedDelivery> delivery;
    };

    // Drops every entry of a receiver that is being destroyed.
    void forget(QObject* receiver);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
