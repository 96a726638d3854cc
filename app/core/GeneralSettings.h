#pragma once
// The thirteen trading and display preferences of the group "GeneralSettings" of the user's settings file,
// held as process-wide values. Every window reads them through the getters whenever it needs one, so a
// change made in the general settings dialog takes effect at the next use. Main thread only.

class IniSetting;

class GeneralSettings {
public:
    // Registers the settings file that load and save use (not owned).
    static void setIniSetting(IniSetting* ini);
    // Reads the thirteen keys; a missing key keeps the value in memory. Nothing without a settings file.
    static void load();
    // Writes the thirteen keys and synchronises the file. Nothing without a settings file.
    static void save();

    static int defaultLotsPerOrder();
    static int maximumLotsPerOrder();
    static bool isOrderToBeDblConfirmed();
    static bool isOrderToBeAutoDirection();
    static bool isFillAlertsEnabled();
    static bool isPositionToBeDblConfirmed();
    static bool isDepthCumulativeVolume();
    static bool isOpenPreviousChart();
    static bool isShowCrossLineCursor();
    static bool isShowSyntheticOrderTypes();
    static bool isAutoReConnectToServer();
    static bool isAutoOpenCloseEnabled();
    static bool isAutoOpenCloseToBeDblConfirmed();

    // Setters change the value in memory only; nothing is written until save. The cross-line cursor, the
    // synthetic order types and the automatic reconnection change only through the file.
    static void setDefaultLotsPerOrder(int value);
    static void setMaximumLotsPerOrder(int value);
    static void setIsOrderToBeDblConfirmed(bool value);
    static void setIsOrderToBeAutoDirection(bool value);
    static void setIsFillAlertsEnabled(bool value);
    static void setIsPositionToBeDblConfirmed(bool value);
    static void setIsDepthCumulativeVolume(bool value);
    static void setIsOpenPreviousChart(bool value);
    static void setIsAutoOpenCloseEnabled(bool value);
    static void setIsAutoOpenCloseToBeDblConfirmed(bool value);

    // Puts every value back to its default and forgets the settings file (a fresh process's state).
    static void resetToDefaults();
};
