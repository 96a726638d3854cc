/*
 * Exercises the static general settings through an ini file: a test typically writes the file,
 * opens it as an IniSetting, registers that with setIniSetting and calls load. Values live in
 * memory, and setters don't reach the file until save writes them. As this state outlasts a single
 * test, init and cleanup reset it, and init also removes the file, so each test starts without
 * one. The registered IniSetting is a local of the test and stays owned by it.
 */
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A failed check leaves only this helper: the test is marked as failed, but its code goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file and an empty one both give an empty result.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGeneralSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath(QStringLiteral("trader-Quorvex.ini")); }

private Q_SLOTS:
    void init() {
        GeneralSettings::resetToDefaults();
        QFile::remove(path());
    }

    void cleanup() { GeneralSettings::resetToDefaults(); }

    void defaultsWithoutTheGroup() {
        // The file has a group, but not the one being read, so the defaults from init remain.
        writeFile(path(), "[Server]\nIPAddress=127.0.0.1\n");
        IniSetting ini(path());
        GeneralSettings::setIniSetting(&ini);
        GeneralSettings::load();
        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 1);
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 999999999);
        QCOMPARE(GeneralSettings::isOrderToBeDblConfirmed(), false);
        QCOMPARE(GeneralSettings::isOrderToBeAutoDirection(), true);
        QCOMPARE(GeneralSettings::isFillAlertsEnabled(), true);
        QCOMPARE(GeneralSettings::isPositionToBeDblConfirmed(), true);
        QCOMPARE(GeneralSettings::isDepthCumulativeVolume(), false);
        QCOMPARE(GeneralSettings::isOpenPreviousChart(), true);
        QCOMPARE(GeneralSettings::isShowCrossLineCursor(), true);
        QCOMPARE(GeneralSettings::isShowSyntheticOrderTypes(), true);
        QCOMPARE(GeneralSettings::isAutoReConnectToServer(), true);
        QCOMPARE(GeneralSettings::isAutoOpenCloseEnabled(), true);
        QCOMPARE(GeneralSettings::isAutoOpenCloseToBeDblConfirmed(), true);
    }

    void readsEveryKey() {
        // Every value differs from its default, so a key that isn't read would show up as a
        // mismatch.
        writeFile(path(), "[GeneralSettings]\nDefaultLotsPerOrder=5\nMaximumLotsPerOrder=200\n"
                          "IsOrderToBeDblConfirmed=Y\nIsOrderToBeAutoDirection=N\nIsFillAlertsEnabled=N\n"
                          "IsPositionToBeDblConfirmed=N\nIsDepthCumulativeVolume=Y\nIsOpenPreviousChart=N\n"
                          "IsShowCrossLineCursor=N\nIsShowSyntheticOrderTypes=N\nIsAutoReConnectToServer=N\n"
                          "IsAutoOpenCloseEnabled=N\nIsAutoOpenCloseToBeDblConfirmed=N\n");
        IniSetting ini(path());
        GeneralSettings::setIniSetting(&ini);
        GeneralSettings::load();
        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 5);
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 200);
        QCOMPARE(GeneralSettings::isOrderToBeDblConfirmed(), true);
        QCOMPARE(GeneralSettings::isOrderToBeAutoDirection(), false);
        QCOMPARE(GeneralSettings::isFillAlertsEnabled(), false);
        QCOMPARE(GeneralSettings::isPositionToBeDblConfirmed(), false);
        QCOMPARE(GeneralSettings::isDepthCumulativeVolume(), true);
        QCOMPARE(GeneralSettings::isOpenPreviousChart(), false);
        QCOMPARE(GeneralSettings::isShowCrossLineCursor(), false);
        QCOMPARE(GeneralSettings::isShowSyntheticOrderTypes(), false);
        QCOMPARE(GeneralSettings::isAutoReConnectToServer(), false);
        QCOMPARE(GeneralSettings::isAutoOpenCloseEnabled(), false);
        QCOMPARE(GeneralSettings::isAutoOpenCloseToBeDblConfirmed(), false);
    }

    void malformedValues() {
        writeFile(path(), "[GeneralSettings]\nDefaultLotsPerOrder=abc\nIsOrderToBeAutoDirection=y\n"
                          "IsFillAlertsEnabled=YES\nIsOpenPreviousChart=\n");
        IniSetting ini(path());
        GeneralSettings::setIniSetting(&ini);
        GeneralSettings::load();
        // Text that isn't a number gives 0, not the default of 1, while a missing key keeps its
        // former value, as the next check shows.
        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 0);
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 999999999);
        // A flag has to be exactly "Y" to be true: "y", "YES" and an empty value all read as
        // false, although these three flags default to true.
        QCOMPARE(GeneralSettings::isOrderToBeAutoDirection(), false);
        QCOMPARE(GeneralSettings::isFillAlertsEnabled(), false);
        QCOMPARE(GeneralSettings::isOpenPreviousChart(), false);
        QCOMPARE(GeneralSettings::isPositionToBeDblConfirmed(), true);
    }

    // Save writes all thirteen keys, the three that only the file changes with their loaded values.
    void saveWritesThirteenKeys() {
        writeFile(path(), "[GeneralSettings]\nIsShowCrossLineCursor=N\nIsAutoReConnectToServer=N\n");
        {
            // Lives in its own block so that it is gone before reread opens the same file.
            IniSetting ini(path());
            GeneralSettings::setIniSetting(&ini);
            GeneralSettings::load();
            GeneralSettings::setDefaultLotsPerOrder(3);
            GeneralSettings::setIsDepthCumulativeVolume(true);
            GeneralSettings::save();
            // Unregisters ini before it is destroyed, so the static settings don't keep a pointer
            // to a dead object.
            GeneralSettings::setIniSetting(nullptr);
        }
        IniSetting reread(path());
        const QString g = QStringLiteral("GeneralSettings");
        QCOMPARE(reread.getString(g, "DefaultLotsPerOrder", ""), QStringLiteral("3"));
        QCOMPARE(reread.getString(g, "MaximumLotsPerOrder", ""), QStringLiteral("999999999"));
        QCOMPARE(reread.getString(g, "IsDepthCumulativeVolume", ""), QStringLiteral("Y"));
        QCOMPARE(reread.getString(g, "IsOrderToBeDblConfirmed", ""), QStringLiteral("N"));
        // Loaded as N against a default of Y: save writes the value in memory, not the default.
        QCOMPARE(reread.getString(g, "IsShowCrossLineCursor", ""), QStringLiteral("N"));
        QCOMPARE(reread.getString(g, "IsAutoReConnectToServer", ""), QStringLiteral("N"));
        QCOMPARE(reread.getString(g, "IsShowSyntheticOrderTypes", ""), QStringLiteral("Y"));
        const QByteArray text = readFile(path());
        // Thirteen keys less the two lot numbers leave eleven flags, each written as Y or N.
        QCOMPARE(text.count("=Y") + text.count("=N"), 11);
    }

    void setterChangesMemoryOnly() {
        IniSetting ini(path());
        GeneralSettings::setIniSetting(&ini);
        GeneralSettings::setMaximumLotsPerOrder(50);
        // Pushes pending writes to the file, so a value stored by the setter would be seen by the
        // next check.
        ini.sync();
        QVERIFY(!readFile(path()).contains("MaximumLotsPerOrder"));
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 50);
        // A later load keeps the value for a key that the file lacks.
        GeneralSettings::load();
        // The fallback in load is the current value, 50, and not the built-in 999999999.
        QCOMPARE(GeneralSettings::maximumLotsPerOrder(), 50);
    }

    void withoutSettingsFileNothingHappens() {
        GeneralSettings::setDefaultLotsPerOrder(4);
        // No IniSetting is registered here, so load and save have nothing to work on. This relies
        // on resetToDefaults also dropping the pointer set by the test before.
        GeneralSettings::load();
        GeneralSettings::save();
        QCOMPARE(GeneralSettings::defaultLotsPerOrder(), 4);
        QVERIFY(!QFile::exists(path()));
    }
};

QTEST_GUILESS_MAIN(TestGeneralSettings)
#include "tst_generalsettings.moc"
