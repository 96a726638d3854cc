#pragma once
// The waiting alerts of an alert dialog: a stack of values, the newest on top and shown, bounded so that a
// flood of reports cannot grow it without end (the oldest waiting alert goes first when it is full).

#include <cstddef>
#include <deque>
#include <utility>

template <class Alert> class AlertStack {
public:
    static constexpr std::size_t kDefaultCapacity = 500;

    explicit AlertStack(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    void push(Alert alert) {
        if (m_alerts.size() == m_capacity) {
            m_alerts.pop_front();
        }
        m_alerts.push_back(std::move(alert));
    }
    // The shown alert, null when none waits.
    const Alert* top() const { return m_alerts.empty() ? nullptr : &m_alerts.back(); }
    // Drops the shown alert; false when none waited.
    bool pop() {
        if (m_alerts.empty()) {
            return false;
        }
        m_alerts.pop_back();
        return true;
    }
    void clear() { m_alerts.clear(); }
    std::size_t size() const { return m_alerts.size(); }
    bool empty() const { return m_alerts.empty(); }
    std::size_t capacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
    std::deque<Alert> m_alerts;
};
