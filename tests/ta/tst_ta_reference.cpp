// Every function of the indicator library against the reference values: metadata, lookback, begin index,
// element count and every value, through the abstract interface and, for some, through the direct call.
#include "tests/ta/TaTestSupport.h"

#include <QtTest>

using tatest::AbstractCall;
using tatest::closeEnough;

// The reference file drives the tests: its function names become the data rows and its options,
// indices and values the expectations. The functions run over the reference series, then over a
// longer one with a later start, and a few again through their direct calls. These three paths
// fetch results differently but end in compareValues, so they share one notion of equality.
class TestTaReference : public QObject {
    Q_OBJECT

private:
    // Loaded once in initTestCase. QtTest runs that before the _data functions, which need the
    // function names to build their rows.
    tatest::Reference m_ref;

    // Returns a reference into m_ref, valid as long as that is not reloaded. An unknown name
    // throws from at().
    const QJsonObject& entry(const QString& name) { return m_ref.functions.at(name.toStdString()); }

    // Compares one output with the reference's values; null marks a value that is not finite.
    static void compareValues(const QString& name, const QJsonArray& expected, int count,
                              const std::function<double(int)>& ours, bool integer) {
        // The check macros return from this helper alone. After a mismatch the test is marked as
        // failed, but the caller goes on with its next output.
        QCOMPARE(expected.size(), count);
        for (int i = 0; i < count; ++i) {
            const QJsonValue e = expected.at(i);
            const double v = ours(i);
            // JSON has no notation for NaN or infinity, so null stands for both and either one is
            // accepted from the library.
            if (e.isNull()) {
                QVERIFY2(!std::isfinite(v),
                         qPrintable(QString("%1[%2]: %3, expected no number").arg(name).arg(i).arg(v)));
                continue;
            }
            const double r = e.toDouble();
            // Integer outputs, such as bar indices and pattern signals, must match exactly. A
            // double holds a 32-bit int without loss, so == is sound here.
            if (integer) {
                QVERIFY2(v == r,
                         qPrintable(QString("%1[%2]: %3, expected %4").arg(name).arg(i).arg(v).arg(r)));
            } else {
                // The message prints 17 significant digits, enough to tell any two different
                // doubles apart. Its relative difference is information only, as closeEnough
                // decides. For 1.001 against 1 it shows about 0.001, and the floor of 1e-300
                // avoids a division by zero when 0 is expected.
                QVERIFY2(closeEnough(v, r),
                         qPrintable(QString("%1[%2]: %3, expected %4 (relative %5)")
                                        .arg(name)
                                        .arg(i)
                                        .arg(v, 0, 'g', 17)
                                        .arg(r, 0, 'g', 17)
                                        .arg(std::fabs(v - r) / std::max(std::fabs(r), 1e-300))));
            }
        }
    }

private slots:
    void initTestCase() {
        // Checked first, so a missing or unreadable reference stops the run with the loader's
        // message. Otherwise the data-driven tests would have no rows to fail on.
        QVERIFY2(m_ref.load(QStringLiteral(QUORVEX_TEST_DATA_DIR "/ta-golden/indicators.jsonl")),
                 qPrintable(m_ref.error));
        QCOMPARE(TA_Initialize(), TA_SUCCESS);
    }
    void cleanupTestCase() { QCOMPARE(TA_Shutdown(), TA_SUCCESS); }

    // The library offers exactly the reference's functions, candlestick patterns included.
    void libraryListsTheReferenceFunctions() {
        QStringList expected;
        for (const auto& [name, o] : m_ref.functions) {
            expected.append(QString::fromStdString(name));
        }
        // Pins the size of the reference itself, so a truncated file cannot agree with a library
        // that lacks the same functions.
        QCOMPARE(int(m_ref.functions.size()), 160);
        QStringList ours = tatest::libraryFunctionNames();
        QStringList sorted = ours;
        sorted.sort();
        QCOMPARE(ours, sorted); // handed out in name order
        QCOMPARE(ours, expected);
    }

    // Also supplies the rows of abstractMatchesReference and laterStartOnLongerSeries. The
    // function name is the row's tag, so a single function can be run from the command line.
    void metadataMatches_data() {
        QTest::addColumn<QString>("name");
        for (const auto& [name, o] : m_ref.functions) {
            QTest::newRow(name.c_str()) << QString::fromStdString(name);
        }
    }
    void metadataMatches() {
        QFETCH(QString, name);
        const QJsonObject& e = entry(name);
        AbstractCall c(name.toLatin1().constData());
        // The lookup must have succeeded before c.info and c.handle are read below.
        QCOMPARE(c.rc, TA_SUCCESS);
        QCOMPARE(QString(c.info->name), name);
        QCOMPARE(QString(c.info->group), e.value("group").toString());
        QCOMPARE(QString(c.info->hint), e.value("hint").toString());
        // Not compared with the reference here, just required to be present. The null test comes
        // first, so the dereference is guarded.
        QVERIFY(c.info->camelCaseName != nullptr && *c.info->camelCaseName != '\0');
        QCOMPARE(c.info->handle, c.handle);
        const TA_FuncInfo* again = nullptr;
        QCOMPARE(TA_GetFuncInfo(c.info->handle, &again),
                 TA_SUCCESS); // the handle leads back to this function
        // Compares pointers, not contents: the library has to hand out the same record for a
        // function each time.
        QCOMPARE(again, c.info);
        const QJsonArray inputs = e.value("inputs").toArray();
        const QJsonArray opts = e.value("optInputs").toArray();
        const QJsonArray outputs = e.value("outputs").toArray();
        // The counts come first because the loops below run to the library's count. The casts are
        // needed as QCOMPARE wants both sides to have one type.
        QCOMPARE(int(c.info->nbInput), int(inputs.size()));
        QCOMPARE(int(c.info->nbOptInput), int(opts.size()));
        QCOMPARE(int(c.info->nbOutput), int(outputs.size()));
        for (unsigned i = 0; i < c.info->nbInput; ++i) {
            const TA_InputParameterInfo* in = nullptr;
            QCOMPARE(TA_GetInputParameterInfo(c.handle, i, &in), TA_SUCCESS);
            // A key absent from the reference reads as 0 or an empty string, so it matches a
            // library value of 0 or "".
            const QJsonObject r = inputs.at(int(i)).toObject();
            QCOMPARE(int(in->type), r.value("type").toInt());
            QCOMPARE(QString(in->paramName), r.value("name").toString());
            QCOMPARE(in->flags, r.value("flags").toInt());
        }
        for (unsigned j = 0; j < c.info->nbOptInput; ++j) {
            const TA_OptInputParameterInfo* opt = nullptr;
            QCOMPARE(TA_GetOptInputParameterInfo(c.handle, j, &opt), TA_SUCCESS);
            const QJsonObject r = opts.at(int(j)).toObject();
            QCOMPARE(int(opt->type), r.value("type").toInt());
            QCOMPARE(QString(opt->paramName), r.value("name").toString());
            QCOMPARE(QString(opt->displayName), r.value("display").toString());
            QCOMPARE(QString(opt->hint), r.value("hint").toString());
            QCOMPARE(opt->defaultValue, r.value("default").toDouble());
            QCOMPARE(opt->flags, r.value("flags").toInt());
            QVERIFY(opt->dataSet != nullptr);
            // dataSet is an untyped pointer, and the parameter's type alone tells which struct
            // lies behind it. Each case must therefore cast to the struct of its own type.
            switch (opt->type) {
            case TA_OptInput_IntegerRange: {
                const auto* range = static_cast<const TA_IntegerRange*>(opt->dataSet);
                // JSON numbers are doubles, so the integer bounds are widened for the comparison,
                // which loses nothing.
                QCOMPARE(double(range->min), r.value("min").toDouble());
                QCOMPARE(double(range->max), r.value("max").toDouble());
                break;
            }
            case TA_OptInput_RealRange: {
                const auto* range = static_cast<const TA_RealRange*>(opt->dataSet);
                QCOMPARE(range->min, r.value("min").toDouble());
                QCOMPARE(range->max, r.value("max").toDouble());
                break;
            }
            case TA_OptInput_IntegerList: {
                // Every moving-average type, 0 to 8, each with its name.
                const auto* list = static_cast<const TA_IntegerList*>(opt->dataSet);
                QCOMPARE(list->nbElement, 9u);
                for (unsigned k = 0; k < list->nbElement; ++k) {
                    // The value has to equal its position, which is what allows the lookup by
                    // TA_MAType_T3 below.
                    QCOMPARE(list->data[k].value, int(k));
                    QVERIFY(list->data[k].string != nullptr);
                }
                QCOMPARE(QString(list->data[TA_MAType_T3].string), QString("T3"));
                break;
            }
            case TA_OptInput_RealList:
                QFAIL("no function takes a real list");
            }
        }
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            const TA_OutputParameterInfo* out = nullptr;
            QCOMPARE(TA_GetOutputParameterInfo(c.handle, k, &out), TA_SUCCESS);
            const QJsonObject r = outputs.at(int(k)).toObject();
            QCOMPARE(int(out->type), r.value("type").toInt());
            QCOMPARE(QString(out->paramName), r.value("name").toString());
            QCOMPARE(out->flags, r.value("flags").toInt());
        }
    }

    void abstractMatchesReference_data() { metadataMatches_data(); }
    void abstractMatchesReference() {
        QFETCH(QString, name);
        const QJsonObject& e = entry(name);
        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.rc, TA_SUCCESS);
        QCOMPARE(c.bindInputs(m_ref.series), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(m_ref.series.size() + 1), TA_SUCCESS);
        const QJsonArray opts = e.value("optInputs").toArray();
        // The options are set before lookback() and call(), since both depend on them: an SMA over
        // 30 bars has a lookback of 29, one over 5 bars has 4.
        for (int j = 0; j < opts.size(); ++j) {
            QCOMPARE(c.setOpt(unsigned(j), opts.at(j).toObject().value("value").toDouble()), TA_SUCCESS);
        }
        QCOMPARE(c.lookback(), e.value("lookback").toInt());
        const TA_RetCode rc = c.call(e.value("startIdx").toInt(), e.value("endIdx").toInt());
        // Compared with the recorded code instead of TA_SUCCESS, so an error noted in the
        // reference would be expected here too.
        QCOMPARE(int(rc), e.value("retCode").toInt());
        QCOMPARE(c.begIdx, e.value("begIdx").toInt());
        QCOMPARE(c.nbElement, e.value("nbElement").toInt());
        const QJsonArray values = e.value("values").toArray();
        // Makes sure that the reference has an array for each output before the loop indexes them.
        QCOMPARE(int(values.size()), int(c.info->nbOutput));
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            compareValues(
                name + "/" + QString::number(k), values.at(int(k)).toArray(), c.nbElement,
                [&](int i) { return c.value(k, i); }, c.isIntegerOutput(k));
        }
    }

    // A start past the lookback, as a chart computes only its visible bars: with 30 bars of another walk in
    // front of the reference series and the call starting where the reference series' own lookback ends,
    // every function gives the reference values. Recursive averages (EMA, RSI, ATR, NATR, ADX and the
    // others) are seeded from the bars their lookback covers before the start, and NATR divides each bar's
    // average by that same bar's close.
    void laterStartOnLongerSeries_data() { metadataMatches_data(); }
    void laterStartOnLongerSeries() {
        QFETCH(QString, name);
        const QJsonObject& e = entry(name);
        constexpr int kPrefix = 30; // a multiple of MAVP's 30-bar period cycle, so its periods line up
        const tatest::Series& ref = m_ref.series;
        tatest::Series longer;
        // The walk is computed, not random, so a failure can be repeated. Its steps lie between
        // -2.0 and 2.0, near the size of ordinary price moves.
        double price = 3620.0;
        for (int k = 0; k < kPrefix; ++k) {
            const double open = price;
            // For k = 0 the step is (0 - 5) x 0.4 = -2, taking 3620 to 3618. For k = 1, 37 % 11 =
            // 4 gives -0.4 and 3617.6. Each bar opens at the previous close.
            price += ((k * 37) % 11 - 5) * 0.4;
            longer.open.push_back(open);
            longer.close.push_back(price);
            // The high lies above both ends of the body and the low below them, so the bars are
            // valid candles. Bar 0 gets high 3620.6 and low 3617.2.
            longer.high.push_back(std::max(open, price) + 0.6);
            longer.low.push_back(std::min(open, price) - 0.8);
            longer.volume.push_back(500.0 + k * 13);
        }
        auto append = [](std::vector<double>& to, const std::vector<double>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        // The five columns must grow by the same bars, or one index would mean different bars in
        // different inputs.
        append(longer.open, ref.open);
        append(longer.high, ref.high);
        append(longer.low, ref.low);
        append(longer.close, ref.close);
        append(longer.volume, ref.volume);
        // Comes last, when the five columns have their final length.
        tatest::fillDerived(longer);

        AbstractCall c(name.toLatin1().constData());
        QCOMPARE(c.rc, TA_SUCCESS);
        QCOMPARE(c.bindInputs(longer), TA_SUCCESS);
        QCOMPARE(c.bindOutputs(longer.size()), TA_SUCCESS);
        const QJsonArray opts = e.value("optInputs").toArray();
        for (int j = 0; j < opts.size(); ++j) {
            QCOMPARE(c.setOpt(unsigned(j), opts.at(j).toObject().value("value").toDouble()), TA_SUCCESS);
        }
        // For SMA over 30 bars the lookback is 29, so the call starts at 30 + 29 = 59. That is bar
        // 29 of the reference series, where its own first value lies, and the averaging window of
        // 30 bars begins exactly after the prefix.
        const int start = kPrefix + c.lookback();
        QCOMPARE(int(c.call(start, longer.size() - 1)), e.value("retCode").toInt());
        QCOMPARE(c.begIdx, kPrefix + e.value("begIdx").toInt());
        QCOMPARE(c.nbElement, e.value("nbElement").toInt());
        const QJsonArray values = e.value("values").toArray();
        for (unsigned k = 0; k < c.info->nbOutput; ++k) {
            // An index output reports a position in the longer series. Bar 12 of the reference is
            // bar 42 here, so 30 is taken off before comparing, while prices and other values stay
            // as they are.
            const double shift = c.isIndexOutput(k) ? kPrefix : 0;
            compareValues(
                name + "/" + QString::number(k), values.at(int(k)).toArray(), c.nbElement,
                [&](int i) { return c.value(k, i) - shift; }, c.isIntegerOutput(k));
        }
    }

    // A few functions called directly, with TA-Lib's argument order, give the same values.
    void directMatchesReference_data() {
        // A name listed here needs a branch in directMatchesReference, with the arguments for
        // which the reference values were computed.
        QTest::addColumn<QString>("name");
        for (const char* n :
             {"SMA", "EMA", "MA", "BBANDS", "MACD", "RSI", "STOCH", "ADX", "SAR", "MAXINDEX", "AD"}) {
            QTest::newRow(n) << QString(n);
        }
    }
    void directMatchesReference() {
        QFETCH(QString, name);
        const QJsonObject& e = entry(name);
        const tatest::Series& s = m_ref.series;
        const int last = s.size() - 1;
        // Sized for one value per bar, the most a call can return. Three real buffers suffice, as
        // BBANDS and MACD have the most outputs of the functions listed.
        std::vector<double> o1(s.close.size()), o2(s.close.size()), o3(s.close.size());
        std::vector<int> oi(s.close.size());
        int beg = -1, nb = -1;
        // The starting values make a name without a branch fail at the return code. The lookback
        // starts at -2 because -1 is what the library returns for a bad parameter.
        TA_RetCode rc = TA_INTERNAL_ERROR;
        int lookback = -2;
        bool integer = false;
        const double* c = s.close.data();
        if (name == "SMA") {
            rc = TA_SMA(0, last, c, 30, &beg, &nb, o1.data());
            lookback = TA_SMA_Lookback(30);
        } else if (name == "EMA") {
            // The default marker is passed to the call and to its lookback alike, so both must
            // replace it with the same period.
            rc = TA_EMA(0, last, c, TA_INTEGER_DEFAULT, &beg, &nb, o1.data());
            lookback = TA_EMA_Lookback(TA_INTEGER_DEFAULT);
        } else if (name == "MA") {
            rc = TA_MA(0, last, c, 30, TA_MAType_SMA, &beg, &nb, o1.data());
            lookback = TA_MA_Lookback(30, TA_MAType_SMA);
        } else if (name == "BBANDS") {
            // The upper deviation is given and the lower left to its default, which is 2.0 as
            // well. The three buffers receive the upper, middle and lower band.
            rc = TA_BBANDS(0, last, c, 5, 2.0, TA_REAL_DEFAULT, TA_MAType_SMA, &beg, &nb, o1.data(),
                           o2.data(), o3.data());
            lookback = TA_BBANDS_Lookback(5, 2.0, 2.0, TA_MAType_SMA);
        } else if (name == "MACD") {
            rc = TA_MACD(0, last, c, 12, 26, 9, &beg, &nb, o1.data(), o2.data(), o3.data());
            lookback = TA_MACD_Lookback(12, 26, 9);
        } else if (name == "RSI") {
            rc = TA_RSI(0, last, c, 14, &beg, &nb, o1.data());
            lookback = TA_RSI_Lookback(14);
        } else if (name == "STOCH") {
            // The lookback adds up over the stages: 4 bars for the 5-bar range, 2 for the first
            // 3-bar average and 2 for the second, so 8.
            rc = TA_STOCH(0, last, s.high.data(), s.low.data(), c, 5, 3, TA_MAType_SMA, 3, TA_MAType_SMA,
                          &beg, &nb, o1.data(), o2.data());
            lookback = TA_STOCH_Lookback(5, 3, TA_MAType_SMA, 3, TA_MAType_SMA);
        } else if (name == "ADX") {
            rc = TA_ADX(0, last, s.high.data(), s.low.data(), c, 14, &beg, &nb, o1.data());
            lookback = TA_ADX_Lookback(14);
        } else if (name == "SAR") {
            rc = TA_SAR(0, last, s.high.data(), s.low.data(), 0.02, 0.2, &beg, &nb, o1.data());
            lookback = TA_SAR_Lookback(0.02, 0.2);
        } else if (name == "MAXINDEX") {
            // Writes bar indices into the int buffer. The flag makes the comparison read that
            // buffer and demand exact equality.
            rc = TA_MAXINDEX(0, last, c, 30, &beg, &nb, oi.data());
            lookback = TA_MAXINDEX_Lookback(30);
            integer = true;
        } else if (name == "AD") {
            rc = TA_AD(0, last, s.high.data(), s.low.data(), c, s.volume.data(), &beg, &nb, o1.data());
            lookback = TA_AD_Lookback();
        }
        QCOMPARE(int(rc), e.value("retCode").toInt());
        QCOMPARE(lookback, e.value("lookback").toInt());
        QCOMPARE(beg, e.value("begIdx").toInt());
        QCOMPARE(nb, e.value("nbElement").toInt());
        const QJsonArray values = e.value("values").toArray();
        // Maps an output number to its buffer in the order of the call's arguments. It is not
        // consulted for an integer result.
        const std::vector<double>* outs[] = {&o1, &o2, &o3};
        for (int k = 0; k < values.size(); ++k) {
            compareValues(
                name + "/" + QString::number(k), values.at(k).toArray(), nb,
                [&](int i) { return integer ? double(oi[size_t(i)]) : (*outs[k])[size_t(i)]; }, integer);
        }
    }
};

// Creates no application object: the tests need neither an event loop nor plugins.
QTEST_APPLESS_MAIN(TestTaReference)
#include "tst_ta_reference.moc"
