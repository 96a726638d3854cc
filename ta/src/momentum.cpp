// Momentum indicators: oscillators of averages (APO, PPO, MACD, TRIX), of gains and losses (RSI, CMO,
// IMI, MFI), of the position within the recent range (stochastics, Williams' %R, Aroon, CCI, ULTOSC),
// and plain changes (MOM, ROC).
#include "ta/src/ta_internal.h"

#include <algorithm>

using namespace ta::detail;

namespace {

// Computes momentum indicators over a bar range and packs the results so that element 0 belongs to
// bar *outBegIdx. The public functions check the range, pointers and parameters, and then either
// run their own loop or call a shared core such as priceOscillator, gainLossOscillator,
// changeOver, aroonScan, stochFCore or macdCore. Indicators made of stages start the early stages
// far enough before startIdx for the last one to begin exactly there, so each lookback is the sum
// of what its stages need. Sliding state (WindowExtremes, FastK, RollingMean) is fed one bar at a
// time in ascending order.
constexpr int kShortWindow = 16;

// Sliding highest and lowest value over a window that moves forward one bar at a time. When the extreme
// leaves the window the window is scanned again; otherwise only the new bar is compared.
class WindowExtremes {
public:
    // Only the pointers are kept, so both arrays must outlive the object. TA_WILLR and FastK pass
    // real highs and lows, while TA_STOCHRSI ends up passing one RSI buffer as both.
    WindowExtremes(const double* high, const double* low) : m_high(high), m_low(low) {}

    // Must be called for each bar in turn, with trailing moving along: outside a rescan only bar
    // today is compared, so a skipped bar would go unseen. With lows 3, 5, 4, 6 and a window of 3,
    // bar 2 gives 3 from index 0; at bar 3 that index is too old and the rescan over 5, 4, 6 gives
    // 4.
    void update(int trailing, int today) {
        if (m_lowestIdx < trailing) {
            m_lowestIdx = trailing;
            m_lowest = m_low[trailing];
            for (int i = trailing + 1; i <= today; ++i) {
                if (m_low[i] < m_lowest) {
                    m_lowestIdx = i;
                    m_lowest = m_low[i];
                }
            }
        } else if (m_low[today] <= m_lowest) {
            m_lowestIdx = today;
            m_lowest = m_low[today];
        }
        // The highest value is tracked independently of the lowest, so a bar may trigger a rescan
        // for one of them and a single comparison for the other.
        if (m_highestIdx < trailing) {
            m_highestIdx = trailing;
            m_highest = m_high[trailing];
            for (int i = trailing + 1; i <= today; ++i) {
                if (m_high[i] > m_highest) {
                    m_highestIdx = i;
                    m_highest = m_high[i];
                }
            }
        } else if (m_high[today] >= m_highest) {
            m_highestIdx = today;
            m_highest = m_high[today];
        }
    }

    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }

private:
    const double* m_high;
    const double* m_low;
    // Starting at -1, before any valid window start, makes the first update scan the full window
    // for both extremes. The 0.0 values below are never compared with prices.
    int m_lowestIdx = -1;
    int m_highestIdx = -1;
    double m_lowest = 0.0;
    double m_highest = 0.0;
};

// Fast %K, bar after bar: where the close lies within the range of the last `period` bars, 0 to 100.
class FastK {
public:
    FastK(const double* high, const double* low, const double* close, int period)
        : m_high(high), m_low(low), m_close(close), m_period(period), m_window(high, low) {}

    // Bars must come in ascending order.
    double at(int today) {
        // Both branches find the same extremes. The short one keeps no state between calls,
        // whereas the tracked one depends on having seen the previous bars.
        double highest, lowest;
        if (m_period <= kShortWindow) {
            // Short windows are cheaper to scan whole than to track: no branch to mispredict.
            highest = m_high[today];
            lowest = m_low[today];
            // The scan is seeded with today's bar and therefore stops before it. With a period of
            // 1 the loop does not run and the range is that of the bar alone.
            for (int i = today - m_period + 1; i < today; ++i) {
                highest = std::max(highest, m_high[i]);
                lowest = std::min(lowest, m_low[i]);
            }
        } else {
            m_window.update(today - m_period + 1, today);
            highest = m_window.highest();
            lowest = m_window.lowest();
        }
        // Dividing the range by 100 first makes the quotient below a percentage. With a highest of
        // 110, a lowest of 100 and a close of 107 the range is 0.1, and 7 / 0.1 gives 70.
        const double range = (highest - lowest) / 100.0;
        // A window without any movement has no position to report and gives 0 instead of a
        // division by zero.
        return range != 0.0 ? (m_close[today] - lowest) / range : 0.0;
    }

private:
    const double* m_high;
    const double* m_low;
    const double* m_close;
    int m_period;
    WindowExtremes m_window;
};

// Writes %K for bar first to out[0], so out needs last - first + 1 elements. The first window
// reaches back to first - period + 1, which must not be negative.
void fastK(int first, int last, const double* high, const double* low, const double* close, int period,
           double* out) {
    FastK k(high, low, close, period);
    int n = 0;
    for (int today = first; today <= last; ++today) {
        out[n++] = k.at(today);
    }
}

// A simple average fed one value at a time, with the same running sum as the array form: the sum of
// the first period - 1 values, then each value added, the mean taken and the oldest value taken away.
class RollingMean {
public:
    // The ring is borrowed from the caller, must hold period - 1 values and is not freed here. It
    // needs no initial contents, because each slot is written before it is read.
    RollingMean(double* ring, int period) : m_ring(ring), m_period(period) {}

    // Returns false, leaving mean untouched, until period values have arrived. With period 3,
    // pushing 1 and 2 returns false; pushing 6 gives a mean of 3 and leaves a total of 8 once the
    // 1 is removed; pushing 4 makes the total 12 and the mean 4.
    bool push(double v, double& mean) {
        // A period of 1 has a ring of zero slots, so it must return before any ring access. The
        // mean of one value is the value itself.
        if (m_period == 1) {
            mean = v;
            return true;
        }
        if (m_count < m_period - 1) {
            m_total += v;
            m_ring[m_count++] = v;
            return false;
        }
        // The oldest value has to be read before v takes over its slot further down. When the ring
        // has just been filled, m_pos is still 0, which is where the first value was stored.
        const double oldest = m_ring[m_pos];
        m_total += v;
        mean = m_total / m_period;
        m_total -= oldest;
        m_ring[m_pos] = v;
        // The ring wraps at period - 1 rather than period, because the newest value is added to
        // the total directly and needs no slot until it becomes history.
        if (++m_pos == m_period - 1) {
            m_pos = 0;
        }
        return true;
    }

private:
    double* m_ring; // the last period - 1 values
    int m_period;
    int m_count = 0;
    int m_pos = 0;
    double m_total = 0.0;
};

// Difference (or, with percent, percentage difference) of a fast and a slow average.
TA_RetCode priceOscillator(int startIdx, int endIdx, const double* in, int fastPeriod, int slowPeriod,
                           TA_MAType type, bool percent, int* outBegIdx, int* outNBElement, double* out) {
    // Callers may give the periods in either order. After the swap the slow period is the longer
    // one, so its lookback sets the first output bar and the sign of the result does not depend on
    // the order of the arguments.
    if (slowPeriod < fastPeriod) {
        std::swap(slowPeriod, fastPeriod);
    }
    if (skipLookback(startIdx, endIdx, maLookback(slowPeriod, type), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Only the fast average needs a buffer. The slow one is written straight into out and then
    // replaced there, element by element, by the final result.
    Scratch<double> fast(endIdx - startIdx + 1);
    if (!fast.ok()) {
        return TA_ALLOC_ERR;
    }
    int fastBeg = 0, fastNb = 0, slowBeg = 0, slowNb = 0;
    TA_RetCode rc = maCore(startIdx, endIdx, in, fastPeriod, type, &fastBeg, &fastNb, fast.get());
    if (rc == TA_SUCCESS) {
        rc = maCore(startIdx, endIdx, in, slowPeriod, type, &slowBeg, &slowNb, out);
    }
    if (rc != TA_SUCCESS) {
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    // Element j of fast belongs to bar fastBeg + j, and element i of out to slowBeg + i. Adding
    // the shift makes both operands refer to the same bar even if the averages begin at different
    // bars.
    const int shift = slowBeg - fastBeg;
    for (int i = 0; i < slowNb; ++i) {
        const double slow = out[i];
        // With a fast average of 11 and a slow one of 10, the plain form gives 1 and the percent
        // form 10. The slow average is the divisor, hence the test that turns a zero into a result
        // of 0.
        if (percent) {
            out[i] = isZero(slow) ? 0.0 : ((fast[i + shift] - slow) / slow) * 100.0;
        } else {
            out[i] = fast[i + shift] - slow;
        }
    }
    *outBegIdx = slowBeg;
    *outNBElement = slowNb;
    return TA_SUCCESS;
}

// The signal line needs signalPeriod differences, and the first of them needs a full slow window.
// For 12, 26 and 9 this makes 25 + 8 = 33 bars. Taking the larger period covers arguments that
// macdCore will swap.
int macdLookback(int fastPeriod, int slowPeriod, int signalPeriod) {
    return std::max(fastPeriod, slowPeriod) - 1 + signalPeriod - 1;
}

// Wilder-smoothed average gain and loss of the bar-to-bar changes, seeded with their plain averages over
// the first `period` changes; `value` turns the pair into the output.
template <typename Value>
TA_RetCode gainLossOscillator(int startIdx, int endIdx, const double* in, int period, Value value,
                              int* outBegIdx, int* outNBElement, double* out) {
    // The lookback is period and not period - 1, since a number of changes takes one more price
    // than that number.
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int today = startIdx - period;
    double prev = in[today++];
    double gain = 0.0, loss = 0.0;
    for (int i = 0; i < period; ++i) {
        const double v = in[today++];
        const double change = v - prev;
        prev = v;
        // A falling price has a negative change, so subtracting it keeps loss a positive amount.
        // An unchanged price adds 0 to gain.
        if (change < 0) {
            loss -= change;
        } else {
            gain += change;
        }
    }
    loss /= period;
    gain /= period;
    int n = 0;
    // The first output uses the plain averages. Because this seed is taken from the bars right
    // before startIdx, the value of a given bar can depend on where the requested range begins.
    out[n++] = value(gain, loss);
    while (today <= endIdx) {
        const double v = in[today++];
        const double change = v - prev;
        prev = v;
        // Multiplying by period - 1, adding the new change and dividing by period gives the new
        // change a weight of 1 / period. With period 2 and prices 10, 12, 11, 13 the seed is gain
        // 1 and loss 0.5; the last change of +2 turns them into 1.5 and 0.25.
        loss *= (period - 1);
        gain *= (period - 1);
        if (change < 0) {
            loss -= change;
        } else {
            gain += change;
        }
        loss /= period;
        gain /= period;
        out[n++] = value(gain, loss);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Change over `period` bars in one of four forms.
enum class Change { Momentum, Percent100, Fraction, Ratio, Ratio100 };

// Each output needs only two prices, so nothing is carried from bar to bar and a value does not
// depend on where the range starts. The read at i - period is why startIdx must be at least period
// after skipLookback.
TA_RetCode changeOver(Change form, int startIdx, int endIdx, const double* in, int period, int* outBegIdx,
                      int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        const double now = in[i];
        const double then = in[i - period];
        double v;
        // For now 110 and then 100 the forms give Momentum 10, Percent100 10, Fraction 0.1, Ratio
        // 1.1 and Ratio100 110. The four that divide return 0 when the old price is 0. Ratio100
        // shares the default label, so v is set on every path.
        switch (form) {
        case Change::Momentum:
            v = now - then;
            break;
        case Change::Percent100:
            v = then != 0.0 ? ((now / then) - 1.0) * 100.0 : 0.0;
            break;
        case Change::Fraction:
            v = then != 0.0 ? (now - then) / then : 0.0;
            break;
        case Change::Ratio:
            v = then != 0.0 ? now / then : 0.0;
            break;
        case Change::Ratio100:
        default:
            v = then != 0.0 ? (now / then) * 100.0 : 0.0;
            break;
        }
        out[n++] = v;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

namespace ta::detail {

// The share of the average gain in all movement is the usual 100 - 100 / (1 + gain / loss)
// rearranged, which needs no special case when loss is 0: the result is then 100. A price that did
// not move at all gives 0. TA_STOCHRSI uses this core as its first stage.
TA_RetCode rsiCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                   double* out) {
    return gainLossOscillator(
        startIdx, endIdx, in, period,
        [](double gain, double loss) {
            const double total = gain + loss;
            return isZero(total) ? 0.0 : 100.0 * (gain / total);
        },
        outBegIdx, outNBElement, out);
}

TA_RetCode stochFCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                      int fastKPeriod, int fastDPeriod, TA_MAType fastDType, int* outBegIdx,
                      int* outNBElement, double* outFastK, double* outFastD) {
    // The two lookbacks add up, because %D averages %K values that each need their own window. For
    // a %K period of 5 and a 3-bar simple average that is 4 + 2 = 6 bars.
    const int lookbackK = fastKPeriod - 1;
    const int lookbackD = maLookback(fastDPeriod, fastDType);
    if (skipLookback(startIdx, endIdx, lookbackK + lookbackD, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Values of %K are needed from lookbackD bars before startIdx so that the first average ends
    // on startIdx. Element 0 of k belongs to bar first, which is why the average below runs over
    // indexes from 0.
    const int first = startIdx - lookbackD;
    Scratch<double> k(endIdx - first + 1);
    if (!k.ok()) {
        return TA_ALLOC_ERR;
    }
    fastK(first, endIdx, high, low, close, fastKPeriod, k.get());
    int beg = 0, nb = 0;
    TA_RetCode rc = maCore(0, endIdx - first, k.get(), fastDPeriod, fastDType, &beg, &nb, outFastD);
    if (rc != TA_SUCCESS) {
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    // The leading lookbackD values of %K served only to build the first %D. Skipping them puts
    // both outputs on the same bar: in the 5 and 3 example, outFastK[0] is k[2], the newest value
    // inside outFastD[0].
    std::copy(k.get() + lookbackD, k.get() + lookbackD + nb, outFastK);
    *outBegIdx = startIdx;
    *outNBElement = nb;
    return TA_SUCCESS;
}

// Both averages, the signal line and the histogram advance together without any buffer. The caller
// must already have checked the parameters; a pair of zero periods is how TA_MACDFIX selects the
// fixed factors.
TA_RetCode macdCore(int startIdx, int endIdx, const double* in, int fastPeriod, int slowPeriod,
                    int signalPeriod, int* outBegIdx, int* outNBElement, double* outMACD, double* outSignal,
                    double* outHist) {
    if (slowPeriod < fastPeriod) {
        std::swap(slowPeriod, fastPeriod);
    }
    // A period of 0 stands for the classic 12/26 pair with its fixed factors 0.15 and 0.075.
    double slowK, fastK;
    // The zero is replaced by a real period here, before the lookback test and the seeds use it.
    // The factor must be chosen first, as afterwards the period no longer shows which case
    // applied.
    if (slowPeriod != 0) {
        slowK = periodToK(slowPeriod);
    } else {
        slowPeriod = 26;
        slowK = 0.075;
    }
    if (fastPeriod != 0) {
        fastK = periodToK(fastPeriod);
    } else {
        fastPeriod = 12;
        fastK = 0.15;
    }
    const int signalLookback = signalPeriod - 1;
    if (skipLookback(startIdx, endIdx, signalLookback + slowPeriod - 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // One pass: both averages start `signalLookback` bars before startIdx (each seeded with the simple
    // average of the bars up to there), their difference feeds the signal line, which is seeded with the
    // plain average of the first `signalPeriod` differences and then runs on.
    const int first = startIdx - signalLookback;
    // Averages the period bars that end at first, so the slow and fast seeds cover different spans
    // but belong to the same bar. At the smallest permitted startIdx the slow seed begins at index
    // 0.
    auto seed = [&](int period) {
        double total = 0.0;
        for (int i = first - period + 1; i <= first; ++i) {
            total += in[i];
        }
        return total / period;
    };
    double slow = seed(slowPeriod);
    double fast = seed(fastPeriod);
    // The difference at bar first is already one of the values averaged into the signal seed. The
    // loop below adds the remaining signalPeriod - 1, so a signal period of 9 gets 1 + 8
    // differences.
    double signalTotal = fast - slow;
    int today = first + 1;
    for (; today <= startIdx; ++today) {
        const double x = in[today];
        // Moves the average towards the new price by the fraction slowK of the distance. An
        // average of 100 with a price of 110 and a factor of 0.075 becomes 100.75.
        slow = (x - slow) * slowK + slow;
        fast = (x - fast) * fastK + fast;
        signalTotal += fast - slow;
    }
    const double signalK = periodToK(signalPeriod);
    // At this point both averages stand at startIdx and signalTotal holds exactly signalPeriod
    // differences. With a signal period of 1, the signal equals the first MACD value and the first
    // histogram value is 0.
    double signal = signalTotal / signalPeriod;
    double macd = fast - slow;
    outMACD[0] = macd;
    outSignal[0] = signal;
    outHist[0] = macd - signal;
    // Element 0 has just been written from the seed, so the running loop continues with element 1
    // at bar startIdx + 1.
    int n = 1;
    for (; today <= endIdx; ++today) {
        const double x = in[today];
        slow = (x - slow) * slowK + slow;
        fast = (x - fast) * fastK + fast;
        macd = fast - slow;
        // The signal is smoothed with the MACD value of the same bar, so macd must be updated
        // first. The histogram then uses the new signal, not the previous one.
        signal = (macd - signal) * signalK + signal;
        outMACD[n] = macd;
        outSignal[n] = signal;
        outHist[n] = macd - signal;
        ++n;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

extern "C" {

// Takes the larger period because priceOscillator swaps the two if needed. The lookback also
// depends on the type of average, and invalid parameters give -1.
int TA_APO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType) {
    if (!resolveInt(optInFastPeriod, 12, 2) || !resolveInt(optInSlowPeriod, 26, 2) ||
        !resolveMAType(optInMAType)) {
        return -1;
    }
    return maLookback(std::max(optInFastPeriod, optInSlowPeriod), optInMAType);
}

TA_RetCode TA_APO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]) {
    // A bad range is reported ahead of null pointers and bad parameters, an order the other
    // calculating functions here follow as well.
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInFastPeriod, 12, 2) ||
        !resolveInt(optInSlowPeriod, 26, 2) || !resolveMAType(optInMAType)) {
        return TA_BAD_PARAM;
    }
    return priceOscillator(startIdx, endIdx, inReal, optInFastPeriod, optInSlowPeriod, optInMAType, false,
                           outBegIdx, outNBElement, outReal);
}

int TA_PPO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType) {
    // PPO differs from APO only in the final division, which uses no additional bars, and both
    // resolve their parameters with the same limits.
    return TA_APO_Lookback(optInFastPeriod, optInSlowPeriod, optInMAType);
}

TA_RetCode TA_PPO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInFastPeriod, 12, 2) ||
        !resolveInt(optInSlowPeriod, 26, 2) || !resolveMAType(optInMAType)) {
        return TA_BAD_PARAM;
    }
    return priceOscillator(startIdx, endIdx, inReal, optInFastPeriod, optInSlowPeriod, optInMAType, true,
                           outBegIdx, outNBElement, outReal);
}

int TA_MACD_Lookback(int optInFastPeriod, int optInSlowPeriod, int optInSignalPeriod) {
    if (!resolveInt(optInFastPeriod, 12, 2) || !resolveInt(optInSlowPeriod, 26, 2) ||
        !resolveInt(optInSignalPeriod, 9, 1)) {
        return -1;
    }
    return macdLookback(optInFastPeriod, optInSlowPeriod, optInSignalPeriod);
}

TA_RetCode TA_MACD(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                   int optInSignalPeriod, int* outBegIdx, int* outNBElement, double outMACD[],
                   double outMACDSignal[], double outMACDHist[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outMACD, outMACDSignal, outMACDHist, outBegIdx, outNBElement) ||
        !resolveInt(optInFastPeriod, 12, 2) || !resolveInt(optInSlowPeriod, 26, 2) ||
        !resolveInt(optInSignalPeriod, 9, 1)) {
        return TA_BAD_PARAM;
    }
    return macdCore(startIdx, endIdx, inReal, optInFastPeriod, optInSlowPeriod, optInSignalPeriod, outBegIdx,
                    outNBElement, outMACD, outMACDSignal, outMACDHist);
}

int TA_MACDFIX_Lookback(int optInSignalPeriod) {
    if (!resolveInt(optInSignalPeriod, 9, 1)) {
        return -1;
    }
    // The periods are spelled out here because macdLookback does not know the zero convention.
    // They must agree with the 26 and 12 that macdCore substitutes.
    return macdLookback(12, 26, optInSignalPeriod);
}

TA_RetCode TA_MACDFIX(int startIdx, int endIdx, const double inReal[], int optInSignalPeriod, int* outBegIdx,
                      int* outNBElement, double outMACD[], double outMACDSignal[], double outMACDHist[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outMACD, outMACDSignal, outMACDHist, outBegIdx, outNBElement) ||
        !resolveInt(optInSignalPeriod, 9, 1)) {
        return TA_BAD_PARAM;
    }
    // The two zeros make macdCore use its fixed smoothing factors. Passing 12 and 26 instead would
    // derive the factors from the periods through periodToK.
    return macdCore(startIdx, endIdx, inReal, 0, 0, optInSignalPeriod, outBegIdx, outNBElement, outMACD,
                    outMACDSignal, outMACDHist);
}

int TA_MACDEXT_Lookback(int optInFastPeriod, TA_MAType optInFastMAType, int optInSlowPeriod,
                        TA_MAType optInSlowMAType, int optInSignalPeriod, TA_MAType optInSignalMAType) {
    if (!resolveInt(optInFastPeriod, 12, 2) || !resolveMAType(optInFastMAType) ||
        !resolveInt(optInSlowPeriod, 26, 2) || !resolveMAType(optInSlowMAType) ||
        !resolveInt(optInSignalPeriod, 9, 1) || !resolveMAType(optInSignalMAType)) {
        return -1;
    }
    // The maximum is taken over the lookbacks and not over the periods, since the two averages may
    // be of different types and the shorter period may then need more bars.
    return std::max(maLookback(optInFastPeriod, optInFastMAType),
                    maLookback(optInSlowPeriod, optInSlowMAType)) +
           maLookback(optInSignalPeriod, optInSignalMAType);
}

TA_RetCode TA_MACDEXT(int startIdx, int endIdx, const double inReal[], int optInFastPeriod,
                      TA_MAType optInFastMAType, int optInSlowPeriod, TA_MAType optInSlowMAType,
                      int optInSignalPeriod, TA_MAType optInSignalMAType, int* outBegIdx, int* outNBElement,
                      double outMACD[], double outMACDSignal[], double outMACDHist[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outMACD, outMACDSignal, outMACDHist, outBegIdx, outNBElement) ||
        !resolveInt(optInFastPeriod, 12, 2) || !resolveMAType(optInFastMAType) ||
        !resolveInt(optInSlowPeriod, 26, 2) || !resolveMAType(optInSlowMAType) ||
        !resolveInt(optInSignalPeriod, 9, 1) || !resolveMAType(optInSignalMAType)) {
        return TA_BAD_PARAM;
    }
    // Each type must move together with its period, otherwise the swap would apply the wrong kind
    // of average to each length.
    if (optInSlowPeriod < optInFastPeriod) {
        std::swap(optInSlowPeriod, optInFastPeriod);
        std::swap(optInSlowMAType, optInFastMAType);
    }
    const int signalLookback = maLookback(optInSignalPeriod, optInSignalMAType);
    const int largest =
        std::max(maLookback(optInFastPeriod, optInFastMAType), maLookback(optInSlowPeriod, optInSlowMAType));
    if (skipLookback(startIdx, endIdx, largest + signalLookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The MACD line has to start signalLookback bars early so that the first signal value falls on
    // startIdx. Both buffers are sized for that longer span.
    const int first = startIdx - signalLookback;
    const int size = endIdx - first + 1;
    Scratch<double> fast(size);
    Scratch<double> slow(size);
    if (!fast.ok() || !slow.ok()) {
        return TA_ALLOC_ERR;
    }
    int begSlow = 0, nbSlow = 0, begFast = 0, nbFast = 0;
    TA_RetCode rc =
        maCore(first, endIdx, inReal, optInSlowPeriod, optInSlowMAType, &begSlow, &nbSlow, slow.get());
    if (rc == TA_SUCCESS) {
        rc = maCore(first, endIdx, inReal, optInFastPeriod, optInFastMAType, &begFast, &nbFast, fast.get());
    }
    // The subtraction below pairs the buffers purely by index. It is valid only if both averages
    // start at first and fill the whole buffer, so any other outcome is reported as an internal
    // error instead of mixing bars.
    if (rc != TA_SUCCESS || begSlow != first || begFast != first || nbSlow != size || nbFast != size) {
        setEmpty(outBegIdx, outNBElement);
        return rc != TA_SUCCESS ? rc : TA_INTERNAL_ERROR;
    }
    for (int i = 0; i < size; ++i) {
        // From here on, fast holds the MACD line itself. It becomes the input of the signal
        // average, which addresses it by buffer index and not by bar number.
        fast[i] = fast[i] - slow[i];
    }
    int beg = 0, nbSignal = 0;
    rc =
        maCore(0, size - 1, fast.get(), optInSignalPeriod, optInSignalMAType, &beg, &nbSignal, outMACDSignal);
    if (rc != TA_SUCCESS) {
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    for (int i = 0; i < nbSignal; ++i) {
        // Signal value i belongs to buffer element signalLookback + i, the last one it was
        // averaged from. With a 9-bar simple average, outMACD[0] is element 8.
        const double macd = fast[signalLookback + i];
        outMACD[i] = macd;
        outMACDHist[i] = macd - outMACDSignal[i];
    }
    *outBegIdx = startIdx;
    *outNBElement = nbSignal;
    return TA_SUCCESS;
}

// The window spans period + 1 bars, from today - period to today, so the lookback is the period
// itself. The C block closes after this function because the scan that follows is a template, and
// templates cannot have C linkage.
int TA_AROON_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod;
}

} // extern "C"

namespace {

// Aroon: how many bars ago, within the last period + 1 bars, the highest high and the lowest low were
// made. Equal extremes count from the latest one.
template <typename Emit>
TA_RetCode aroonScan(int startIdx, int endIdx, const double* high, const double* low, int period, Emit emit,
                     int* outBegIdx, int* outNBElement) {
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // An index of -1 makes the first bar scan its full window, after which each extreme is
    // searched again only when it falls out.
    int lowestIdx = -1, highestIdx = -1;
    double lowest = 0.0, highest = 0.0;
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        const int trailing = today - period;
        if (lowestIdx < trailing) {
            lowestIdx = trailing;
            lowest = low[trailing];
            for (int i = trailing + 1; i <= today; ++i) {
                // Unlike the strict comparisons in WindowExtremes, this one accepts equality. Here
                // the position is the result, so a rescan must settle on the latest of equal lows
                // just as the one-bar comparison below does. Lows of 4, 2, 2, 5 give index 2.
                if (low[i] <= lowest) {
                    lowestIdx = i;
                    lowest = low[i];
                }
            }
        } else if (low[today] <= lowest) {
            lowestIdx = today;
            lowest = low[today];
        }
        if (highestIdx < trailing) {
            highestIdx = trailing;
            highest = high[trailing];
            for (int i = trailing + 1; i <= today; ++i) {
                if (high[i] >= highest) {
                    highestIdx = i;
                    highest = high[i];
                }
            }
        } else if (high[today] >= highest) {
            highestIdx = today;
            highest = high[today];
        }
        // Absolute bar numbers are passed on, together with today, so that each caller can turn
        // them into ages or into a difference.
        emit(n++, today, lowestIdx, highestIdx);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

extern "C" {

TA_RetCode TA_AROON(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    int optInTimePeriod, int* outBegIdx, int* outNBElement, double outAroonDown[],
                    double outAroonUp[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outAroonDown, outAroonUp, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    const double factor = 100.0 / period;
    return aroonScan(
        startIdx, endIdx, inHigh, inLow, period,
        [&](int n, int today, int lowestIdx, int highestIdx) {
            // An extreme made today scores 100 and one made period bars ago scores 0. With a
            // period of 14 and the low 3 bars back, the result is 100 / 14 * 11, about 78.6.
            outAroonDown[n] = factor * (period - (today - lowestIdx));
            outAroonUp[n] = factor * (period - (today - highestIdx));
        },
        outBegIdx, outNBElement);
}

int TA_AROONOSC_Lookback(int optInTimePeriod) {
    return TA_AROON_Lookback(optInTimePeriod);
}

TA_RetCode TA_AROONOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const double factor = 100.0 / optInTimePeriod;
    return aroonScan(
        startIdx, endIdx, inHigh, inLow, optInTimePeriod,
        [&](int n, int, int lowestIdx, int highestIdx) { outReal[n] = factor * (highestIdx - lowestIdx); },
        outBegIdx, outNBElement);
}

int TA_BOP_Lookback(void) {
    return 0;
}

TA_RetCode TA_BOP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                  const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                  double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inOpen, inHigh, inLow, inClose, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        const double range = inHigh[i] - inLow[i];
        // Relates the body of the bar to its full range: open 10, close 11, high 12 and low 10
        // give 0.5. A bar whose high does not exceed its low gives 0.
        outReal[n++] = isZeroOrNeg(range) ? 0.0 : (inClose[i] - inOpen[i]) / range;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_CCI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_CCI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The typical prices of the window in a ring; mean and mean deviation are taken over the ring.
    Scratch<double> ring(period);
    if (!ring.ok()) {
        return TA_ALLOC_ERR;
    }
    int slot = 0;
    int i = startIdx - lookback;
    // Fills slots 0 to period - 2 with the bars before startIdx. That leaves slot at period - 1,
    // the one still free for the first output bar.
    while (i < startIdx) {
        ring[slot++] = (inHigh[i] + inLow[i] + inClose[i]) / 3.0;
        ++i;
    }
    int n = 0;
    for (; i <= endIdx; ++i) {
        const double typical = (inHigh[i] + inLow[i] + inClose[i]) / 3.0;
        // Once the ring is full, slot points at the oldest price, so storing the new one drops
        // exactly the bar that leaves the window.
        ring[slot] = typical;
        double average = 0.0;
        // The mean is summed afresh for each bar, so rounding errors do not build up over a long
        // range. The deviation needs a full pass anyway, as a new mean changes every distance.
        for (int j = 0; j < period; ++j) {
            average += ring[j];
        }
        average /= period;
        double deviation = 0.0;
        for (int j = 0; j < period; ++j) {
            deviation += std::fabs(ring[j] - average);
        }
        const double distance = typical - average;
        // For typical prices 10, 11 and 15 the mean is 12 and the deviations add up to 6, or 2 on
        // average; the newest price is 3 above the mean, and 3 / (0.015 * 2) gives 100. A flat
        // window would divide by zero and gives 0 instead.
        outReal[n++] =
            (distance != 0.0 && deviation != 0.0) ? distance / (0.015 * (deviation / period)) : 0.0;
        if (++slot == period) {
            slot = 0;
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_CMO_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod;
}

TA_RetCode TA_CMO(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    return gainLossOscillator(
        startIdx, endIdx, inReal, optInTimePeriod,
        [](double gain, double loss) {
            const double total = gain + loss;
            // Uses the same smoothed pair as the RSI but sets gain against loss, so the result
            // runs from -100 to 100. A gain of 3 and a loss of 1 give 50, where the RSI gives 75.
            return isZero(total) ? 0.0 : 100.0 * ((gain - loss) / total);
        },
        outBegIdx, outNBElement, outReal);
}

int TA_RSI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod;
}

TA_RetCode TA_RSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    // The smoothing and the formula live in rsiCore so that TA_STOCHRSI can run the same
    // calculation into a buffer of its own.
    return rsiCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_IMI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    // One bar less than for the RSI with the same period: a body is measured within its own bar,
    // so no earlier close is needed.
    return optInTimePeriod - 1;
}

TA_RetCode TA_IMI(int startIdx, int endIdx, const double inOpen[], const double inClose[],
                  int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inOpen, inClose, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Share of the window's up-bar bodies in all its bodies; a window of doji bars gives 0.
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        double up = 0.0, down = 0.0;
        // The window is summed again for each output bar, which costs period steps per bar but
        // carries no rounding error along. Bodies of +2, -1 and +1 give up 3 and down 1, hence 75.
        for (int i = today - lookback; i <= today; ++i) {
            const double body = inClose[i] - inOpen[i];
            if (body > 0) {
                up += body;
            } else {
                // A falling bar has a negative body, so the subtraction adds its size to down. A
                // body of 0 also comes here and changes nothing.
                down -= body;
            }
        }
        const double total = up + down;
        outReal[n++] = total != 0.0 ? 100.0 * (up / total) : 0.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_MFI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod;
}

TA_RetCode TA_MFI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], const double inVolume[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, inVolume, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Money flow (typical price × volume) of the last `period` bars, split by whether the typical price
    // rose or fell; bars without change count for neither side.
    struct Flow {
        // Both sides are stored for each bar so that its contribution can be taken back when it
        // leaves the window, without working out its direction again.
        double positive, negative;
    };
    Scratch<Flow> ring(period);
    if (!ring.ok()) {
        return TA_ALLOC_ERR;
    }
    int today = startIdx - period;
    // The bar before the window only provides the first comparison price; its own flow is not
    // counted. This is why the lookback is period and not period - 1.
    double prevTypical = (inHigh[today] + inLow[today] + inClose[today]) / 3.0;
    ++today;
    double positive = 0.0, negative = 0.0;
    int slot = 0;
    // Bars must be pushed in order, because each is compared with the typical price left by the
    // one before. A move from 10 to 11 on a volume of 100 adds 1100 to the positive side. The slot
    // is written even for an unchanged price, so that no older flow remains in it.
    auto push = [&](int bar) {
        const double typical = (inHigh[bar] + inLow[bar] + inClose[bar]) / 3.0;
        const double change = typical - prevTypical;
        prevTypical = typical;
        const double flow = typical * inVolume[bar];
        Flow f{0.0, 0.0};
        if (change < 0) {
            f.negative = flow;
            negative += flow;
        } else if (change > 0) {
            f.positive = flow;
            positive += flow;
        }
        ring[slot] = f;
        if (++slot == period) {
            slot = 0;
        }
    };
    // Nothing is subtracted while the ring is being filled. After period pushes slot is back at 0,
    // which then holds the oldest bar.
    for (int i = 0; i < period; ++i) {
        push(today++);
    }
    auto value = [&]() {
        const double total = positive + negative;
        // A window whose total flow is below 1.0 gives 0, which also covers a total of zero.
        // Otherwise flows of 300 up and 100 down give 75.
        return total < 1.0 ? 0.0 : 100.0 * (positive / total);
    };
    int n = 0;
    outReal[n++] = value();
    while (today <= endIdx) {
        // The leaving bar must be subtracted before push overwrites its slot. In the reverse order
        // the new flow would be taken away and the old one would stay in the totals.
        positive -= ring[slot].positive;
        negative -= ring[slot].negative;
        push(today++);
        outReal[n++] = value();
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_MOM_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 10, 1)) {
        return -1;
    }
    // Output starts at the first bar that has a price period bars before it. The ROC variants
    // share this lookback, as they resolve the period alike and run through the same changeOver.
    return optInTimePeriod;
}

TA_RetCode TA_MOM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 10, 1)) {
        return TA_BAD_PARAM;
    }
    return changeOver(Change::Momentum, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement,
                      outReal);
}

int TA_ROC_Lookback(int optInTimePeriod) {
    return TA_MOM_Lookback(optInTimePeriod);
}

TA_RetCode TA_ROC(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 10, 1)) {
        return TA_BAD_PARAM;
    }
    // The percentage form is centred on 0, while TA_ROCR100 is centred on 100: a rise from 50 to
    // 55 gives 10 here and 110 there.
    return changeOver(Change::Percent100, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement,
                      outReal);
}

int TA_ROCP_Lookback(int optInTimePeriod) {
    return TA_MOM_Lookback(optInTimePeriod);
}

TA_RetCode TA_ROCP(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 10, 1)) {
        return TA_BAD_PARAM;
    }
    return changeOver(Change::Fraction, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement,
                      outReal);
}

int TA_ROCR_Lookback(int optInTimePeriod) {
    return TA_MOM_Lookback(optInTimePeriod);
}

TA_RetCode TA_ROCR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 10, 1)) {
        return TA_BAD_PARAM;
    }
    return changeOver(Change::Ratio, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement,
                      outReal);
}

int TA_ROCR100_Lookback(int optInTimePeriod) {
    return TA_MOM_Lookback(optInTimePeriod);
}

TA_RetCode TA_ROCR100(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                      int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 10, 1)) {
        return TA_BAD_PARAM;
    }
    return changeOver(Change::Ratio100, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement,
                      outReal);
}

int TA_STOCHF_Lookback(int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType) {
    if (!resolveInt(optInFastK_Period, 5, 1) || !resolveInt(optInFastD_Period, 3, 1) ||
        !resolveMAType(optInFastD_MAType)) {
        return -1;
    }
    // Must stay equal to the sum used in stochFCore, where the same two stages decide the first
    // output bar.
    return optInFastK_Period - 1 + maLookback(optInFastD_Period, optInFastD_MAType);
}

TA_RetCode TA_STOCHF(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInFastK_Period, int optInFastD_Period,
                     TA_MAType optInFastD_MAType, int* outBegIdx, int* outNBElement, double outFastK[],
                     double outFastD[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outFastK, outFastD, outBegIdx, outNBElement) ||
        !resolveInt(optInFastK_Period, 5, 1) || !resolveInt(optInFastD_Period, 3, 1) ||
        !resolveMAType(optInFastD_MAType)) {
        return TA_BAD_PARAM;
    }
    return stochFCore(startIdx, endIdx, inHigh, inLow, inClose, optInFastK_Period, optInFastD_Period,
                      optInFastD_MAType, outBegIdx, outNBElement, outFastK, outFastD);
}

int TA_STOCH_Lookback(int optInFastK_Period, int optInSlowK_Period, TA_MAType optInSlowK_MAType,
                      int optInSlowD_Period, TA_MAType optInSlowD_MAType) {
    if (!resolveInt(optInFastK_Period, 5, 1) || !resolveInt(optInSlowK_Period, 3, 1) ||
        !resolveMAType(optInSlowK_MAType) || !resolveInt(optInSlowD_Period, 3, 1) ||
        !resolveMAType(optInSlowD_MAType)) {
        return -1;
    }
    return optInFastK_Period - 1 + maLookback(optInSlowK_Period, optInSlowK_MAType) +
           maLookback(optInSlowD_Period, optInSlowD_MAType);
}

TA_RetCode TA_STOCH(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInFastK_Period, int optInSlowK_Period,
                    TA_MAType optInSlowK_MAType, int optInSlowD_Period, TA_MAType optInSlowD_MAType,
                    int* outBegIdx, int* outNBElement, double outSlowK[], double outSlowD[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outSlowK, outSlowD, outBegIdx, outNBElement) ||
        !resolveInt(optInFastK_Period, 5, 1) || !resolveInt(optInSlowK_Period, 3, 1) ||
        !resolveMAType(optInSlowK_MAType) || !resolveInt(optInSlowD_Period, 3, 1) ||
        !resolveMAType(optInSlowD_MAType)) {
        return TA_BAD_PARAM;
    }
    const int lookbackK = optInFastK_Period - 1;
    const int lookbackSlowK = maLookback(optInSlowK_Period, optInSlowK_MAType);
    const int lookbackSlowD = maLookback(optInSlowD_Period, optInSlowD_MAType);
    // Three stages follow one another, so their lookbacks add up. With periods 5, 3 and 3 and
    // simple averages this is 4 + 2 + 2 = 8 bars.
    if (skipLookback(startIdx, endIdx, lookbackK + lookbackSlowK + lookbackSlowD, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Fast %K over every bar the two averages need, then slow %K = its average, slow %D = theirs.
    const int first = startIdx - lookbackSlowK - lookbackSlowD;
    // Simple averages can be fed value by value, so this path needs just two small rings. Any
    // other combination of types goes through maCore with full-length buffers below.
    if (optInSlowK_MAType == TA_MAType_SMA && optInSlowD_MAType == TA_MAType_SMA) {
        // The usual simple averages run alongside %K in one pass.
        Scratch<double> rings(optInSlowK_Period + optInSlowD_Period);
        if (!rings.ok()) {
            return TA_ALLOC_ERR;
        }
        FastK fast(inHigh, inLow, inClose, optInFastK_Period);
        RollingMean slowK(rings.get(), optInSlowK_Period);
        // Both rings share one allocation. Each RollingMean uses one slot less than its period, so
        // the two parts do not overlap and the sum of the periods is large enough.
        RollingMean slowD(rings.get() + optInSlowK_Period, optInSlowD_Period);
        int n = 0;
        for (int today = first; today <= endIdx; ++today) {
            double k, d;
            // The second push runs only when the first has delivered a mean, so slowD never sees
            // an unset k. With two 3-bar averages first is startIdx - 4: slow %K appears from
            // startIdx - 2 and slow %D from startIdx, which makes that the first bar stored.
            if (slowK.push(fast.at(today), k) && slowD.push(k, d)) {
                outSlowK[n] = k;
                outSlowD[n] = d;
                ++n;
            }
        }
        *outBegIdx = startIdx;
        *outNBElement = n;
        return TA_SUCCESS;
    }
    const int size = endIdx - first + 1;
    Scratch<double> k(size);
    Scratch<double> slowK(size);
    if (!k.ok() || !slowK.ok()) {
        return TA_ALLOC_ERR;
    }
    fastK(first, endIdx, inHigh, inLow, inClose, optInFastK_Period, k.get());
    int beg = 0, nbK = 0, nbD = 0;
    TA_RetCode rc =
        maCore(0, size - 1, k.get(), optInSlowK_Period, optInSlowK_MAType, &beg, &nbK, slowK.get());
    if (rc == TA_SUCCESS) {
        // The second average runs over the nbK values the first one produced, again counted from
        // 0. The start index put into beg is relative to a buffer and is not passed on to the
        // caller.
        rc = maCore(0, nbK - 1, slowK.get(), optInSlowD_Period, optInSlowD_MAType, &beg, &nbD, outSlowD);
    }
    if (rc != TA_SUCCESS) {
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    // Drops the slow %K values that only led up to the first slow %D, so that element 0 of both
    // outputs belongs to startIdx.
    std::copy(slowK.get() + lookbackSlowD, slowK.get() + lookbackSlowD + nbD, outSlowK);
    *outBegIdx = startIdx;
    *outNBElement = nbD;
    return TA_SUCCESS;
}

int TA_STOCHRSI_Lookback(int optInTimePeriod, int optInFastK_Period, int optInFastD_Period,
                         TA_MAType optInFastD_MAType) {
    if (!resolveInt(optInTimePeriod, 14, 2) || !resolveInt(optInFastK_Period, 5, 1) ||
        !resolveInt(optInFastD_Period, 3, 1) || !resolveMAType(optInFastD_MAType)) {
        return -1;
    }
    // The RSI takes a full period because it works on changes, and the %K window and the %D
    // average come on top. With 14, 5 and a 3-bar simple average this is 14 + 4 + 2 = 20 bars.
    return optInTimePeriod + optInFastK_Period - 1 + maLookback(optInFastD_Period, optInFastD_MAType);
}

TA_RetCode TA_STOCHRSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                       int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType,
                       int* outBegIdx, int* outNBElement, double outFastK[], double outFastD[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outFastK, outFastD, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2) ||
        !resolveInt(optInFastK_Period, 5, 1) || !resolveInt(optInFastD_Period, 3, 1) ||
        !resolveMAType(optInFastD_MAType)) {
        return TA_BAD_PARAM;
    }
    const int lookbackStoch = optInFastK_Period - 1 + maLookback(optInFastD_Period, optInFastD_MAType);
    if (skipLookback(startIdx, endIdx, optInTimePeriod + lookbackStoch, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The fast stochastic of the RSI, the RSI serving as high, low and close.
    const int size = endIdx - startIdx + 1 + lookbackStoch;
    Scratch<double> rsi(size);
    if (!rsi.ok()) {
        return TA_ALLOC_ERR;
    }
    int beg = 0, nbRsi = 0;
    rsiCore(startIdx - lookbackStoch, endIdx, inReal, optInTimePeriod, &beg, &nbRsi, rsi.get());
    int begStoch = 0;
    // The stochastic runs over the RSI buffer from index 0, and its own lookback moves its first
    // output on to the element for startIdx. With RSI values 40, 50, 60, 45, 55 and a %K period of
    // 5 the result is (55 - 40) / (60 - 40), or 75. The count goes directly to the caller, but
    // begStoch is an index into the buffer and is replaced by startIdx.
    TA_RetCode rc =
        stochFCore(0, nbRsi - 1, rsi.get(), rsi.get(), rsi.get(), optInFastK_Period, optInFastD_Period,
                   optInFastD_MAType, &begStoch, outNBElement, outFastK, outFastD);
    if (rc != TA_SUCCESS) {
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    *outBegIdx = startIdx;
    return TA_SUCCESS;
}

int TA_TRIX_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    // Three averages in a row each use period - 1 bars, and the final change needs one more. A
    // period of 30 gives 3 * 29 + 1 = 88.
    return 3 * (optInTimePeriod - 1) + 1;
}

TA_RetCode TA_TRIX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    const int emaLookback = period - 1;
    const int lookback = 3 * emaLookback + 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Triple-smoothed average, each stage written over the one before, then its one-bar rate of change.
    // The first stage starts early enough for the rate of change to start at startIdx.
    const int first = startIdx - 2 * emaLookback - 1;
    Scratch<double> ema(endIdx - first + 1);
    if (!ema.ok()) {
        return TA_ALLOC_ERR;
    }
    const double k = periodToK(period);
    int beg = 0, nb = 0;
    emaCore(first, endIdx, inReal, period, k, &beg, &nb, ema.get());
    // The end index nb - 1 is evaluated before the call replaces nb with the new, smaller count.
    // Source and target are the same buffer, so this relies on emaCore not writing ahead of what
    // it still has to read.
    emaCore(0, nb - 1, ema.get(), period, k, &beg, &nb, ema.get());
    emaCore(0, nb - 1, ema.get(), period, k, &beg, &nb, ema.get());
    // With a period of 1 this uses up the first smoothed value, so the count stored for the caller
    // is nb - 1. The start index it reports is relative to the buffer, which is why *outBegIdx is
    // set separately.
    changeOver(Change::Percent100, 0, nb - 1, ema.get(), 1, &beg, outNBElement, outReal);
    *outBegIdx = startIdx;
    return TA_SUCCESS;
}

int TA_ULTOSC_Lookback(int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3) {
    if (!resolveInt(optInTimePeriod1, 7, 1) || !resolveInt(optInTimePeriod2, 14, 1) ||
        !resolveInt(optInTimePeriod3, 28, 1)) {
        return -1;
    }
    // The bar before the longest window supplies the previous close for that window's first true
    // range, so the lookback is the whole period and not one less.
    return std::max({optInTimePeriod1, optInTimePeriod2, optInTimePeriod3});
}

TA_RetCode TA_ULTOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3,
                     int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod1, 7, 1) || !resolveInt(optInTimePeriod2, 14, 1) ||
        !resolveInt(optInTimePeriod3, 28, 1)) {
        return TA_BAD_PARAM;
    }
    // Weights 4, 2 and 1 go to the shortest, middle and longest period, whatever order they come in.
    int periods[3] = {optInTimePeriod1, optInTimePeriod2, optInTimePeriod3};
    // Sorting ties index 0 to the shortest and index 2 to the longest period, which the weights
    // and the lookback below depend on.
    std::sort(periods, periods + 3);
    if (skipLookback(startIdx, endIdx, periods[2], outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Buying pressure (close - true low) and true range of bar `day`.
    auto terms = [&](int day, double& pressure, double& range) {
        const double prevClose = inClose[day - 1];
        const double trueLow = std::min(inLow[day], prevClose);
        pressure = inClose[day] - trueLow;
        range = trueRange(inHigh[day], inLow[day], prevClose);
    };
    double pressureTotal[3] = {0, 0, 0};
    double rangeTotal[3] = {0, 0, 0};
    // Primes each window with its period - 1 bars before startIdx, leaving the place for the first
    // output bar open. A period of 1 adds nothing here.
    for (int w = 0; w < 3; ++w) {
        for (int i = startIdx - periods[w] + 1; i < startIdx; ++i) {
            double p, r;
            terms(i, p, r);
            pressureTotal[w] += p;
            rangeTotal[w] += r;
        }
    }
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        double p, r;
        terms(today, p, r);
        // The new bar belongs to all three windows, so its terms are computed once and added to
        // each total.
        for (int w = 0; w < 3; ++w) {
            pressureTotal[w] += p;
            rangeTotal[w] += r;
        }
        double value = 0.0;
        // A window without any range adds nothing, which avoids dividing by zero; the divisor
        // stays 7 all the same. Ratios of 0.7, 0.5 and 0.4 add up to 2.8 + 1 + 0.4 = 4.2 and so to
        // a result of 60.
        if (!isZero(rangeTotal[0])) {
            value += 4.0 * (pressureTotal[0] / rangeTotal[0]);
        }
        if (!isZero(rangeTotal[1])) {
            value += 2.0 * (pressureTotal[1] / rangeTotal[1]);
        }
        if (!isZero(rangeTotal[2])) {
            value += pressureTotal[2] / rangeTotal[2];
        }
        for (int w = 0; w < 3; ++w) {
            // The oldest bar differs per window, so its terms are computed again from the prices
            // instead of being stored. This reuses p and r, which the additions above no longer
            // need.
            terms(today - periods[w] + 1, p, r);
            pressureTotal[w] -= p;
            rangeTotal[w] -= r;
        }
        outReal[n++] = 100.0 * (value / 7.0);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_WILLR_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_WILLR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                    double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    WindowExtremes window(inHigh, inLow);
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        // Called for each bar in ascending order, starting with a full window at startIdx, as the
        // tracker requires.
        window.update(today - lookback, today);
        // The negative divisor puts the result between -100 at the window's low and 0 at its high,
        // provided the close lies within the range. A highest of 110, a lowest of 100 and a close
        // of 107 make the range -0.1 and the result -30. A flat window also gives 0.
        const double range = (window.highest() - window.lowest()) / (-100.0);
        outReal[n++] = range != 0.0 ? (window.highest() - inClose[today]) / range : 0.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
