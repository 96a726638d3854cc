/*
 * Computes the output series of a named indicator over an inclusive index range of a DataAdaptor.
 * The catalogue decides the path: its own indicators are calculated here, mostly from moving
 * averages, and the others run through TA-Lib's abstract interface, where inputs, options and
 * outputs are bound to a parameter holder before the call. Results are written to pooled buffers
 * of the calculator, and the returned series point into them, so they hold until its next
 * calculation. Values are packed from position 0, and begIdx gives the data index the first one
 * belongs to.
 */
#include "chart/model/IndicatorCalculator.h"

#include "app/core/DrawingHelpers.h"
#include "chart/model/IndicatorCatalogue.h"
#include "client/core/DataAdaptor.h"
#include "ta/ta_libc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Initialises the indicator library when the program starts and shuts it down when it ends.
class TALibInitializer {
public:
    // TA-Lib has to be initialised before its other functions are used.
    TALibInitializer() { TA_Initialize(); }
    ~TALibInitializer() { TA_Shutdown(); }
    TALibInitializer(const TALibInitializer&) = delete;
    TALibInitializer& operator=(const TALibInitializer&) = delete;
};
// Built during static initialisation, whose order across source files is not fixed, so
// constructors of globals elsewhere must not start a calculation.
const TALibInitializer g_taLibInitializer;

// Frees the library's parameter holder when a calculation ends, however it ends.
class ParamHolder {
public:
    // On failure the object still exists, so the caller has to ask ok() before using get().
    explicit ParamHolder(const TA_FuncHandle* handle) {
        m_ok = TA_ParamHolderAlloc(handle, &m_params) == TA_SUCCESS;
    }
    ~ParamHolder() {
        if (m_params) {
            TA_ParamHolderFree(m_params);
        }
    }
    // A copy would free the same holder a second time.
    ParamHolder(const ParamHolder&) = delete;
    ParamHolder& operator=(const ParamHolder&) = delete;
    bool ok() const { return m_ok && m_params; }
    TA_ParamHolder* get() const { return m_params; }

private:
    TA_ParamHolder* m_params = nullptr;
    bool m_ok = false;
};

// The series a real input's ParamFlag selects; false for a flag outside the table.
bool seriesOfFlag(int flag, SeriesField* field) {
    switch (flag) {
    case kSeriesFlagOpen:
        *field = SeriesField::Open;
        return true;
    case kSeriesFlagHigh:
        *field = SeriesField::High;
        return true;
    case kSeriesFlagLow:
        *field = SeriesField::Low;
        return true;
    case kSeriesFlagClose:
        *field = SeriesField::Close;
        return true;
    case kSeriesFlagVolume:
        *field = SeriesField::Volume;
        return true;
    case kSeriesFlagTickPrice:
        *field = SeriesField::TickPrice;
        return true;
    case kSeriesFlagTickVolume:
        *field = SeriesField::TickVolume;
        return true;
    default:
        // The field is left unset here, so callers may read it only after true.
        return false;
    }
}

// The series borrows the values and does not own them; isInteger must match the real element type,
// because the pointer itself is untyped.
IndicatorSeries makeSeries(const IndicatorOutputParameter& parameter, int begIdx, int nbElement,
                           bool isInteger, const void* values) {
    IndicatorSeries series;
    series.parameter = parameter;
    series.begIdx = begIdx;
    series.nbElement = nbElement;
    series.isInteger = isInteger;
    series.values = values;
    return series;
}

// 10 to the power of (decimals - 4) for prices of more than 4 decimals, 1 otherwise. The exponent is capped
// at 15: a float price carries no more digits, and the factor stays an exact power of ten.
double bbandsScale(int decimals) {
    if (decimals <= 4) {
        return 1.0;
    }
    // A price with 6 decimals gives 10^2 = 100, so 0.012345 is calculated as 1.2345.
    return std::pow(10.0, std::min(decimals - 4, 15));
}

} // namespace

bool IndicatorCalculator::bindRealInput(TA_ParamHolder* params, int paramFlag, int inputIndex,
                                        const DataAdaptor* data) {
    SeriesField field;
    // seriesOfFlag comes last in the test, so field is set whenever the code goes on.
    if (!params || !data || inputIndex < 0 || !seriesOfFlag(paramFlag, &field)) {
        return false;
    }
    const double* values = data->values(field);
    // TA-Lib keeps the pointer and does not copy the values, so the series must not change or move
    // before TA_CallFunc has run. A series the adaptor does not provide (null) fails the binding.
    return values && TA_SetInputParamRealPtr(params, static_cast<unsigned>(inputIndex), values) == TA_SUCCESS;
}

// Cuts toward zero (14.9 becomes 14, -2.7 becomes -2) and clamps to the int range first, because
// converting a double outside that range is undefined. Infinities end at the limits.
int integerParameter(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (truncated <= static_cast<double>(INT_MIN + 1)) {
        // INT_MIN itself is left out because TA-Lib reads it as a request for the parameter's
        // default value.
        return INT_MIN + 1;
    }
    return static_cast<int>(truncated);
}

IndicatorCalculator::IndicatorCalculator() = default;

IndicatorCalculator::~IndicatorCalculator() = default;

// Marks the buffers as reusable without releasing their memory. Series handed out earlier still
// point there and will be overwritten by the calculation that follows.
void IndicatorCalculator::freeBuffers() {
    std::fill(std::begin(m_realUsed), std::end(m_realUsed), false);
    std::fill(std::begin(m_integerUsed), std::end(m_integerUsed), false);
}

int IndicatorCalculator::allocBuffer(int kind) {
    // Each kind has its own set of slots, so real slot 0 and integer slot 0 can be in use
    // together. An unknown kind has no set and gives -1, as a full one does.
    bool* used = kind == kRealBuffer ? m_realUsed : kind == kIntegerBuffer ? m_integerUsed : nullptr;
    if (!used) {
        return -1;
    }
    for (int i = 0; i < kBuffersPerKind; ++i) {
        if (!used[i]) {
            used[i] = true;
            return i;
        }
    }
    return -1;
}

// Returns null when the real buffers are used up. The slot stays taken until freeBuffers.
double* IndicatorCalculator::takeRealBuffer(int n, int* index) {
    const int i = allocBuffer(kRealBuffer);
    if (i < 0) {
        return nullptr;
    }
    if (index) {
        *index = i;
    }
    m_real[i].ensureCapacity(n);
    // Fetched after the buffer has its size, since growing can replace the storage.
    return m_real[i].data();
}

bool IndicatorCalculator::calculate(const char* name, const DataAdaptor* data, int startIdx, int endIdx,
                                    IndicatorSeriesList& out, const std::vector<double>* optInputValues) {
    // Done before the arguments are checked, so even a refused call ends the life of the previous
    // results.
    freeBuffers();
    out.clear();
    // endIdx is inclusive and must lie inside the data; an empty adaptor is therefore refused for
    // any range.
    if (!name || !data || startIdx < 0 || endIdx < startIdx || endIdx >= data->size()) {
        return false;
    }
    // A name the catalogue does not know goes to TA-Lib too, where its empty input list fails the
    // length check for a function that takes inputs.
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    if (definition && definition->isOwnIndicator) {
        return calculateOwn(name, data, startIdx, endIdx, out, optInputValues);
    }
    return calculateByTALib(name, data, startIdx, endIdx, out, optInputValues);
}

bool IndicatorCalculator::calculateOwn(const char* name, const DataAdaptor* data, int startIdx, int endIdx,
                                       IndicatorSeriesList& out, const std::vector<double>* values) {
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    if (!definition) {
        return false;
    }
    const std::vector<IndicatorOutputParameter>& outputs = definition->outputs;
    const std::size_t valueCount = values ? values->size() : 0;
    // An output has at most one value per data point, so this holds the result of any accepted
    // range.
    const int room = data->size() + 1;
    const bool mavolume = compareNoCase(name, "MAVOLUME") == 0;
    const bool lastTraded = compareNoCase(name, "MALASTTRADEDVOLUME") == 0;

    if (mavolume || lastTraded) {
        // Two averages of the volume and the volume itself. The volume is copied into a buffer of ours:
        // the series may grow (and move its storage) while a pane still holds the list.
        if (outputs.size() != 3 || valueCount < 2) {
            return false;
        }
        // The two indicators differ in this alone: bar volume for one, tick volume for the other.
        const double* volume = data->values(mavolume ? SeriesField::Volume : SeriesField::TickVolume);
        if (!volume) {
            return false;
        }
        bool averaged = true;
        for (std::size_t k = 0; k < 2; ++k) {
            double* buffer = takeRealBuffer(room);
            int begIdx = 0;
            int nbElement = 0;
            // The average starts late when too few points lie in front of the range: with startIdx
            // 0 and a period of 5 the first value normally belongs to index 4. A range too short
            // for the period still succeeds, with no elements.
            if (TA_MA(startIdx, endIdx, volume, integerParameter((*values)[k]), TA_MAType_EMA, &begIdx,
                      &nbElement, buffer) == TA_SUCCESS) {
                out.push_back(makeSeries(outputs[k], begIdx, nbElement, false, buffer));
            } else {
                averaged = false;
            }
        }
        // The list may already hold one average at this point, so a caller must use it only after
        // true.
        if (!averaged) {
            return false;
        }
        // Both ends count: 10 to 19 is 10 values.
        const int count = endIdx - startIdx + 1;
        double* copy = takeRealBuffer(room);
        std::memcpy(copy, volume + startIdx, sizeof(double) * static_cast<std::size_t>(count));
        // The copy starts at startIdx although the averages may start later; each series carries
        // its own begIdx for that reason.
        out.push_back(makeSeries(outputs[2], startIdx, count, false, copy));
        return true;
    }

    const double* high = data->values(SeriesField::High);
    const double* low = data->values(SeriesField::Low);
    const double* close = data->values(SeriesField::Close);

    if (compareNoCase(name, "RSV") == 0) {
        if (outputs.size() != 1 || !high || !low || !close) {
            return false;
        }
        // Without a given value the period is 9.
        const int period = valueCount > 0 ? integerParameter((*values)[0]) : 9;
        double* buffer = takeRealBuffer(room);
        int begIdx = 0;
        int nbElement = 0;
        // A range that ends before the first full window gives a series of 0 elements, and the
        // calculation still counts as successful.
        calculateRSV(startIdx, endIdx, high, low, close, period, &begIdx, &nbElement, buffer);
        out.push_back(makeSeries(outputs[0], begIdx, nbElement, false, buffer));
        return true;
    }

    if (compareNoCase(name, "KDJ") == 0) {
        if (outputs.size() != 3 || valueCount < 3 || !high || !low || !close) {
            return false;
        }
        // An RSV period below 1 means the bar alone, as a period of 1 does.
        const std::int64_t period = std::max(integerParameter((*values)[0]), 1);
        // Held in 64 bits so that adding large periods below cannot overflow.
        const std::int64_t kPeriod = integerParameter((*values)[1]);
        const std::int64_t dPeriod = integerParameter((*values)[2]);
        if (kPeriod < 1 || dPeriod < 1) {
            return false;
        }
        // The first index where all three lines exist. Periods 9, 3 and 3 give 12: RSV needs 8
        // earlier bars, K 2 more and D another 2.
        const std::int64_t first = period + kPeriod + dPeriod - 3;
        const std::int64_t s = std::max<std::int64_t>(startIdx, first);
        // Steps back from the first D value to the first RSV value needed. With the periods above
        // and s = 12, RSV starts at 8 and K at 10.
        const std::int64_t rsvStart = s - (kPeriod - 1) - (dPeriod - 1);
        const std::int64_t kStart = s - (dPeriod - 1);
        // With periods of at least 1, s is the largest of the three starts, so too little data
        // shows in the first test. Passing it also means that the starts fit an int.
        if (endIdx < s || endIdx < kStart || endIdx < rsvStart || rsvStart < 0) {
            return false;
        }
        // RSV is an intermediate result and is not handed out, so it has its own buffer and takes
        // none from the pool.
        m_rsv.ensureCapacity(room);
        double* rsv = m_rsv.data();
        int rsvBeg = 0;
        int nbRsv = 0;
        calculateRSV(static_cast<int>(rsvStart), endIdx, high, low, close, static_cast<int>(period), &rsvBeg,
                     &nbRsv, rsv);
        double* k = takeRealBuffer(room);
        int kBeg = 0;
        int nbK = 0;
        // The input is the packed RSV array, so the range starts at 0 and kBeg counts from the
        // first RSV value, not from the first bar.
        if (TA_MA(0, nbRsv - 1, rsv, static_cast<int>(kPeriod), TA_MAType_EMA, &kBeg, &nbK, k) !=
            TA_SUCCESS) {
            return false;
        }
        // Adding the offsets returns to data indexes: 8 + 2 = 10 in the example, and one more
        // offset of 2 puts D and J at 12.
        out.push_back(makeSeries(outputs[0], rsvBeg + kBeg, nbK, false, k));
        double* d = takeRealBuffer(room);
        int dBeg = 0;
        int nbD = 0;
        if (TA_MA(0, nbK - 1, k, static_cast<int>(dPeriod), TA_MAType_EMA, &dBeg, &nbD, d) != TA_SUCCESS) {
            return false;
        }
        out.push_back(makeSeries(outputs[1], rsvBeg + kBeg + dBeg, nbD, false, d));
        double* j = takeRealBuffer(room);
        for (int i = 0; i < nbD; ++i) {
            // K starts dBeg values before D, so the shift pairs values of the same bar. J may
            // leave the 0 to 100 range: K 90 and D 70 give 130.
            j[i] = 3.0 * k[i + dBeg] - 2.0 * d[i];
        }
        out.push_back(makeSeries(outputs[2], rsvBeg + kBeg + dBeg, nbD, false, j));
        return true;
    }
    // Reached by a catalogue entry marked as an own indicator that has no calculation above.
    return false;
}

bool IndicatorCalculator::calculateByTALib(const char* name, const DataAdaptor* data, int startIdx,
                                           int endIdx, IndicatorSeriesList& out,
                                           const std::vector<double>* optInputValues) {
    out.clear();
    if (!name || !data || startIdx < 0 || endIdx < startIdx || endIdx >= data->size()) {
        return false;
    }
    // Bollinger bands of prices with many decimals lose precision in the squares of their deviations, so
    // they are computed on prices scaled up to 4 decimals and scaled back down.
    const DataAdaptor* source = data;
    double scale = 1.0;
    if (compareNoCase(name, "BBANDS") == 0) {
        scale = bbandsScale(data->decimalPlace());
        if (scale > 1.0) {
            // The scaled copy is kept between calls and replaced only when the data changes
            // between bar and tick mode.
            if (!m_scaledCopy || m_scaledCopy->isTickMode() != data->isTickMode()) {
                m_scaledCopy = std::make_unique<DataAdaptor>(data->isTickMode());
            }
            // Refilled on each call, since the data may have changed since the last one.
            if (!m_scaledCopy->assignScaled(*data, scale)) {
                return false;
            }
            source = m_scaledCopy.get();
        }
    }

    const TA_FuncHandle* handle = nullptr;
    const TA_FuncInfo* info = nullptr;
    if (TA_GetFuncHandle(name, &handle) != TA_SUCCESS || TA_GetFuncInfo(handle, &info) != TA_SUCCESS) {
        return false;
    }
    // Lives until the method returns, so each early return below frees the holder as well.
    ParamHolder params(handle);
    if (!params.ok()) {
        return false;
    }

    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    static const std::vector<IndicatorInputParameter> kNoInputs;
    static const std::vector<IndicatorOutputParameter> kNoOutputs;
    // The empty lists are static, so these references stay valid when there is no definition.
    const std::vector<IndicatorInputParameter>& inputs = definition ? definition->inputs : kNoInputs;
    const std::vector<IndicatorOutputParameter>& outputs = definition ? definition->outputs : kNoOutputs;

    // Inputs: only a catalogue list of the library's length can be bound; anything else cannot run.
    if (inputs.size() != info->nbInput) {
        return false;
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const IndicatorInputParameter& input = inputs[i];
        if (input.ParamType == TA_Input_Price) {
            const double* open = source->values(SeriesField::Open);
            const double* high = source->values(SeriesField::High);
            const double* low = source->values(SeriesField::Low);
            const double* close = source->values(SeriesField::Close);
            const double* volume = source->values(SeriesField::Volume);
            // The last argument is open interest, for which nothing is supplied here.
            if (!open || TA_SetInputParamPricePtr(params.get(), static_cast<unsigned>(i), open, high, low,
                                                  close, volume, nullptr) != TA_SUCCESS) {
                return false;
            }
        } else if (input.ParamType == TA_Input_Real) {
            if (!bindRealInput(params.get(), input.ParamFlag, static_cast<int>(i), source)) {
                return false;
            }
        }
    }

    // Optional inputs: exactly one value per optional input of the function.
    if (info->nbOptInput > 0) {
        // A missing list counts as 0 values. For a function without optional inputs this block is
        // skipped and given values are ignored.
        const std::size_t given = optInputValues ? optInputValues->size() : 0;
        if (given != info->nbOptInput) {
            return false;
        }
        for (unsigned j = 0; j < info->nbOptInput; ++j) {
            const TA_OptInputParameterInfo* opt = nullptr;
            if (TA_GetOptInputParameterInfo(handle, j, &opt) != TA_SUCCESS) {
                return false;
            }
            const double value = (*optInputValues)[j];
            TA_RetCode rc = TA_SUCCESS;
            // The library's own type of the option decides the conversion, so a period given as
            // 14.0 is passed as the integer 14.
            if (opt->type == TA_OptInput_IntegerRange || opt->type == TA_OptInput_IntegerList) {
                rc = TA_SetOptInputParamInteger(params.get(), j, integerParameter(value));
            } else if (opt->type == TA_OptInput_RealRange || opt->type == TA_OptInput_RealList) {
                rc = TA_SetOptInputParamReal(params.get(), j, value);
            }
            if (rc != TA_SUCCESS) {
                return false;
            }
        }
    }

    // Outputs: a catalogue that describes other outputs than the function has would hand out wrong
    // series, so that is an error.
    if (outputs.size() != info->nbOutput || info->nbOutput > 6) {
        return false;
    }
    const int room = source->size() + 1;
    // Sized for the limit of six outputs tested above; it records which pool each buffer index
    // belongs to.
    bool integerOutput[6] = {};
    std::fill(std::begin(m_outputBuffer), std::end(m_outputBuffer), -1);
    for (unsigned k = 0; k < info->nbOutput; ++k) {
        const TA_OutputParameterInfo* output = nullptr;
        if (TA_GetOutputParameterInfo(handle, k, &output) != TA_SUCCESS) {
            return false;
        }
        // Starts as an error so that an output that is neither real nor integer fails the test
        // below.
        TA_RetCode rc = TA_BAD_PARAM;
        if (output->type == TA_Output_Real) {
            const int index = allocBuffer(kRealBuffer);
            if (index < 0) {
                return false;
            }
            m_real[index].ensureCapacity(room);
            // The library writes through this pointer during TA_CallFunc, so the buffer must have
            // its full size now and must not grow afterwards.
            rc = TA_SetOutputParamRealPtr(params.get(), k, m_real[index].data());
            m_outputBuffer[k] = index;
        } else if (output->type == TA_Output_Integer) {
            const int index = allocBuffer(kIntegerBuffer);
            if (index < 0) {
                return false;
            }
            m_integer[index].ensureCapacity(room);
            rc = TA_SetOutputParamIntegerPtr(params.get(), k, m_integer[index].data());
            m_outputBuffer[k] = index;
            integerOutput[k] = true;
        }
        if (rc != TA_SUCCESS) {
            return false;
        }
    }

    TA_Integer begIdx = 0;
    TA_Integer nbElement = 0;
    // One begIdx and one nbElement apply to every output. A 14-bar simple average from index 0
    // starts at 13, and success with 0 elements is possible.
    if (TA_CallFunc(params.get(), startIdx, endIdx, &begIdx, &nbElement) != TA_SUCCESS) {
        return false;
    }
    for (unsigned k = 0; k < info->nbOutput; ++k) {
        // The series reads the buffer the library wrote, of the library's type.
        if (integerOutput[k]) {
            out.push_back(
                makeSeries(outputs[k], begIdx, nbElement, true, m_integer[m_outputBuffer[k]].data()));
        } else {
            double* values = m_real[m_outputBuffer[k]].data();
            if (scale > 1.0) {
                for (int i = 0; i < nbElement; ++i) {
                    // The bands scale in proportion to the price, so dividing restores them: a
                    // band of 1.2345 at scale 100 becomes 0.012345.
                    values[i] /= scale;
                }
            }
            out.push_back(makeSeries(outputs[k], begIdx, nbElement, false, values));
        }
    }
    return true;
}

// Looks at the period bars that end at index, fewer near the start: index 10 with period 3 covers
// 8 to 10, index 1 covers 0 and 1. The caller must pass an index inside the arrays.
void highestHighLowestLow(int index, const double* high, const double* low, int period, double* lowest,
                          double* highest) {
    const int first = period <= 1 ? index : std::max(0, static_cast<int>(std::int64_t(index) - period + 1));
    // The bar at index seeds both extremes, so the loop stops before it, and a period of 1 or less
    // uses that bar alone.
    double lo = low[index];
    double hi = high[index];
    for (int i = first; i < index; ++i) {
        lo = std::min(lo, low[i]);
        hi = std::max(hi, high[i]);
    }
    *lowest = lo;
    *highest = hi;
}

int calculateRSV(int startIdx, int endIdx, const double* high, const double* low, const double* close,
                 int period, int* outBegIdx, int* outNbElement, double* out) {
    // The first bar with a full window: startIdx 0 and period 9 start at 8, while startIdx 20
    // stays at 20.
    const std::int64_t first = std::max<std::int64_t>({0, startIdx, std::int64_t(period) - 1});
    if (first > endIdx) {
        *outBegIdx = 0;
        *outNbElement = 0;
        return 0;
    }
    int n = 0;
    for (int i = static_cast<int>(first); i <= endIdx; ++i) {
        double lowest = 0.0;
        double highest = 0.0;
        highestHighLowestLow(i, high, low, period, &lowest, &highest);
        const double range = highest - lowest;
        if (range > 0.0) {
            // The place of the close within the window's range in percent: lowest 10, highest 20
            // and close 15 give 50.
            out[n] = (close[i] - lowest) / range * 100.0;
        } else {
            // A flat window would divide by zero, so the previous value is carried on, or the
            // middle value 50 when there is none.
            out[n] = n > 0 ? out[n - 1] : 50.0;
        }
        ++n;
    }
    *outBegIdx = static_cast<int>(first);
    *outNbElement = n;
    // The return value is 0 with or without results; the element count tells them apart.
    return 0;
}

// Widens over the finite values of all series. The incoming min and max do not take part; they are
// simply left as they are when no finite value is found, and the result is then still true. False
// means an empty list.
bool getSeriesRange(const IndicatorSeriesList& list, double* min, double* max) {
    if (list.empty()) {
        return false;
    }
    bool seeded = false;
    double lo = *min;
    double hi = *max;
    bool volumeSeries = false;
    for (const IndicatorSeries& series : list) {
        // Found in a pass of its own because the seed below depends on it, wherever the volume
        // series stands in the list.
        if (series.nbElement > 0 && series.values && series.parameter.ParamName == "volumeSeries") {
            volumeSeries = true;
        }
    }
    for (const IndicatorSeries& series : list) {
        for (int i = 0; i < series.nbElement && series.values; ++i) {
            const double value = outputValue(series, i);
            // One NaN or infinity would otherwise spoil the range for the whole pane.
            if (!std::isfinite(value)) {
                continue;
            }
            if (!seeded) {
                // With a volume series the range reaches down to zero: values 120 and 300 give 0
                // to 300, where other indicators give 120 to 300.
                lo = volumeSeries ? 0.0 : value;
                hi = value;
                seeded = true;
            }
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    }
    if (seeded) {
        *min = lo;
        *max = hi;
    }
    return true;
}
