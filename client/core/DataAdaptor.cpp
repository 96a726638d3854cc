/*
 * Keeps a chart series as parallel arrays that share one index and one size; the mode fixed at
 * construction decides which value arrays are in use. The protected writers grow the arrays but
 * leave the size alone, so a point written past the end becomes readable only once the size is
 * raised. Readers check their index against that size under the same mutex, which is recursive so
 * that a locked method can call another.
 */
#include "client/core/DataAdaptor.h"

#include "app/core/NumberHelpers.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr SeriesField kBarFields[] = {SeriesField::Open, SeriesField::High, SeriesField::Low,
                                      SeriesField::Close, SeriesField::Volume};
constexpr SeriesField kTickFields[] = {SeriesField::TickPrice, SeriesField::TickVolume};

// The value series a series of that mode keeps.
std::span<const SeriesField> fieldsOf(bool tickMode) {
    return tickMode ? std::span<const SeriesField>(kTickFields) : std::span<const SeriesField>(kBarFields);
}

// The two ranges overlap when by is less than n, hence memmove. With n = 5 and by = 2, points 0 to
// 4 land on 2 to 6, and slots 0 and 1 keep their old contents until the caller overwrites them.
// The data pointer is taken after the growth, which may move the storage.
template <typename T> void moveUp(GrowableArray<T>& array, int n, int by) {
    array.ensureCapacity(n + by);
    std::memmove(array.data() + by, array.data(), sizeof(T) * static_cast<std::size_t>(n));
}

// Clears the half-open range from..to; from must not exceed to, or the byte count would wrap to a
// huge value. All-zero bytes read as 0 for the times and as 0.0 for the doubles.
template <typename T> void zeroFill(GrowableArray<T>& array, int from, int to) {
    array.ensureCapacity(to);
    std::memset(static_cast<void*>(array.data() + from), 0, sizeof(T) * static_cast<std::size_t>(to - from));
}

} // namespace

DataAdaptor::DataAdaptor(bool tickMode) : m_tickMode(tickMode) {}

DataAdaptor::~DataAdaptor() = default;

bool DataAdaptor::isTickMode() const {
    Lock lock(m_mutex);
    return m_tickMode;
}

int DataAdaptor::size() const {
    Lock lock(m_mutex);
    return m_size;
}

void DataAdaptor::setSize(int n) {
    Lock lock(m_mutex);
    n = std::max(n, 0);
    // Shrinking clears nothing, so slots above the size can hold old values and must be zeroed on
    // growth: from 10 points down to 6 and up to 8, slots 6 and 7 are wiped. A point already
    // written past the end would be wiped too; setSizeUnlocked raises the size without this.
    if (n > m_size) {
        zeroFill(m_time, m_size, n);
        for (SeriesField field : fieldsOf(m_tickMode)) {
            zeroFill(*arrayOf(field), m_size, n);
        }
    }
    m_size = n;
}

bool DataAdaptor::hasActiveBar() const {
    Lock lock(m_mutex);
    return m_activeBar;
}

void DataAdaptor::setActiveBar(bool active) {
    Lock lock(m_mutex);
    m_activeBar = active;
}

bool DataAdaptor::isRequestIdle() const {
    Lock lock(m_mutex);
    return m_requestIdle;
}

void DataAdaptor::setRequestIdle(bool idle) {
    Lock lock(m_mutex);
    m_requestIdle = idle;
}

std::uint32_t DataAdaptor::firstTime() const {
    Lock lock(m_mutex);
    return m_size < 1 ? 0 : m_time.data()[0];
}

std::uint32_t DataAdaptor::lastTime() const {
    Lock lock(m_mutex);
    return m_size < 1 ? 0 : m_time.data()[m_size - 1];
}

QString DataAdaptor::timeText(int i) const {
    Lock lock(m_mutex);
    if (i < 0 || i >= m_size) {
        return QString();
    }
    return dateTimeSlashText(m_time.data()[i]);
}

// Relies on the times being in ascending order. If several points share the time t, the one the
// search meets first is returned, not necessarily the earliest.
int DataAdaptor::indexOfTime(std::uint32_t t) const {
    Lock lock(m_mutex);
    if (m_size < 1) {
        return -1;
    }
    const std::uint32_t* times = m_time.data();
    if (t < times[0] || t > times[m_size - 1]) {
        return -1;
    }
    int lo = 0;
    int hi = m_size - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (times[mid] < t) {
            lo = mid + 1;
        } else if (times[mid] == t) {
            return mid;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

bool DataAdaptor::getRange(int from, int to, double* low, double* high, double* minVolume,
                           double* maxVolume) const {
    Lock lock(m_mutex);
    if (from < 0 || from > to || from >= m_size) {
        return false;
    }
    to = std::min(to, m_size - 1);
    // A tick has a single price, so in tick mode lows and highs point at the same array and one
    // loop serves both modes.
    const double* lows = m_tickMode ? m_tickPrice.data() : m_low.data();
    const double* highs = m_tickMode ? m_tickPrice.data() : m_high.data();
    const double* volumes = m_tickMode ? m_tickVolume.data() : m_volume.data();
    double lo = lows[from];
    double hi = highs[from];
    double vMin = volumes[from];
    double vMax = volumes[from];
    for (int i = from; i <= to; ++i) {
        if (lows[i] < lo) {
            lo = lows[i];
        }
        if (highs[i] > hi) {
            hi = highs[i];
        }
        if (volumes[i] < vMin) {
            vMin = volumes[i];
        }
        if (volumes[i] > vMax) {
            vMax = volumes[i];
        }
    }
    *low = lo;
    *high = hi;
    *minVolume = vMin;
    *maxVolume = vMax;
    return true;
}

std::uint32_t DataAdaptor::timeAt(int i) const {
    Lock lock(m_mutex);
    return i < 0 || i >= m_size ? 0 : m_time.data()[i];
}

double DataAdaptor::value(SeriesField field, int i) const {
    Lock lock(m_mutex);
    // The mode check matters as much as the index check: the arrays of the other mode are not
    // grown with the series, so an index below the size could still lie outside them.
    if (i < 0 || i >= m_size || !keeps(field)) {
        return 0.0;
    }
    return arrayOf(field)->data()[i];
}

bool DataAdaptor::barAt(int i, BarRecord* bar) const {
    Lock lock(m_mutex);
    if (m_tickMode || i < 0 || i >= m_size || !bar) {
        return false;
    }
    bar->Time = m_time.data()[i];
    bar->Open = static_cast<float>(m_open.data()[i]);
    bar->High = static_cast<float>(m_high.data()[i]);
    bar->Low = static_cast<float>(m_low.data()[i]);
    bar->Close = static_cast<float>(m_close.data()[i]);
    bar->Volume = static_cast<std::int32_t>(m_volume.data()[i]);
    return true;
}

const double* DataAdaptor::values(SeriesField field) const {
    Lock lock(m_mutex);
    return keeps(field) ? arrayOf(field)->data() : nullptr;
}

bool DataAdaptor::assignScaled(const DataAdaptor& other, double scale) {
    if (&other == this || other.m_tickMode != m_tickMode) {
        return false;
    }
    Lock lock(m_mutex);
    Lock otherLock(other.m_mutex);
    const int n = other.m_size;
    // Volume is scaled like the prices: with a scale of 10, a close of 3.5 and a volume of 200
    // become 35 and 2000.
    for (SeriesField field : fieldsOf(m_tickMode)) {
        GrowableArray<double>& target = *arrayOf(field);
        target.ensureCapacity(n);
        const double* source = other.arrayOf(field)->data();
        double* out = target.data();
        for (int i = 0; i < n; ++i) {
            out[i] = source[i] * scale;
        }
    }
    zeroFill(m_time, 0, n);
    m_size = n;
    return true;
}

void DataAdaptor::writeBar(int i, const BarRecord& bar) {
    writeBarValues(i, bar.Time, bar.Open, bar.High, bar.Low, bar.Close, bar.Volume);
}

void DataAdaptor::writeBarValues(int i, std::uint32_t time, double open, double high, double low,
                                 double close, double volume) {
    // One lock spans all six writes, so a locked reader cannot see a point with a new time and old
    // prices.
    Lock lock(m_mutex);
    *m_time.at(i) = time;
    *m_open.at(i) = open;
    *m_high.at(i) = high;
    *m_low.at(i) = low;
    *m_close.at(i) = close;
    *m_volume.at(i) = volume;
}

void DataAdaptor::writeTick(int i, const TickRecord& tick) {
    Lock lock(m_mutex);
    *m_time.at(i) = tick.Time;
    *m_tickPrice.at(i) = tick.Price;
    *m_tickVolume.at(i) = tick.Volume;
}

void DataAdaptor::shiftUp(int n, int by) {
    Lock lock(m_mutex);
    // The times move together with the values; otherwise one index would no longer name the same
    // point in every array.
    moveUp(m_time, n, by);
    for (SeriesField field : fieldsOf(m_tickMode)) {
        moveUp(*arrayOf(field), n, by);
    }
}

void DataAdaptor::reserve(int n) {
    Lock lock(m_mutex);
    m_time.ensureCapacity(n);
    for (SeriesField field : fieldsOf(m_tickMode)) {
        arrayOf(field)->ensureCapacity(n);
    }
}

bool DataAdaptor::keeps(SeriesField field) const {
    // Compares the field's kind with the mode: on a bar series Close gives false == false, so it
    // is kept, while TickPrice gives true == false.
    const bool tickField = field == SeriesField::TickPrice || field == SeriesField::TickVolume;
    return tickField == m_tickMode;
}

GrowableArray<double>* DataAdaptor::arrayOf(SeriesField field) {
    // Reuses the const overload so that the switch exists once. Casting the const away is sound
    // because this overload runs only on a non-const object.
    return const_cast<GrowableArray<double>*>(std::as_const(*this).arrayOf(field));
}

const GrowableArray<double>* DataAdaptor::arrayOf(SeriesField field) const {
    switch (field) {
    case SeriesField::Open:
        return &m_open;
    case SeriesField::High:
        return &m_high;
    case SeriesField::Low:
        return &m_low;
    case SeriesField::Close:
        return &m_close;
    case SeriesField::Volume:
        return &m_volume;
    case SeriesField::TickPrice:
        return &m_tickPrice;
    case SeriesField::TickVolume:
        return &m_tickVolume;
    }
    // Reached only for a value outside the enum; callers dereference the result without a null
    // check, so some array has to be returned.
    return &m_close;
}
