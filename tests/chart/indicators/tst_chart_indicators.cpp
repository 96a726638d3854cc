// The indicator calculation: every catalogue indicator over the reference series against the indicator
// library called directly, the four own formulas against hand-worked values, and the errors.
#include "app/core/DrawingHelpers.h"
#include "chart/model/IndicatorCalculator.h"
#include "chart/model/IndicatorCatalogue.h"
#include "tests/chart/support/ChartTestSupport.h"
#include "tests/ta/TaTestSupport.h"

#include <QtTest>

#include <climits>
#include <cmath>

using charttest::TestSeries;

namespace {

// The reference series as a chart series, bar k at time 1000 + 60 k.
std::unique_ptr<TestSeries> seriesOf(const tatest::Series& s) {
    auto series = std::make_unique<TestSeries>();
    for (int k = 0; k < s.size(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        series->append(1000u + 60u * static_cast<unsigned>(k), s.open[i], s.high[i], s.low[i], s.close[i],
                       s.volume[i]);
    }
    return series;
}

// Bars given by high, low and close; open = close, volume = 100 + k.
std::unique_ptr<TestSeries> hlc(const std::vector<std::array<double, 3>>& bars) {
    auto series = std::make_unique<TestSeries>();
    unsigned k = 0;
    for (const auto& [high, low, close] : bars) {
        series->append(60u * k, close, high, low, close, 100.0 + k);
        ++k;
    }
    return series;
}

double at(const IndicatorSeries& series, int k) {
    return static_cast<const double*>(series.values)[k];
}

// An exponential average as the indicator library seeds it: the simple average of the first `period`
// values, then value = previous + (x - previous) x 2 / (period + 1).
std::vector<double> ema(const std::vector<double>& x, int period) {
    std::vector<double> out;
    if (static_cast<int>(x.size()) < period) {
        return out;
    }
    double prev = 0;
    for (int i = 0; i < period; ++i) {
        prev += x[static_cast<std::size_t>(i)];
    }
    prev /= period;
    out.push_back(prev);
    const double k = 2.0 / (period + 1);
    for (std::size_t i = static_cast<std::size_t>(period); i < x.size(); ++i) {
        prev = (x[i] - prev) * k + prev;
        out.push_back(prev);
    }
    return out;
}

} // namespace

class TestChartIndicators : public QObject {
    Q_OBJECT

private:
    tatest::Reference m_reference;
    std::unique_ptr<TestSeries> m_golden;

    void loadShipped() {
        loadIndicatorCatalogue(charttest::builtFile("Quorvex.dat"));
        buildDefaultIndicatorInfos();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_reference.load(QStringLiteral(QUORVEX_TEST_DATA_DIR) + "/ta-golden/indicators.jsonl"),
                 qPrintable(m_reference.error));
        m_golden = seriesOf(m_reference.series);
        QCOMPARE(m_golden->size(), 400);
    }
    void init() { loadShipped(); }

    // Every library indicator of the catalogue, with its default set, gives exactly what the library gives
    // when called directly on the same series.
    void everyLibraryIndicatorMatchesTheLibrary() {
        IndicatorCalculator calculator;
        int checked = 0;
        for (const IndicatorDefinition& entry : indicatorCatalogue()) {
            if (entry.isOwnIndicator) {
                continue;
            }
            const char* name = entry.Name.c_str();
            const IndicatorInfoWithNames set = defaultIndicatorInfo(entry.Name);
            IndicatorSeriesList out;
            QVERIFY2(calculator.calculate(name, m_golden.get(), 0, 399, out, &set.info.optInputValues), name);

            tatest::AbstractCall direct(name);
            QCOMPARE(direct.rc, TA_SUCCESS);
            QCOMPARE(direct.bindInputs(m_reference.series), TA_SUCCESS);
            QCOMPARE(direct.bindOutputs(401), TA_SUCCESS);
            for (unsigned j = 0; j < direct.info->nbOptInput; ++j) {
                QCOMPARE(direct.setOpt(j, set.info.optInputValues[j]), TA_SUCCESS);
            }
            QCOMPARE(direct.call(0, 399), TA_SUCCESS);
            QCOMPARE(out.size(), static_cast<std::size_t>(direct.info->nbOutput));
            for (unsigned k = 0; k < direct.info->nbOutput; ++k) {
                const IndicatorSeries& series = out[k];
                QVERIFY2(series.begIdx == direct.begIdx && series.nbElement == direct.nbElement, name);
                QCOMPARE(series.isInteger, direct.isIntegerOutput(k));
                QCOMPARE(series.parameter.ParamName, findIndicatorDefinition(name)->outputs[k].ParamName);
                for (int i = 0; i < series.nbElement; ++i) {
                    const double ours = outputValue(series, i);
                    const double theirs = direct.value(k, i);
                    QVERIFY2(ours == theirs || (std::isnan(ours) && std::isnan(theirs)), name);
                }
            }
            ++checked;
        }
        QCOMPARE(checked, static_cast<int>(tatest::libraryFunctionNames().size()));
    }

    // Every default set of the catalogue computes, own indicators included, over the whole series and over
    // a shown window at its end.
    void everyDefaultSetComputes() {
        IndicatorCalculator calculator;
        for (const IndicatorDefinition& entry : indicatorCatalogue()) {
            if (entry.Name == "MALASTTRADEDVOLUME") {
                continue; // tick volume: a tick series only (below)
            }
            const IndicatorInfoWithNames set = defaultIndicatorInfo(entry.Name);
            for (const auto& [from, to] : {std::pair{0, 399}, std::pair{300, 399}}) {
                IndicatorSeriesList out;
                QVERIFY2(calculator.calculate(entry.Name.c_str(), m_golden.get(), from, to, out,
                                              &set.info.optInputValues),
                         entry.Name.c_str());
                QCOMPARE(out.size(), set.outputNames.size());
                for (const IndicatorSeries& series : out) {
                    // KDJ's K starts M2 - 1 bars before its D and J, which start at the range.
                    const int earliest = entry.Name == "KDJ" && &series == &out[0] ? from - 2 : from;
                    QVERIFY2(series.nbElement == 0 || series.begIdx >= earliest, entry.Name.c_str());
                    QVERIFY2(series.begIdx + series.nbElement <= to + 1, entry.Name.c_str());
                }
            }
        }
        TestSeries ticks(true);
        for (unsigned k = 0; k < 50; ++k) {
            ticks.appendTick(k, 10.0f + static_cast<float>(k % 7), static_cast<std::int32_t>(1 + k % 5));
        }
        const IndicatorInfoWithNames lastTraded = defaultIndicatorInfo("MALASTTRADEDVOLUME");
        IndicatorSeriesList out;
        QVERIFY(
            calculator.calculate("MALASTTRADEDVOLUME", &ticks, 0, 49, out, &lastTraded.info.optInputValues));
        QCOMPARE(out.size(), std::size_t(3));
        QCOMPARE(at(out[2], 49), 5.0);
        // A bar series has no tick volume, and a tick series no bars.
        QVERIFY(!calculator.calculate("MALASTTRADEDVOLUME", m_golden.get(), 0, 399, out,
                                      &lastTraded.info.optInputValues));
        QVERIFY(out.empty());
        const IndicatorInfoWithNames ma = defaultIndicatorInfo("MA");
        QVERIFY(!calculator.calculate("MA", &ticks, 0, 49, out, &ma.info.optInputValues));
        const IndicatorInfoWithNames bands = defaultIndicatorInfo("BBANDS");
        QVERIFY(!calculator.calculate("BBANDS", &ticks, 0, 49, out, &bands.info.optInputValues));
    }

    // RSV over hand-worked bars: N = 3, (close - lowest low) / (highest high - lowest low) x 100.
    void rsvHandWorked() {
        auto bars = hlc({{10, 8, 9},
                         {12, 9, 12},
                         {11, 7, 7},
                         {13, 10, 11},
                         {12, 12, 12},
                         {12, 12, 12},
                         {12, 12, 12},
                         {12, 12, 12}});
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        const std::vector<double> three{3};
        QVERIFY(calculator.calculate("RSV", bars.get(), 0, 7, out, &three));
        QCOMPARE(out.size(), std::size_t(1));
        QCOMPARE(out[0].begIdx, 2);
        QCOMPARE(out[0].nbElement, 6);
        // bar 2: window 0..2, LL 7, HH 12, close 7 -> 0
        QCOMPARE(at(out[0], 0), 0.0);
        // bar 3: window 1..3, LL 7, HH 13, close 11 -> 4 / 6 x 100
        QCOMPARE(at(out[0], 1), 400.0 / 6.0);
        // bar 4: window 2..4, LL 7, HH 13, close 12 -> 5 / 6 x 100
        QCOMPARE(at(out[0], 2), 500.0 / 6.0);
        // bar 5: window 3..5, LL 10, HH 13, close 12 -> 2 / 3 x 100
        QCOMPARE(at(out[0], 3), 200.0 / 3.0);
        // bar 6: window 4..6 is flat: the previous value, never a division by zero
        QCOMPARE(at(out[0], 4), 200.0 / 3.0);
        QCOMPARE(at(out[0], 5), 200.0 / 3.0);
        // A flat window at the start of the range reads 50.
        QVERIFY(calculator.calculate("RSV", bars.get(), 6, 7, out, &three));
        QCOMPARE(out[0].begIdx, 6);
        QCOMPARE(at(out[0], 0), 50.0);
        QCOMPARE(at(out[0], 1), 50.0);
        // A window longer than the range gives one series without values.
        const std::vector<double> long_{20};
        QVERIFY(calculator.calculate("RSV", bars.get(), 0, 7, out, &long_));
        QCOMPARE(out.size(), std::size_t(1));
        QCOMPARE(out[0].nbElement, 0);
    }

    void rsvDefaultsToNine() {
        IndicatorCalculator calculator;
        IndicatorSeriesList withNone;
        IndicatorSeriesList withNine;
        const std::vector<double> nine{9};
        QVERIFY(calculator.calculate("RSV", m_golden.get(), 0, 19, withNone, nullptr));
        const double first = at(withNone[0], 0);
        QCOMPARE(withNone[0].begIdx, 8);
        QCOMPARE(withNone[0].nbElement, 12);
        QVERIFY(calculator.calculate("RSV", m_golden.get(), 0, 19, withNine, &nine));
        QCOMPARE(at(withNine[0], 0), first);
        // Each value is the close's place in the 9 bars ending at its index.
        const tatest::Series& s = m_reference.series;
        for (int i = 8; i < 20; ++i) {
            double lo = s.low[static_cast<std::size_t>(i)];
            double hi = s.high[static_cast<std::size_t>(i)];
            for (int j = i - 8; j <= i; ++j) {
                lo = std::min(lo, s.low[static_cast<std::size_t>(j)]);
                hi = std::max(hi, s.high[static_cast<std::size_t>(j)]);
            }
            const double expected = (s.close[static_cast<std::size_t>(i)] - lo) / (hi - lo) * 100.0;
            QVERIFY(qFuzzyCompare(at(withNine[0], i - 8), expected));
        }
    }

    // KDJ 3, 2, 2 over hand-worked bars: RSV(3) from bar 2, K = EMA(2) of RSV from bar 3, D = EMA(2) of K
    // and J = 3 K - 2 D from bar 4.
    void kdjHandWorked() {
        auto bars = hlc({{10, 8, 9}, {12, 9, 12}, {11, 7, 7}, {13, 10, 11}, {12, 12, 12}, {14, 12, 14}});
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        const std::vector<double> values{3, 2, 2};
        QVERIFY(calculator.calculate("KDJ", bars.get(), 0, 5, out, &values));
        QCOMPARE(out.size(), std::size_t(3));
        // RSV: bar 2 0, bar 3 66.67, bar 4 83.33, bar 5 (LL 10, HH 14, close 14) 100.
        const double r2 = 0, r3 = 400.0 / 6.0, r4 = 500.0 / 6.0, r5 = 100;
        // K (period 2, factor 2/3): seed = (r2 + r3) / 2 at bar 3, then bar 4 and 5.
        const double k3 = (r2 + r3) / 2;
        const double k4 = k3 + (r4 - k3) * 2.0 / 3.0;
        const double k5 = k4 + (r5 - k4) * 2.0 / 3.0;
        // D (period 2): seed = (k3 + k4) / 2 at bar 4, then bar 5.
        const double d4 = (k3 + k4) / 2;
        const double d5 = d4 + (k5 - d4) * 2.0 / 3.0;
        QCOMPARE(out[0].begIdx, 3);
        QCOMPARE(out[0].nbElement, 3);
        QVERIFY(qFuzzyCompare(at(out[0], 0), k3));
        QVERIFY(qFuzzyCompare(at(out[0], 1), k4));
        QVERIFY(qFuzzyCompare(at(out[0], 2), k5));
        QCOMPARE(out[1].begIdx, 4);
        QCOMPARE(out[1].nbElement, 2);
        QVERIFY(qFuzzyCompare(at(out[1], 0), d4));
        QVERIFY(qFuzzyCompare(at(out[1], 1), d5));
        QCOMPARE(out[2].begIdx, 4);
        QVERIFY(qFuzzyCompare(at(out[2], 0), 3 * k4 - 2 * d4));
        QVERIFY(qFuzzyCompare(at(out[2], 1), 3 * k5 - 2 * d5));
    }

    // KDJ 9, 3, 3 from index 0 over the reference series: K from 10, D and J from 12, J = 3 K - 2 D.
    void kdjDefaults() {
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        const std::vector<double> values{9, 3, 3};
        QVERIFY(calculator.calculate("KDJ", m_golden.get(), 0, 399, out, &values));
        QCOMPARE(out[0].begIdx, 10);
        QCOMPARE(out[1].begIdx, 12);
        QCOMPARE(out[2].begIdx, 12);
        QCOMPARE(out[1].nbElement, 388);
        IndicatorSeriesList rsv;
        QVERIFY(calculator.calculate("RSV", m_golden.get(), 0, 399, rsv, &values));
        std::vector<double> rsvValues(static_cast<const double*>(rsv[0].values),
                                      static_cast<const double*>(rsv[0].values) + rsv[0].nbElement);
        const std::vector<double> k = ema(rsvValues, 3);
        const std::vector<double> d = ema(k, 3);
        QVERIFY(calculator.calculate("KDJ", m_golden.get(), 0, 399, out, &values));
        for (int i = 0; i < out[1].nbElement; ++i) {
            const double kValue = at(out[0], i + 2);
            QVERIFY(qFuzzyCompare(kValue, k[static_cast<std::size_t>(i + 2)]));
            QVERIFY(qFuzzyCompare(at(out[1], i), d[static_cast<std::size_t>(i)]));
            QVERIFY(std::fabs(at(out[2], i) - (3 * kValue - 2 * at(out[1], i))) < 1e-9);
        }
        // A range that ends before N + M1 + M2 - 3 computes nothing.
        QVERIFY(!calculator.calculate("KDJ", m_golden.get(), 0, 11, out, &values));
        QVERIFY(out.empty());
    }

    void mavolume() {
        auto bars = hlc({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        const std::vector<double> values{2, 3};
        QVERIFY(calculator.calculate("MAVOLUME", bars.get(), 1, 6, out, &values));
        QCOMPARE(out.size(), std::size_t(3));
        // Volumes are 100 + k. The averages look back before the range as the library does: EMA(2) at bar
        // 1 is seeded with (100 + 101) / 2, then moves by 2/3 of each step.
        QCOMPARE(out[0].begIdx, 1);
        QCOMPARE(out[0].nbElement, 6);
        QCOMPARE(at(out[0], 0), 100.5);
        QCOMPARE(at(out[0], 1), 100.5 + (102 - 100.5) * 2.0 / 3.0);
        // EMA(3) starts at bar 2, seeded with (100 + 101 + 102) / 3.
        QCOMPARE(out[1].begIdx, 2);
        QCOMPARE(at(out[1], 0), 101.0);
        QCOMPARE(at(out[1], 1), 101.0 + (103 - 101.0) * 0.5);
        // The volume itself covers exactly the range, unchanged, and is no pointer into the series.
        QCOMPARE(out[2].begIdx, 1);
        QCOMPARE(out[2].nbElement, 6);
        QCOMPARE(out[2].parameter.ParamName, std::string("volumeSeries"));
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(at(out[2], k), 101.0 + k);
        }
        const double* inSeries = bars->values(SeriesField::Volume);
        QVERIFY(static_cast<const double*>(out[2].values) < inSeries ||
                static_cast<const double*>(out[2].values) >= inSeries + bars->size());
        const void* before = out[2].values;
        for (int k = 0; k < 100; ++k) {
            bars->append(1000u + static_cast<unsigned>(k), 1, 1, 1, 1, 7); // the series grows and moves
        }
        QCOMPARE(out[2].values, before);
        QCOMPARE(at(out[2], 5), 106.0);
    }

    void ownFormulasCheckTheirCounts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<bool>("computes");
        QTest::newRow("MAVOLUME with one value") << "MAVOLUME" << std::vector<double>{5} << false;
        QTest::newRow("MAVOLUME with none") << "MAVOLUME" << std::vector<double>{} << false;
        QTest::newRow("KDJ with two values") << "KDJ" << std::vector<double>{9, 3} << false;
        QTest::newRow("KDJ with a zero period") << "KDJ" << std::vector<double>{9, 0, 3} << false;
        QTest::newRow("KDJ with a negative RSV period") << "KDJ" << std::vector<double>{-9, 3, 3} << true;
        QTest::newRow("KDJ with huge periods") << "KDJ" << std::vector<double>{1e300, 1e300, 3} << false;
        QTest::newRow("RSV with a huge period") << "RSV" << std::vector<double>{1e300} << true;
        QTest::newRow("RSV with NaN") << "RSV" << std::vector<double>{std::nan("")} << true;
        QTest::newRow("MAVOLUME with a zero period") << "MAVOLUME" << std::vector<double>{0, 5} << false;
        QTest::newRow("library value count short") << "MACD" << std::vector<double>{12, 26} << false;
        QTest::newRow("library value count long") << "MACD" << std::vector<double>{12, 26, 9, 1} << false;
        QTest::newRow("library value out of range") << "MA" << std::vector<double>{-5, 0} << false;
        QTest::newRow("unknown name") << "NOSUCH" << std::vector<double>{} << false;
    }
    void ownFormulasCheckTheirCounts() {
        QFETCH(QString, name);
        QFETCH(std::vector<double>, values);
        QFETCH(bool, computes);
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        QCOMPARE(calculator.calculate(name.toLatin1().constData(), m_golden.get(), 0, 399, out, &values),
                 computes);
        if (!computes && name != "MAVOLUME") {
            QVERIFY(out.empty());
        }
    }

    void rangesAreChecked_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("end beyond the series") << 0 << 400;
        QTest::newRow("negative start") << -1 << 10;
        QTest::newRow("end before start") << 10 << 9;
    }
    void rangesAreChecked() {
        QFETCH(int, from);
        QFETCH(int, to);
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        for (const char* name : {"MA", "RSV", "KDJ", "MAVOLUME"}) {
            const IndicatorInfoWithNames set = defaultIndicatorInfo(name);
            QVERIFY2(!calculator.calculate(name, m_golden.get(), from, to, out, &set.info.optInputValues),
                     name);
            QVERIFY(out.empty());
        }
        QVERIFY(!calculator.calculate("MA", nullptr, 0, 0, out, nullptr));
        TestSeries empty;
        const IndicatorInfoWithNames ma = defaultIndicatorInfo("MA");
        QVERIFY(!calculator.calculate("MA", &empty, 0, 0, out, &ma.info.optInputValues));
    }

    // The shipped catalogue's output list differs from the library's: an error, never an empty success.
    void outputCountMismatchIsAnError() {
        QTemporaryDir dir;
        const QString file = dir.filePath("wrong.dat");
        QVERIFY(charttest::runSql(
            file,
            {"create table VIndicators (Name text, CamelCaseName text, GroupName text, Hint text, Flag "
             "integer, "
             "InTALib integer)",
             "create table VInputParameters (IndicatorName text, ParamType integer, ParamName text, "
             "ParamFlag integer)",
             "create table VOutputParameters (IndicatorName text, ParamType integer, ParamName text, "
             "ParamFlag integer, Color text, Width integer)",
             "insert into VIndicators values ('SQRT', 'Sqrt', 'Math Transform', 'Square root', 0, 1)",
             "insert into VInputParameters values ('SQRT', 1, 'inReal', 8)",
             "insert into VOutputParameters values ('SQRT', 0, 'outReal', 1, '0,0,0', 1)",
             "insert into VOutputParameters values ('SQRT', 0, 'outExtra', 1, '0,0,0', 1)",
             "insert into VIndicators values ('RSV', 'Rsv', 'Custom Indicators', 'Raw', 0, 0)",
             "insert into VOutputParameters values ('RSV', 0, 'RSV', 1, '0,0,0', 1)",
             "insert into VOutputParameters values ('RSV', 0, 'Extra', 1, '0,0,0', 1)",
             "insert into VIndicators values ('ODD', 'Odd', 'Custom Indicators', 'Own, unknown', 0, 0)"}));
        loadIndicatorCatalogue(file);
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        QVERIFY(!calculator.calculate("SQRT", m_golden.get(), 0, 399, out, nullptr));
        QVERIFY(out.empty());
        QVERIFY(!calculator.calculate("RSV", m_golden.get(), 0, 399, out, nullptr));
        QVERIFY(!calculator.calculate("ODD", m_golden.get(), 0, 399, out, nullptr));
        // A library function the catalogue does not list has no input list to bind.
        QVERIFY(!calculator.calculate("MA", m_golden.get(), 0, 399, out, nullptr));
    }

    // Bands of an instrument with 6 decimals run on prices x 100 and come back divided by 100; with 4
    // decimals the prices are used as they are.
    void bbandsScaling_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("scale");
        QTest::newRow("four decimals") << 4 << 1.0;
        QTest::newRow("six decimals") << 6 << 100.0;
        QTest::newRow("absurd decimals") << 250 << 1e15;
    }
    void bbandsScaling() {
        QFETCH(int, decimals);
        QFETCH(double, scale);
        auto series = std::make_unique<TestSeries>();
        const tatest::Series& s = m_reference.series;
        tatest::Series small = s;
        for (int k = 0; k < s.size(); ++k) {
            const auto i = static_cast<std::size_t>(k);
            const double f = 1e-6;
            small.close[i] = s.close[i] * f;
            series->append(static_cast<unsigned>(k), s.open[i] * f, s.high[i] * f, s.low[i] * f,
                           small.close[i], s.volume[i]);
        }
        series->setDecimalPlace(decimals);
        const IndicatorInfoWithNames set = defaultIndicatorInfo("BBANDS");
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        QVERIFY(calculator.calculate("BBANDS", series.get(), 0, 399, out, &set.info.optInputValues));
        QCOMPARE(out.size(), std::size_t(3));
        tatest::Series scaled = small;
        for (double& close : scaled.close) {
            close *= scale;
        }
        tatest::AbstractCall direct("BBANDS");
        QCOMPARE(direct.bindInputs(scaled), TA_SUCCESS);
        QCOMPARE(direct.bindOutputs(401), TA_SUCCESS);
        for (unsigned j = 0; j < direct.info->nbOptInput; ++j) {
            QCOMPARE(direct.setOpt(j, set.info.optInputValues[j]), TA_SUCCESS);
        }
        QCOMPARE(direct.call(0, 399), TA_SUCCESS);
        for (unsigned k = 0; k < 3; ++k) {
            QCOMPARE(out[k].nbElement, direct.nbElement);
            for (int i = 0; i < out[k].nbElement; ++i) {
                QVERIFY(tatest::closeEnough(at(out[k], i), direct.value(k, i) / scale, 1e-12));
            }
        }
        // The series itself is untouched.
        QCOMPARE(series->value(SeriesField::Close, 5), small.close[5]);
    }

    void seriesRange() {
        double min = -7;
        double max = 7;
        QVERIFY(!getSeriesRange({}, &min, &max));
        QCOMPARE(min, -7.0);
        IndicatorCalculator calculator;
        IndicatorSeriesList out;
        const std::vector<double> values{5, 10};
        QVERIFY(calculator.calculate("MAVOLUME", m_golden.get(), 0, 399, out, &values));
        QVERIFY(getSeriesRange(out, &min, &max));
        QVERIFY(min <= 0.0);
        double highest = 0;
        for (int i = 0; i < out[2].nbElement; ++i) {
            highest = std::max(highest, at(out[2], i));
        }
        QCOMPARE(max, highest);
        // Integer series widen the range as doubles; a list without values leaves min and max.
        const int ints[] = {-3, 4};
        IndicatorSeries integer;
        integer.isInteger = true;
        integer.values = ints;
        integer.nbElement = 2;
        QVERIFY(getSeriesRange({integer}, &min, &max));
        QCOMPARE(min, -3.0);
        QCOMPARE(max, 4.0);
        IndicatorSeries none;
        min = 1;
        max = 2;
        QVERIFY(getSeriesRange({none}, &min, &max));
        QCOMPARE(min, 1.0);
        QCOMPARE(max, 2.0);
    }

    void integerParameters() {
        QCOMPARE(integerParameter(2.9), 2);
        QCOMPARE(integerParameter(-2.9), -2);
        QCOMPARE(integerParameter(std::nan("")), 0);
        QCOMPARE(integerParameter(1e300), INT_MAX);
        QCOMPARE(integerParameter(-1e300), INT_MIN + 1);
        IndicatorCalculator calculator;
        QCOMPARE(calculator.allocBuffer(IndicatorCalculator::kRealBuffer), 0);
        QCOMPARE(calculator.allocBuffer(IndicatorCalculator::kRealBuffer), 1);
        QCOMPARE(calculator.allocBuffer(IndicatorCalculator::kIntegerBuffer), 0);
        QCOMPARE(calculator.allocBuffer(IndicatorCalculator::kRealBuffer), 2);
        QCOMPARE(calculator.allocBuffer(IndicatorCalculator::kRealBuffer), -1);
        QCOMPARE(calculator.allocBuffer(7), -1);
    }
};

QTEST_GUILESS_MAIN(TestChartIndicators)
#include "tst_chart_indicators.moc"
