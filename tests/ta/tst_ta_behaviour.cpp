// Behaviour of the indicator library beyond the reference values: argument errors, ranges that start
// after the lookback or end within it, flat prices, and every moving-average type wherever one is taken.
#include "tests/ta/TaTestSupport.h"

#include <QtTest>

#include <functional>
#include <set>

using tatest::AbstractCall;
using tatest::closeEnough;

namespace {

// Functions whose values depend on where the calculation starts: recursive averages, which are seeded at
// the start of the range, and running totals, which start there.
const std::set<std::string> kWithMemory = {
    "AD",   "ADOSC",        "ADX",      "ADXR",    "ATR",     "CMO",  "DEMA",     "DX",
    "EMA",  "HT_TRENDLINE", "KAMA",     "MACD",    "MACDFIX", "MAMA", "MINUS_DI", "MINUS_DM",
    "NATR", "NVI",          "OBV",      "PLUS_DI", "PLUS_DM", "PVI",  "PVT",      "RSI",
    "SAR",  "SAREXT",       "STOCHRSI", "T3",      "TEMA",    "TRIX", "WLMA"};

// Copies the bars from index from to the end, so bar 0 of the result is bar from of s. The index
// must lie between 0 and the length of s. fillDerived runs last because it works from the five
// price and volume columns, which have to be cut first.
tatest::Series slice(const tatest::Series& s, int from) {
    auto cut = [from](const std::vector<double>& v) {
        return std::vector<double>(v.begin() + from, v.end());
    };
    tatest::Series r;
    r.open = cut(s.open);
    r.high = cut(s.high);
    r.low = cut(s.low);
    r.close = cut(s.close);
    r.volume = cut(s.volume);
    tatest::fillDerived(r);
    return r;
}

// Builds n bars in which open, high, low and close are one price, so each bar's range and each
// change from bar to bar is exactly zero. Those zeros are what turn up as divisors in ratio
// indicators.
tatest::Series flat(int n, double price, double volume) {
    tatest::Series s;
    s.open.assign(size_t(n), price);
    s.high = s.open;
    s.low = s.open;
    s.close = s.open;
    s.volume.assign(size_t(n), volume);
    tatest::fillDerived(s);
    return s;
}

} // namespace

// Most tests here run the same function more than once, over different ranges or differently cut
// input, and compare the runs. A slot whose name ends in _data supplies the rows for the slot of
// the same name without the suffix, and Qt calls it first. Each test creates its own AbstractCall
// objects, so bound buffers and option values do not pass from one row to the next.
class TestTaBehaviour : public QObject {
    Q_OBJECT

private:
    // Filled once by initTestCase and only read afterwards. The _data slots loop over its
    // functions map, so it must be loaded before they run; Qt ensures this by calling initTestCase
    // first.
    tatest::Reference m_ref;

    // Adds one row per function in the reference map, tagged with the function's name, so one
    // function can be selected on the command line. It stays outside the slots section because Qt
    // would otherwise run it as a test.
    void allFunctions() {
        QTest::addColumn<QString>("name");
        for (const auto& [name, o] : m_ref.functions) {
            QTest::newRow(name.c_str()) << QString::fromStdString(name);
        }
    }

private slots:
    // A failure here makes Qt skip the remaining tests, which would otherwise run with an empty
    // function map and no bars.
    void initTestCase() {
        QVERIFY2(m_ref.load(QStringLiteral(QUORVEX_TEST_DATA_DIR "/ta-golden/indicators.jsonl")),
                 qPrintable(m_ref.error));
    }

    // Each row carries a ready-made call and the return code it must give. The calls are only
    // stored here; directArgumentErrors runs them later.
    void directArgumentErrors_data() {
        QTest::addColumn<std::function<TA_RetCode()>>("call");
        QTest::addColumn<int>("expected");
        // The buffers and counters are static because the stored lambdas run after this function
        // has returned. The lambdas copy the raw pointers x and y and use the other statics
        // directly, so locals would be left dangling. Fifty elements cover the longest range used
        // below, bars 0 to 40.
        static std::vector<double> in(50, 1.0), out(50), out2(50), out3(50);
        static int beg, nb;
        const double* x = in.data();
        double* y = out.data();
        // The code is converted to int because the value streamed into a row must have the exact
        // type of its column, and "expected" was declared as int.
        auto row = [](const char* tag, std::function<TA_RetCode()> f, TA_RetCode rc) {
            QTest::newRow(tag) << f << int(rc);
        };
        row(
            "negative start", [=] { return TA_SMA(-1, 10, x, 5, &beg, &nb, y); },
            TA_OUT_OF_RANGE_START_INDEX);
        // An end of -1 is also below the start of 0. This row and "end before start" expect the
        // same code, so callers cannot tell the two cases apart by the result.
        row(
            "negative end", [=] { return TA_SMA(0, -1, x, 5, &beg, &nb, y); }, TA_OUT_OF_RANGE_END_INDEX);
        row(
            "end before start", [=] { return TA_EMA(10, 9, x, 5, &beg, &nb, y); }, TA_OUT_OF_RANGE_END_INDEX);
        row(
            "no input", [=] { return TA_SMA(0, 10, nullptr, 5, &beg, &nb, y); }, TA_BAD_PARAM);
        row(
            "no output", [=] { return TA_SMA(0, 10, x, 5, &beg, &nb, nullptr); }, TA_BAD_PARAM);
        row(
            "no begin index", [=] { return TA_SMA(0, 10, x, 5, nullptr, &nb, y); }, TA_BAD_PARAM);
        row(
            "period zero", [=] { return TA_SMA(0, 10, x, 0, &beg, &nb, y); }, TA_BAD_PARAM);
        row(
            "period above range", [=] { return TA_RSI(0, 10, x, 100001, &beg, &nb, y); }, TA_BAD_PARAM);
        row(
            "period below minimum 2", [=] { return TA_RSI(0, 10, x, 1, &beg, &nb, y); }, TA_BAD_PARAM);
        // The average types run from 0 for SMA to 8 for T3, so 9 and the -1 of the next row are
        // the nearest values outside the list on either side.
        row(
            "MA type 9", [=] { return TA_MA(0, 10, x, 5, TA_MAType(9), &beg, &nb, y); }, TA_BAD_PARAM);
        row(
            "MA type -1", [=] { return TA_MA(0, 10, x, 5, TA_MAType(-1), &beg, &nb, y); }, TA_BAD_PARAM);
        // NaN compares false with everything, so a check written as "below minimum or above
        // maximum" would let it through. This row demands that it is refused like any other value
        // outside the range.
        row(
            "deviation not a number",
            [=] {
                return TA_BBANDS(0, 10, x, 5, std::nan(""), 2.0, TA_MAType_SMA, &beg, &nb, y, out2.data(),
                                 out3.data());
            },
            TA_BAD_PARAM);
        row(
            "volume factor above 1", [=] { return TA_T3(0, 10, x, 5, 1.5, &beg, &nb, y); }, TA_BAD_PARAM);
        row(
            "MAMA limit above 0.99", [=] { return TA_MAMA(0, 40, x, 1.0, 0.05, &beg, &nb, y, out2.data()); },
            TA_BAD_PARAM);
        row(
            "SAR negative acceleration", [=] { return TA_SAR(0, 10, x, x, -0.02, 0.2, &beg, &nb, y); },
            TA_BAD_PARAM);
        // Only the low is missing while high and close are valid, so one null component must be
        // enough for the call to be refused.
        row(
            "missing price component", [=] { return TA_ADX(0, 40, x, nullptr, x, 14, &beg, &nb, y); },
            TA_BAD_PARAM);
        // TA_INTEGER_DEFAULT is a marker, not a period: it must be replaced by the default before
        // the range check, or it would be refused as out of range. The default for SMA is 30, so
        // bars 0 to 40 are enough to give values from bar 29 on.
        row(
            "defaults", [=] { return TA_SMA(0, 40, x, TA_INTEGER_DEFAULT, &beg, &nb, y); }, TA_SUCCESS);
        row(
            "real default", [=] { return TA_STDDEV(0, 40, x, 5, TA_REAL_DEFAULT, &beg, &nb, y); },
            TA_SUCCESS);
    }
    // Both sides are compared as int, so a mismatch is reported with the two numeric codes.
    void directArgumentErrors() {
        QFETCH(std::function<TA_RetCode()>, call);
        QFETCH(int, expected);
        QCOMPARE(int(call()), expected);
    }

    // A lookback function returns a bar count and has no return code, so -1 is its only way to
    // report a bad parameter. Callers must check for it before using the result as an index.
    void lookbackOfInvalidValues() {
        QCOMPARE(TA_SMA_Lookback(0), -1);
        // The default period of 30 needs 29 earlier bars before the first value.
        QCOMPARE(TA_SMA_Lookback(TA_INTEGER_DEFAULT), 29);
        QCOMPARE(TA_MA_Lookback(10, TA_MAType(12)), -1);
        QCOMPARE(TA_BBANDS_Lookback(5, 3e38, 2.0, TA_MAType_SMA), -1);
        // The slow average of 26 needs 25 earlier bars and the signal average of 9 needs 8 more on
        // top of them, which gives 33.
        QCOMPARE(TA_MACD_Lookback(TA_INTEGER_DEFAULT, TA_INTEGER_DEFAULT, TA_INTEGER_DEFAULT), 33);
        QCOMPARE(TA_MAMA_Lookback(TA_REAL_DEFAULT, TA_REAL_DEFAULT), 32);
    }

    // Checks the lookup side of the abstract interface, where bad arguments fall into separate
    // codes: an unknown name, a handle the library did not issue, and a null pointer or an index
    // past the end.
    void abstractArgumentErrors() {
        const TA_FuncHandle* h = nullptr;
        QCOMPARE(TA_GetFuncHandle("NO_SUCH_FUNCTION", &h), TA_FUNC_NOT_FOUND);
        // A failed lookup must leave no handle behind, so code that overlooks the return value
        // meets a null pointer and not an unrelated function.
        QVERIFY(h == nullptr);
        QCOMPARE(TA_GetFuncHandle("sma", &h), TA_FUNC_NOT_FOUND); // names are exact
        QCOMPARE(TA_GetFuncHandle(nullptr, &h), TA_BAD_PARAM);
        QCOMPARE(TA_GetFuncHandle("SMA", nullptr), TA_BAD_PARAM);

        const TA_FuncInfo* info = nullptr;
        // A variable of the right type that the library did not hand out. Its address is valid, so
        // the refusals below cannot come from a null check.
        const TA_FuncHandle stray = 3;
        QCOMPARE(TA_GetFuncInfo(&stray, &info), TA_INVALID_HANDLE);
        QCOMPARE(TA_GetFuncInfo(nullptr, &info), TA_BAD_PARAM);
        TA_ParamHolder* p = nullptr;
        QCOMPARE(TA_ParamHolderAlloc(&stray, &p), TA_INVALID_HANDLE);
        QVERIFY(p == nullptr);
        QCOMPARE(TA_ForEachFunc(nullptr, nullptr), TA_BAD_PARAM);

        // BBANDS has one input, four optional inputs and three outputs. Indexes 1, 4 and 3 in the
        // checks below are therefore each the first one past the end.
        QCOMPARE(TA_GetFuncHandle("BBANDS", &h), TA_SUCCESS);
        const TA_InputParameterInfo* in = nullptr;
        const TA_OptInputParameterInfo* opt = nullptr;
        const TA_OutputParameterInfo* out = nullptr;
        QCOMPARE(TA_GetInputParameterInfo(h, 1, &in), TA_BAD_PARAM);
        QCOMPARE(TA_GetOptInputParameterInfo(h, 4, &opt), TA_BAD_PARAM);
        QCOMPARE(TA_GetOutputParameterInfo(h, 3, &out), TA_BAD_PARAM);
        // The output index 0 is in range here, so the expected code can only be caused by the
        // handle.
        QCOMPARE(TA_GetOutputParameterInfo(&stray, 0, &out), TA_INVALID_HANDLE);
    }

    // Takes one BBANDS holder from empty to callable, checking the code at each stage. The steps
    // depend on their order, since each one relies on what earlier calls have bound; a setter that
    // is refused must leave the holder as it was.
    void abstractHolderErrors() {
        std::vector<double> x(100, 1.0), y(100), z(100), w(100);
        std::vector<int> yi(100);
        AbstractCall bb("BBANDS");
        QCOMPARE(bb.rc, TA_SUCCESS);
        int beg = 0, nb = 0;
        // Neither inputs nor outputs are bound yet, and the missing input is the one that must be
        // reported.
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_INPUT_NOT_ALL_INITIALIZE);
        QCOMPARE(TA_SetInputParamPricePtr(bb.params, 0, x.data(), x.data(), x.data(), x.data(), x.data(),
                                          x.data()),
                 TA_INVALID_PARAM_HOLDER_TYPE);
        QCOMPARE(TA_SetInputParamIntegerPtr(bb.params, 0, yi.data()), TA_INVALID_PARAM_HOLDER_TYPE);
        QCOMPARE(TA_SetInputParamRealPtr(bb.params, 0, nullptr), TA_BAD_PARAM);
        QCOMPARE(TA_SetInputParamRealPtr(bb.params, 1, x.data()), TA_BAD_PARAM);
        QCOMPARE(TA_SetInputParamRealPtr(bb.params, 0, x.data()), TA_SUCCESS);
        // With the input bound, the same call now moves on to complain about the outputs.
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_OUTPUT_NOT_ALL_INITIALIZE);
        QCOMPARE(TA_SetOutputParamIntegerPtr(bb.params, 0, yi.data()), TA_INVALID_PARAM_HOLDER_TYPE);
        QCOMPARE(TA_SetOutputParamRealPtr(bb.params, 0, y.data()), TA_SUCCESS);
        QCOMPARE(TA_SetOutputParamRealPtr(bb.params, 1, z.data()), TA_SUCCESS);
        // Two of the three outputs are bound. A function with several outputs cannot be run for
        // just some of them.
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_OUTPUT_NOT_ALL_INITIALIZE);
        QCOMPARE(TA_SetOutputParamRealPtr(bb.params, 2, w.data()), TA_SUCCESS);
        // Optional inputs: the type must match, the index must exist.
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 1, 2), TA_INVALID_PARAM_HOLDER_TYPE);
        QCOMPARE(TA_SetOptInputParamReal(bb.params, 0, 5.0), TA_INVALID_PARAM_HOLDER_TYPE);
        // The four optional inputs have indexes 0 to 3, so 4 is the first that does not exist.
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 4, 5), TA_BAD_PARAM);
        // An out-of-range value is refused when the function runs.
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 0, 1), TA_SUCCESS);
        // Asking for the lookback succeeds although the period of 1 is not allowed. The bad value
        // shows only in the number, -1, so a success code alone does not mean the lookback can be
        // used.
        int lookback = 0;
        QCOMPARE(TA_GetLookback(bb.params, &lookback), TA_SUCCESS);
        QCOMPARE(lookback, -1);
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_BAD_PARAM);
        // The bad average type is stored before the period is put right, so the refusal that
        // follows can come only from the type.
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 3, 9), TA_SUCCESS);
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 0, 5), TA_SUCCESS);
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_BAD_PARAM);
        QCOMPARE(TA_SetOptInputParamInteger(bb.params, 3, TA_MAType_EMA), TA_SUCCESS);
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, &beg, &nb), TA_SUCCESS);
        // A period of 5 has its first value at bar 4, which shows that the value set after the
        // refused ones is the one in use.
        QCOMPARE(beg, 4);
        QCOMPARE(TA_CallFunc(bb.params, -1, 99, &beg, &nb), TA_OUT_OF_RANGE_START_INDEX);
        QCOMPARE(TA_CallFunc(bb.params, 50, 49, &beg, &nb), TA_OUT_OF_RANGE_END_INDEX);
        QCOMPARE(TA_CallFunc(bb.params, 0, 99, nullptr, &nb), TA_BAD_PARAM);

        // A price input needs every component the function reads.
        AbstractCall adx("ADX");
        // ADX reads high, low and close, and the low is null in this call. The next call leaves
        // out only open, volume and open interest, which ADX does not read, and must be accepted.
        QCOMPARE(
            TA_SetInputParamPricePtr(adx.params, 0, nullptr, x.data(), nullptr, x.data(), nullptr, nullptr),
            TA_BAD_PARAM);
        QCOMPARE(
            TA_SetInputParamPricePtr(adx.params, 0, nullptr, x.data(), x.data(), x.data(), nullptr, nullptr),
            TA_SUCCESS);
        QCOMPARE(TA_SetInputParamRealPtr(adx.params, 0, x.data()), TA_INVALID_PARAM_HOLDER_TYPE);

        // Holders that are not ours.
        QCOMPARE(TA_ParamHolderFree(nullptr), TA_SUCCESS);
        // The fake holder points at real, readable memory, so refusing it takes more than a null
        // check.
        unsigned notAHolder[8] = {};
        TA_ParamHolder fake{notAHolder};
        QCOMPARE(TA_SetInputParamRealPtr(&fake, 0, x.data()), TA_INVALID_PARAM_HOLDER);
        QCOMPARE(TA_CallFunc(&fake, 0, 10, &beg, &nb), TA_INVALID_PARAM_HOLDER);
        // The block lives on the stack, so freeing it as if it were a holder would corrupt memory.
        // The call has to recognise it as foreign first.
        QCOMPARE(TA_ParamHolderFree(&fake), TA_INVALID_PARAM_HOLDER);
        QCOMPARE(TA_SetInputParamRealPtr(nullptr, 0, x.data()), TA_BAD_PARAM);
    }

    // A range that begins after the lookback: results begin at the start index. Every function equals its
    // own full calculation over the input cut at startIdx - lookback; those without memory also equal the
    // full-range values from the start index on.
    void startAfterLookback_data() { allFunctions(); }
    // Runs the function three times: over the full range, over the same input from a later start,
    // and over input cut so that it begins exactly one lookback before that start. With a lookback
    // of 29 the start is 66 and the cut drops 37 bars, so bar 66 of the input is bar 29 of the
    // cut, its first bar with a value.
    void startAfterLookback() {
        QFETCH(QString, name);
        const std::string n = name.toStdString();
        const tatest::Series& s = m_ref.series;
        const int last = s.size() - 1;
        AbstractCall full(n.c_str());
        QCOMPARE(full.bindInputs(s), TA_SUCCESS);
        QCOMPARE(full.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(full.call(0, last), TA_SUCCESS);
        const int lookback = full.lookback();
        // Going past the lookback means the library has more history than it needs. It must still
        // begin its calculation at start - lookback and not at bar 0.
        const int start = lookback + 37;

        AbstractCall part(n.c_str());
        QCOMPARE(part.bindInputs(s), TA_SUCCESS);
        QCOMPARE(part.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(part.call(start, last), TA_SUCCESS);
        QCOMPARE(part.begIdx, start);
        QCOMPARE(part.nbElement, last - start + 1);

        const int offset = start - lookback;
        const tatest::Series cut = slice(s, offset);
        AbstractCall shifted(n.c_str());
        QCOMPARE(shifted.bindInputs(cut), TA_SUCCESS);
        QCOMPARE(shifted.bindOutputs(cut.size()), TA_SUCCESS);
        QCOMPARE(shifted.call(0, cut.size() - 1), TA_SUCCESS);
        // On the cut input the first value falls at the lookback itself, which lines up slot i of
        // both outputs with the same original bar.
        QCOMPARE(shifted.begIdx, lookback);
        QCOMPARE(shifted.nbElement, part.nbElement);

        const bool memory = kWithMemory.count(n) != 0;
        for (unsigned k = 0; k < part.info->nbOutput; ++k) {
            const bool index = part.isIndexOutput(k);
            for (int i = 0; i < part.nbElement; ++i) {
                const double v = part.value(k, i);
                // Index outputs are absolute bar indexes.
                const double sv = shifted.value(k, i) + (index ? offset : 0);
                // The comparison is exact because both runs should do the same arithmetic on the
                // same numbers in the same order. NaN is not equal to itself, so two NaNs are
                // accepted separately.
                QVERIFY2(v == sv || (std::isnan(v) && std::isnan(sv)),
                         qPrintable(QString("output %1 value %2: %3 vs %4 on the cut input")
                                        .arg(k)
                                        .arg(i)
                                        .arg(v)
                                        .arg(sv)));
                // A function with memory is seeded at a different bar in the full run, so its
                // values may rightly differ and are not compared.
                if (!memory) {
                    // Turns a bar number into an output slot of the full run. With a lookback of
                    // 29 and a start of 66, slot 0 here is compared with slot 37 there. A
                    // tolerance is needed because a sum updated over many more bars collects
                    // different rounding. Index outputs need no shift, since both runs use the
                    // same input.
                    const double fv = full.value(k, start - full.begIdx + i);
                    QVERIFY2(closeEnough(v, fv, 1e-6) || (std::isnan(v) && std::isnan(fv)),
                             qPrintable(QString("output %1 bar %2: %3 vs %4 over the full range")
                                            .arg(k)
                                            .arg(start + i)
                                            .arg(v)
                                            .arg(fv)));
                }
            }
        }
    }

    // Other optional-input values than the defaults, down to the smallest allowed period: every call
    // succeeds with its lookback, gives numbers where the defaults do, and starting later still equals the
    // calculation over the cut input.
    void otherParameterValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("option");
        QTest::addColumn<double>("value");
        for (const auto& [name, o] : m_ref.functions) {
            // The position j in this array is later passed to setOpt as the option's index, so the
            // order in the reference data must match the library's own.
            const QJsonArray opts = o.value("optInputs").toArray();
            for (int j = 0; j < opts.size(); ++j) {
                const QJsonObject opt = opts.at(j).toObject();
                const int type = opt.value("type").toInt();
                std::vector<double> values;
                const double def = opt.value("default").toDouble();
                const double min = opt.value("min").toDouble();
                const double max = opt.value("max").toDouble();
                if (type == TA_OptInput_IntegerRange) {
                    // Covers the smallest period and the next one, where off-by-one mistakes in a
                    // window show up, and 50 as a long one. For a minimum of 2 these are 2, 3 and
                    // 50.
                    values = {min, min + 1, 50};
                } else if (type == TA_OptInput_RealRange) {
                    // Takes one value below and one above the default, held within the limits. A
                    // default of 2 gives 1 and 3.01. The added 0.01 keeps the upper value
                    // different from the default when the default is 0.
                    values = {std::max(min, def / 2), std::min(max, def * 1.5 + 0.01)};
                    // Only options whose range reaches below zero get a negative value, because
                    // the test expects each value to be accepted.
                    if (min < 0) {
                        values.push_back(-1.5);
                    }
                } else {
                    // Options that pick from a list have no range to sample. Integer lists are
                    // covered by everyAverageType_data.
                    continue;
                }
                for (double v : values) {
                    QTest::newRow(QString("%1/%2=%3")
                                      .arg(name.c_str())
                                      .arg(opt.value("name").toString())
                                      .arg(v)
                                      .toLatin1()
                                      .constData())
                        << QString::fromStdString(name) << j << v;
                }
            }
        }
    }
    // Checks a full run first, then compares a later start with the cut input as
    // startAfterLookback does. Only one option is changed per row; the others keep their defaults.
    void otherParameterValues() {
        QFETCH(QString, name);
        QFETCH(int, option);
        QFETCH(double, value);
        const tatest::Series& s = m_ref.series;
        const int last = s.size() - 1;
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.bindInputs(s), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(c.setOpt(unsigned(option), value), TA_SUCCESS);
        const int lookback = c.lookback();
        // A lookback of -1 would mean the value was refused.
        QVERIFY(lookback >= 0);
        QCOMPARE(c.call(0, last), TA_SUCCESS);
        // If the chosen value needs more history than the series has, the call must still succeed
        // and return no values. The checks below need at least one value, so the test ends here.
        if (lookback > last) {
            QCOMPARE(c.nbElement, 0);
            return;
        }
        QCOMPARE(c.begIdx, lookback);
        QCOMPARE(c.nbElement, s.size() - lookback);
        // ACOS and ASIN have no result outside -1 to 1, and EXP, COSH and SINH overflow to
        // infinity for arguments above roughly 710, so finite results cannot be demanded of them
        // on prices.
        const bool numbers = !QStringList({"ACOS", "ASIN", "COSH", "EXP", "SINH"}).contains(name);
        for (unsigned k = 0; numbers && k < c.info->nbOutput; ++k) {
            for (int i = 0; i < c.nbElement; ++i) {
                QVERIFY2(std::isfinite(c.value(k, i)),
                         qPrintable(QString("output %1 value %2").arg(k).arg(i)));
            }
        }
        // The start is held at the last bar when fewer than 11 bars follow the lookback. The
        // offset then shrinks with it, down to 0 if the lookback is the last bar, and the
        // comparison still has at least one value.
        const int start = std::min(last, lookback + 11);
        const int offset = start - lookback;
        AbstractCall part(name.toLatin1().constData());
        QCOMPARE(part.bindInputs(s), TA_SUCCESS);
        QCOMPARE(part.bindOutputs(s.size()), TA_SUCCESS);
        // Each AbstractCall has its own parameters, so the option must be set again on this object
        // and on the cut one. Otherwise they would run with the default and be compared with each
        // other unnoticed.
        QCOMPARE(part.setOpt(unsigned(option), value), TA_SUCCESS);
        QCOMPARE(part.call(start, last), TA_SUCCESS);
        const tatest::Series cut = slice(s, offset);
        AbstractCall shifted(name.toLatin1().constData());
        QCOMPARE(shifted.bindInputs(cut), TA_SUCCESS);
        QCOMPARE(shifted.bindOutputs(cut.size()), TA_SUCCESS);
        QCOMPARE(shifted.setOpt(unsigned(option), value), TA_SUCCESS);
        QCOMPARE(shifted.call(0, cut.size() - 1), TA_SUCCESS);
        QCOMPARE(part.begIdx, start);
        QCOMPARE(shifted.nbElement, part.nbElement);
        for (unsigned k = 0; k < part.info->nbOutput; ++k) {
            // Index outputs count from the start of the input they were given, so the cut run's
            // indexes are too small by the number of bars removed.
            const double shift = part.isIndexOutput(k) ? offset : 0;
            for (int i = 0; i < part.nbElement; ++i) {
                const double a = part.value(k, i), b = shifted.value(k, i) + shift;
                QVERIFY2(a == b || (std::isnan(a) && std::isnan(b)),
                         qPrintable(QString("output %1 value %2: %3 vs %4").arg(k).arg(i).arg(a).arg(b)));
            }
        }
    }

    // The exponential average is seeded with the simple average of the `period` bars ending at the start.
    void recursiveAverageSeededAtStart() {
        const std::vector<double>& c = m_ref.series.close;
        std::vector<double> out(c.size());
        int beg = 0, nb = 0;
        // The range ends at bar 399, so the reference series must hold at least 400 bars.
        QCOMPARE(TA_EMA(100, 399, c.data(), 10, &beg, &nb, out.data()), TA_SUCCESS);
        QCOMPARE(beg, 100);
        double seed = 0.0;
        // Ten bars, 91 to 100 inclusive. An average seeded at the beginning of the series would
        // carry older prices into out[0] and fail the comparison.
        for (int i = 91; i <= 100; ++i) {
            seed += c[size_t(i)];
        }
        QCOMPARE(out[0], seed / 10);
        // The smoothing factor is 2 / (period + 1), here 2 / 11. The value for bar 101 then moves
        // from the seed towards that bar's close by this fraction.
        const double k = 2.0 / 11.0;
        QVERIFY(closeEnough(out[1], (c[101] - out[0]) * k + out[0], 1e-15));
    }

    // ATR and NATR from a start past the lookback, worked by hand. Period 2; the true ranges of bars 2, 3
    // and 4 are 0.8, 2.0 (from the prior close 10 up to the high 12) and 1.5. The average at bar 3 is
    // seeded with (0.8 + 2.0) / 2 = 1.4 and moves on to (1.4 + 1.5) / 2 = 1.45; NATR expresses each in
    // percent of its own bar's close, 12 and 11.5.
    void averageTrueRangeFromALaterStart() {
        // The numbers are chosen so that the start matters. Calculated from the beginning, the
        // seed at bar 2 would be (1.5 + 0.8) / 2 = 1.15 and bar 3 would give (1.15 + 2.0) / 2 =
        // 1.575 instead of 1.4.
        const double high[] = {10, 11, 10.8, 12, 12.5};
        const double low[] = {9, 9.5, 10, 10.2, 11};
        const double close[] = {9.5, 10.5, 10, 12, 11.5};
        // Room for exactly the two values of bars 3 and 4; the output is filled from slot 0, not
        // from the bar's own index.
        double out[2] = {};
        int beg = -1, nb = -1;
        QCOMPARE(TA_ATR(3, 4, high, low, close, 2, &beg, &nb, out), TA_SUCCESS);
        QCOMPARE(beg, 3);
        QCOMPARE(nb, 2);
        QVERIFY(closeEnough(out[0], 1.4, 1e-14));
        QVERIFY(closeEnough(out[1], 1.45, 1e-14));
        QCOMPARE(TA_NATR(3, 4, high, low, close, 2, &beg, &nb, out), TA_SUCCESS);
        QCOMPARE(beg, 3);
        QCOMPARE(nb, 2);
        QVERIFY2(closeEnough(out[0], 1.4 / 12 * 100, 1e-14), qPrintable(QString::number(out[0], 'g', 17)));
        QVERIFY2(closeEnough(out[1], 1.45 / 11.5 * 100, 1e-14), qPrintable(QString::number(out[1], 'g', 17)));
    }

    // A range shorter than the lookback succeeds with no values and writes nothing.
    void rangeWithinLookback_data() { allFunctions(); }
    // Tries ranges that end one bar too early, lie in the middle of the lookback, and end exactly
    // on the first bar with a value. For a lookback of 29 these are 0 to 28, 14 to 14 and 0 to 29.
    void rangeWithinLookback() {
        QFETCH(QString, name);
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.bindInputs(m_ref.series), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(m_ref.series.size()), TA_SUCCESS);
        const int lookback = c.lookback();
        // With no lookback there is no range that is too short, so a single bar must already give
        // one value.
        if (lookback == 0) {
            QCOMPARE(c.call(0, 0), TA_SUCCESS);
            QCOMPARE(c.begIdx, 0);
            QCOMPARE(c.nbElement, 1);
            return;
        }
        QCOMPARE(c.call(0, lookback - 1), TA_SUCCESS);
        QCOMPARE(c.begIdx, 0);
        QCOMPARE(c.nbElement, 0);
        // Relies on the outputs holding -12345 for integers and NaN for reals until a call writes
        // to them. It must come before the last call below, which does write to the first slot.
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            QVERIFY(c.isIntegerOutput(k) ? c.integer[k][0] == -12345 : std::isnan(c.real[k][0]));
        }
        QCOMPARE(c.call(lookback / 2, lookback / 2), TA_SUCCESS);
        QCOMPARE(c.nbElement, 0);
        // The first bar with enough history gives exactly one value.
        QCOMPARE(c.call(0, lookback), TA_SUCCESS);
        QCOMPARE(c.begIdx, lookback);
        QCOMPARE(c.nbElement, 1);
    }

    // Flat prices: no division by zero and a number wherever the reference series gives numbers.
    void flatSeries_data() { allFunctions(); }
    // First finds out from the reference values whether the function gives numbers on ordinary
    // prices, then demands finite results on flat ones only if it does.
    void flatSeries() {
        QFETCH(QString, name);
        const QJsonArray refValues = m_ref.functions.at(name.toStdString()).value("values").toArray();
        bool referenceAllNumbers = true;
        for (const auto& output : refValues) {
            for (const auto& v : output.toArray()) {
                // A null in the reference data marks a place without a number, and one of them
                // anywhere in the outputs is enough to drop the demand for finite values.
                referenceAllNumbers = referenceAllNumbers && !v.isNull();
            }
        }
        // The 120 bars must stay longer than the lookback of each function with its default
        // options, or the expected count below would not be positive.
        const tatest::Series s = flat(120, 3500.0, 1000.0);
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.bindInputs(s), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(c.call(0, s.size() - 1), TA_SUCCESS);
        QCOMPARE(c.nbElement, s.size() - c.lookback());
        if (!referenceAllNumbers) {
            return; // e.g. ACOS of a price
        }
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            for (int i = 0; i < c.nbElement; ++i) {
                QVERIFY2(std::isfinite(c.value(k, i)),
                         qPrintable(QString("output %1 value %2").arg(k).arg(i)));
            }
        }
    }

    void flatSeriesValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("output");
        QTest::addColumn<double>("expected");
        // Fixes the result where a ratio becomes 0 / 0. RSI has neither gains nor losses and STOCH
        // has no range between high and low; both must give 0, not NaN or a middle value such as
        // 50.
        const struct {
            const char* name;
            int output;
            // The values other than 0 follow from the flat input. OBV starts with the first
            // volume, 1000, and adds nothing while the close stands still. ROCR is 3500 / 3500 =
            // 1. The outer BBANDS lie on the average because the deviation is 0. CDLDOJI reports
            // 100 because open equals close.
            double expected;
        } rows[] = {{"RSI", 0, 0.0},
                    {"CMO", 0, 0.0},
                    {"STOCH", 0, 0.0},
                    {"STOCHF", 0, 0.0},
                    {"WILLR", 0, 0.0},
                    {"CCI", 0, 0.0},
                    {"ADX", 0, 0.0},
                    {"DX", 0, 0.0},
                    {"PLUS_DI", 0, 0.0},
                    {"ATR", 0, 0.0},
                    {"NATR", 0, 0.0},
                    {"STDDEV", 0, 0.0},
                    {"BBANDS", 0, 3500.0},
                    {"BBANDS", 2, 3500.0},
                    {"CORREL", 0, 0.0},
                    {"BETA", 0, 0.0},
                    {"MFI", 0, 0.0},
                    {"IMI", 0, 0.0},
                    {"BOP", 0, 0.0},
                    {"ULTOSC", 0, 0.0},
                    {"AD", 0, 0.0},
                    {"OBV", 0, 1000.0},
                    {"ROCR", 0, 1.0},
                    {"LINEARREG", 0, 3500.0},
                    {"LINEARREG_SLOPE", 0, 0.0},
                    {"KAMA", 0, 3500.0},
                    {"SAR", 0, 3500.0},
                    {"STOCHRSI", 0, 0.0},
                    {"PPO", 0, 0.0},
                    {"TRIX", 0, 0.0},
                    {"AROONOSC", 0, 0.0},
                    {"CDLDOJI", 0, 100.0},
                    {"CDLENGULFING", 0, 0.0}};
        for (const auto& r : rows) {
            QTest::newRow(QString("%1/%2").arg(r.name).arg(r.output).toLatin1().constData())
                << QString(r.name) << r.output << r.expected;
        }
    }
    void flatSeriesValues() {
        QFETCH(QString, name);
        QFETCH(int, output);
        QFETCH(double, expected);
        const tatest::Series s = flat(120, 3500.0, 1000.0);
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.bindInputs(s), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(c.call(0, s.size() - 1), TA_SUCCESS);
        // Without this check an empty result would skip the loop and pass.
        QVERIFY(c.nbElement > 0);
        for (int i = 0; i < c.nbElement; ++i) {
            QVERIFY2(
                closeEnough(c.value(unsigned(output), i), expected, 1e-12),
                qPrintable(QString("value %1: %2").arg(i).arg(c.value(unsigned(output), i), 0, 'g', 17)));
        }
    }

    // Every moving-average type works wherever a function takes one: the call succeeds with its lookback
    // and gives numbers.
    void everyAverageType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("type");
        for (const auto& [name, o] : m_ref.functions) {
            const QJsonArray opts = o.value("optInputs").toArray();
            for (int j = 0; j < opts.size(); ++j) {
                // The integer-list options are the ones that select an average type; the other
                // kinds are covered by otherParameterValues_data.
                if (opts.at(j).toObject().value("type").toInt() != TA_OptInput_IntegerList) {
                    continue;
                }
                // Stepping through the numbers reaches each type only because the enumeration has
                // no gaps between SMA and T3.
                for (int t = TA_MAType_SMA; t <= TA_MAType_T3; ++t) {
                    // The tag includes the option's position because a function may take several
                    // average types. MACDEXT, for example, has one for each of its three averages.
                    QTest::newRow(QString("%1/%2/%3").arg(name.c_str()).arg(j).arg(t).toLatin1().constData())
                        << QString::fromStdString(name) << j << t;
                }
            }
        }
    }
    void everyAverageType() {
        QFETCH(QString, name);
        QFETCH(int, option);
        QFETCH(int, type);
        const tatest::Series& s = m_ref.series;
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.bindInputs(s), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(s.size()), TA_SUCCESS);
        QCOMPARE(TA_SetOptInputParamInteger(c.params, unsigned(option), type), TA_SUCCESS);
        const int lookback = c.lookback();
        // The upper limit makes sure at least one value is calculated, so the loop over the
        // results cannot pass by being empty.
        QVERIFY(lookback >= 0 && lookback < s.size());
        QCOMPARE(c.call(0, s.size() - 1), TA_SUCCESS);
        QCOMPARE(c.begIdx, lookback);
        QCOMPARE(c.nbElement, s.size() - lookback);
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            for (int i = 0; i < c.nbElement; ++i) {
                QVERIFY2(std::isfinite(c.value(k, i)),
                         qPrintable(QString("output %1 value %2").arg(k).arg(i)));
            }
        }
    }

    // The generic MA gives the same values as the dedicated average of each type.
    void averageTypesMatchTheirFunctions_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("period");
        for (int t = TA_MAType_SMA; t <= TA_MAType_T3; ++t) {
            for (int p : {1, 2, 7, 30}) {
                QTest::newRow(QString("%1/%2").arg(t).arg(p).toLatin1().constData()) << t << p;
            }
        }
    }
    // Runs TA_MA and then the function written for that type with the same period, and requires
    // equal positions, counts and values.
    void averageTypesMatchTheirFunctions() {
        QFETCH(int, type);
        QFETCH(int, period);
        const std::vector<double>& c = m_ref.series.close;
        const int last = int(c.size()) - 1;
        std::vector<double> ma(c.size()), own(c.size()), spare(c.size());
        int begMa = -1, nbMa = -1, beg = -1, nb = -1;
        QCOMPARE(TA_MA(0, last, c.data(), period, TA_MAType(type), &begMa, &nbMa, ma.data()), TA_SUCCESS);
        // The first bar must agree with the separate lookback function, since callers use that to
        // size and align their buffers.
        QCOMPARE(begMa, TA_MA_Lookback(period, TA_MAType(type)));
        if (period == 1) {
            // Period 1 is the input itself, for every type.
            QCOMPARE(begMa, 0);
            QCOMPARE(nbMa, last + 1);
            QVERIFY(std::equal(c.begin(), c.end(), ma.begin()));
            return;
        }
        // Starts as an error, so a type without a case in the switch fails the check below instead
        // of passing with nothing calculated.
        TA_RetCode rc = TA_INTERNAL_ERROR;
        switch (TA_MAType(type)) {
        case TA_MAType_SMA:
            rc = TA_SMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_EMA:
            rc = TA_EMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_WMA:
            rc = TA_WMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_DEMA:
            rc = TA_DEMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_TEMA:
            rc = TA_TEMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_TRIMA:
            rc = TA_TRIMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_KAMA:
            rc = TA_KAMA(0, last, c.data(), period, &beg, &nb, own.data());
            break;
        case TA_MAType_MAMA:
            // MAMA takes no period, so the rows for 2, 7 and 30 must give the same values. TA_MA
            // has no parameters for the two limits, so 0.5 and 0.05 must match what it uses
            // itself. The second output has no counterpart in TA_MA and goes to spare.
            rc = TA_MAMA(0, last, c.data(), 0.5, 0.05, &beg, &nb, own.data(), spare.data());
            break;
        case TA_MAType_T3:
            // The volume factor cannot be passed through TA_MA either, so 0.7 has to be the value
            // it applies.
            rc = TA_T3(0, last, c.data(), period, 0.7, &beg, &nb, own.data());
            break;
        }
        QCOMPARE(rc, TA_SUCCESS);
        QCOMPARE(beg, begMa);
        QCOMPARE(nb, nbMa);
        // The comparison is exact and covers only the nb slots that were written; the rest of both
        // buffers still holds the initial zeros.
        QVERIFY(std::equal(own.begin(), own.begin() + nb, ma.begin()));
    }

    // MACDEXT with exponential averages is MACD.
    void macdExtWithEmaIsMacd() {
        const std::vector<double>& c = m_ref.series.close;
        const int last = int(c.size()) - 1;
        std::vector<double> a1(c.size()), a2(c.size()), a3(c.size()), b1(c.size()), b2(c.size()),
            b3(c.size());
        int begA, nbA, begB, nbB;
        // The periods go in as 26 and 12 here but as 12 and 26 below, so the results match only if
        // MACD takes the longer one as the slow average whatever the order. Starting at bar 50,
        // past the lookback of 33, also requires both functions to seed their averages at the same
        // bar.
        QCOMPARE(TA_MACD(50, last, c.data(), 26, 12, 9, &begA, &nbA, a1.data(), a2.data(), a3.data()),
                 TA_SUCCESS);
        QCOMPARE(TA_MACDEXT(50, last, c.data(), 12, TA_MAType_EMA, 26, TA_MAType_EMA, 9, TA_MAType_EMA, &begB,
                            &nbB, b1.data(), b2.data(), b3.data()),
                 TA_SUCCESS);
        // Equal starts and counts come first, because the loop uses nbA as the limit for both sets
        // of outputs.
        QCOMPARE(begA, begB);
        QCOMPARE(nbA, nbB);
        for (int i = 0; i < nbA; ++i) {
            QCOMPARE(a1[size_t(i)], b1[size_t(i)]);
            QCOMPARE(a2[size_t(i)], b2[size_t(i)]);
            QCOMPARE(a3[size_t(i)], b3[size_t(i)]);
        }
    }

    // A variable period takes, bar by bar, the simple average of that bar's period, held within its limits.
    void variablePeriodAverage() {
        const tatest::Series& s = m_ref.series;
        const int last = s.size() - 1;
        std::vector<double> out(s.close.size()), sma(s.close.size());
        int beg, nb;
        QCOMPARE(
            TA_MAVP(0, last, s.close.data(), s.periods.data(), 4, 20, TA_MAType_SMA, &beg, &nb, out.data()),
            TA_SUCCESS);
        // The longest allowed period, 20, sets the first bar for the whole output, even where a
        // bar's own period is shorter.
        QCOMPARE(beg, 19);
        for (int i = 0; i < nb; ++i) {
            const int bar = beg + i;
            // Repeats the rule behind s.periods, so the two must be changed together. The raw
            // period runs from 2 to 31: bar 19 has 21 and is held to 20, bar 30 has 2 and is
            // raised to 4, and bar 35 keeps its 7.
            const int p = std::clamp(2 + bar % 30, 4, 20);
            int b2, n2;
            double v;
            // A range of one bar writes one value, so a single double is enough. There is always
            // enough history, because bar is at least 19 and p at most 20.
            QCOMPARE(TA_SMA(bar, bar, s.close.data(), p, &b2, &n2, &v), TA_SUCCESS);
            QVERIFY(closeEnough(out[size_t(i)], v, 1e-12));
        }
    }
};

// Runs the tests without creating an application object, which is enough because nothing here
// needs an event loop. The include after it brings in the generated meta-object code, needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestTaBehaviour)
#include "tst_ta_behaviour.moc"
