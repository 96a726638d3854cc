// The colour settings and the theme list: colour texts, the registered settings file, the active theme
// and the price colours every window reads from it.
#include "app/core/IniSetting.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks how colour texts are parsed, how colours are read from and written to the settings file,
// and how the theme list and its active position are built from it. Most tests take one path:
// useIni writes a fresh file and registers it, loadThemeConfigs reads the groups, and the free
// functions then report the active theme and its price colours. The registered settings, the list
// and the active position are shared by the whole process and outlast a test, so the order of the
// slots matters for the first one.
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// The answer for a refused colour text and for a price colour that is not set. Alpha is spelled
// out because QColor's comparison includes it.
const QColor kBlack(0, 0, 0, 255);

} // namespace

// Several slots carry the name of the function they test. Inside the class such a name means the
// slot, so the calls to the real functions need the leading "::".
class TestChartColours : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the files, so that each useIni call gets a new path and no values from an earlier
    // test can show through.
    int m_files = 0;
    // Owned here, while the chart configuration gets only the raw pointer. It has to be
    // unregistered before this object is replaced or destroyed.
    std::unique_ptr<IniSetting> m_settings;

    // A new settings file with the given content, registered for the chart configuration.
    void useIni(const QByteArray& content) {
        // Unregister first, then destroy: the other way round, the chart configuration would hold
        // a pointer to a deleted object until the new one is registered.
        setChartIniSetting(nullptr);
        m_settings.reset();
        const QString path = m_dir.filePath(QString("user%1-Quorvex.ini").arg(++m_files));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        // Closing writes out the buffered content before IniSetting opens the same path.
        file.close();
        m_settings = std::make_unique<IniSetting>(path);
        setChartIniSetting(m_settings.get());
    }

    // Three themes; the first and the second carry price colours of their own.
    static QByteArray threeThemes(int active) {
        // The third theme has no price colours and no style sheet, but both template names, so it
        // still counts as a theme. The active value is not checked here, and tests pass 0 as a
        // mark to replace with other text.
        return QByteArray("[Configuration]\nActiveConfig=") + QByteArray::number(active) +
               "\n[Configuration_1]\nConfigName=White Theme\nMainChartTemplate=WhiteChart\n"
               "TickDataChartTemplate=WhiteTick\nStyleSettings=white.qss\n"
               "IncreasedPriceColor=1 2 3\nDecreasedPriceColor=4 5 6\n"
               "[Configuration_2]\nConfigName=Black Theme\nMainChartTemplate=BlackChart\n"
               "TickDataChartTemplate=BlackTick\nStyleSettings=black.qss\n"
               "IncreasedPriceColor=255 0 0\nDecreasedPriceColor=0 255 0\n"
               "[Configuration_3]\nConfigName=Plain\nMainChartTemplate=PlainChart\n"
               "TickDataChartTemplate=PlainTick\n";
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Must run first: no theme list has been loaded yet.
    void beforeTheListIsLoaded() {
        // -1 means that no list was ever loaded. A loaded list with a missing or unreadable
        // ActiveConfig gives 0 instead.
        QCOMPARE(activeThemeIndex(), -1);
        QVERIFY(activeThemeConfig() == nullptr);
        QCOMPARE(increasedPriceColor(), kBlack);
        QCOMPARE(decreasedPriceColor(), kBlack);
        // Nothing registered: readers give their defaults, writers do nothing, the list stays empty.
        QCOMPARE(::readColor("Any", "Key", QColor(9, 8, 7)), QColor(9, 8, 7));
        // There is nothing to compare afterwards; the check is that the call returns without a
        // registered settings object.
        writeColor("Any", "Key", QColor(1, 2, 3));
        loadThemeConfigs();
        QVERIFY(themeConfigs().empty());
        QCOMPARE(activeThemeIndex(), -1);
        QCOMPARE(resetLastBarShownPeriod(), 5);
    }

    void parseColorText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QColor>>("expected");
        QTest::newRow("three parts") << "12 34 56" << std::optional<QColor>(QColor(12, 34, 56));
        QTest::newRow("not a number reads 0, fourth part ignored")
            << "255 x 7 9" << std::optional<QColor>(QColor(255, 0, 7));
        QTest::newRow("above 255 and below 0 are clamped")
            << "300 -5 12" << std::optional<QColor>(QColor(255, 0, 12));
        // The first number does not fit into an int, yet it counts as a very large number and
        // becomes 255, not as unreadable text, which would give 0.
        QTest::newRow("huge numbers are clamped")
            << "99999999999 1 2" << std::optional<QColor>(QColor(255, 1, 2));
        // The parts are "1", "", "2" and "3". The empty one reads 0 and keeps its place, which
        // pushes the 3 into the ignored fourth place.
        QTest::newRow("double blank keeps an empty part")
            << "1  2 3" << std::optional<QColor>(QColor(1, 0, 2));
        QTest::newRow("fractions are no whole numbers")
            << "1.5 2 3" << std::optional<QColor>(QColor(0, 2, 3));
        QTest::newRow("two parts are refused") << "255 0" << std::optional<QColor>();
        QTest::newRow("one part is refused") << "255" << std::optional<QColor>();
        QTest::newRow("empty text is refused") << "" << std::optional<QColor>();
        // Only blanks separate, so this is a single part and is refused like "255".
        QTest::newRow("commas are no separators") << "255,0,0" << std::optional<QColor>();
    }
    void parseColorText() {
        QFETCH(QString, text);
        QFETCH(std::optional<QColor>, expected);
        const std::optional<QColor> colour = ::parseColorText(text);
        // Compared before the values are used: once both agree, a colour in the result means that
        // the expected one can be dereferenced too.
        QCOMPARE(colour.has_value(), expected.has_value());
        if (colour) {
            QVERIFY(colour->isValid());
            QCOMPARE(*colour, *expected);
            QCOMPARE(colour->alpha(), 255);
        }
        // parseColor never gives an invalid colour: a refused text is black.
        const QColor plain = parseColor(text);
        QVERIFY(plain.isValid());
        // The two parsers differ only for refused texts, where parseColorText gives nothing and
        // parseColor gives black.
        QCOMPARE(plain, expected.value_or(kBlack));
    }

    void readColor_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QColor>("expected");
        const QColor fallback(10, 20, 30);
        QTest::newRow("stored") << QByteArray("Key=12 34 56") << QColor(12, 34, 56, 255);
        QTest::newRow("missing key") << QByteArray("Other=1 2 3") << fallback;
        QTest::newRow("empty value") << QByteArray("Key=") << fallback;
        QTest::newRow("short value") << QByteArray("Key=255 0") << fallback;
        // A value out of range still has three parts, so it is clamped and used. The fallback is
        // for a missing, empty or short value.
        QTest::newRow("out of range") << QByteArray("Key=256 -1 128") << QColor(255, 0, 128);
    }
    void readColor() {
        QFETCH(QByteArray, line);
        QFETCH(QColor, expected);
        useIni("[Colours]\n" + line + "\n");
        QCOMPARE(::readColor("Colours", "Key", QColor(10, 20, 30)), expected);
    }

    void writeColorDropsAlpha() {
        useIni("");
        ::writeColor("Colours", "Key", QColor(1, 2, 3, 100));
        // Three numbers are stored and the alpha of 100 is lost, so reading the colour back gives
        // an opaque one.
        QCOMPARE(m_settings->getString("Colours", "Key", QString()), QString("1 2 3"));
        const QColor back = ::readColor("Colours", "Key", kBlack);
        QCOMPARE(back, QColor(1, 2, 3, 255));
        QCOMPARE(back.alpha(), 255);
    }

    void invertColor() {
        QCOMPARE(::invertColor(QColor(255, 255, 255)), kBlack);
        // Each part becomes 255 minus itself, so 10, 20, 30 turn into 245, 235, 225. Alpha is not
        // inverted but set to 255.
        QCOMPARE(::invertColor(QColor(10, 20, 30, 7)), QColor(245, 235, 225, 255));
    }

    void themeListInIniOrder() {
        useIni(threeThemes(2));
        loadThemeConfigs();
        QCOMPARE(themeConfigs().size(), std::size_t(3));
        QCOMPARE(activeThemeIndex(), 2);
        const ThemeConfig* active = activeThemeConfig();
        QVERIFY(active);
        QCOMPARE(active->ConfigName, std::string("Black Theme"));
        QCOMPARE(active->MainChartTemplate, std::string("BlackChart"));
        QCOMPARE(active->TickDataChartTemplate, std::string("BlackTick"));
        QCOMPARE(active->StyleSettings, std::string("black.qss"));
        QCOMPARE(active->groupName(), QString("Configuration_2"));
        // The price colours come from [Configuration_2].
        QCOMPARE(increasedPriceColor(), QColor(255, 0, 0));
        QCOMPARE(decreasedPriceColor(), QColor(0, 255, 0));
        // Positions count from 1, so 0 and 4 lie just outside a list of three. themeIndexOf relies
        // on this: the 0 it returns for an unknown name is no valid position.
        QVERIFY(themeConfigAt(0) == nullptr);
        QVERIFY(themeConfigAt(4) == nullptr);
        QCOMPARE(themeConfigAt(3)->ConfigName, std::string("Plain"));
        QCOMPARE(themeIndexOf("White Theme"), 1);
        QCOMPARE(themeIndexOf("Plain"), 3);
        QCOMPARE(themeIndexOf("Nothing"), 0);
        // A theme without price colours of its own shows black.
        ::setActiveThemeConfig(3);
        QCOMPARE(increasedPriceColor(), kBlack);
        QCOMPARE(decreasedPriceColor(), kBlack);
    }

    // A group without both template names is left out; the active position then names a later group, and
    // the price colours are those of the group the active theme came from.
    void skippedGroupShiftsPositions() {
        // [Configuration_1] lacks the tick template and is skipped, so position 1 belongs to
        // [Configuration_2]. The price colours have to follow groupNumber 2; taken by position
        // they would be 1 1 1 and 2 2 2.
        useIni("[Configuration]\nActiveConfig=1\n"
               "[Configuration_1]\nConfigName=Half\nMainChartTemplate=HalfChart\n"
               "IncreasedPriceColor=1 1 1\nDecreasedPriceColor=2 2 2\n"
               "[Configuration_2]\nConfigName=Full\nMainChartTemplate=FullChart\nTickDataChartTemplate="
               "FullTick\n"
               "IncreasedPriceColor=200 10 10\nDecreasedPriceColor=10 200 10\n");
        loadThemeConfigs();
        QCOMPARE(themeConfigs().size(), std::size_t(1));
        QCOMPARE(activeThemeIndex(), 1);
        QCOMPARE(activeThemeConfig()->ConfigName, std::string("Full"));
        QCOMPARE(activeThemeConfig()->groupNumber, 2);
        QCOMPARE(increasedPriceColor(), QColor(200, 10, 10));
        QCOMPARE(decreasedPriceColor(), QColor(10, 200, 10));
    }

    void emptyNameEndsTheList() {
        // The fourth group has a name and both templates, so only the blanked name before it can
        // keep it out of the list.
        useIni(threeThemes(1) +
               "[Configuration_4]\nConfigName=Later\nMainChartTemplate=A\nTickDataChartTemplate=B\n");
        // Blank out the third theme's name: the fourth is not read even though it is complete.
        m_settings->setString("Configuration_3", "ConfigName", QString());
        loadThemeConfigs();
        QCOMPARE(themeConfigs().size(), std::size_t(2));
        QCOMPARE(themeConfigs().back().ConfigName, std::string("Black Theme"));
    }

    // The stored number is kept as the index even when it names no theme, such as 4 or -3. Whether
    // a theme is active is decided when it is looked up.
    void activeConfig_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << QByteArray("1") << 1;
        QTest::newRow("not a number") << QByteArray("two") << 0;
        QTest::newRow("above the list") << QByteArray("4") << 4;
        QTest::newRow("negative") << QByteArray("-3") << -3;
    }
    void activeConfig() {
        QFETCH(QByteArray, value);
        QFETCH(int, index);
        useIni(threeThemes(0).replace("ActiveConfig=0", "ActiveConfig=" + value));
        loadThemeConfigs();
        QCOMPARE(activeThemeIndex(), index);
        const bool inRange = index >= 1 && index <= 3;
        QCOMPARE(activeThemeConfig() != nullptr, inRange);
        if (!inRange) {
            // No active theme: black, not the colours of the group that happens to carry that number.
            QCOMPARE(increasedPriceColor(), kBlack);
            QCOMPARE(decreasedPriceColor(), kBlack);
        }
    }

    void missingActiveConfigReadsZero() {
        // Removes the whole line with its line break, so the key is absent and not merely empty.
        useIni(threeThemes(1).replace("ActiveConfig=1\n", ""));
        loadThemeConfigs();
        QCOMPARE(activeThemeIndex(), 0);
        QVERIFY(activeThemeConfig() == nullptr);
    }

    void emptyListKeepsTheIndex() {
        useIni(threeThemes(3));
        loadThemeConfigs();
        QCOMPARE(activeThemeIndex(), 3);
        // This file has an active number but no theme groups. Loading it empties the list and
        // leaves the index at 3, so the 1 in the file is not taken over.
        useIni("[Configuration]\nActiveConfig=1\n");
        loadThemeConfigs();
        QVERIFY(themeConfigs().empty());
        QCOMPARE(activeThemeIndex(), 3);
        QVERIFY(activeThemeConfig() == nullptr);
    }

    void setActiveThemeConfig_data() {
        QTest::addColumn<unsigned>("n");
        QTest::addColumn<bool>("changes");
        QTest::newRow("zero") << 0u << false;
        QTest::newRow("the active one") << 2u << false;
        QTest::newRow("above the list") << 4u << false;
        QTest::newRow("another one") << 3u << true;
    }
    void setActiveThemeConfig() {
        QFETCH(unsigned, n);
        QFETCH(bool, changes);
        useIni(threeThemes(2));
        loadThemeConfigs();
        // Remove the stored value, so any write shows.
        m_settings->remove("Configuration", "ActiveConfig");
        ::setActiveThemeConfig(n);
        QCOMPARE(activeThemeIndex(), changes ? static_cast<int>(n) : 2);
        // For the three rows that change nothing the key must still be absent, which shows as the
        // default "unwritten". Only n = 3 stores a value, the text "3".
        QCOMPARE(m_settings->getString("Configuration", "ActiveConfig", "unwritten"),
                 changes ? QString::number(n) : QString("unwritten"));
    }

    void resetPeriod() {
        useIni("[GeneralChartConfig]\nResetLastBarShownPeriod=12\n");
        QCOMPARE(resetLastBarShownPeriod(), 12);
        useIni("");
        QCOMPARE(resetLastBarShownPeriod(), 5);
    }

    void cleanupTestCase() {
        // Unregistered before the settings object goes, as in useIni.
        setChartIniSetting(nullptr);
        m_settings.reset();
    }
};

QTEST_GUILESS_MAIN(TestChartColours)
#include "tst_chart_colours.moc"
