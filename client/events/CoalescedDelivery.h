#pragma once
// Coalesced delivery of one kind of event to one receiver: at most one event per key (an instrument, a
// position) is
// queued for the receiver at a time. News that comes while it is queued marks it stale; when the queued
// event is gone (delivered, or dropped with its receiver) a stale key gets one new event, so the receiver
// always reads the newest state after the last news, however many updates it skipped.
//
// The network thread claims a key before it posts; the event's destructor releases the key on the
// receiver's thread, after the receiver has handled it. The mutex is a leaf lock.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <mutex>
#include <unordered_map>

class CoalescedDelivery {
public:
    explicit CoalescedDelivery(QObject* receiver) : m_receiver(receiver) {}
    CoalescedDelivery(const CoalescedDelivery&) = delete;
    CoalescedDelivery& operator=(const CoalescedDelivery&) = delete;

    // True when no event of the key is queued: the caller posts one. False when one is queued already,
    // which is then stale.
    bool claim(std::uint64_t key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto [it, inserted] = m_queued.try_emplace(key, false);
        if (!inserted) {
            it->second = true;
        }
        return inserted;
    }

    // The queued event of the key is gone. When it was stale and the receiver still listens, the key stays
    // claimed and repost(receiver) queues its successor; otherwise the key is free again. Called on the
    // receiver's thread, so the receiver cannot go away meanwhile.
    template <class Repost> void release(std::uint64_t key, Repost repost) {
        QObject* receiver = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_queued.find(key);
            if (it == m_queued.end()) {
                return;
            }
            if (!it->second || !m_open || (receiver = m_receiver.data()) == nullptr) {
                m_queued.erase(it);
                return;
            }
            it->second = false;
        }
        repost(receiver);
    }

    // The receiver left the list: nothing is reposted any more.
    void close() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }

    // The keys whose event is queued.
    std::size_t queuedCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queued.size();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint64_t, bool> m_queued; // key -> news came since its event was queued
    QPointer<QObject> m_receiver;
    bool m_open = true;
};
