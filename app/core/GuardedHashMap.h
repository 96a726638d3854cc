#pragma once
// The thread-safe cache behind the trade client's lookup tables: the network thread fills it while the
// windows read it. It maps a key to a heap object that the map owns, with a valid flag, so an entry can be
// withdrawn from the listings without freeing an object a window may still point to.
//
// Ownership: every pointer the map was ever given stays allocated until clear() or the destructor, which
// delete each of them once. That covers invalidated entries and values that set() replaced, so a pointer
// that find() returned stays usable until then. Every operation holds the map's own mutex; the objects
// themselves are not guarded by it.
//
// Header-only on purpose: libraries that link no foundation library include it.

#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

template <typename Key, typename Value> class GuardedHashMap {
public:
    GuardedHashMap() = default;
    GuardedHashMap(const GuardedHashMap&) = delete;
    GuardedHashMap& operator=(const GuardedHashMap&) = delete;
    GuardedHashMap(GuardedHashMap&&) = delete;
    GuardedHashMap& operator=(GuardedHashMap&&) = delete;

    ~GuardedHashMap() { clear(); }

    // The entry's value, valid or not; null when the key has no entry.
    Value* find(const Key& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second.value;
    }

    // Stores the value under the key and marks the entry valid. A value it replaces is kept until clear(),
    // because a window may still hold it.
    void set(const Key& key, Value* value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto [it, inserted] = m_map.try_emplace(key, Entry{value, true});
        if (inserted) {
            m_replaced.erase(value);
            return;
        }
        if (it->second.value != value) {
            if (it->second.value != nullptr) {
                m_replaced.insert(it->second.value);
            }
            // A value that comes back is owned through its entry again.
            m_replaced.erase(value);
        }
        it->second.value = value;
        it->second.valid = true;
    }

    // Hides the entry from values(), keys() and snapshot(); find() still returns it.
    void invalidate(const Key& key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_map.find(key);
        if (it != m_map.end()) {
            it->second.valid = false;
        }
    }

    // The values of the valid entries, in no particular order.
    std::vector<Value*> values() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Value*> result;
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

    // The valid entries by ascending key.
    std::map<Key, Value*> snapshot() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::map<Key, Value*> result;
        for (const auto& [key, entry] : m_map) {
            if (entry.valid) {
                result.emplace(key, entry.value);
            }
        }
        return result;
    }

    // Deletes every value the map holds or held (each object once, however often it was set), then
    // empties the map. The values' destructors run under the lock, so they must not use this map.
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::unordered_set<Value*> owned;
        owned.swap(m_replaced);
        for (const auto& [key, entry] : m_map) {
            owned.insert(entry.value);
        }
        m_map.clear();
        for (Value* value : owned) {
            delete value;
        }
    }

private:
    struct Entry {
        Value* value;
        bool valid;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<Key, Entry> m_map;
    std::unordered_set<Value*> m_replaced; // values that set() replaced, deleted by clear()
};
