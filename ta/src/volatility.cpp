// Volatility indicators: true range and Wilder's average true range, plain and relative to the close.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

namespace ta::detail {

// Measures how far prices move per bar, as the true range or as a smoothed average of it. The
// exported calculations validate their arguments and pass them to trueRangeCore or
// averageTrueRange. The latter first fills a scratch array with true ranges through trueRangeCore,
// takes a seed from smaCore and then smooths bar by bar. The plain and percent forms share that
// path and differ only in the value written out.
TA_RetCode trueRangeCore(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                         int* outBegIdx, int* outNBElement, double* out) {
    // Bar 0 has no previous close, so output starts at bar 1 at the earliest; close[i - 1] below
    // relies on this.
    if (skipLookback(startIdx, endIdx, 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        out[n++] = trueRange(high[i], low[i], close[i - 1]);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

namespace {

// Wilder's average of the true range, seeded with the plain average of the `period` ranges that end at the
// start bar. With `normalized` each value is expressed in percent of the close of its own bar, also when
// the range starts past the lookback.
TA_RetCode averageTrueRange(bool normalized, int startIdx, int endIdx, const double* high, const double* low,
                            const double* close, int period, int* outBegIdx, int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // startIdx is at least period here, so first is at least 1 and trueRangeCore skips nothing,
    // which keeps ranges[0] on bar first. With period 3 and startIdx 10, ranges[0] to ranges[2]
    // hold bars 8 to 10.
    const int first = startIdx - period + 1;
    Scratch<double> ranges(endIdx - first + 1);
    if (!ranges.ok()) {
        return TA_ALLOC_ERR;
    }
    int beg = 0, nb = 0;
    trueRangeCore(first, endIdx, high, low, close, &beg, &nb, ranges.get());
    double seed = 0.0;
    // These indices count within ranges, not bars. Start and end are equal, so a single double is
    // enough to receive the result.
    smaCore(period - 1, period - 1, ranges.get(), period, &beg, &nb, &seed);
    double atr = seed;
    // Captures atr by reference and so reads its current value. The percentage goes only to the
    // output, while the running average stays in price units: an atr of 2 at a close of 50 gives
    // 4.
    auto emit = [&](int bar) {
        if (!normalized) {
            return atr;
        }
        const double c = close[bar];
        return isZero(c) ? 0.0 : (atr / c) * 100.0;
    };
    int n = 0;
    out[n++] = emit(startIdx);
    // The seed used up ranges[0] to ranges[period - 1], so this entry belongs to bar startIdx + 1.
    int today = period;
    for (int bar = startIdx + 1; bar <= endIdx; ++bar) {
        // With period 14, an average of 2 and a new range of 3.4 give (26 + 3.4) / 14 = 2.1.
        atr *= (period - 1);
        atr += ranges[today++];
        atr /= period;
        out[n++] = emit(bar);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

extern "C" {

int TA_TRANGE_Lookback(void) {
    return 1;
}

TA_RetCode TA_TRANGE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    return trueRangeCore(startIdx, endIdx, inHigh, inLow, inClose, outBegIdx, outNBElement, outReal);
}

int TA_ATR_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 1)) {
        return -1;
    }
    // A full period rather than period - 1, since the oldest range also needs the close before it.
    return optInTimePeriod;
}

TA_RetCode TA_ATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return averageTrueRange(false, startIdx, endIdx, inHigh, inLow, inClose, optInTimePeriod, outBegIdx,
                            outNBElement, outReal);
}

int TA_NATR_Lookback(int optInTimePeriod) {
    // Dividing by the close of the same bar needs no further history, so the lookback is shared.
    return TA_ATR_Lookback(optInTimePeriod);
}

TA_RetCode TA_NATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                   const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                   double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 14, 1)) {
        return TA_BAD_PARAM;
    }
    return averageTrueRange(true, startIdx, endIdx, inHigh, inLow, inClose, optInTimePeriod, outBegIdx,
                            outNBElement, outReal);
}

} // extern "C"
