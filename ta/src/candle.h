// What the candlestick patterns share: the parts of a candle, the candle settings as one call sees them,
// the moving average of a setting's range, and the frame every pattern function runs in (argument checks,
// lookback, the loop over the bars).
#pragma once

#include "ta/src/ta_internal.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ta::detail {

// The candles of one call.
struct Candles {
    const double* open;
    const double* high;
    const double* low;
    const double* close;

    double body(int i) const { return std::fabs(close[i] - open[i]); }
    double bodyTop(int i) const { return std::max(open[i], close[i]); }
    double bodyBottom(int i) const { return std::min(open[i], close[i]); }
    double upperShadow(int i) const { return high[i] - (close[i] >= open[i] ? close[i] : open[i]); }
    double lowerShadow(int i) const { return (close[i] >= open[i] ? open[i] : close[i]) - low[i]; }
    double highLow(int i) const { return high[i] - low[i]; }
    // 1 for a white (rising or flat) candle, -1 for a black one.
    int color(int i) const { return close[i] >= open[i] ? 1 : -1; }

    // The body of candle `later` lies wholly above (below) the body of candle `earlier`.
    bool bodyGapUp(int later, int earlier) const { return bodyBottom(later) > bodyTop(earlier); }
    bool bodyGapDown(int later, int earlier) const { return bodyTop(later) < bodyBottom(earlier); }
    // The whole candle `later`, shadows included, lies above (below) candle `earlier`.
    bool gapUp(int later, int earlier) const { return low[later] > high[earlier]; }
    bool gapDown(int later, int earlier) const { return high[later] < low[earlier]; }

    // The one candle-range helper: what a setting of this range type measures on candle i.
    double range(TA_RangeType type, int i) const {
        switch (type) {
        case TA_RangeType_RealBody:
            return body(i);
        case TA_RangeType_HighLow:
            return highLow(i);
        case TA_RangeType_Shadows:
            return upperShadow(i) + lowerShadow(i);
        }
        return 0.0;
    }
};

// All candle settings, copied once per call so that one call sees one set even while another thread
// changes them.
struct CandleSettings {
    TA_CandleSetting setting[TA_AllCandleSettings];

    const TA_CandleSetting& operator[](TA_CandleSettingType type) const { return setting[type]; }
    int period(TA_CandleSettingType type) const { return setting[type].avgPeriod; }
    // The lookback of a pattern: the longest period among the settings it uses plus the candles before
    // its last one.
    int lookback(std::initializer_list<TA_CandleSettingType> used, int candlesBefore) const {
        int longest = 0;
        for (TA_CandleSettingType type : used) {
            longest = std::max(longest, period(type));
        }
        return longest + candlesBefore;
    }
};

CandleSettings currentCandleSettings();

// The lookback of a pattern with a penetration input: -1 when the value is out of range.
inline int penetrationLookback(double value, double defaultValue, int (*lookback)(const CandleSettings&)) {
    if (!resolveReal(value, defaultValue, 0.0, TA_REAL_MAX)) {
        return -1;
    }
    return lookback(currentCandleSettings());
}

// The average of one setting's range over the avgPeriod candles before a candle that follows the loop
// `back` bars behind it (candle i - back at bar i), kept as a running total. The total is summed from the
// oldest candle on and moved on by adding the difference of the entering and the leaving candle, the
// order TA-Lib uses, so a candle right at a threshold falls on the same side as there.
class CandleAverage {
public:
    CandleAverage(const Candles& candles, const TA_CandleSetting& setting, int firstBar, int back)
        : m_candles(candles), m_type(setting.rangeType), m_period(setting.avgPeriod),
          m_factor(setting.factor), m_scale(setting.rangeType == TA_RangeType_Shadows ? 0.5 : 1.0),
          m_candle(firstBar - back), m_trailing(firstBar - back - setting.avgPeriod) {
        for (int i = m_trailing; i < m_candle; ++i) {
            m_total += m_candles.range(m_type, i);
        }
    }

    // factor times the average; a setting without a period measures `candle` itself. Two shadows are
    // averaged as one: halving by multiplication gives exactly the quotient by 2, without a division.
    double at(int candle) const {
        const double average = m_period != 0 ? m_total / m_period : m_candles.range(m_type, candle);
        return m_factor * average * m_scale;
    }

    void next() {
        m_total += m_candles.range(m_type, m_candle) - m_candles.range(m_type, m_trailing);
        ++m_candle;
        ++m_trailing;
    }

private:
    Candles m_candles;
    TA_RangeType m_type;
    int m_period;
    double m_factor;
    double m_scale;
    int m_candle;
    int m_trailing;
    double m_total = 0.0;
};

// One call of a pattern function: checks the arguments, takes the settings, skips the lookback and runs
// the per-bar test over the rest of the range.
class PatternCall {
public:
    PatternCall(int startIdx, int endIdx, const double* open, const double* high, const double* low,
                const double* close, int* outBegIdx, int* outNBElement, int* out)
        : candles{open, high, low, close}, settings(currentCandleSettings()), m_start(startIdx),
          m_end(endIdx), m_outBegIdx(outBegIdx), m_outNBElement(outNBElement), m_out(out) {
        m_rc = checkRange(startIdx, endIdx);
        if (m_rc == TA_SUCCESS && !allSet(open, high, low, close, outBegIdx, outNBElement, out)) {
            m_rc = TA_BAD_PARAM;
        }
    }

    // A penetration input: the default replaces TA_REAL_DEFAULT, anything else lies in 0..TA_REAL_MAX.
    void penetration(double& value, double defaultValue) {
        if (m_rc == TA_SUCCESS && !resolveReal(value, defaultValue, 0.0, TA_REAL_MAX)) {
            m_rc = TA_BAD_PARAM;
        }
    }

    // False when the call ends here: an argument error, or no bar past the lookback (success, no values).
    bool begin(int lookback) {
        if (m_rc != TA_SUCCESS) {
            return false;
        }
        return !skipLookback(m_start, m_end, lookback, m_outBegIdx, m_outNBElement);
    }

    TA_RetCode rc() const { return m_rc; }
    int first() const { return m_start; }

    // An average of `type` for the candle `back` bars behind the current one.
    CandleAverage average(TA_CandleSettingType type, int back) const {
        return CandleAverage(candles, settings[type], m_start, back);
    }

    // Writes test(i) for every bar, then moves every average on to the next bar.
    template <typename Test, typename... Averages> TA_RetCode scan(Test test, Averages&... averages) {
        // Locals, so the stores into the output need not be assumed to change the range.
        int* const out = m_out;
        const int first = m_start, last = m_end;
        int n = 0;
        for (int i = first; i <= last; ++i) {
            out[n++] = test(i);
            (averages.next(), ...);
        }
        *m_outBegIdx = m_start;
        *m_outNBElement = n;
        return TA_SUCCESS;
    }

    const Candles candles;
    const CandleSettings settings;

private:
    int m_start;
    int m_end;
    int* m_outBegIdx;
    int* m_outNBElement;
    int* m_out;
    TA_RetCode m_rc = TA_SUCCESS;
};

} // namespace ta::detail
