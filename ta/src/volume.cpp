// Volume indicators: accumulation/distribution and its oscillator, on-balance volume, the negative and
// positive volume indexes and the price-volume trend. All of them accumulate from the first bar of the
// requested range.
#include "ta/src/ta_internal.h"

#include <algorithm>

using namespace ta::detail;

namespace {

// Close location within the bar's range, -1 to 1, times the volume; nothing for a bar without range.
inline double moneyFlowVolume(const double* high, const double* low, const double* close,
                              const double* volume, int i) {
    const double h = high[i];
    const double l = low[i];
    const double range = h - l;
    const double c = close[i];
    if (range > 0.0) {
        return (((c - l) - (h - c)) / range) * volume[i];
    }
    return 0.0;
}

} // namespace

extern "C" {

int TA_AD_Lookback(void) {
    return 0;
}

TA_RetCode TA_AD(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                 const double inClose[], const double inVolume[], int* outBegIdx, int* outNBElement,
                 double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, inVolume, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    double ad = 0.0;
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        ad += moneyFlowVolume(inHigh, inLow, inClose, inVolume, i);
        outReal[n++] = ad;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_ADOSC_Lookback(int optInFastPeriod, int optInSlowPeriod) {
    if (!resolveInt(optInFastPeriod, 3, 2) || !resolveInt(optInSlowPeriod, 10, 2)) {
        return -1;
    }
    return std::max(optInFastPeriod, optInSlowPeriod) - 1;
}

TA_RetCode TA_ADOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], const double inVolume[], int optInFastPeriod, int optInSlowPeriod,
                    int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, inVolume, outReal, outBegIdx, outNBElement) ||
        !resolveInt(optInFastPeriod, 3, 2) || !resolveInt(optInSlowPeriod, 10, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = std::max(optInFastPeriod, optInSlowPeriod) - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Both exponential averages of the A/D line start from its first value, `lookback` bars before
    // startIdx, and the line itself starts at zero there.
    const double fastK = periodToK(optInFastPeriod);
    const double fastKeep = 1.0 - fastK;
    const double slowK = periodToK(optInSlowPeriod);
    const double slowKeep = 1.0 - slowK;
    int today = startIdx - lookback;
    double ad = moneyFlowVolume(inHigh, inLow, inClose, inVolume, today++);
    double fast = ad;
    double slow = ad;
    while (today < startIdx) {
        ad += moneyFlowVolume(inHigh, inLow, inClose, inVolume, today++);
        fast = (fastK * ad) + (fastKeep * fast);
        slow = (slowK * ad) + (slowKeep * slow);
    }
    int n = 0;
    while (today <= endIdx) {
        ad += moneyFlowVolume(inHigh, inLow, inClose, inVolume, today++);
        fast = (fastK * ad) + (fastKeep * fast);
        slow = (slowK * ad) + (slowKeep * slow);
        outReal[n++] = fast - slow;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_OBV_Lookback(void) {
    return 0;
}

TA_RetCode TA_OBV(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inClose, inVolume, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    // Starts at the first bar's volume; then adds a rising bar's volume and subtracts a falling one's.
    double obv = inVolume[startIdx];
    double prev = inClose[startIdx];
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        const double c = inClose[i];
        if (c > prev) {
            obv += inVolume[i];
        } else if (c < prev) {
            obv -= inVolume[i];
        }
        outReal[n++] = obv;
        prev = c;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"

namespace {

// The volume indexes start at 100 on the bar before the range and follow the close's relative change on
// the bars whose volume fell (negative index) or rose (positive index).
TA_RetCode volumeIndex(bool onFallingVolume, int startIdx, int endIdx, const double* close,
                       const double* volume, int* outBegIdx, int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    double index = 100.0;
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        const bool counts = onFallingVolume ? volume[i] < volume[i - 1] : volume[i] > volume[i - 1];
        const double prevClose = close[i - 1];
        if (counts && prevClose != 0.0) {
            index += (close[i] / prevClose - 1.0) * index;
        }
        out[n++] = index;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

extern "C" {

int TA_NVI_Lookback(void) {
    return 1;
}

TA_RetCode TA_NVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inClose, inVolume, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    return volumeIndex(true, startIdx, endIdx, inClose, inVolume, outBegIdx, outNBElement, outReal);
}

int TA_PVI_Lookback(void) {
    return 1;
}

TA_RetCode TA_PVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inClose, inVolume, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    return volumeIndex(false, startIdx, endIdx, inClose, inVolume, outBegIdx, outNBElement, outReal);
}

int TA_PVT_Lookback(void) {
    return 1;
}

TA_RetCode TA_PVT(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inClose, inVolume, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    if (skipLookback(startIdx, endIdx, 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Running sum of volume times the close's relative change, from zero on the bar before the range.
    double pvt = 0.0;
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        const double prevClose = inClose[i - 1];
        if (prevClose != 0.0) {
            pvt += (inClose[i] / prevClose - 1.0) * inVolume[i];
        }
        outReal[n++] = pvt;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
