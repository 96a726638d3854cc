// Chart templates in the ini: colours, flags, order flags, triangle colours, the indicator list and the
// built-in presets.
#include "chart/model/ChartTemplate.h"
#include "tests/chart/support/ChartTestSupport.h"

#include <QtTest>

using charttest::ChartIni;

namespace {

// Checks that chart templates survive the trip through the ini text and back. Each test that
// touches the ini first builds a ChartIni, because templates and readRgbColor() are given no
// settings object and find the current one themselves. A test then either seeds the ini text and
// loads from it, or saves a template and checks both the stored keys and what is read back.
// Indicator tests also depend on the catalogue and default infos that initTestCase() sets up once
// for the whole run.
const QColor kBlack(0, 0, 0, 255);

// Starts from the default entry, so hint, input names, output names and styles are filled in, then
// replaces only the name and the input values. It needs the defaults built by initTestCase().
IndicatorInfoWithNames indicator(const char* name, std::vector<double> values) {
    IndicatorInfoWithNames set = defaultIndicatorInfo(name);
    set.name = name;
    set.info.optInputValues = std::move(values);
    return set;
}

} // namespace

class TestChartTemplates : public QObject {
    Q_OBJECT

private:
    // Holds the ini files of all tests; QTemporaryDir deletes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Qt Test runs this once before the other slots and skips them all if it fails. The catalogue
    // is loaded before the default infos are built.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        loadIndicatorCatalogue(charttest::builtFile("Quorvex.dat"));
        buildDefaultIndicatorInfos();
        QVERIFY(!indicatorCatalogue().empty());
    }

    void defaults() {
        // A template that was never loaded has invalid colours and empty maps, unlike a loaded
        // one, where a missing colour becomes a valid black.
        const ChartTemplate fresh;
        QVERIFY(!fresh.backgroundColor().isValid());
        QVERIFY(fresh.name().empty());
        QVERIFY(fresh.showOrderFlags().empty() && fresh.triangleColors().empty());
        QVERIFY(!fresh.triangleColor(101).isValid());
        // The four parts of a triangle key are side, state, fill and border or inside; this
        // combination gives 101. The overload with only state and fill gives the key of an order
        // flag, here 24.
        QCOMPARE(ChartTemplate::orderKey(ChartTemplate::kBuy, ChartTemplate::kActive,
                                         ChartTemplate::kNonFilled, ChartTemplate::kBorder),
                 101);
        QCOMPARE(ChartTemplate::orderKey(ChartTemplate::kInactive, ChartTemplate::kFilled), 24);
    }

    void missingGroupIsBlack() {
        ChartIni ini(m_dir, "[Other]\nBackgroundColor=1 2 3\n");
        ChartTemplate chart("Missing");
        // load() succeeds although the group does not exist: each missing colour reads as 0 0 0
        // and each missing flag as false. Only the empty name makes it return false, as the next
        // test shows.
        QVERIFY(chart.load());
        QCOMPARE(chart.backgroundColor(), kBlack);
        QCOMPARE(chart.tickDataLineColor(), kBlack);
        QCOMPARE(chart.sellOrderLineColor(), kBlack);
        QVERIFY(!chart.bullishFilled() && !chart.showGridLine() && !chart.showOrderLine());
        QVERIFY(!chart.showOrderFlag(ChartTemplate::kActive, ChartTemplate::kFilled));
        QCOMPARE(chart.triangleColor(101), kBlack);
        QVERIFY(chart.loadIndicators().empty());
    }

    void emptyNameReadsAndWritesNothing() {
        // The ini really has a group with an empty name, so a lookup that did not refuse the empty
        // name could pick up 1 2 3 and overwrite the 9 9 9 set below.
        ChartIni ini(m_dir, "[]\nBackgroundColor=1 2 3\n");
        ChartTemplate chart;
        chart.setBackgroundColor(QColor(9, 9, 9));
        QVERIFY(!chart.load());
        QCOMPARE(chart.backgroundColor(), QColor(9, 9, 9));
        chart.save();
        chart.saveIndicators({indicator("MA", {5, 0})});
        // Synced before the file is read directly, so a colour wrongly written by save() would be
        // found in it.
        ini.settings().sync();
        QFile file(ini.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("9 9 9"));
    }

    void saveAndLoad() {
        ChartIni ini(m_dir, "");
        ChartTemplate chart("MyChart");
        chart.applyPreset(blackThemePreset);
        chart.setTickDataLineColor(QColor(7, 8, 9));
        chart.setGridLineColor(QColor(1, 2, 3, 40)); // alpha is not stored
        chart.setShowOrderLine(true);
        chart.setShowOrderFlag(ChartTemplate::kActive, ChartTemplate::kNonFilled, true);
        chart.setTriangleColor(101, QColor(10, 20, 30));
        chart.setTriangleColor(154, QColor(40, 50, 60));
        chart.save();
        QCOMPARE(ini.settings().getString("MyChart", "BackgroundColor", ""), QString("16 16 16"));
        QCOMPARE(ini.settings().getString("MyChart", "BearishFilled", ""), QString("Y"));
        QCOMPARE(ini.settings().getString("MyChart", "ShowActiveNonFilledOrder", ""), QString("Y"));
        // Absent entries are written as false and 0 0 0.
        QCOMPARE(ini.settings().getString("MyChart", "ShowInactiveFilledOrder", ""), QString("N"));
        // Key 101 is the border of the buy, active, non-filled triangle. Its inside colour was
        // never set, so it is stored as 0 0 0 while the border holds 10 20 30.
        QCOMPARE(ini.settings().getString("MyChart", "BuyActiveNonFilledTriangleInsideColor", ""),
                 QString("0 0 0"));
        QCOMPARE(ini.settings().getString("MyChart", "BuyActiveNonFilledTriangleBorderColor", ""),
                 QString("10 20 30"));

        ChartTemplate back("MyChart");
        QVERIFY(back.load());
        QCOMPARE(back.backgroundColor(), QColor(16, 16, 16));
        QCOMPARE(back.bullishColor(), QColor(0, 255, 0));
        QCOMPARE(back.bearishColor(), QColor(255, 0, 0));
        QCOMPARE(back.tickDataLineColor(), QColor(7, 8, 9));
        QCOMPARE(back.gridLineColor(), QColor(1, 2, 3, 255));
        QCOMPARE(back.orderTextColor(), QColor(255, 255, 255));
        QVERIFY(!back.bullishFilled());
        QVERIFY(back.bearishFilled());
        QVERIFY(back.showGridLine() && back.showCrossLine() && back.showOrderLine());
        QVERIFY(back.showOrderFlag(ChartTemplate::kActive, ChartTemplate::kNonFilled));
        QVERIFY(!back.showOrderFlag(ChartTemplate::kInactive, ChartTemplate::kNonFilled));
        QCOMPARE(back.triangleColor(101), QColor(10, 20, 30));
        QCOMPARE(back.triangleColor(154), QColor(40, 50, 60));
        QCOMPARE(back.triangleColor(165), kBlack);
        // One flag and two triangle colours were set, yet 4 and 16 come back, because every
        // combination is stored: 2 x 2 for state and fill, and 2 x 2 x 2 x 2 with side and border
        // or inside.
        QCOMPARE(back.showOrderFlags().size(), std::size_t(4));
        QCOMPARE(back.triangleColors().size(), std::size_t(16));
        QCOMPARE(back.name(), std::string("MyChart"));
    }

    void presets_data() {
        QTest::addColumn<bool>("white");
        QTest::newRow("white") << true;
        QTest::newRow("black") << false;
    }
    void presets() {
        QFETCH(bool, white);
        ChartTemplate chart("Preset");
        // These three values are set before the preset is applied, so the checks below would
        // notice if a preset overwrote them. A preset leaves the tick line colour, order flags and
        // triangle colours alone.
        chart.setTickDataLineColor(QColor(1, 2, 3));
        chart.setShowOrderFlag(ChartTemplate::kActive, ChartTemplate::kFilled, true);
        chart.setTriangleColor(85, QColor(4, 5, 6));
        chart.applyPreset(white ? whiteThemePreset : blackThemePreset);
        QCOMPARE(chart.tickDataLineColor(), QColor(1, 2, 3));
        QVERIFY(chart.showOrderFlag(ChartTemplate::kActive, ChartTemplate::kFilled));
        QCOMPARE(chart.triangleColor(85), QColor(4, 5, 6));
        QCOMPARE(chart.backgroundColor(), white ? QColor(255, 255, 255) : QColor(16, 16, 16));
        QCOMPARE(chart.bearishColor(), white ? QColor(128, 128, 128) : QColor(255, 0, 0));
        QCOMPARE(chart.orderTextColor(), white ? QColor(128, 0, 128) : QColor(255, 255, 255));
        QCOMPARE(chart.buyOrderLineColor(), QColor(0, 0, 255));
        QCOMPARE(chart.sellOrderLineColor(), QColor(255, 0, 0));
        QCOMPARE(chart.drawLineColor(), QColor(255, 0, 0));
        QCOMPARE(chart.gridLineColor(), QColor(64, 64, 64));
        QCOMPARE(chart.bullishFilled(), white);
        QCOMPARE(chart.bearishFilled(), !white);
        QVERIFY(chart.showGridLine() && chart.showCrossLine() && !chart.showOrderLine());
    }

    void readRgbColor_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("three parts") << QByteArray("12 34 56") << 12 << 34 << 56;
        QTest::newRow("empty") << QByteArray("") << 0 << 0 << 0;
        // Two parts do not give 255 0 0: an incomplete colour is dropped as a whole and reads as
        // black.
        QTest::newRow("short is refused") << QByteArray("255 0") << 0 << 0 << 0;
        // Each part is limited to 0..255 on its own, so 256 becomes 255, -3 becomes 0 and 7 stays.
        QTest::newRow("clamped") << QByteArray("256 -3 7") << 255 << 0 << 7;
    }
    void readRgbColor() {
        QFETCH(QByteArray, value);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        ChartIni ini(m_dir, "[T]\nKey=" + value + "\n");
        // The leading :: is needed because this slot has the same name and hides the free function
        // inside the class.
        const RgbColor color = ::readRgbColor("T", "Key");
        QCOMPARE(color.red, red);
        QCOMPARE(color.green, green);
        QCOMPARE(color.blue, blue);
    }

    void indicatorListRoundTrip() {
        ChartIni ini(m_dir, "");
        ChartTemplate chart("WithIndicators");
        IndicatorInfoWithNames macd = indicator("MACD", {12, 26, 9});
        // In the stored text '-' separates the values, as in 12-26-9, so a negative value is the
        // hard case. So is 0.00001, which a short number format would write as 1e-05, with a '-'
        // of its own.
        IndicatorInfoWithNames negative = indicator("MA", {-5, 0.00001});
        chart.saveIndicators({macd, negative, indicator("KDJ", {9, 3, 3})});
        QCOMPARE(ini.settings().getString("WithIndicators", "Indicator_1", ""),
                 QString("MACD") + formatIndicatorText(macd.info));
        QVERIFY(ini.settings().getString("WithIndicators", "Indicator_1", "").startsWith("MACD(12-26-9)["));
        const std::vector<IndicatorInfoWithNames> back = chart.loadIndicators();
        QCOMPARE(back.size(), std::size_t(3));
        QCOMPARE(back[0].name, std::string("MACD"));
        // The stored text is made from the name and info alone, so hint, input names and output
        // names have to be filled in again on loading.
        QCOMPARE(back[0].hint, macd.hint);
        QCOMPARE(back[0].optInputNames, macd.optInputNames);
        QCOMPARE(back[0].outputNames, macd.outputNames);
        QCOMPARE(back[0].info.outputStyles, macd.info.outputStyles);
        QCOMPARE(back[1].info.optInputValues, (std::vector<double>{-5, 0.00001}));
        QCOMPARE(back[2].name, std::string("KDJ"));
    }

    void shorterListLeavesNoStaleKeys() {
        ChartIni ini(m_dir, "");
        ChartTemplate chart("Shrinks");
        chart.saveIndicators({indicator("MA", {5, 0}), indicator("MA", {10, 0}), indicator("MA", {20, 0}),
                              indicator("MA", {30, 0}), indicator("MA", {60, 0})});
        QCOMPARE(ini.settings().getInt("Shrinks", "IndicatorCount", 0), 5);
        // Saving three over five must also remove Indicator_4 and Indicator_5, not just lower the
        // count.
        chart.saveIndicators({indicator("RSI", {14}), indicator("MA", {5, 0}), indicator("KDJ", {9, 3, 3})});
        QCOMPARE(ini.settings().getInt("Shrinks", "IndicatorCount", 0), 3);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(!ini.settings().getString("Shrinks", QString("Indicator_%1").arg(i), "").isEmpty());
        }
        for (int i = 4; i <= 5; ++i) {
            // The default "gone" tells a removed key from one that is still there with an empty
            // value, which would come back as an empty string.
            QCOMPARE(ini.settings().getString("Shrinks", QString("Indicator_%1").arg(i), "gone"),
                     QString("gone"));
        }
        chart.clearIndicators();
        QCOMPARE(ini.settings().getString("Shrinks", "IndicatorCount", "gone"), QString("gone"));
        QCOMPARE(ini.settings().getString("Shrinks", "Indicator_1", "gone"), QString("gone"));
    }

    void emptyEntryIsSkipped() {
        // The count is 4, but entry 2 is empty and entry 3 is absent. Loading passes over both and
        // still reaches entry 4, so RSI ends up at index 1 of the list. Its text has no style part
        // in brackets and is accepted all the same.
        ChartIni ini(m_dir, "[Gaps]\nIndicatorCount=4\nIndicator_1=MA(5-0)[255-0-0-1-1]\nIndicator_2=\n"
                            "Indicator_4=RSI(14)\n");
        const std::vector<IndicatorInfoWithNames> list = ChartTemplate("Gaps").loadIndicators();
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list[0].name, std::string("MA"));
        QCOMPARE(list[1].name, std::string("RSI"));
        QCOMPARE(list[1].info.optInputValues, (std::vector<double>{14}));
    }
};

// The guiless main creates only a QCoreApplication, which is enough because QColor works without a
// display. The moc include below is needed since the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestChartTemplates)
#include "tst_chart_templates.moc"
