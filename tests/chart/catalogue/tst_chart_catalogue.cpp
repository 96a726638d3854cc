// The indicator catalogue read from the data database, the default parameter sets and the text form of a
// parameter set.
#include "chart/model/IndicatorCatalogue.h"
#include "tests/chart/support/ChartTestSupport.h"

#include <QtTest>

#include <cmath>
#include <set>

using charttest::builtFile;
using charttest::runSql;

// Loads the indicator catalogue from three sources (a path with no database, the built database
// and a small hand-made one) and checks lookups, default sets and the text form of a set. The
// catalogue is state of the whole process: loadIndicatorCatalogue replaces it, and
// buildDefaultIndicatorInfos then derives the default sets from it. So a test that depends on its
// content loads it first. The format and parse tests need no catalogue, as they only turn
// IndicatorInfo into text and back. The metatype declarations let vectors travel through the data
// columns.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<OutputStyle>)

namespace {

// A small catalogue of our own, with the views as plain tables: a duplicate name, parameter rows of an
// unknown indicator, a short and an out-of-range colour, and an overlay group in lower case.
QStringList smallCatalogue() {
    // Statements run in order, so the tables come before their rows. The position of the two 'AAA'
    // headers matters as well: the tests tell them apart by hint and expect the first in the
    // default set and the last in the map.
    return {
        "create table VIndicators (Name text, CamelCaseName text, GroupName text, Hint text, Flag integer, "
        "InTALib integer)",
        "create table VInputParameters (IndicatorName text, ParamType integer, ParamName text, ParamFlag "
        "integer)",
        "create table VOptionalInputParameters (IndicatorName text, ParamType integer, ParamName text, "
        "ParamFlag integer, ParamDisplayName text, ParamHint text, ParamDefaultValue real)",
        "create table VOutputParameters (IndicatorName text, ParamType integer, ParamName text, ParamFlag "
        "integer, "
        "Color text, Width integer)",
        "insert into VIndicators values ('AAA', 'Aaa', 'Momentum Indicators', 'First A', 1, 1)",
        "insert into VIndicators values ('LOW', 'Low', 'overlap studies', 'Lower-case group', 0, 1)",
        "insert into VIndicators values ('AAA', 'Aaa2', 'Overlap Studies', 'Second A', 2, 0)",
        "insert into VInputParameters values ('AAA', 1, 'inReal', 8)",
        "insert into VInputParameters values ('NOPE', 1, 'inReal', 8)",
        "insert into VOptionalInputParameters values ('AAA', 2, 'optInTimePeriod', 0, 'Period', 'hint', 7)",
        "insert into VOptionalInputParameters values ('NOPE', 2, 'optInTimePeriod', 0, 'Period', 'hint', 7)",
        "insert into VOutputParameters values ('AAA', 0, 'outShort', 1, '255,0', 2)",
        "insert into VOutputParameters values ('AAA', 0, 'outClamped', 4, '300, -4 ,12', 3)",
        // VOutputParameterFlags is missing: that view contributes nothing.
    };
}

} // namespace

class TestChartCatalogue : public QObject {
    Q_OBJECT

private:
    // Holds small.dat and is deleted with the test object. Its "missing" subdirectory is not
    // created by the test, which gives emptyCatalogue a path where no database can be found.
    QTemporaryDir m_dir;

    // The default sets are built from whatever catalogue is loaded, hence this order. Tests call
    // it again because another test may have swapped the catalogue: storedTextWithName runs after
    // smallCatalogueRules and would otherwise look for "MA" among the rows of 'AAA' and 'LOW'.
    void loadShipped() {
        loadIndicatorCatalogue(builtFile("Quorvex.dat"));
        buildDefaultIndicatorInfos();
    }

private Q_SLOTS:
    // When initTestCase fails, Qt Test runs none of the other test functions, so they can rely on
    // the directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void emptyCatalogue() {
        loadIndicatorCatalogue(m_dir.filePath("missing/Quorvex.dat"));
        // Called even though nothing was loaded: building from an empty catalogue has to work and
        // leave no default sets behind.
        buildDefaultIndicatorInfos();
        QVERIFY(indicatorCatalogue().empty());
        QVERIFY(indicatorDefinitionMap().empty());
        QVERIFY(outputParameterFlagNames().empty());
        QVERIFY(!isOverlayIndicator("BBANDS"));
        // The two lookups report an unknown name differently. The find form gives a null pointer,
        // while the get form gives a definition whose fields are empty, so its callers test the
        // name instead of a pointer.
        QVERIFY(findIndicatorDefinition("MA") == nullptr);
        QVERIFY(getIndicatorDefinition("MA").Name.empty());
        QVERIFY(getIndicatorOutputs("MA").empty());
        const IndicatorInfoWithNames set = defaultIndicatorInfo("MA");
        QVERIFY(set.name.empty());
        QVERIFY(set.info.optInputValues.empty());
        QVERIFY(set.info.outputStyles.empty());
        // Nothing was created where the database was looked for.
        QVERIFY(!QFile::exists(m_dir.filePath("missing/Quorvex.dat")));
    }

    // Every name of the shipped catalogue resolves, its groups are adjacent, and its default set matches
    // the catalogue's counts.
    void shippedCatalogue() {
        loadShipped();
        const auto& catalogue = indicatorCatalogue();
        // A lower bound instead of an exact count, so that adding an indicator to the database
        // does not break the test.
        QVERIFY(catalogue.size() > 100);
        QVERIFY(!outputParameterFlagNames().empty());
        std::set<std::string> seenGroups;
        std::string previousGroup;
        for (const IndicatorDefinition& entry : catalogue) {
            const IndicatorDefinition* definition = findIndicatorDefinition(entry.Name);
            QVERIFY2(definition, entry.Name.c_str());
            QCOMPARE(getIndicatorDefinition(entry.Name).Name, entry.Name);
            QVERIFY2(!definition->outputs.empty(), entry.Name.c_str());
            // A group name goes into the set only when it differs from the row before. If insert
            // reports it as already present, the group was left and came back: the order A, A, B,
            // A fails at the fourth row.
            if (entry.GroupName != previousGroup) {
                QVERIFY2(seenGroups.insert(entry.GroupName).second, entry.GroupName.c_str());
                previousGroup = entry.GroupName;
            }
            const IndicatorInfoWithNames set = defaultIndicatorInfo(entry.Name);
            QCOMPARE(set.name, entry.Name);
            QCOMPARE(set.hint, entry.Hint);
            // Names and values are parallel lists, joined by index. Equal sizes here mean that the
            // name at position i has a value at position i, and likewise an output name has a
            // style.
            QCOMPARE(set.optInputNames.size(), definition->optInputs.size());
            QCOMPARE(set.info.optInputValues.size(), definition->optInputs.size());
            QCOMPARE(set.outputNames.size(), definition->outputs.size());
            QCOMPARE(set.info.outputStyles.size(), definition->outputs.size());
            for (const IndicatorOutputParameter& output : definition->outputs) {
                QVERIFY(output.Color.red >= 0 && output.Color.red <= 255);
                QVERIFY(output.Width >= 1);
            }
        }
        for (const char* own : {"MAVOLUME", "MALASTTRADEDVOLUME", "RSV", "KDJ"}) {
            QVERIFY2(getIndicatorDefinition(own).isOwnIndicator, own);
        }
        QVERIFY(!getIndicatorDefinition("MA").isOwnIndicator);
        const IndicatorInfoWithNames kdj = defaultIndicatorInfo("KDJ");
        // Exact values for one indicator, since the loop above compares only the sizes of the
        // default lists and not what they hold.
        QCOMPARE(kdj.info.optInputValues, (std::vector<double>{9, 3, 3}));
        QCOMPARE(kdj.outputNames, (std::vector<std::string>{"K", "D", "J"}));
    }

    void overlays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overlay");
        QTest::newRow("bands") << "BBANDS" << true;
        QTest::newRow("moving average") << "MA" << true;
        QTest::newRow("price transform") << "TYPPRICE" << true;
        QTest::newRow("oscillator") << "MACD" << false;
        QTest::newRow("own indicator") << "KDJ" << false;
        // Names match by exact case, so "bbands" does not resolve to the "BBANDS" of the first
        // row. A name that does not resolve counts as no overlay and is not an error.
        QTest::newRow("name in other case is unknown") << "bbands" << false;
        QTest::newRow("unknown") << "NOSUCH" << false;
    }
    void overlays() {
        QFETCH(QString, name);
        QFETCH(bool, overlay);
        loadShipped();
        QCOMPARE(isOverlayIndicator(name.toStdString()), overlay);
    }

    void smallCatalogueRules() {
        const QString file = m_dir.filePath("small.dat");
        QVERIFY(runSql(file, smallCatalogue()));
        loadIndicatorCatalogue(file);
        buildDefaultIndicatorInfos();
        // Both rows of "AAA" are listed; the map holds the later header.
        QCOMPARE(indicatorCatalogue().size(), std::size_t(3));
        // "Momentum Indicators" sorts before "Overlap Studies", and that before "overlap studies".
        // The two 'AAA' rows therefore take positions 0 and 1, and 'LOW' moves to the end although
        // it was inserted second.
        QCOMPARE(indicatorCatalogue()[0].Hint, std::string("First A"));
        QCOMPARE(indicatorCatalogue()[1].Hint, std::string("Second A")); // groups ascending, upper case first
        QCOMPARE(getIndicatorDefinition("AAA").Hint, std::string("Second A"));
        // The later header brings its own flag along: its InTALib is 0, where the first 'AAA' row
        // has 1.
        QVERIFY(getIndicatorDefinition("AAA").isOwnIndicator);
        // The default set is built once, from the first row.
        QCOMPARE(defaultIndicatorInfo("AAA").hint, std::string("First A"));
        // Rows of an unknown indicator are ignored.
        QCOMPARE(getIndicatorInputs("AAA").size(), std::size_t(1));
        QCOMPARE(getIndicatorOptInputs("AAA").size(), std::size_t(1));
        QVERIFY(findIndicatorDefinition("NOPE") == nullptr);
        // A short colour is refused, an out-of-range one clamped.
        const std::vector<IndicatorOutputParameter> outputs = getIndicatorOutputs("AAA");
        QCOMPARE(outputs.size(), std::size_t(2));
        // '255,0' has two parts and is refused as a whole. Red is 0 and not 255, which shows that
        // the readable part is not used either.
        QCOMPARE(outputs[0].Color.red, 0);
        QCOMPARE(outputs[0].Color.green, 0);
        QCOMPARE(outputs[0].Color.blue, 0);
        // '300, -4 ,12' is limited part by part to 0..255, giving 255, 0 and 12. The blanks around
        // -4 do not spoil the number.
        QCOMPARE(outputs[1].Color.red, 255);
        QCOMPARE(outputs[1].Color.green, 0);
        QCOMPARE(outputs[1].Color.blue, 12);
        // The style lists red, green, blue, flag and width. Flag 4 and width 3 come from the same
        // output row as the clamped colour.
        QCOMPARE(defaultIndicatorInfo("AAA").info.outputStyles[1], (OutputStyle{255, 0, 12, 4, 3}));
        // The missing flag view contributes nothing and the rest still loaded.
        QVERIFY(outputParameterFlagNames().empty());
        // The group comparison ignores case; the name lookup does not.
        QVERIFY(isOverlayIndicator("LOW"));
        QVERIFY(!isOverlayIndicator("low"));
    }

    // The text form holds the values in parentheses, joined by "-", followed by one bracket group
    // per style with red, green, blue, flag and width.
    void format_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::vector<OutputStyle>>("styles");
        QTest::addColumn<QString>("text");
        QTest::newRow("moving average")
            << std::vector<double>{5, 0} << std::vector<OutputStyle>{{255, 0, 0, 1, 1}}
            << "(5-0)[255-0-0-1-1]";
        QTest::newRow("no values") << std::vector<double>{} << std::vector<OutputStyle>{} << "()";
        // Values are written with six significant digits, so 123456789 becomes 1.23457e+08 and
        // loses its tail. An exponent with a plus sign may stay, because only "-" separates
        // values.
        QTest::newRow("general notation")
            << std::vector<double>{0.5, 2.25, 12, 1e6, 123456789, 3.14159265} << std::vector<OutputStyle>{}
            << "(0.5-2.25-12-1e+06-1.23457e+08-3.14159)";
        QTest::newRow("two styles") << std::vector<double>{14}
                                    << std::vector<OutputStyle>{{1, 2, 3, 4, 5}, {10, 20, 30, 16, 2}}
                                    << "(14)[1-2-3-4-5][10-20-30-16-2]";
        // A minus sign would read as a separator, so it is written as "~", and small numbers are
        // written out instead of with a negative exponent: -2.5e-7 becomes ~0.00000025. Negative
        // zero loses its sign.
        QTest::newRow("negative and tiny values")
            << std::vector<double>{-5, -0.5, 0.00001, -2.5e-7, 0.0001, -0.0} << std::vector<OutputStyle>{}
            << "(~5-~0.5-0.00001-~0.00000025-0.0001-0)";
    }
    void format() {
        QFETCH(std::vector<double>, values);
        QFETCH(std::vector<OutputStyle>, styles);
        QFETCH(QString, text);
        const IndicatorInfo info{values, styles};
        QCOMPARE(formatIndicatorText(info), text);
        // Every value the form writes reads back (to 6 significant digits).
        const IndicatorInfo back = parseIndicatorText(text);
        QCOMPARE(back.optInputValues.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The original is rounded to six digits in the same way before comparing, so
            // 3.14159265 is expected back as 3.14159. An exact comparison works because both sides
            // come from equal decimal numbers, and -0.0 equals 0.
            const double expected = QString::number(values[i], 'g', 6).toDouble();
            QVERIFY2(back.optInputValues[i] == expected, qPrintable(text));
        }
        QCOMPARE(back.outputStyles, styles);
    }

    void storedTextWithName() {
        loadShipped();
        IndicatorInfoWithNames set = defaultIndicatorInfo("MA");
        // Fixed values and styles replace the shipped defaults, so the expected text does not
        // change when the database does.
        set.info.optInputValues = {5, 0};
        set.info.outputStyles = {{255, 0, 0, 1, 1}};
        QCOMPARE(indicatorText(set), QString("MA(5-0)[255-0-0-1-1]"));
        const IndicatorInfoWithNames back = indicatorInfoFromText("MA(5-0)[255-0-0-1-1]");
        QCOMPARE(back.name, std::string("MA"));
        // The text carries only name, values and styles. The hint and the parameter and output
        // names are looked up in the catalogue by name.
        QCOMPARE(back.hint, set.hint);
        QCOMPARE(back.optInputNames, set.optInputNames);
        QCOMPARE(back.outputNames, set.outputNames);
        QCOMPARE(back.info.optInputValues, set.info.optInputValues);
        QCOMPARE(back.info.outputStyles, set.info.outputStyles);
        QVERIFY(isSameIndicator(back, set));
        IndicatorInfoWithNames other = back;
        other.info.outputStyles = {{0, 0, 255, 2, 3}};
        QVERIFY(isSameIndicator(other, set)); // styles are not compared
        // Dropping the second value is enough to make the sets differ, although the name is still
        // the same.
        other.info.optInputValues = {5};
        QVERIFY(!isSameIndicator(other, set));
        // A name the catalogue does not know keeps its values and gets no names.
        const IndicatorInfoWithNames unknown = indicatorInfoFromText("NOSUCH(1-2)");
        QCOMPARE(unknown.name, std::string("NOSUCH"));
        QCOMPARE(unknown.info.optInputValues, (std::vector<double>{1, 2}));
        QVERIFY(unknown.hint.empty() && unknown.optInputNames.empty());
        // Without parentheses the whole text is taken as the name.
        QCOMPARE(indicatorInfoFromText("PLAIN").name, std::string("PLAIN"));
    }

    // Texts in the stored form read exactly as they always did, including the values the older writer
    // could not carry ("-" inside a value splits it).
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::vector<OutputStyle>>("styles");
        QTest::newRow("values only") << "(9-3-3)" << std::vector<double>{9, 3, 3}
                                     << std::vector<OutputStyle>{};
        QTest::newRow("empty parentheses") << "()" << std::vector<double>{} << std::vector<OutputStyle>{};
        // Blanks alone give no value, unlike an empty part between two separators, which reads 0.
        QTest::newRow("blanks only") << "(   )" << std::vector<double>{} << std::vector<OutputStyle>{};
        // A style group needs its five parts. One with four is left out without ending the
        // reading, so the group after it still counts and becomes the first style.
        QTest::newRow("four-part group dropped") << "(14)[1-2-3-4][255-0-0-1-2]" << std::vector<double>{14}
                                                 << std::vector<OutputStyle>{{255, 0, 0, 1, 2}};
        QTest::newRow("no parentheses") << "MACD" << std::vector<double>{} << std::vector<OutputStyle>{};
        QTest::newRow("not a number reads 0")
            << "(x-5)" << std::vector<double>{0, 5} << std::vector<OutputStyle>{};
        // Split at "-", the text gives "5", "" and "3". The second dash is not taken as the sign
        // of 3, so the result is 5, 0, 3 and not 5, -3.
        QTest::newRow("empty part reads 0")
            << "(5--3)" << std::vector<double>{5, 0, 3} << std::vector<OutputStyle>{};
        // The exponent's dash splits the text into "1e", which is no number and reads 0, and "05",
        // which reads 5.
        QTest::newRow("older negative exponent")
            << "(1e-05)" << std::vector<double>{0, 5} << std::vector<OutputStyle>{};
        QTest::newRow("older minus sign")
            << "(-5)" << std::vector<double>{0, 5} << std::vector<OutputStyle>{};
        QTest::newRow("style colours clamped") << "(1)[300-0-999-1-1]" << std::vector<double>{1}
                                               << std::vector<OutputStyle>{{255, 0, 255, 1, 1}};
        QTest::newRow("style part not a number")
            << "(1)[a-1-2-3-4]" << std::vector<double>{1} << std::vector<OutputStyle>{{0, 1, 2, 3, 4}};
        // The group counts only once its closing bracket is found; the values read before it are
        // kept.
        QTest::newRow("unclosed group")
            << "(1)[1-2-3-4-5" << std::vector<double>{1} << std::vector<OutputStyle>{};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(std::vector<double>, values);
        QFETCH(std::vector<OutputStyle>, styles);
        const IndicatorInfo info = parseIndicatorText(text);
        QCOMPARE(info.optInputValues, values);
        QCOMPARE(info.outputStyles, styles);
    }
};

// Nothing here shows a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChartCatalogue)
#include "tst_chart_catalogue.moc"
