// Price transforms: average, median, typical and weighted close price, and the average deviation.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

extern "C" {

// The result for a bar comes from that bar's own prices alone, so no earlier bars are needed and
// output can begin at bar 0.
int TA_AVGPRICE_Lookback(void) {
    return 0;
}

TA_RetCode TA_AVGPRICE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                       const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                       double outReal[]) {
    // The range is checked before the pointers, so a call with both wrong gets the range error.
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inOpen, inHigh, inLow, inClose, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        // Open 10, high 14, low 8 and close 12 give 44 / 4 = 11. Slot n never lies past bar i,
        // which has been read by then, so outReal may be the same array as an input.
        outReal[n++] = (inHigh[i] + inLow[i] + inClose[i] + inOpen[i]) / 4.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_MEDPRICE_Lookback(void) {
    return 0;
}

TA_RetCode TA_MEDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[], int* outBegIdx,
                       int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        // High 14 and low 8 give 22 / 2 = 11, the middle of one bar's range and not a median over
        // several bars.
        outReal[n++] = (inHigh[i] + inLow[i]) / 2.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_TYPPRICE_Lookback(void) {
    return 0;
}

TA_RetCode TA_TYPPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        // High 14, low 8 and close 12 give 34 / 3, about 11.33.
        outReal[n++] = (inHigh[i] + inLow[i] + inClose[i]) / 3.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_WCLPRICE_Lookback(void) {
    return 0;
}

TA_RetCode TA_WCLPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        // The close counts twice, which makes four parts: high 14, low 8 and close 12 give (14 + 8
        // + 24) / 4 = 11.5.
        outReal[n++] = (inHigh[i] + inLow[i] + (inClose[i] * 2.0)) / 4.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// A window of 14 bars is first full at index 13, hence period - 1. A period that resolveInt turns
// down is reported as -1.
int TA_AVGDEV_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_AVGDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    // The 14 and 2 must be the ones the lookback uses, or the two would disagree about the first
    // bar.
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    // The loop below reads period - 1 bars back, so it relies on startIdx being at least that from
    // here on.
    if (skipLookback(startIdx, endIdx, period - 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Mean absolute distance of the window's values from their mean, both sums taken from the newest bar.
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        // Both sums are rebuilt for each bar: when the window slides the mean moves, and the
        // distances from it change too.
        double sum = 0.0;
        for (int i = 0; i < period; ++i) {
            sum += inReal[today - i];
        }
        const double mean = sum / period;
        double deviation = 0.0;
        for (int i = 0; i < period; ++i) {
            deviation += std::fabs(inReal[today - i] - mean);
        }
        // Values 1, 2 and 6 have mean 3 and distances 2 + 1 + 3 = 6, which gives 6 / 3 = 2.
        outReal[n++] = deviation / period;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
