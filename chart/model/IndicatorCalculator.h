#pragma once
// Computes an indicator over an index range of a chart series, each time a pane needs its values (every
// repaint). Catalogue indicators of the indicator library are computed through the library's abstract
// interface, driven only by the catalogue's parameter lists, so every function the library offers works
// without code here; four indicators have formulas of their own: "MAVOLUME", "MALASTTRADEDVOLUME", "RSV"
// and "KDJ".
//
// The output series point into buffers the calculator owns and reuses: a list is good until the next
// calculation on the same calculator or its destruction. Buffers only ever grow, so a repaint allocates
// nothing once the buffers have the series' size. Main thread only; one calculator per pane or overlay.

#include "app/core/ChartTypes.h"
#include "app/core/GrowableArray.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class DataAdaptor;
struct TA_ParamHolder;

using IndicatorSeriesList = std::vector<IndicatorSeries>;

class IndicatorCalculator {
public:
    static constexpr int kBuffersPerKind = 3;
    static constexpr int kRealBuffer = 1;
    static constexpr int kIntegerBuffer = 0;

    IndicatorCalculator();
    ~IndicatorCalculator();
    Q_DISABLE_COPY_MOVE(IndicatorCalculator)

    // Clears `out`, then fills it with the output series of the named indicator for data indexes startIdx
    // to endIdx inclusive, with the given optional input values (may be null). True when the indicator was
    // computed. False, with `out` empty or holding what a formula computed before it failed, for: no data,
    // a range outside the series (startIdx < 0, endIdx < startIdx or endIdx >= size), an unknown name, an
    // input the series does not keep (a bar series has no tick values and the other way round), a value
    // count the indicator cannot use, an output count that differs between catalogue and library, or any
    // error of the library.
    bool calculate(const char* name, const DataAdaptor* data, int startIdx, int endIdx,
                   IndicatorSeriesList& out, const std::vector<double>* optInputValues);
    // The library path of calculate, for indicators the catalogue marks as library indicators.
    bool calculateByTALib(const char* name, const DataAdaptor* data, int startIdx, int endIdx,
                          IndicatorSeriesList& out, const std::vector<double>* optInputValues);

    // The lowest-numbered free buffer (0 to 2) of the real (kind 1) or integer (kind 0) set, marked used;
    // -1 when all three are in use or the kind is neither.
    int allocBuffer(int kind);

    // Binds input inputIndex of the running library call to the series ParamFlag selects (1 open, 2 high,
    // 4 low, 8 close, 16 volume, 128 tick price, 256 tick volume). False for another flag, a series the
    // data's mode does not keep, or an error of the library.
    static bool bindRealInput(TA_ParamHolder* params, int paramFlag, int inputIndex, const DataAdaptor* data);

private:
    bool calculateOwn(const char* name, const DataAdaptor* data, int startIdx, int endIdx,
                      IndicatorSeriesList& out, const std::vector<double>* values);
    // A free real buffer with room for n values; null when none is free.
    double* takeRealBuffer(int n, int* index = nullptr);
    void freeBuffers();

    GrowableArray<double> m_real[kBuffersPerKind];
    GrowableArray<int> m_integer[kBuffersPerKind];
    bool m_realUsed[kBuffersPerKind] = {};
    bool m_integerUsed[kBuffersPerKind] = {};
    int m_outputBuffer[6] = {};
    GrowableArray<double> m_rsv;               // KDJ's RSV values
    std::unique_ptr<DataAdaptor> m_scaledCopy; // BBANDS' scaled prices, reused between calculations
};

// The raw stochastic value over `period` bars for indexes max(startIdx, period - 1) to endIdx: (close -
// lowest low) / (highest high - lowest low) x 100 (bar i alone when period is 1 or less). Over a flat
// window (highest high equal to lowest low) the value is the previous one of this run, 50 for the first,
// never a division by zero. outBegIdx is the first index, outNbElement the number of values written to
// out (0 and nothing written when the first index is beyond endIdx). Always returns 0.
int calculateRSV(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                 int period, int* outBegIdx, int* outNbElement, double* out);
// The lowest low and highest high of the `period` bars ending at index (bar index alone for a period of 1
// or less, never before bar 0).
void highestHighLowestLow(int index, const double* high, const double* low, int period, double* lowest,
                          double* highest);
// The value range of a list for a pane's vertical scale: from the first value of the first series that
// has values, 0 as the minimum when a series with values is named "volumeSeries", then widened by every
// finite value. False, and min and max unchanged, for an empty list.
bool getSeriesRange(const IndicatorSeriesList& list, double* min, double* max);

// An optional input value as an integer parameter: truncated toward zero, NaN as 0, and held within the
// range of int above INT_MIN (the indicator library reads INT_MIN as "use the default").
int integerParameter(double value);
