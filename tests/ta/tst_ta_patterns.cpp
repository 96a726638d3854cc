// Candlestick patterns on candles built by hand, where each pattern can be checked by eye, and the candle
// settings that decide what counts as long, short or near.
#include "tests/ta/TaTestSupport.h"

#include <QtTest>

using tatest::AbstractCall;

namespace {

struct Candle {
    double open, high, low, close;
};

// Twenty identical white candles: body 1, range 2, both shadows 0.5. Against them a body above 1 is long,
// one below 1 short, one of at most 0.2 a doji, a shadow below 0.2 very short and 0.4 near.
constexpr int kBackground = 20;

tatest::Series candles(const QList<Candle>& pattern) {
    tatest::Series s;
    auto add = [&s](const Candle& c) {
        s.open.push_back(c.open);
        s.high.push_back(c.high);
        s.low.push_back(c.low);
        s.close.push_back(c.close);
        s.volume.push_back(1000.0);
    };
    for (int i = 0; i < kBackground; ++i) {
        add({100.0, 101.5, 99.5, 101.0});
    }
    for (const Candle& c : pattern) {
        add(c);
    }
    tatest::fillDerived(s);
    return s;
}

using Signals = std::map<int, int>;

// The bars where one pattern call gives a signal, with the signal.
Signals nonZero(AbstractCall& c) {
    Signals found;
    for (int i = 0; i < c.nbElement; ++i) {
        if (c.integer[0][size_t(i)] != 0) {
            found[c.begIdx + i] = c.integer[0][size_t(i)];
        }
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(QList<Candle>)
Q_DECLARE_METATYPE(Signals)

class TestTaPatterns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(TA_Initialize(), TA_SUCCESS); }
    void cleanup() { QCOMPARE(TA_RestoreCandleDefaultSettings(TA_AllCandleSettings), TA_SUCCESS); }

    // Each row: the candles after the background, a penetration (negative: the default) and the bars that
    // give a signal; every other bar gives 0.
    void handBuiltCandles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Candle>>("pattern");
        QTest::addColumn<double>("penetration");
        QTest::addColumn<Signals>("expected");
        const int at = kBackground;
        // Body 0.05 against an average range of 2.
        QTest::newRow("doji") << "CDLDOJI" << QList<Candle>{{100.5, 101.5, 99.5, 100.55}} << -1.0
                              << Signals{{at, 100}};
        QTest::newRow("body 0.3 is no doji")
            << "CDLDOJI" << QList<Candle>{{100.5, 101.5, 99.5, 100.8}} << -1.0 << Signals{};
        // A black candle, then a white one opening below its close and closing above its open.
        QTest::newRow("bullish engulfing")
            << "CDLENGULFING" << QList<Candle>{{101.0, 101.2, 100.0, 100.2}, {100.0, 101.6, 99.9, 101.5}}
            << -1.0 << Signals{{at + 1, 100}};
        QTest::newRow("bearish engulfing")
            << "CDLENGULFING" << QList<Candle>{{101.0, 101.6, 100.9, 101.4}, {101.6, 101.7, 100.7, 100.8}}
            << -1.0 << Signals{{at + 1, -100}};
        // The white body opens right at the black close: engulfing with one shared edge.
        QTest::newRow("engulfing sharing the close")
            << "CDLENGULFING" << QList<Candle>{{101.0, 101.2, 100.0, 100.2}, {100.2, 101.6, 100.1, 101.5}}
            << -1.0 << Signals{{at + 1, 80}};
        QTest::newRow("white inside black is no engulfing")
            << "CDLENGULFING" << QList<Candle>{{101.0, 101.2, 100.0, 100.2}, {100.4, 101.0, 100.3, 100.8}}
            << -1.0 << Signals{};
        // Body 0.3 (short), lower shadow 1.1 (longer than the body), upper shadow 0.1 (below 0.2), body
        // bottom 99.6 within 0.4 of the prior low 99.5.
        QTest::newRow("hammer") << "CDLHAMMER" << QList<Candle>{{99.6, 100.0, 98.5, 99.9}} << -1.0
                                << Signals{{at, 100}};
        QTest::newRow("upper shadow 0.3 is no hammer")
            << "CDLHAMMER" << QList<Candle>{{99.6, 100.2, 98.5, 99.9}} << -1.0 << Signals{};
        QTest::newRow("hammer far above the prior low")
            << "CDLHAMMER" << QList<Candle>{{100.4, 100.8, 99.3, 100.7}} << -1.0 << Signals{};
        // A long black body (2.5), a small white star (0.2) whose body gaps below it, and a white body of
        // 1.6 closing at 100.6, beyond 99.0 + 0.3 x 2.5.
        const QList<Candle> morningStar = {
            {101.5, 101.6, 98.9, 99.0}, {98.6, 98.9, 98.4, 98.8}, {99.0, 100.8, 98.9, 100.6}};
        QTest::newRow("morning star") << "CDLMORNINGSTAR" << morningStar << -1.0 << Signals{{at + 2, 100}};
        // With 0.8 the third candle would have to close above 99.0 + 0.8 x 2.5 = 101.
        QTest::newRow("morning star not deep enough") << "CDLMORNINGSTAR" << morningStar << 0.8 << Signals{};
        QTest::newRow("star touching the first body")
            << "CDLMORNINGSTAR"
            << QList<Candle>{{101.5, 101.6, 98.9, 99.0}, {98.8, 99.1, 98.4, 99.0}, {99.0, 100.8, 98.9, 100.6}}
            << -1.0 << Signals{};
    }
    void handBuiltCandles() {
        QFETCH(QString, name);
        QFETCH(QList<Candle>, pattern);
        QFETCH(double, penetration);
        QFETCH(Signals, expected);
        const tatest::Series s = candles(pattern);
        const int last = s.size() - 1;
        AbstractCall full(name.toLatin1().constData());
        QCOMPARE(full.bindInputs(s), TA_SUCCESS);
        QCOMPARE(full.bindOutputs(s.size()), TA_SUCCESS);
        if (penetration >= 0) {
            QCOMPARE(full.setOpt(0, penetration), TA_SUCCESS);
        }
        const int lookback = full.lookback();
        QVERIFY(lookback > 0 && lookback + 5 < kBackground);
        QCOMPARE(full.call(0, last), TA_SUCCESS);
        QCOMPARE(full.begIdx, lookback);
        QCOMPARE(full.nbElement, s.size() - lookback);
        QCOMPARE(nonZero(full), expected);

        // Past the lookback: the same values from the start on.
        const int start = lookback + 5;
        AbstractCall part(name.toLatin1().constData());
        QCOMPARE(part.bindInputs(s), TA_SUCCESS);
        QCOMPARE(part.bindOutputs(s.size()), TA_SUCCESS);
        if (penetration >= 0) {
            QCOMPARE(part.setOpt(0, penetration), TA_SUCCESS);
        }
        QCOMPARE(part.call(start, last), TA_SUCCESS);
        QCOMPARE(part.begIdx, start);
        QCOMPARE(part.nbElement, last - start + 1);
        QCOMPARE(nonZero(part), expected);
    }

    // The direct call gives what the abstract interface gives, with the function's own argument order.
    void directCall() {
        const tatest::Series s =
            candles({{101.5, 101.6, 98.9, 99.0}, {98.6, 98.9, 98.4, 98.8}, {99.0, 100.8, 98.9, 100.6}});
        std::vector<int> out(s.close.size(), -1);
        int beg = -1, nb = -1;
        QCOMPARE(TA_CDLMORNINGSTAR(0, s.size() - 1, s.open.data(), s.high.data(), s.low.data(),
                                   s.close.data(), TA_REAL_DEFAULT, &beg, &nb, out.data()),
                 TA_SUCCESS);
        QCOMPARE(beg, 12);
        QCOMPARE(nb, s.size() - 12);
        QCOMPARE(out[size_t(nb - 1)], 100);
        QCOMPARE(out[size_t(nb - 2)], 0);
        QCOMPARE(TA_CDLMORNINGSTAR_Lookback(TA_REAL_DEFAULT), 12);
        QCOMPARE(TA_CDLMORNINGSTAR_Lookback(-0.1), -1);
        QCOMPARE(TA_CDLMORNINGSTAR(0, s.size() - 1, s.open.data(), s.high.data(), s.low.data(),
                                   s.close.data(), -0.1, &beg, &nb, out.data()),
                 TA_BAD_PARAM);
        QCOMPARE(TA_CDLDOJI(0, s.size() - 1, s.open.data(), nullptr, s.low.data(), s.close.data(), &beg, &nb,
                            out.data()),
                 TA_BAD_PARAM);
        QCOMPARE(TA_CDLDOJI(0, s.size() - 1, s.open.data(), s.high.data(), s.low.data(), s.close.data(), &beg,
                            &nb, nullptr),
                 TA_BAD_PARAM);
        QCOMPARE(TA_CDLDOJI(-1, s.size() - 1, s.open.data(), s.high.data(), s.low.data(), s.close.data(),
                            &beg, &nb, out.data()),
                 TA_OUT_OF_RANGE_START_INDEX);
        QCOMPARE(TA_CDLENGULFING(5, 4, s.open.data(), s.high.data(), s.low.data(), s.close.data(), &beg, &nb,
                                 out.data()),
                 TA_OUT_OF_RANGE_END_INDEX);
    }

    // The settings decide the lookbacks and the thresholds, for every later call.
    void candleSettingsApply() {
        const tatest::Series s = candles({{100.5, 101.5, 99.5, 100.55}});
        std::vector<int> out(s.close.size());
        int beg = 0, nb = 0;
        auto lastDoji = [&] {
            const TA_RetCode rc = TA_CDLDOJI(0, s.size() - 1, s.open.data(), s.high.data(), s.low.data(),
                                             s.close.data(), &beg, &nb, out.data());
            return rc == TA_SUCCESS ? out[size_t(nb - 1)] : -1;
        };
        QCOMPARE(TA_CDLDOJI_Lookback(), 10);
        QCOMPARE(lastDoji(), 100);
        // A tenth of the range of the last 3 candles is still 0.2; a hundredth (0.02) is below the body.
        QCOMPARE(TA_SetCandleSettings(TA_BodyDoji, TA_RangeType_HighLow, 3, 0.1), TA_SUCCESS);
        QCOMPARE(TA_CDLDOJI_Lookback(), 3);
        QCOMPARE(TA_CDLHARAMICROSS_Lookback(), 11); // the long body still needs 10
        QCOMPARE(lastDoji(), 100);
        QCOMPARE(beg, 3);
        QCOMPARE(TA_SetCandleSettings(TA_BodyDoji, TA_RangeType_HighLow, 3, 0.01), TA_SUCCESS);
        QCOMPARE(lastDoji(), 0);
        // Measured against the bodies (1) instead of the ranges, a tenth is 0.1, above 0.05.
        QCOMPARE(TA_SetCandleSettings(TA_BodyDoji, TA_RangeType_RealBody, 10, 0.1), TA_SUCCESS);
        QCOMPARE(lastDoji(), 100);
        // Without a period the candle's own range is the measure: 0.1 x 2 = 0.2.
        QCOMPARE(TA_SetCandleSettings(TA_BodyDoji, TA_RangeType_HighLow, 0, 0.1), TA_SUCCESS);
        QCOMPARE(TA_CDLDOJI_Lookback(), 0);
        QCOMPARE(lastDoji(), 100);
        QCOMPARE(beg, 0);

        QCOMPARE(TA_SetCandleSettings(TA_Near, TA_RangeType_HighLow, 7, 0.2), TA_SUCCESS);
        QCOMPARE(TA_CDLHAMMER_Lookback(), 11);
        QCOMPARE(TA_CDLHIKKAKEMOD_Lookback(), 12);
        QCOMPARE(TA_RestoreCandleDefaultSettings(TA_Near), TA_SUCCESS);
        QCOMPARE(TA_CDLHIKKAKEMOD_Lookback(), 10);
        QCOMPARE(TA_CDLDOJI_Lookback(), 0); // only the one setting restored
        QCOMPARE(TA_RestoreCandleDefaultSettings(TA_AllCandleSettings), TA_SUCCESS);
        QCOMPARE(TA_CDLDOJI_Lookback(), 10);

        // TA_Initialize brings back the defaults too.
        QCOMPARE(TA_SetCandleSettings(TA_BodyDoji, TA_RangeType_HighLow, 2, 0.1), TA_SUCCESS);
        QCOMPARE(TA_Initialize(), TA_SUCCESS);
        QCOMPARE(TA_CDLDOJI_Lookback(), 10);
    }

    void candleSettingsErrors_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("period");
        QTest::newRow("all settings at once") << int(TA_AllCandleSettings) << 0 << 10;
        QTest::newRow("negative setting") << -1 << 0 << 10;
        QTest::newRow("unknown range type") << int(TA_BodyLong) << 3 << 10;
        QTest::newRow("negative range type") << int(TA_BodyLong) << -1 << 10;
        QTest::newRow("negative period") << int(TA_BodyLong) << 0 << -1;
        QTest::newRow("period above 100000") << int(TA_Near) << 1 << 100001;
    }
    void candleSettingsErrors() {
        QFETCH(int, type);
        QFETCH(int, range);
        QFETCH(int, period);
        QCOMPARE(TA_SetCandleSettings(TA_CandleSettingType(type), TA_RangeType(range), period, 1.0),
                 TA_BAD_PARAM);
        // Nothing changed.
        QCOMPARE(TA_CDLLONGLINE_Lookback(), 10);
        QCOMPARE(TA_CDLMATCHINGLOW_Lookback(), 6);
    }

    void restoreErrors() {
        QCOMPARE(TA_RestoreCandleDefaultSettings(TA_CandleSettingType(-1)), TA_BAD_PARAM);
        QCOMPARE(TA_RestoreCandleDefaultSettings(TA_CandleSettingType(TA_AllCandleSettings + 1)),
                 TA_BAD_PARAM);
        QCOMPARE(TA_RestoreCandleDefaultSettings(TA_Equal), TA_SUCCESS);
    }
};

QTEST_APPLESS_MAIN(TestTaPatterns)
#include "tst_ta_patterns.moc"
