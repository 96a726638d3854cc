#pragma once
// A raw, resizable block of plain values behind the chart series and the indicator outputs. It keeps the
// block and its capacity and nothing else: the owner counts the elements it uses. Growth doubles the
// capacity, so appending n elements costs amortised constant time each; elements are never constructed
// and are moved by block copies. No lock: the owner serialises access.
//
// Header-only on purpose: libraries that link no foundation library include it.

#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

template <typename T> class GrowableArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "GrowableArray holds plain values that are copied as bytes");

public:
    static constexpr unsigned defaultCapacity = 16;

    // Allocates a block of `capacity` uninitialised elements. A capacity of 0 could never grow by
    // doubling, and one above INT_MAX does not fit the int capacity, so both are refused.
    explicit GrowableArray(unsigned capacity = defaultCapacity) {
        if (capacity == 0) {
            throw std::invalid_argument("GrowableArray: capacity must be at least 1");
        }
        if (capacity > static_cast<unsigned>(INT_MAX)) {
            throw std::length_error("GrowableArray: capacity too large");
        }
        m_data = new T[capacity];
        m_capacity = static_cast<int>(capacity);
    }

    GrowableArray(const GrowableArray& other) {
        if (other.m_capacity > 0) {
            m_data = new T[other.m_capacity];
            std::memcpy(m_data, other.m_data, sizeof(T) * static_cast<size_t>(other.m_capacity));
            m_capacity = other.m_capacity;
        }
    }

    // Takes the other array's capacity and all elements of its block, used or not.
    GrowableArray& operator=(const GrowableArray& other) {
        if (this == &other) {
            return *this;
        }
        if (m_capacity != other.m_capacity) {
            // Allocate first, so a failed allocation leaves this array as it was.
            T* block = other.m_capacity > 0 ? new T[other.m_capacity] : nullptr;
            delete[] m_data;
            m_data = block;
            m_capacity = other.m_capacity;
        }
        if (m_capacity > 0) {
            std::memcpy(m_data, other.m_data, sizeof(T) * static_cast<size_t>(m_capacity));
        }
        return *this;
    }

    ~GrowableArray() { free(); }

    // Address of element i, after growing the block to hold it. The address is only good until the next
    // growth. Indexes below 0 have no element.
    T* at(int i) {
        if (i < 0 || i == INT_MAX) {
            throw std::out_of_range("GrowableArray: index out of range");
        }
        ensureCapacity(i + 1);
        return m_data + i;
    }

    // Makes room for n elements; true when the block holds at least n.
    bool ensureCapacity(int n) {
        if (m_capacity >= n) {
            return true;
        }
        return grow(n);
    }

    // Doubles the capacity until it reaches n, with one allocation, and copies the old block over.
    bool grow(int n) {
        if (m_capacity >= n) {
            return true;
        }
        std::int64_t capacity = m_capacity > 0 ? m_capacity : 1;
        while (capacity < n) {
            capacity *= 2;
        }
        if (capacity > INT_MAX) {
            capacity = n;
        }
        T* block = new T[static_cast<size_t>(capacity)];
        if (m_capacity > 0) {
            std::memcpy(block, m_data, sizeof(T) * static_cast<size_t>(m_capacity));
        }
        delete[] m_data;
        m_data = block;
        m_capacity = static_cast<int>(capacity);
        return true;
    }

    // Releases the block; the capacity becomes 0 and the next at() or ensureCapacity() allocates anew.
    void free() {
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    int capacity() const { return m_capacity; }

private:
    T* m_data = nullptr;
    int m_capacity = 0;
};
