// Helpers shared by the indicator implementations: argument checks, the lookback frame every function
// goes through, the comparisons with a tolerance that the indicators use where a division could blow up,
// and scratch buffers.
#pragma once

#include "ta/ta_libc.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

namespace ta::detail {

// Values whose magnitude is below 1e-8 count as zero where a result would divide by them; this is what
// keeps near-flat windows from producing huge or undefined values (and what the reference numbers show).
inline bool isZero(double v) {
    return -1e-8 < v && v < 1e-8;
}
inline bool isZeroOrNeg(double v) {
    return v < 1e-8;
}

// Smoothing factor of an exponential average over `period` bars.
inline double periodToK(int period) {
    return 2.0 / static_cast<double>(period + 1);
}

constexpr int kMaxPeriod = 100000;

// The start and end of a requested range, before any input is read.
inline TA_RetCode checkRange(int startIdx, int endIdx) {
    if (startIdx < 0) {
        return TA_OUT_OF_RANGE_START_INDEX;
    }
    if (endIdx < 0 || endIdx < startIdx) {
        return TA_OUT_OF_RANGE_END_INDEX;
    }
    return TA_SUCCESS;
}

// An integer optional input: the default replaces TA_INTEGER_DEFAULT, anything else must lie in range.
inline bool resolveInt(int& value, int defaultValue, int min, int max = kMaxPeriod) {
    if (value == TA_INTEGER_DEFAULT) {
        value = defaultValue;
        return true;
    }
    return value >= min && value <= max;
}

inline bool resolveReal(double& value, double defaultValue, double min, double max) {
    if (value == TA_REAL_DEFAULT) {
        value = defaultValue;
        return true;
    }
    // NaN fails both comparisons and is refused like any other out-of-range value.
    return value >= min && value <= max;
}

inline bool resolveMAType(TA_MAType& type) {
    int v = static_cast<int>(type);
    if (v == TA_INTEGER_DEFAULT) {
        type = TA_MAType_SMA;
        return true;
    }
    return v >= TA_MAType_SMA && v <= TA_MAType_T3;
}

// Moves the start past the lookback. Returns true when nothing is left to compute, in which case the
// call has already succeeded with no values.
inline bool skipLookback(int& startIdx, int endIdx, int lookback, int* outBegIdx, int* outNBElement) {
    if (startIdx < lookback) {
        startIdx = lookback;
    }
    if (startIdx > endIdx) {
        *outBegIdx = 0;
        *outNBElement = 0;
        return true;
    }
    return false;
}

inline void setEmpty(int* outBegIdx, int* outNBElement) {
    *outBegIdx = 0;
    *outNBElement = 0;
}

template <typename... P> inline bool allSet(const P*... p) {
    return ((p != nullptr) && ...);
}

// Scratch memory for the intermediate series of composite indicators. Each thread keeps its blocks
// between calls (they only grow), so a chart that recomputes an indicator on every repaint neither
// allocates nor touches fresh pages each time. Scratch arrays nest strictly (an indicator built on
// another takes its arrays after the outer one's), so the blocks are used as a stack.
void* acquireScratch(std::size_t bytes);
void releaseScratch();

template <typename T> class Scratch {
public:
    explicit Scratch(std::ptrdiff_t size)
        : m_data(static_cast<T*>(acquireScratch(sizeof(T) * static_cast<std::size_t>(size > 0 ? size : 1)))) {
    }
    ~Scratch() { releaseScratch(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return m_data != nullptr; }
    T* get() { return m_data; }
    T& operator[](std::ptrdiff_t i) { return m_data[i]; }

private:
    T* m_data;
};

// ---- Unchecked cores shared by several indicators. Each moves startIdx past its own lookback like the
// public function does; arguments are already validated. ----

TA_RetCode smaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                   double* out);
TA_RetCode emaCore(int startIdx, int endIdx, const double* in, int period, double k, int* outBegIdx,
                   int* outNBElement, double* out);
TA_RetCode maCore(int startIdx, int endIdx, const double* in, int period, TA_MAType type, int* outBegIdx,
                  int* outNBElement, double* out);
int maLookback(int period, TA_MAType type);
// Population variance over `period` bars: mean of the squares minus the square of the mean.
TA_RetCode varianceCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx,
                        int* outNBElement, double* out);
TA_RetCode macdCore(int startIdx, int endIdx, const double* in, int fastPeriod, int slowPeriod,
                    int signalPeriod, int* outBegIdx, int* outNBElement, double* outMACD, double* outSignal,
                    double* outHist);
TA_RetCode rsiCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                   double* out);
TA_RetCode stochFCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                      int fastKPeriod, int fastDPeriod, TA_MAType fastDType, int* outBegIdx,
                      int* outNBElement, double* outFastK, double* outFastD);
TA_RetCode trueRangeCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                         int* outBegIdx, int* outNBElement, double* out);
TA_RetCode adxCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                   int period, int* outBegIdx, int* outNBElement, double* out);
TA_RetCode mamaCore(int startIdx, int endIdx, const double* in, double fastLimit, double slowLimit,
                    int* outBegIdx, int* outNBElement, double* outMAMA, double* outFAMA);
TA_RetCode minusDMCore(int startIdx, int endIdx, const double* high, const double* low, int period,
                       int* outBegIdx, int* outNBElement, double* out);

// True range of bar i against the previous close, as the largest of the three distances.
inline double trueRange(double high, double low, double prevClose) {
    double range = high - low;
    double d = std::fabs(prevClose - high);
    if (d > range) {
        range = d;
    }
    d = std::fabs(prevClose - low);
    if (d > range) {
        range = d;
    }
    return range;
}

} // namespace ta::detail
