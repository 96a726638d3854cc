// Wilder's directional movement system: +DM and -DM, +DI and -DI, DX, ADX and ADXR.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

namespace {

// One bar's directional movement against the bar before: only the larger of the up move and the down
// move counts, and only when it is positive.
struct Movement {
    // At most one of the two fields is non-zero. Both stay 0 when neither move is positive or when
    // the two moves tie.
    double plus = 0.0;
    double minus = 0.0;
};

// Reads the bar before, so today must be at least 1. Going from high 10, low 8 to high 12, low 7
// gives up = 2 and down = 1, so plus becomes 2 and minus stays 0.
inline Movement movement(const double* high, const double* low, int today) {
    const double up = high[today] - high[today - 1];
    const double down = low[today - 1] - low[today];
    Movement m;
    // Both tests are strict, so equal moves such as up = down = 2 count for neither side. A NaN in
    // either move fails the tests too and leaves both at 0.
    if (down > 0 && up < down) {
        m.minus = down;
    } else if (up > 0 && up > down) {
        m.plus = up;
    }
    return m;
}

// Wilder's running sums of +DM, -DM and the true range: the first period - 1 bars are summed, after that
// each bar keeps (period - 1) / period of the sum and adds its own value.
class DirectionalSums {
public:
    // Only the pointers are kept, so the three arrays must outlive this object.
    DirectionalSums(const double* high, const double* low, const double* close, int period)
        : m_high(high), m_low(low), m_close(close), m_period(period) {}

    // Warm-up step without decay. Callers run it for period - 1 consecutive bars before the first
    // smooth(), and today must be at least 1 because the previous close feeds the true range.
    void add(int today) {
        const Movement m = movement(m_high, m_low, today);
        plusDM += m.plus;
        minusDM += m.minus;
        tr += trueRange(m_high[today], m_low[today], m_close[today - 1]);
    }

    // Each bar must be passed exactly once and in order, since the sums carry all earlier bars.
    // With period 14, a sum of 28 and a new movement of 3, the sum becomes 28 - 2 + 3 = 29.
    void smooth(int today) {
        const Movement m = movement(m_high, m_low, today);
        // The decay comes before the new movement is added, so today's value enters at full
        // weight.
        minusDM -= minusDM / m_period;
        plusDM -= plusDM / m_period;
        minusDM += m.minus;
        plusDM += m.plus;
        tr = tr - (tr / m_period) + trueRange(m_high[today], m_low[today], m_close[today - 1]);
    }

    // DX from the current sums; false when the true range or the sum of the two indicators is zero.
    bool dx(double& value) const {
        // A false return leaves value untouched, which lets each caller choose its own fallback.
        if (isZero(tr)) {
            return false;
        }
        const double minusDI = 100.0 * (minusDM / tr);
        const double plusDI = 100.0 * (plusDM / tr);
        const double sum = minusDI + plusDI;
        // Reached when the range is there but neither side has moved, which would otherwise divide
        // zero by zero.
        if (isZero(sum)) {
            return false;
        }
        // With plusDM 6, minusDM 2 and tr 20 the indicators are 30 and 10, so DX is 100 * 20 / 40
        // = 50. It runs from 0 when both sides are equal to 100 when only one side has moved.
        value = 100.0 * (std::fabs(minusDI - plusDI) / sum);
        return true;
    }

    // These are sums, not averages. DI and DX only use their ratios, so the missing division by
    // the period cancels out. diCore reads them directly.
    double plusDM = 0.0;
    double minusDM = 0.0;
    double tr = 0.0;

private:
    const double* m_high;
    const double* m_low;
    const double* m_close;
    int m_period;
};

// The first output is a sum of period - 1 movements, and the oldest of them needs one bar before
// it: 13 for period 14. Period 1 still needs that one earlier bar.
int dmLookback(int period) {
    return period > 1 ? period - 1 : 1;
}
// One bar more than dmLookback for periods above 1, because diCore smooths once before it writes
// its first value.
int diLookback(int period) {
    return period > 1 ? period : 1;
}
// Made of period - 1 bars of plain summing and then period smoothed bars that each offer a DX: 13
// + 14 = 27 for period 14.
int adxLookback(int period) {
    return 2 * period - 1;
}

// +DM (plus = true) or -DM over `period` bars.
TA_RetCode dmCore(bool plus, int startIdx, int endIdx, const double* high, const double* low, int period,
                  int* outBegIdx, int* outNBElement, double* out) {
    // Everything below reads back from startIdx by the lookback, so startIdx has to be at or past
    // it from here on.
    if (skipLookback(startIdx, endIdx, dmLookback(period), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    // With period 1 there is nothing to accumulate, and each bar reports its own raw movement.
    if (period <= 1) {
        for (int today = startIdx; today <= endIdx; ++today) {
            const Movement m = movement(high, low, today);
            out[n++] = plus ? m.plus : m.minus;
        }
    } else {
        // The bar at this index serves only as the predecessor of the first movement, which is why
        // the loops increment today before using it.
        int today = startIdx - dmLookback(period);
        double sum = 0.0;
        for (int i = 0; i < period - 1; ++i) {
            const Movement m = movement(high, low, ++today);
            sum += plus ? m.plus : m.minus;
        }
        // After period - 1 steps today equals startIdx, so the first output is the undecayed sum.
        out[n++] = sum;
        while (today < endIdx) {
            const Movement m = movement(high, low, ++today);
            // The output stays on the scale of a sum and is not divided by the period. With period
            // 4, a sum of 8 and a movement of 1, the next value is 8 - 2 + 1 = 7.
            sum = sum - (sum / period) + (plus ? m.plus : m.minus);
            out[n++] = sum;
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// +DI (plus = true) or -DI: 100 × smoothed DM / smoothed true range.
TA_RetCode diCore(bool plus, int startIdx, int endIdx, const double* high, const double* low,
                  const double* close, int period, int* outBegIdx, int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, diLookback(period), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    if (period <= 1) {
        for (int today = startIdx; today <= endIdx; ++today) {
            const Movement m = movement(high, low, today);
            const double dm = plus ? m.plus : m.minus;
            const double tr = trueRange(high[today], low[today], close[today - 1]);
            // A bar without true range reports 0 instead of dividing by zero.
            out[n++] = (dm == 0.0 || isZero(tr)) ? 0.0 : 100.0 * (dm / tr);
        }
    } else {
        DirectionalSums sums(high, low, close, period);
        // For period 14 this starts 14 bars back: 13 calls of add() reach startIdx - 1, and the
        // single smooth() lands on startIdx.
        int today = startIdx - diLookback(period);
        for (int i = 0; i < period - 1; ++i) {
            sums.add(++today);
        }
        sums.smooth(++today);
        // Captures sums by reference, so each call sees the state after the latest smooth(). A
        // zero true range gives 0 here, whereas TA_DX repeats its last value.
        auto value = [&]() {
            const double dm = plus ? sums.plusDM : sums.minusDM;
            return isZero(sums.tr) ? 0.0 : 100.0 * (dm / sums.tr);
        };
        out[n++] = value();
        while (today < endIdx) {
            sums.smooth(++today);
            out[n++] = value();
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

namespace ta::detail {

// Gives code outside this file's unnamed namespace access to dmCore. It checks no arguments, so
// the caller must pass a valid range, pointers and period.
TA_RetCode minusDMCore(int startIdx, int endIdx, const double* high, const double* low, int period,
                       int* outBegIdx, int* outNBElement, double* out) {
    return dmCore(false, startIdx, endIdx, high, low, period, outBegIdx, outNBElement, out);
}

// Shared by TA_ADX and TA_ADXR, which validate the arguments first. One DirectionalSums runs
// through three phases: plain summing, smoothing while DX values are collected, then smoothing
// with one output per bar.
TA_RetCode adxCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                   int period, int* outBegIdx, int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, adxLookback(period), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    DirectionalSums sums(high, low, close, period);
    // The two warm-up loops take period - 1 and period bars, together exactly the lookback, so
    // today ends on startIdx when the first ADX is written.
    int today = startIdx - adxLookback(period);
    for (int i = 0; i < period - 1; ++i) {
        sums.add(++today);
    }
    // The first ADX is the plain average of the first `period` DX values.
    double dxTotal = 0.0;
    for (int i = 0; i < period; ++i) {
        sums.smooth(++today);
        double dx;
        // A bar without a DX adds nothing, yet the divisor below remains period, so it weighs in
        // as 0.
        if (sums.dx(dx)) {
            dxTotal += dx;
        }
    }
    double adx = dxTotal / period;
    int n = 0;
    out[n++] = adx;
    while (today < endIdx) {
        sums.smooth(++today);
        double dx;
        // Once the average is running, a bar without a DX leaves adx as it was and the old value
        // is written again.
        if (sums.dx(dx)) {
            // With period 14, an ADX of 20 and a DX of 34, the next value is (20 * 13 + 34) / 14 =
            // 21.
            adx = ((adx * (period - 1)) + dx) / period;
        }
        out[n++] = adx;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

extern "C" {

// Returns -1 for a period that resolveInt turns down. The arguments to resolveInt must match those
// in TA_PLUS_DM, so that both accept the same periods.
int TA_PLUS_DM_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 1)) {
        return -1;
    }
    return dmLookback(optInTimePeriod);
}

TA_RetCode TA_PLUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    // A bad range is reported ahead of bad pointers or parameters. The other entry points keep
    // this order.
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return dmCore(true, startIdx, endIdx, inHigh, inLow, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_MINUS_DM_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 1)) {
        return -1;
    }
    return dmLookback(optInTimePeriod);
}

TA_RetCode TA_MINUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return dmCore(false, startIdx, endIdx, inHigh, inLow, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_PLUS_DI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 1)) {
        return -1;
    }
    return diLookback(optInTimePeriod);
}

TA_RetCode TA_PLUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                      double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return diCore(true, startIdx, endIdx, inHigh, inLow, inClose, optInTimePeriod, outBegIdx, outNBElement,
                  outReal);
}

int TA_MINUS_DI_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 1)) {
        return -1;
    }
    return diLookback(optInTimePeriod);
}

TA_RetCode TA_MINUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return diCore(false, startIdx, endIdx, inHigh, inLow, inClose, optInTimePeriod, outBegIdx, outNBElement,
                  outReal);
}

// Equals the period itself: period - 1 summed bars plus the one smoothed bar that yields the first
// DX.
int TA_DX_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod;
}

TA_RetCode TA_DX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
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
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    DirectionalSums sums(inHigh, inLow, inClose, period);
    int today = startIdx - period;
    for (int i = 0; i < period - 1; ++i) {
        sums.add(++today);
    }
    sums.smooth(++today);
    int n = 0;
    double dx = 0.0;
    // The first bar has no earlier value to carry on, so an undefined DX starts the series at 0.
    if (!sums.dx(dx)) {
        dx = 0.0;
    }
    outReal[n++] = dx;
    while (today < endIdx) {
        sums.smooth(++today);
        // Where DX is undefined (no range, or no movement either way) the last value carries on.
        double value;
        if (sums.dx(value)) {
            dx = value;
        }
        outReal[n++] = dx;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_ADX_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return adxLookback(optInTimePeriod);
}

TA_RetCode TA_ADX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    return adxCore(startIdx, endIdx, inHigh, inLow, inClose, optInTimePeriod, outBegIdx, outNBElement,
                   outReal);
}

// Adds the period - 1 bars back to the older ADX: 27 + 13 = 40 for period 14. TA_ADXR computes the
// same figure, and the two must stay equal.
int TA_ADXR_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return adxLookback(optInTimePeriod) + optInTimePeriod - 1;
}

TA_RetCode TA_ADXR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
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
    const int lookback = adxLookback(period) + period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // ADXR = the average of today's ADX and the ADX of period - 1 bars ago.
    Scratch<double> adx(endIdx - startIdx + period);
    if (!adx.ok()) {
        return TA_ALLOC_ERR;
    }
    int beg = 0, nb = 0;
    // The earlier start still lies at or past adxLookback, so adx[0] belongs to bar startIdx -
    // (period - 1). The return code is not needed, as adxCore has no failing path.
    adxCore(startIdx - (period - 1), endIdx, inHigh, inLow, inClose, period, &beg, &nb, adx.get());
    int n = 0;
    // For period 14 the first output pairs adx[13], bar 40, with adx[0], bar 27.
    for (int i = period - 1; i < nb; ++i) {
        outReal[n++] = (adx[i] + adx[i - (period - 1)]) / 2.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
