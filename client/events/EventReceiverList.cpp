/*
 * Keeps the registered event receivers, each with its own coalesced delivery, and drops a receiver
 * by itself when Qt reports it destroyed. Every path that takes an entry out also closes its
 * delivery, so a stale event is not reposted, and cuts the destroyed connection.
 */
#include "client/events/EventReceiverList.h"

#include <algorithm>

// The connections capture this, so they must be cut before the list goes.
EventReceiverList::~EventReceiverList() {
    clear();
}

void EventReceiverList::add(QObject* receiver) {
    if (receiver == nullptr) {
        return;
    }
    // Connected outside the list's mutex: Qt takes its own locks to connect.
    QMetaObject::Connection connection =
        QObject::connect(receiver, &QObject::destroyed, [this](QObject* gone) { forget(gone); });
    auto delivery = std::make_shared<CoalescedDelivery>(receiver);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(Entry{receiver, QPointer<QObject>(receiver), connection, std::move(delivery)});
}

void EventReceiverList::remove(QObject* receiver) {
    QMetaObject::Connection connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Takes out the first match only; add() does not refuse duplicates, so a receiver added
        // twice stays listed once.
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [receiver](const Entry& e) { return e.receiver == receiver; });
        if (it == m_entries.end()) {
            return;
        }
        connection = it->destroyedConnection;
        it->delivery->close();
        m_entries.erase(it);
    }
    QObject::disconnect(connection);
}

void EventReceiverList::clear() {
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapped out so that closing and disconnecting run without the list's mutex.
        entries.swap(m_entries);
    }
    for (const Entry& e : entries) {
        e.delivery->close();
        QObject::disconnect(e.destroyedConnection);
    }
}

std::size_t EventReceiverList::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

void EventReceiverList::forget(QObject* receiver) {
    std::vector<QMetaObject::Connection> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // Compares the raw address, since QPointers are already null when destroyed is
            // emitted. All duplicates go in this one pass.
            if (it->receiver == receiver) {
                connections.push_back(it->destroyedConnection);
                it->delivery->close();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const QMetaObject::Connection& c : connections) {
        QObject::disconnect(c);
    }
}
