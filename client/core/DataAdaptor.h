#pragma once
// The chart series that the main window caches per instrument inside the trade client, and those caches.
// The trade client only constructs and destroys the caches; the main window fills them, and the charts
// derive their bar and tick series from DataAdaptor.
//
// A DataAdaptor is the in-memory series behind a chart: parallel arrays of bar values (time, open, high,
// low, close, volume) or of tick values (time, price, volume), oldest first, read by the price pane, the
// indicator panes and the indicator calculation and written as data arrive. The base class is concrete:
// the indicator calculation builds a plain one as a scaled scratch copy of a series.
//
// Every read by index is bounds-checked; only indexes below size() are data. The arrays may be read
// through values() for a whole-series computation; such a pointer is good until the series next changes.
// All use is on the main thread; the recursive mutex keeps each operation whole.

#include "app/core/GrowableArray.h"
#include "app/core/GuardedHashMap.h"
#include "client/wire/InstrumentRecords.h"

#include <QString>

#include <cstdint>
#include <mutex>

// The value series of a DataAdaptor. The first five are bar data, the last two tick data.
enum class SeriesField { Open, High, Low, Close, Volume, TickPrice, TickVolume };

// Base of every chart series. Each cache deletes its series through this virtual destructor.
class DataAdaptor {
public:
    // Adaptor kinds reported by adaptorType().
    static constexpr int kPlainSeries = 0;
    static constexpr int kDemoSeries = 1;
    static constexpr int kBarSeries = 3;
    static constexpr int kTickSeries = 4;

    explicit DataAdaptor(bool tickMode = false);
    DataAdaptor(const DataAdaptor&) = delete;
    DataAdaptor& operator=(const DataAdaptor&) = delete;
    virtual ~DataAdaptor();

    virtual int adaptorType() const { return kPlainSeries; }
    virtual int decimalPlace() const { return m_decimalPlace; }
    // Price decimals of the series' instrument.
    virtual void setDecimalPlace(int decimals) { m_decimalPlace = decimals; }
    // True for a tick series (time, tick price, tick volume), false for a bar series.
    virtual bool isTickMode() const;
    // The number of points.
    virtual int size() const;
    // Shrinks the series to n points (0 when n is negative). A larger n grows it with all-zero points, so
    // no index below size() is ever unwritten.
    virtual void setSize(int n);
    // Whether the last bar is a provisional active bar.
    virtual bool hasActiveBar() const;
    virtual void setActiveBar(bool active);
    // True while no request for older data is outstanding.
    virtual bool isRequestIdle() const;
    virtual void setRequestIdle(bool idle);
    // Time of the first and of the last point, 0 when the series is empty.
    virtual std::uint32_t firstTime() const;
    virtual std::uint32_t lastTime() const;
    // Time of point i as local "yyyy/MM/dd hh:mm:ss"; empty for an index outside the series.
    virtual QString timeText(int i) const;
    // Index of the point whose time is exactly t (binary search), -1 when there is none.
    virtual int indexOfTime(std::uint32_t t) const;
    // Lowest low, highest high and the volume extremes over points from..to (tick series: tick price and
    // tick volume). False, and the outputs untouched, when from is negative, from > to or from >= size;
    // a `to` beyond the last point stops at the last point.
    virtual bool getRange(int from, int to, double* low, double* high, double* minVolume,
                          double* maxVolume) const;

    // Time of point i; 0 outside the series.
    std::uint32_t timeAt(int i) const;
    // A value of point i; 0 outside the series or for a field the series' mode does not keep.
    double value(SeriesField field, int i) const;
    // Point i of a bar series as a bar record (volume narrowed back to an integer); false outside the
    // series or for a tick series.
    bool barAt(int i, BarRecord* bar) const;
    // The first value of a series, size() values long; null for a field the series' mode does not keep.
    const double* values(SeriesField field) const;

    // Makes this series a copy of other's size and value series, each value multiplied by scale (times
    // read 0; flags are not copied). Used for the scaled scratch copies of the indicator calculation.
    // False, and nothing changed, for the series itself or a series of the other mode.
    bool assignScaled(const DataAdaptor& other, double scale);

protected:
    // Writes point i of a bar series from a record / of a tick series from a tick, growing the arrays to
    // hold it. Does not change size().
    void writeBar(int i, const BarRecord& bar);
    void writeBarValues(int i, std::uint32_t time, double open, double high, double low, double close,
                        double volume);
    void writeTick(int i, const TickRecord& tick);
    // Moves the n points from index 0 up by `by` indexes (memmove), after growing the arrays to hold them.
    void shiftUp(int n, int by);
    // Grows every array of the series' mode to hold n points.
    void reserve(int n);
    void setSizeUnlocked(int n) { m_size = n; }
    int sizeUnlocked() const { return m_size; }
    std::recursive_mutex& mutex() const { return m_mutex; }

private:
    GrowableArray<double>* arrayOf(SeriesField field);
    const GrowableArray<double>* arrayOf(SeriesField field) const;
    bool keeps(SeriesField field) const;

    GrowableArray<double> m_open;
    GrowableArray<double> m_low;
    GrowableArray<double> m_high;
    GrowableArray<double> m_close;
    GrowableArray<double> m_volume;
    GrowableArray<std::uint32_t> m_time;
    GrowableArray<double> m_tickPrice;
    GrowableArray<double> m_tickVolume;
    int m_decimalPlace = 0;
    int m_size = 0;
    const bool m_tickMode;
    bool m_activeBar = false;
    bool m_requestIdle = true;
    mutable std::recursive_mutex m_mutex;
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
