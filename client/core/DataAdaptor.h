#pragma once
// The chart series that the main window caches per instrument inside the trade client, and those caches.
// The trade client only constructs and destroys the caches; the main window fills them, and the charts
// derive their bar and tick series from DataAdaptor.

#include "app/core/GuardedHashMap.h"

#include <cstdint>

// Base of every chart series. Each cache deletes its series through this virtual destructor.
class DataAdaptor {
public:
    DataAdaptor() = default;
    DataAdaptor(const DataAdaptor&) = delete;
    DataAdaptor& operator=(const DataAdaptor&) = delete;
    virtual ~DataAdaptor() = default;

    virtual int decimalPlace() const { return m_decimalPlace; }
    // Price decimals of the series' instrument.
    virtual void setDecimalPlace(int decimals) { m_decimalPlace = decimals; }
    // Time of the last point, 0 when the series is empty.
    virtual std::uint32_t lastTime() const { return 0; }

private:
    int m_decimalPlace = 0;
};

// Instrument id to series; owns its series until it is cleared or destroyed.
using DataAdaptorCache = GuardedHashMap<std::uint32_t, DataAdaptor>;

// One bar-series cache per bar type '0' to '7' and one tick-series cache.
class DataAdaptorCaches {
public:
    DataAdaptorCaches() = default;
    DataAdaptorCaches(const DataAdaptorCaches&) = delete;
    DataAdaptorCaches& operator=(const DataAdaptorCaches&) = delete;

    static constexpr int kBarTypeCount = 8;

    // The cache of bar type '0' to '7'; null for any other character.
    DataAdaptorCache* barCache(char barType) {
        return barType >= '0' && barType < '0' + kBarTypeCount ? &m_bars[barType - '0'] : nullptr;
    }
    DataAdaptorCache& tickCache() { return m_ticks; }

private:
    DataAdaptorCache m_bars[kBarTypeCount];
    DataAdaptorCache m_ticks;
};
