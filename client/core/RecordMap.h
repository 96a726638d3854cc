#pragma once
// A cache of records held by value that the network thread changes while the windows read it. One mutex
// guards the map and its records: every reader returns a copy taken under it, and the writer changes a
// record in place under it (update, modify), so a reader never sees a record half written and never holds
// a pointer into the cache.
//
// Like GuardedHashMap, an entry can be withdrawn from the listings (invalidate) while find still returns
// it: an order of an account the user lost still shows that account.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

template <typename Key, typename Value> class RecordMap {
public:
    RecordMap() = default;
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;

    // A copy of the entry's record, valid or not; empty when the key has no entry.
    std::optional<Value> find(const Key& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        return it == m_map.end() ? std::nullopt : std::optional<Value>(it->second.value);
    }

    bool contains(const Key& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map.count(key) != 0;
    }

    // Stores a copy under the key and marks the entry valid.
    void set(const Key& key, const Value& value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Entry& entry = m_map.insert_or_assign(key, Entry{value, true}).first->second;
        entry.valid = true;
    }

    // Runs f(record) under the mutex when the key has an entry; true when it had.
    template <class F> bool update(const Key& key, F f) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        if (it == m_map.end()) {
            return false;
        }
        f(it->second.value);
        return true;
    }

    // Runs f(record, created) under the mutex, the entry made valid first and created from make() when the
    // key had none.
    template <class Make, class F> void modify(const Key& key, Make make, F f) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_map.find(key);
        const bool created = it == m_map.end();
        if (created) {
            it = m_map.emplace(key, Entry{make(), true}).first;
        }
        it->second.valid = true;
        f(it->second.value, created);
    }

    // Hides the entry from values(), keys(), snapshot() and size(); find() still returns it.
    void invalidate(const Key& key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        if (it != m_map.end()) {
            it->second.valid = false;
        }
    }

    bool erase(const Key& key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map.erase(key) != 0;
    }

    // Copies of the valid records, in no particular order.
    std::vector<Value> values() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Value> result;
        result.reserve(m_map.size());
        for (const auto& [key, entry] : m_map) {
            if (entry.valid) {
                result.push_back(entry.value);
            }
        }
        return result;
    }

    // The keys of the valid entries, ascending.
    std::set<Key> keys() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::set<Key> result;
        for (const auto& [key, entry] : m_map) {
            if (entry.valid) {
                result.insert(key);
            }
        }
        return result;
    }

    // Copies of the valid records by ascending key.
    std::map<Key, Value> snapshot() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<Key, Value> result;
        for (const auto& [key, entry] : m_map) {
            if (entry.valid) {
                result.emplace(key, entry.value);
            }
        }
        return result;
    }

    // The number of valid entries.
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t n = 0;
        for (const auto& [key, entry] : m_map) {
            n += entry.valid ? 1 : 0;
        }
        return n;
    }

    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_map.clear();
    }

private:
    struct Entry {
        Value value;
        bool valid;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<Key, Entry> m_map;
};
