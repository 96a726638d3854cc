// The indicator properties dialog and the theme dialog, driven at their widgets, with screenshots in both
// languages.
#include "app/core/IniSetting.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartTemplate.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/QChart.h"
#include "chart/widgets/QCustomThemes.h"
#include "chart/widgets/QIndicatorProperties.h"
#include "shell/QColorComboBox.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "tests/chart/support/ChartTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestLanguage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using testsupport::TestLanguage;

namespace {

// Drives the indicator properties dialog and the theme dialog through their widgets and checks
// what reaches the parameter set or the settings file. The catalogue is loaded once for the run,
// while init gives each test a new settings file with these groups and reloads the theme list, and
// cleanup undoes it. The indicator tests hand the dialog a pointer to a local set, edit fields and
// click a button. The theme tests compare stored texts, dialog rows and charts with the preset
// colours.
const QByteArray kThemes = "[Configuration]\nActiveConfig=1\n"
                           "[Configuration_1]\nConfigName=Black Theme\nMainChartTemplate=BlackMainChart\n"
                           "TickDataChartTemplate=BlackTickChart\n"
                           "[Configuration_2]\nConfigName=White Theme\nMainChartTemplate=WhiteMainChart\n"
                           "TickDataChartTemplate=WhiteTickChart\n"
                           "[Configuration_3]\nConfigName=Harbour\nMainChartTemplate=HarbourMainChart\n"
                           "TickDataChartTemplate=HarbourTickChart\n"
                           "[BlackMainChart]\nBackgroundColor=1 2 3\nBullishColor=10 20 30\nShowOrderLine=N\n"
                           "OrderTextColor=9 9 9\nBuyOrderLineColor=9 9 9\nSellOrderLineColor=9 9 9\n"
                           "[WhiteMainChart]\nBackgroundColor=250 250 250\n";

// Gives colour i of a preset as text. The order has to match kColourKeys entry by entry, because
// the tests use one index for both, and i must stay within 0..14.
QString text(const ThemePreset& preset, int i) {
    const char* const colours[] = {
        preset.BackgroundColor, preset.BullishAxisColor,  preset.BullishColor,      preset.BearishAxisColor,
        preset.BearishColor,    preset.GridLineColor,     preset.CrossLineColor,    preset.BorderColor,
        preset.AxisXLabelColor, preset.AxisYLabelColor,   preset.ChartInfoColor,    preset.DrawLineColor,
        preset.OrderTextColor,  preset.BuyOrderLineColor, preset.SellOrderLineColor};
    return QString::fromLatin1(colours[i]);
}

// The first twelve keys are the colours Reset writes and the dialog shows in its rows; the last
// three belong to the order lines. Loops that stop at 12 or 15 rely on this split, so a new key
// cannot simply go at the end.
const char* const kColourKeys[] = {
    "BackgroundColor", "BullishAxisColor", "BullishColor",   "BearishAxisColor",  "BearishColor",
    "GridLineColor",   "CrossLineColor",   "BorderColor",    "AxisXLabelColor",   "AxisYLabelColor",
    "ChartInfoColor",  "DrawLineColor",    "OrderTextColor", "BuyOrderLineColor", "SellOrderLineColor"};

} // namespace

class TestChartDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Loading once is enough, because the tests here change only their own copies of the default
    // sets and do not load another catalogue.
    void initTestCase() {
        TestLanguage::setUp();
        loadIndicatorCatalogue(charttest::builtFile("Quorvex.dat"));
        buildDefaultIndicatorInfos();
    }
    // Qt Test calls this before each test function and again for each data row, so changes saved
    // by one row are not seen by the next. The theme list is loaded after the settings exist,
    // since it is read from them.
    void init() {
        m_ini = std::make_unique<charttest::ChartIni>(m_dir, kThemes);
        loadThemeConfigs();
    }
    // Also runs after a failed test. The message box answerer in refusedValues captures local
    // variables by reference, so it must not stay installed once that test has returned. Going
    // back to English keeps a screenshot row from changing the language of later tests.
    void cleanup() {
        setMessageBoxAnswerer(nullptr);
        setColorDialogAnswerer(nullptr);
        TestLanguage::use(TestLanguage::kEnglish);
        m_ini.reset();
    }

    // ---- indicator properties --------------------------------------------------------------------------

    void unusedRowsAreHidden() {
        IndicatorInfoWithNames ma = defaultIndicatorInfo("MA");
        QCOMPARE(ma.optInputNames.size(), std::size_t(2));
        QCOMPARE(ma.outputNames.size(), std::size_t(1));
        QIndicatorProperties dialog;
        // The dialog gets the address of the set and writes to it on OK. The set is declared
        // before the dialog and so outlives it.
        dialog.setIndicator("MA", &ma);
        // A child widget counts as visible only while its window is shown, so without this call
        // the rows in use would look hidden too.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("MA"));
        // MA has two parameters and one output. The checks sit on both sides of each border: row 1
        // is the last one used and row 2 the first hidden, box 0 is used and box 1 is hidden.
        QVERIFY(dialog.parameterEdit(1)->isVisible());
        QVERIFY(!dialog.parameterEdit(2)->isVisible());
        QVERIFY(dialog.outputBox(0)->isVisible());
        QVERIFY(!dialog.outputBox(1)->isVisible());
        QCOMPARE(dialog.parameterLabel(0)->text(), QString::fromStdString(ma.optInputNames[0]));
        QCOMPARE(dialog.outputBox(0)->title(), QString::fromStdString(ma.outputNames[0]));
        // Six rows of 40 pixels and four boxes go; the buttons sit right below the first box.
        QCOMPARE(dialog.height(), 625 - 6 * 40 - 4 * 46);
        const int boxBottom = dialog.outputBox(0)->geometry().bottom();
        // The gap may be 1 to 9 pixels, so the button neither overlaps the box nor stays where the
        // hidden boxes used to be.
        QVERIFY(dialog.okButton()->y() > boxBottom && dialog.okButton()->y() - boxBottom < 10);
        QCOMPARE(dialog.width(), 440);
    }

    void okWithoutChangesLeavesTheSet() {
        IndicatorInfoWithNames macd = defaultIndicatorInfo("MACD");
        // The text form holds the name, the values and the styles, so one comparison afterwards
        // covers whatever the dialog could have changed.
        const QString before = indicatorText(macd);
        QIndicatorProperties dialog;
        dialog.setIndicator("MACD", &macd);
        QVERIFY(!dialog.isModified());
        // The dialog is not run with exec, so the click returns at once and the outcome is read
        // from result().
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(indicatorText(macd), before);
    }

    void cancelLeavesTheSet() {
        IndicatorInfoWithNames macd = defaultIndicatorInfo("MACD");
        const QString before = indicatorText(macd);
        QIndicatorProperties dialog;
        dialog.setIndicator("MACD", &macd);
        // The edit has to stay in the widget: the set may change only on OK, so Cancel has nothing
        // to undo.
        dialog.parameterEdit(0)->setText("20");
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(indicatorText(macd), before);
    }

    void okKeepsValidValuesAndStyles() {
        IndicatorInfoWithNames macd = defaultIndicatorInfo("MACD");
        QIndicatorProperties dialog;
        dialog.setIndicator("MACD", &macd);
        dialog.parameterEdit(0)->setText("8");
        dialog.colorComboBox(1)->setColor(QColor(255, 0, 0));
        dialog.widthSpinBox(1)->setValue(3);
        // The style flag is stored as item data and is not the position in the list, so the entry
        // is looked up by flag. -1 would mean that the box does not offer it.
        const int dashed = dialog.styleComboBox(2)->findData(4);
        QVERIFY(dashed >= 0);
        dialog.styleComboBox(2)->setCurrentIndex(dashed);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The edits went to a value, to style 1 and to style 2, and each must arrive at its own
        // index. The name and the parameter names are not editable and have to stay as they were.
        QCOMPARE(macd.info.optInputValues[0], 8.0);
        QCOMPARE(macd.info.outputStyles[1].red, 255);
        QCOMPARE(macd.info.outputStyles[1].green, 0);
        QCOMPARE(macd.info.outputStyles[1].width, 3);
        QCOMPARE(macd.info.outputStyles[2].flag, 4);
        QCOMPARE(macd.name, std::string("MACD"));
        QCOMPARE(macd.optInputNames, defaultIndicatorInfo("MACD").optInputNames);
    }

    // Each row is a text that OK must refuse, with the row number of the field it is typed into.
    // The limits depend on the parameter: 9 is a fine number in itself but is not among the
    // choices for the second parameter of MA.
    void refusedValues_data() {
        QTest::addColumn<QString>("indicator");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "MACD" << 0 << "";
        QTest::newRow("not a number") << "MACD" << 0 << "fast";
        QTest::newRow("below the range") << "MACD" << 0 << "1";
        QTest::newRow("above the range") << "MACD" << 0 << "100001";
        QTest::newRow("not whole") << "MACD" << 0 << "5.5";
        QTest::newRow("not in the list") << "MA" << 1 << "9";
        // Eight digits, while the text form of a set keeps six. Accepting the value would mean
        // storing a different one than was typed.
        QTest::newRow("more digits than kept") << "BBANDS" << 1 << "2.1234567";
        QTest::newRow("own period zero") << "KDJ" << 1 << "0";
    }
    void refusedValues() {
        QFETCH(QString, indicator);
        QFETCH(int, row);
        QFETCH(QString, value);
        IndicatorInfoWithNames set = defaultIndicatorInfo(indicator.toStdString());
        const QString before = indicatorText(set);
        QIndicatorProperties dialog;
        dialog.setIndicator(indicator, &set);
        dialog.show();
        dialog.parameterEdit(row)->setText(value);
        QStringList warnings;
        // Answers the message box in place of a user; a modal box would otherwise wait for a click
        // and hold up the test. It also records each text, so the warnings can be counted.
        setMessageBoxAnswerer([&](QMessageBox& box) {
            warnings << box.text();
            return int(QMessageBox::Ok);
        });
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(warnings.size(), 1);
        // The warning has to name the field at fault, recognised by the label of its row.
        QVERIFY(warnings[0].contains(dialog.parameterLabel(row)->text()));
        QVERIFY(dialog.isVisible());
        QCOMPARE(indicatorText(set), before);
        // Put right, OK keeps the value.
        dialog.parameterEdit(row)->setText(
            QString::number(defaultIndicatorInfo(indicator.toStdString())
                                .info.optInputValues[static_cast<std::size_t>(row)]));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Still the one warning from the first click, so the corrected value was accepted without
        // another.
        QCOMPARE(warnings.size(), 1);
    }

    void defaultRestoresTheDefaults() {
        IndicatorInfoWithNames rsi = defaultIndicatorInfo("RSI");
        // Moves one value and one style width away from the defaults, so the test can tell whether
        // Default resets both kinds.
        rsi.info.optInputValues[0] = 30;
        rsi.info.outputStyles[0].width = 5;
        QIndicatorProperties dialog;
        dialog.setIndicator("RSI", &rsi);
        QTest::mouseClick(dialog.defaultButton(), Qt::LeftButton);
        // The field shows the default with six significant digits, the same precision as the text
        // form.
        QCOMPARE(dialog.parameterEdit(0)->text(),
                 QString::number(defaultIndicatorInfo("RSI").info.optInputValues[0], 'g', 6));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Comparing whole texts also covers the width, which was set to 5 before and is not
        // checked at the widget.
        QCOMPARE(indicatorText(rsi), indicatorText(defaultIndicatorInfo("RSI")));
    }

    void aStyleNotOfferedLeavesNoSelection() {
        IndicatorInfoWithNames rsi = defaultIndicatorInfo("RSI");
        // No entry of the style box carries flag 32, so the box has to show an empty selection and
        // not some other style. Picking flag 2 afterwards must be stored as usual.
        rsi.info.outputStyles[0].flag = 32;
        QIndicatorProperties dialog;
        dialog.setIndicator("RSI", &rsi);
        QCOMPARE(dialog.styleComboBox(0)->currentIndex(), -1);
        dialog.styleComboBox(0)->setCurrentIndex(dialog.styleComboBox(0)->findData(2));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(rsi.info.outputStyles[0].flag, 2);
    }

    void aShortStoredSetIsNotOverrun() {
        // A set from an older template: fewer values and styles than names.
        IndicatorInfoWithNames macd = defaultIndicatorInfo("MACD");
        macd.info.optInputValues.resize(1);
        macd.info.outputStyles.resize(1);
        QIndicatorProperties dialog;
        dialog.setIndicator("MACD", &macd);
        // Row 2 has a name but no place in the shortened set, which holds only index 0. OK has to
        // pass over the typed 7 and the width of 4 instead of writing past the end or growing the
        // lists.
        dialog.parameterEdit(2)->setText("7");
        dialog.widthSpinBox(2)->setValue(4);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(macd.info.optInputValues.size(), std::size_t(1));
        QCOMPARE(macd.info.outputStyles.size(), std::size_t(1));
    }

    void propertiesScreenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << TestLanguage::kEnglish;
        QTest::newRow("zh_CN") << TestLanguage::kChinese;
    }
    void propertiesScreenshots() {
        QFETCH(QString, language);
        // The language is switched before the dialogs are built, so their texts are created in it.
        QVERIFY(TestLanguage::use(language));
        IndicatorInfoWithNames macd = defaultIndicatorInfo("MACD");
        QIndicatorProperties dialog;
        dialog.setIndicator("MACD", &macd);
        dialog.show();
        // Waits until the window is really on screen, since a picture taken earlier could miss
        // parts not yet drawn.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(testsupport::saveScreenshot(&dialog, "QIndicatorProperties", "MACD"));
        IndicatorInfoWithNames bands = defaultIndicatorInfo("BBANDS");
        QIndicatorProperties bandsDialog;
        bandsDialog.setIndicator("BBANDS", &bands);
        bandsDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bandsDialog));
        QVERIFY(testsupport::saveScreenshot(&bandsDialog, "QIndicatorProperties", "BBANDS"));
    }

    // ---- themes ----------------------------------------------------------------------------------------

    void presetsHoldTheirColoursAndFlags_data() {
        QTest::addColumn<bool>("white");
        QTest::addColumn<QStringList>("colours"); // in the order of kColourKeys
        QTest::addColumn<QList<bool>>("flags"); // BullishFilled, BearishFilled, grid, cross line, order line
        // The two presets fill their candles the opposite way: white fills the bullish ones and
        // leaves the bearish ones hollow, black does the reverse. The other three flags are the
        // same in both.
        QTest::newRow("white") << true << QStringList{"255 255 255", "64 64 64", "0 0 0",  "64 64 64",
                                                      "128 128 128", "64 64 64", "0 0 0",  "0 0 0",
                                                      "0 0 0",       "0 0 0",    "0 0 0",  "255 0 0",
                                                      "128 0 128",   "0 0 255",  "255 0 0"}
                               << QList<bool>{true, false, true, true, false};
        QTest::newRow("black") << false
                               << QStringList{"16 16 16",    "128 128 128", "0 255 0",     "128 128 128",
                                              "255 0 0",     "64 64 64",    "255 255 255", "255 255 255",
                                              "255 255 255", "255 255 255", "255 255 255", "255 0 0",
                                              "255 255 255", "0 0 255",     "255 0 0"}
                               << QList<bool>{false, true, true, true, false};
    }
    void presetsHoldTheirColoursAndFlags() {
        QFETCH(bool, white);
        QFETCH(QStringList, colours);
        QFETCH(QList<bool>, flags);
        const ThemePreset& preset = white ? whiteThemePreset : blackThemePreset;
        // Runs over the fifteen colours that text() lists; the expected lists in the data rows
        // must have as many entries.
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(text(preset, i), colours[i]);
        }
        const QList<bool> presetFlags{preset.BullishFilled, preset.BearishFilled, preset.ShowGridLine,
                                      preset.ShowCrossLine, preset.ShowOrderLine};
        QCOMPARE(presetFlags, flags);
    }

    void opensOnTheActiveTheme() {
        QCustomThemes dialog(&m_ini->settings());
        QCOMPARE(dialog.themeComboBox()->count(), 3);
        QCOMPARE(dialog.themeComboBox()->currentText(), QString("Black Theme"));
        QCOMPARE(dialog.section(), std::string("BlackMainChart"));
        // The rows follow the order of kColourKeys, so row 0 is BackgroundColor, row 2 is
        // BullishColor and row 5 is GridLineColor, which the group in kThemes does not have.
        QCOMPARE(dialog.colorComboBox(0)->color(), QColor(1, 2, 3));
        QCOMPARE(dialog.colorComboBox(2)->color(), QColor(10, 20, 30));
        QCOMPARE(dialog.colorComboBox(5)->color(), QColor(0, 0, 0)); // no key: black
        QCOMPARE(dialog.previewChart()->chartTemplate().backgroundColor(), QColor(1, 2, 3));
        QVERIFY(!dialog.isModified());
        QVERIFY(dialog.resetButton()->isEnabled());
        QCOMPARE(dialog.size(), QSize(623, 420));
    }

    void resetWritesThePresetAndOkTheRest_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("black") << "Black Theme";
        QTest::newRow("white") << "White Theme";
    }
    void resetWritesThePresetAndOkTheRest() {
        QFETCH(QString, theme);
        const ThemePreset& preset = theme == "Black Theme" ? blackThemePreset : whiteThemePreset;
        const QString group = theme == "Black Theme" ? "BlackMainChart" : "WhiteMainChart";
        IniSetting& ini = m_ini->settings();
        QCustomThemes dialog(&ini);
        QChart mainChart(&ini, -1, group.toStdString(), false);
        // This chart plays a window already open with the same template group. It is connected
        // before Reset is clicked, so that it reloads on the signal and can be compared with the
        // preset below.
        connect(&dialog, &QCustomThemes::onThemeSettingsChanged, &mainChart, &QChart::reloadTemplate);
        QSignalSpy changed(&dialog, &QCustomThemes::onThemeSettingsChanged);
        dialog.selectTheme(theme.toStdString());
        QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // Reset wrote its twelve colours and four flags at once; the order-line colours and flag wait.
        IniSetting reread(ini.filePath());
        // The values are read through a second IniSetting on the same file, which shows that they
        // were written to disk and are not just held by the dialog's own settings object.
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(reread.getString(group, kColourKeys[i], "missing"), text(preset, i));
        }
        QCOMPARE(reread.getBool(group, "BullishFilled", false), preset.BullishFilled);
        QCOMPARE(reread.getBool(group, "BearishFilled", false), preset.BearishFilled);
        QCOMPARE(reread.getString(group, "ShowGridLine", ""), QString(preset.ShowGridLine ? "Y" : "N"));
        QCOMPARE(reread.getString(group, "ShowCrossLine", ""), QString(preset.ShowCrossLine ? "Y" : "N"));
        // Only the black group starts with order-line keys, set to 9 9 9. Finding them unchanged
        // proves that Reset left them alone. The same group also shows the stored forms: numbers
        // parted by blanks and Y or N.
        if (theme == "Black Theme") {
            QCOMPARE(reread.getString(group, "OrderTextColor", ""), QString("9 9 9"));
            QCOMPARE(reread.getString(group, "ShowOrderLine", ""), QString("N"));
            QCOMPARE(reread.getString(group, "BackgroundColor", ""), QString("16 16 16"));
            QCOMPARE(reread.getString(group, "BullishFilled", ""), QString("N"));
            QCOMPARE(reread.getString(group, "BearishFilled", ""), QString("Y"));
        }
        // The chart showing that template took it at once.
        QCOMPARE(colorText(mainChart.chartTemplate().backgroundColor()), text(preset, 0));
        for (int row = 0; row < 12; ++row) {
            QCOMPARE(colorText(dialog.colorComboBox(row)->color()), text(preset, row));
        }

        // OK after Reset saves all fifteen colours and five flags of the preset.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // One signal came from Reset and one from OK.
        QCOMPARE(changed.count(), 2);
        ChartTemplate saved(group.toStdString());
        IniSetting again(ini.filePath());
        // ChartTemplate takes no settings object and loads from the registered one. The fresh
        // reader is registered just for the load, so the template comes from the file as saved.
        setChartIniSetting(&again);
        QVERIFY(saved.load());
        // Puts the test's own settings back before the local reader is destroyed at the end of the
        // function, so the registration does not point to a dead object.
        setChartIniSetting(&ini);
        // Now all fifteen keys are compared: OK has also replaced the 9 9 9 of the order-line
        // colours in the black group.
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(again.getString(group, kColourKeys[i], "missing"), text(preset, i));
        }
        QCOMPARE(saved.bullishFilled(), preset.BullishFilled);
        QCOMPARE(saved.bearishFilled(), preset.BearishFilled);
        QCOMPARE(saved.showGridLine(), preset.ShowGridLine);
        QCOMPARE(saved.showCrossLine(), preset.ShowCrossLine);
        QCOMPARE(saved.showOrderLine(), preset.ShowOrderLine);
    }

    void resetIsDisabledWithoutAPreset() {
        QCustomThemes dialog(&m_ini->settings());
        dialog.selectTheme("Harbour");
        QCOMPARE(dialog.section(), std::string("HarbourMainChart"));
        // There are presets for the black and the white theme only, so Harbour has nothing to go
        // back to. Choosing White Theme below must enable the button again.
        QVERIFY(!dialog.resetButton()->isEnabled());
        // Every colour row black: the template group has no keys.
        for (int row = 0; row < 12; ++row) {
            QCOMPARE(dialog.colorComboBox(row)->color(), QColor(0, 0, 0));
        }
        dialog.selectTheme("White Theme");
        QVERIFY(dialog.resetButton()->isEnabled());
    }

    void anUnsavedColourIsDroppedWithTheTheme() {
        QCustomThemes dialog(&m_ini->settings());
        dialog.colorComboBox(0)->setColor(QColor(200, 100, 50));
        QVERIFY(dialog.isModified());
        // The preview takes the new colour at once, before anything is saved.
        QCOMPARE(dialog.previewChart()->chartTemplate().backgroundColor(), QColor(200, 100, 50));
        // Going to the second theme and back makes the dialog read the first group again, and the
        // unsaved colour gives way to the stored 1 2 3. The combo box counts from 0, unlike the
        // theme positions in the settings.
        dialog.themeComboBox()->setCurrentIndex(1);
        dialog.themeComboBox()->setCurrentIndex(0);
        QCOMPARE(dialog.colorComboBox(0)->color(), QColor(1, 2, 3));
        QVERIFY(!dialog.isModified());
    }

    void okWithoutChangesWritesNothingAndCancelKeepsTheIni() {
        IniSetting& ini = m_ini->settings();
        QCustomThemes dialog(&ini);
        QSignalSpy changed(&dialog, &QCustomThemes::onThemeSettingsChanged);
        // Nothing was edited, so OK sends no signal. The grid colour is shown as black because its
        // key is missing, and that black must not be written to the file.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ini.getString("BlackMainChart", "GridLineColor", "missing"), QString("missing"));
        dialog.colorComboBox(5)->setColor(QColor(1, 1, 1));
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ini.getString("BlackMainChart", "GridLineColor", "missing"), QString("missing"));
        // Saved with OK.
        dialog.selectTheme("Black Theme");
        // The same dialog object is used again after Cancel. With its theme selected anew, the
        // same edit is made once more, so the only difference from the cancelled round is the
        // button.
        dialog.colorComboBox(5)->setColor(QColor(1, 1, 1));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ini.getString("BlackMainChart", "GridLineColor", "missing"), QString("1 1 1"));
    }

    void themeScreenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << TestLanguage::kEnglish;
        QTest::newRow("zh_CN") << TestLanguage::kChinese;
    }
    void themeScreenshots() {
        QFETCH(QString, language);
        QVERIFY(TestLanguage::use(language));
        {
            // Saves the black preset into the group first, so the picture shows the preset colours
            // and not the few test values of kThemes. The dialog is created after that and reads
            // the saved group.
            ChartTemplate black("BlackMainChart");
            black.applyPreset(blackThemePreset);
            black.save();
        }
        QCustomThemes dialog(&m_ini->settings());
        dialog.selectTheme("Black Theme");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(testsupport::saveScreenshot(&dialog, "QCustomThemes"));
    }

private:
    // Declared before the settings, so it is destroyed after them and the directory still exists
    // while they are in use.
    QTemporaryDir m_dir;
    std::unique_ptr<charttest::ChartIni> m_ini;
};

// The dialogs are real widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestChartDialogs)
#include "tst_chart_dialogs.moc"
