// Ehlers' cycle measurement (a Hilbert transform of a smoothed price) and the two indicators built on it
// here: the MESA adaptive moving average and the instantaneous trendline.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

namespace {

constexpr double kA = 0.0962;
constexpr double kB = 0.5769;

double radToDeg() {
    static const double value = 180.0 / (4.0 * std::atan(1.0));
    return value;
}

// One Hilbert transform line: (a x[t] + b x[t-2] - b x[t-4] - a x[t-6]) scaled by the period-dependent
// gain. Values of even and odd bars are kept apart, so each line holds, per parity, the last three
// a-scaled inputs, the b-scaled input of two bars back and the input of the last bar of that parity.
// Before enough bars have been seen the missing history counts as zero.
struct HilbertLine {
    double scaled[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double prevB[2] = {0, 0};
    double prevInput[2] = {0, 0};

    double apply(double x, int parity, int slot, double gain) {
        const double ax = kA * x;
        double v = -scaled[parity][slot];
        scaled[parity][slot] = ax;
        v += ax;
        v -= prevB[parity];
        prevB[parity] = kB * prevInput[parity];
        v += prevB[parity];
        prevInput[parity] = x;
        return v * gain;
    }
};

// The state of the cycle measurement, advanced one bar at a time.
class CycleMeter {
public:
    // Starts the 4-bar weighted smoothing of the price on bars first, first+1 and first+2.
    CycleMeter(const double* in, int first) : m_in(in), m_trailing(first) {
        double v = in[first];
        m_wmaSub = v;
        m_wmaSum = v;
        v = in[first + 1];
        m_wmaSub += v;
        m_wmaSum += v * 2.0;
        v = in[first + 2];
        m_wmaSub += v;
        m_wmaSum += v * 3.0;
    }

    // Weighted average (4, 3, 2, 1) / 10 of the price ending at this bar.
    double smooth(double price) {
        m_wmaSub += price;
        m_wmaSub -= m_trailingValue;
        m_wmaSum += price * 4.0;
        m_trailingValue = m_in[m_trailing++];
        const double smoothed = m_wmaSum * 0.1;
        m_wmaSum -= m_wmaSub;
        return smoothed;
    }

    // One bar of the transform: updates the in-phase and quadrature parts and the dominant cycle period.
    void step(int today) {
        const double gain = 0.075 * m_period + 0.54;
        const double smoothed = smooth(m_in[today]);
        const int parity = today % 2 == 0 ? 0 : 1;
        double& i1Delayed = parity == 0 ? m_i1EvenPrev3 : m_i1OddPrev3;
        const double i1 = i1Delayed;
        m_detrender = m_detrenderLine.apply(smoothed, parity, m_slot, gain);
        m_q1 = m_q1Line.apply(m_detrender, parity, m_slot, gain);
        const double jI = m_jiLine.apply(i1, parity, m_slot, gain);
        const double jQ = m_jqLine.apply(m_q1, parity, m_slot, gain);
        if (parity == 0 && ++m_slot == 3) {
            m_slot = 0;
        }
        m_i1 = i1;
        const double q2 = 0.2 * (m_q1 + jI) + 0.8 * m_prevQ2;
        const double i2 = 0.2 * (i1 - jQ) + 0.8 * m_prevI2;
        // The detrended value reaches the other parity's delay line three bars later.
        if (parity == 0) {
            m_i1OddPrev3 = m_i1OddPrev2;
            m_i1OddPrev2 = m_detrender;
        } else {
            m_i1EvenPrev3 = m_i1EvenPrev2;
            m_i1EvenPrev2 = m_detrender;
        }
        m_re = 0.2 * (i2 * m_prevI2 + q2 * m_prevQ2) + 0.8 * m_re;
        m_im = 0.2 * (i2 * m_prevQ2 - q2 * m_prevI2) + 0.8 * m_im;
        m_prevQ2 = q2;
        m_prevI2 = i2;
        const double last = m_period;
        if (m_im != 0.0 && m_re != 0.0) {
            m_period = 360.0 / (std::atan(m_im / m_re) * radToDeg());
        }
        // The period may change by at most half its value per bar and stays within 6 to 50 bars.
        if (m_period > 1.5 * last) {
            m_period = 1.5 * last;
        }
        if (m_period < 0.67 * last) {
            m_period = 0.67 * last;
        }
        if (m_period < 6.0) {
            m_period = 6.0;
        } else if (m_period > 50.0) {
            m_period = 50.0;
        }
        m_period = 0.2 * m_period + 0.8 * last;
    }

    double period() const { return m_period; }
    double q1() const { return m_q1; }
    double i1() const { return m_i1; }

private:
    const double* m_in;
    int m_trailing;
    double m_trailingValue = 0.0;
    double m_wmaSub = 0.0;
    double m_wmaSum = 0.0;
    HilbertLine m_detrenderLine, m_q1Line, m_jiLine, m_jqLine;
    int m_slot = 0;
    double m_detrender = 0.0;
    double m_q1 = 0.0;
    double m_i1 = 0.0;
    double m_i1OddPrev2 = 0.0, m_i1OddPrev3 = 0.0, m_i1EvenPrev2 = 0.0, m_i1EvenPrev3 = 0.0;
    double m_prevI2 = 0.0, m_prevQ2 = 0.0, m_re = 0.0, m_im = 0.0;
    double m_period = 0.0;
};

constexpr int kMamaLookback = 32;
constexpr int kMamaWarmUp = 9;
constexpr int kTrendlineLookback = 63;
constexpr int kTrendlineWarmUp = 34;

} // namespace

namespace ta::detail {

TA_RetCode mamaCore(int startIdx, int endIdx, const double* in, double fastLimit, double slowLimit,
                    int* outBegIdx, int* outNBElement, double* outMAMA, double* outFAMA) {
    if (skipLookback(startIdx, endIdx, kMamaLookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const int first = startIdx - kMamaLookback;
    CycleMeter meter(in, first);
    int today = first + 3;
    for (int i = 0; i < kMamaWarmUp; ++i) {
        meter.smooth(in[today++]);
    }
    double mama = 0.0, fama = 0.0, prevPhase = 0.0;
    int n = 0;
    for (; today <= endIdx; ++today) {
        meter.step(today);
        const double phase = meter.i1() != 0.0 ? std::atan(meter.q1() / meter.i1()) * radToDeg() : 0.0;
        double deltaPhase = prevPhase - phase;
        prevPhase = phase;
        if (deltaPhase < 1.0) {
            deltaPhase = 1.0;
        }
        double alpha;
        if (deltaPhase > 1.0) {
            alpha = fastLimit / deltaPhase;
            if (alpha < slowLimit) {
                alpha = slowLimit;
            }
        } else {
            alpha = fastLimit;
        }
        mama = alpha * in[today] + (1.0 - alpha) * mama;
        alpha *= 0.5;
        fama = alpha * mama + (1.0 - alpha) * fama;
        if (today >= startIdx) {
            outMAMA[n] = mama;
            outFAMA[n] = fama;
            ++n;
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

extern "C" {

int TA_MAMA_Lookback(double optInFastLimit, double optInSlowLimit) {
    if (!resolveReal(optInFastLimit, 0.5, 0.01, 0.99) || !resolveReal(optInSlowLimit, 0.05, 0.01, 0.99)) {
        return -1;
    }
    return kMamaLookback;
}

TA_RetCode TA_MAMA(int startIdx, int endIdx, const double inReal[], double optInFastLimit,
                   double optInSlowLimit, int* outBegIdx, int* outNBElement, double outMAMA[],
                   double outFAMA[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outMAMA, outFAMA, outBegIdx, outNBElement) ||
        !resolveReal(optInFastLimit, 0.5, 0.01, 0.99) || !resolveReal(optInSlowLimit, 0.05, 0.01, 0.99)) {
        return TA_BAD_PARAM;
    }
    return mamaCore(startIdx, endIdx, inReal, optInFastLimit, optInSlowLimit, outBegIdx, outNBElement,
                    outMAMA, outFAMA);
}

int TA_HT_TRENDLINE_Lookback(void) {
    return kTrendlineLookback;
}

TA_RetCode TA_HT_TRENDLINE(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                           double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    if (skipLookback(startIdx, endIdx, kTrendlineLookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const int first = startIdx - kTrendlineLookback;
    CycleMeter meter(inReal, first);
    int today = first + 3;
    for (int i = 0; i < kTrendlineWarmUp; ++i) {
        meter.smooth(inReal[today++]);
    }
    double smoothPeriod = 0.0;
    double trend1 = 0.0, trend2 = 0.0, trend3 = 0.0;
    int n = 0;
    for (; today <= endIdx; ++today) {
        meter.step(today);
        smoothPeriod = 0.33 * meter.period() + 0.67 * smoothPeriod;
        // The instantaneous trend: the plain average over the dominant cycle, then smoothed 4-3-2-1.
        int cycle = static_cast<int>(smoothPeriod + 0.5);
        if (cycle > today + 1) {
            cycle = today + 1; // never before the first bar of the input
        }
        double average = 0.0;
        for (int i = 0; i < cycle; ++i) {
            average += inReal[today - i];
        }
        if (cycle > 0) {
            average = average / cycle;
        }
        const double trendline = (4.0 * average + 3.0 * trend1 + 2.0 * trend2 + trend3) / 10.0;
        trend3 = trend2;
        trend2 = trend1;
        trend1 = average;
        if (today >= startIdx) {
            outReal[n++] = trendline;
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
