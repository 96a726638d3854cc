/*
 * Drives the general settings dialog with simulated typing and clicks, then checks what reaches
 * the GeneralSettings values and the INI file behind them. A test writes an INI file or leaves it
 * absent, openSettings() loads it into the static settings, and the dialog shows and edits those.
 * OK must carry the edits to both places; Cancel and Escape must leave both alone. Other tests
 * switch the language under an open dialog and answer a message box from code. Language, settings
 * and the message box answerer are shared by the whole process, so cleanup() puts them back after
 * each test.
 */
#include "app/core/AppDataHelper.h"
#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/GeneralSettingsDialog.h"
#include "app/widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kChinese = QString::fromUtf8("简体中文");
const QString kGroup = QStringLiteral("GeneralSettings");

// The ten controls of the dialog in the order of the getters.
const char* const kCheckBoxes[] = {
    "m_orderDoubleConfirmCheckBox", "m_orderAutoDirectionCheckBox",    "m_orderEnableFillAltersCheckBox",
    "m_positionDblConfirmCheckBox", "m_cumulativeVolumeCheckBox",      "m_openPreviousChartCheckBox",
    "m_openCloseEnableCheckBox",    "m_openCloseConfirmationCheckBox",
};
// Runs parallel to kCheckBoxes: the same index names a check box and its INI key, for instance
// index 4 pairs m_cumulativeVolumeCheckBox with IsDepthCumulativeVolume. Change both arrays
// together, along with the loaded and saved tables in the first test.
const char* const kCheckBoxKeys[] = {
    "IsOrderToBeDblConfirmed",    "IsOrderToBeAutoDirection",        "IsFillAlertsEnabled",
    "IsPositionToBeDblConfirmed", "IsDepthCumulativeVolume",         "IsOpenPreviousChart",
    "IsAutoOpenCloseEnabled",     "IsAutoOpenCloseToBeDblConfirmed",
};

// An unreadable file and an empty one both give an empty array, so a comparison cannot tell them
// apart.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, which must therefore be void. A failure here
// marks the test as failed but the caller still carries on. The file is closed, and so flushed, on
// return.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Replaces a spin box's value by typing, as a user would.
void typeInto(QSpinBox* spin, int value) {
    // The old text has to be selected before the digits arrive. Otherwise they would join it, and
    // typing 12 into a box showing 5 could give 512 or 125.
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() before and cleanup()
// after each test and each data row. The helpers above the slots section are not slots, so they
// are not run as tests.
class TestSettingsDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_iniPath;
    // Owned here, while GeneralSettings is handed only the raw pointer. Being declared after
    // m_dir, it is destroyed before the temporary folder is deleted.
    std::unique_ptr<IniSetting> m_ini;

    // Finds a widget by object name and type together. Since it returns a pointer it cannot use
    // QVERIFY, so a missing or renamed widget ends the whole run through qFatal.
    template <typename T> static T* child(QWidget* dialog, const char* name) {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        if (!widget) {
            qFatal("the dialog has no %s", name);
        }
        return widget;
    }

    // A settings file with every key, none at its default.
    void writeNonDefaults() {
        // Adjacent literals join into one string, so a key that ends one row, such as
        // IsOrderToBeAutoDirection=, takes its N from the start of the next.
        writeFile(m_iniPath, "[GeneralSettings]\nDefaultLotsPerOrder=5\nMaximumLotsPerOrder=250\n"
                             "IsOrderToBeDblConfirmed=Y\nIsOrderToBeAutoDirection="
                             "N\nIsFillAlertsEnabled=N\n"
                             "IsPositionToBeDblConfirmed=N\nIsDepthCumulativeVolume="
                             "Y\nIsOpenPreviousChart=N\n"
                             "IsShowCrossLineCursor=N\nIsShowSyntheticOrderTypes="
                             "N\nIsAutoReConnectToServer=N\n"
                             "IsAutoOpenCloseEnabled=N\nIsAutoOpenCloseToBeDblConfirmed=Y\n");
    }

    // The settings are static and may hold values of an earlier test, so they go back to defaults
    // before load(). The IniSetting must be set before load(), which reads through it.
    void openSettings() {
        m_ini = std::make_unique<IniSetting>(m_iniPath);
        GeneralSettings::resetToDefaults();
        GeneralSettings::setIniSetting(m_ini.get());
        GeneralSettings::load();
    }

    // QUORVEX_SCREENSHOT_DIR must be a string literal, because it is joined with "/" at compile
    // time. mkpath() also succeeds when the folder is already there.
    void saveScreenshot(QWidget* dialog, const QString& name) {
        QVERIFY(QDir().mkpath(QStringLiteral(QUORVEX_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(QUORVEX_SCREENSHOT_DIR "/") + name;
        QVERIFY(dialog->grab().save(path, "PNG"));
        QVERIFY(QFile::exists(path));
    }

private Q_SLOTS:
    void initTestCase() {
        // The shipped templates beside the test program become this sandbox's data
        // folder, as at start-up.
        AppDataHelper::initDataDir();
        QVERIFY(QFile::exists(AppDataHelper::dataDbPath()));
        LanguageSetting::installTranslator();
        LanguageSetting::loadLanguages();
        LanguageSetting::applyLastUsedLanguage();
        FontSettingStore::load();
        // The tests rely on starting in English, and cleanup() returns to it, so another start
        // language has to stop the run here.
        QCOMPARE(LanguageSetting::currentLanguage(), kEnglish);
        m_iniPath = m_dir.filePath(QStringLiteral("trader-Quorvex.ini"));
    }

    // Without a file, openSettings() leaves the defaults in place; tests that want other values
    // call writeNonDefaults() first.
    void init() { QFile::remove(m_iniPath); }

    void cleanup() {
        LanguageSetting::setLanguage(kEnglish);
        GeneralSettings::resetToDefaults();
        m_ini.reset();
        // An empty answerer replaces the lambda of the message box test, which refers to local
        // variables that no longer exist once that test returns.
        setMessageBoxAnswerer({});
    }

    void loadsEditsAndSavesTheThirteenValues() {
        writeNonDefaults();
        openSettings();
        GeneralSettingsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* defaultLots = child<QSpinBox>(&dialog, "m_defaultLotsSpinBox");
        auto* maximumLots = child<QSpinBox>(&dialog, "m_maximumLotsSpinBox");
        QCOMPARE(defaultLots->value(), 5);
        QCOMPARE(maximumLots->value(), 250);
        // Follows kCheckBoxes and the Y and N values of writeNonDefaults(): the order
        // confirmation, the cumulative volume and the open/close confirmation are Y, the other
        // five N.
        const bool loaded[] = {true, false, false, false, true, false, false, true};
        for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
            QVERIFY2(child<QCheckBox>(&dialog, kCheckBoxes[i])->isChecked() == loaded[i], kCheckBoxes[i]);
        }

        // Edit every control a user can reach: type both lots, click the six
        // enabled check boxes.
        typeInto(defaultLots, 12);
        typeInto(maximumLots, 4000);
        // Each click flips one box, so the six go from true, false, false, false, true, false to
        // the opposite. Indexes 6 and 7 belong to the disabled group and are left out.
        for (size_t i = 0; i < 6; ++i) {
            QTest::mouseClick(child<QCheckBox>(&dialog, kCheckBoxes[i]), Qt::LeftButton);
        }
        // The open/close group is disabled: a click changes nothing.
        QVERIFY(!child<QGroupBox>(&dialog, "m_openCloseGroupBox")->isEnabled());
        QTest::mouseClick(child<QCheckBox>(&dialog, "m_openCloseEnableCheckBox"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(&dialog, "m_openCloseEnableCheckBox")->isChecked());

        QTest::mouseClick(child<QPushButton>(&dialog, "m_okPushButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), 1);
        QVERIFY(!dialog.isVisible());

        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 12);
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 4000);
        QCOMPARE(GeneralSettings::isOrderToBeDblConfirmed(), false);
        QCOMPARE(GeneralSettings::isOrderToBeAutoDirection(), true);

        // The file holds all thirteen: the edits, the disabled group as filled and
        // the three file-only keys.
        IniSetting reread(m_iniPath);
        // A second IniSetting on the same path reads the values back without going through m_ini.
        // The empty fallback makes a missing key fail the comparison.
        QCOMPARE(reread.getString(kGroup, "DefaultLotsPerOrder", ""), QStringLiteral("12"));
        QCOMPARE(reread.getString(kGroup, "MaximumLotsPerOrder", ""), QStringLiteral("4000"));
        // The first six are the loaded values inverted by the clicks; the last two, N and Y, are
        // as loaded.
        const char* saved[] = {"N", "Y", "Y", "Y", "N", "Y", "N", "Y"};
        for (size_t i = 0; i < std::size(kCheckBoxKeys); ++i) {
            QVERIFY2(reread.getString(kGroup, kCheckBoxKeys[i], "") == QLatin1String(saved[i]),
                     kCheckBoxKeys[i]);
        }
        // These keys have no control in the dialog. They were loaded as N, which is not their
        // default, so a save that wrote defaults or dropped them would fail here.
        QCOMPARE(reread.getString(kGroup, "IsShowCrossLineCursor", ""), QStringLiteral("N"));
        QCOMPARE(reread.getString(kGroup, "IsShowSyntheticOrderTypes", ""), QStringLiteral("N"));
        QCOMPARE(reread.getString(kGroup, "IsAutoReConnectToServer", ""), QStringLiteral("N"));
    }

    // The default maximum of 999999999 survives an OK (a spin box that stops at
    // 99999 would lower it).
    void defaultMaximumSurvivesOk() {
        openSettings();
        GeneralSettingsDialog dialog;
        dialog.show();
        QCOMPARE(child<QSpinBox>(&dialog, "m_maximumLotsSpinBox")->value(), 999999999);
        QTest::mouseClick(child<QPushButton>(&dialog, "m_okPushButton"), Qt::LeftButton);
        IniSetting reread(m_iniPath);
        // The fallback of 0 differs from both expected numbers, so a key that was not written
        // cannot pass.
        QCOMPARE(reread.getInt(kGroup, "MaximumLotsPerOrder", 0), 999999999);
        QCOMPARE(reread.getInt(kGroup, "DefaultLotsPerOrder", 0), 1);
    }

    void cancelAndCloseChangeNothing_data() {
        QTest::addColumn<bool>("useCancelButton");
        QTest::newRow("cancel") << true;
        QTest::newRow("escape") << false;
    }

    void cancelAndCloseChangeNothing() {
        QFETCH(bool, useCancelButton);
        writeNonDefaults();
        openSettings();
        // Taken after loading, so the later comparison covers only what happens while the dialog
        // is in use.
        const QByteArray before = readFile(m_iniPath);
        GeneralSettingsDialog dialog;
        dialog.show();
        typeInto(child<QSpinBox>(&dialog, "m_defaultLotsSpinBox"), 77);
        QTest::mouseClick(child<QCheckBox>(&dialog, "m_orderDoubleConfirmCheckBox"), Qt::LeftButton);
        if (useCancelButton) {
            QTest::mouseClick(child<QPushButton>(&dialog, "m_cancelPushButton"), Qt::LeftButton);
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
        QCOMPARE(dialog.result(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 5);
        QCOMPARE(GeneralSettings::isOrderToBeDblConfirmed(), true);
        // Synchronised before the file is read, so that a change still held in m_ini would show up
        // in the comparison.
        m_ini->sync();
        QCOMPARE(readFile(m_iniPath), before);

        // Shown again, it shows the stored values, not the abandoned edits.
        dialog.show();
        QCOMPARE(child<QSpinBox>(&dialog, "m_defaultLotsSpinBox")->value(), 5);
        QVERIFY(child<QCheckBox>(&dialog, "m_orderDoubleConfirmCheckBox")->isChecked());
    }

    // A switch of language re-translates the open dialog and re-applies its fonts
    // at once, and back.
    void languageSwitchWithScreenshots() {
        openSettings();
        GeneralSettingsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The pointers are fetched once and used across both switches, so the checks show that the
        // existing widgets change their text and font.
        auto* ok = child<QPushButton>(&dialog, "m_okPushButton");
        auto* label = child<QLabel>(&dialog, "m_defaultLotsLabel");
        auto* check = child<QCheckBox>(&dialog, "m_cumulativeVolumeCheckBox");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("General Settings"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // QFont::family() gives the family that was requested, so this does not depend on the font
        // being installed.
        QCOMPARE(label->font().family(), QStringLiteral("DejaVu Sans"));
        saveScreenshot(&dialog, QStringLiteral("general-settings-en.png"));

        LanguageSetting::setLanguage(kChinese);
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("常规设置"));
        QCOMPARE(ok->text(), QString::fromUtf8("确定"));
        QCOMPARE(check->text(), QString::fromUtf8("累计挂单量"));
        QCOMPARE(label->font().family(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(check->font().family(), QStringLiteral("WenQuanYi Micro Hei"));
        saveScreenshot(&dialog, QStringLiteral("general-settings-zh_CN.png"));

        LanguageSetting::setLanguage(kEnglish);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("General Settings"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(check->text(), QStringLiteral("Cumulative Volume"));
        QCOMPARE(label->font().family(), QStringLiteral("DejaVu Sans"));
    }

    // A dialog built while Chinese is current starts in Chinese with the Chinese
    // fonts.
    void builtInTheCurrentLanguage() {
        LanguageSetting::setLanguage(kChinese);
        // The dialog is never shown here: text and fonts must be right as soon as the constructor
        // returns.
        GeneralSettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("常规设置"));
        QCOMPARE(child<QPushButton>(&dialog, "m_cancelPushButton")->text(), QString::fromUtf8("取消"));
        QCOMPARE(child<QPushButton>(&dialog, "m_cancelPushButton")->font().family(),
                 QStringLiteral("WenQuanYi Micro Hei"));
    }

    // A message box is answered through the seam, in the current language's
    // "QMessageBox" font.
    void messageBoxAnsweredThroughTheSeam() {
        LanguageSetting::setLanguage(kChinese);
        QString family;
        QString title;
        // The title and font are copied out while the box is at hand, and the returned number
        // stands in for the button a user would press, so the test does not wait for input.
        setMessageBoxAnswerer([&](QMessageBox& box) {
            family = box.font().family();
            title = box.windowTitle();
            return int(QMessageBox::Yes);
        });
        const int answer =
            showMessageBox(QMessageBox::Question, QString::fromUtf8("确认"), QString::fromUtf8("撤销委托？"),
                           QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answer, int(QMessageBox::Yes));
        QCOMPARE(title, QString::fromUtf8("确认"));
        QCOMPARE(family, QStringLiteral("WenQuanYi Micro Hei"));
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
