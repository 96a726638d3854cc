/*
 * Holds the preferences in one file-level struct whose initialisers are the defaults, and moves
 * them to and from the registered settings file. The expected order is to register the file, load
 * once, then read and change values freely and save to make changes lasting. Getters and setters
 * touch memory only, and load and save walk the same table of booleans, so both use the same keys.
 */
#include "app/core/GeneralSettings.h"

#include "app/core/IniSetting.h"

namespace {

const QString kGroup = QStringLiteral("GeneralSettings");

// The initialisers serve twice: as the values in force before load, and as what resetToDefaults
// restores. A new boolean needs a field here and a row in kBoolKeys, or it is neither read nor
// written.
struct Values {
    int DefaultLotsPerOrder = 1;
    int MaximumLotsPerOrder = 999999999;
    bool IsOrderToBeDblConfirmed = false;
    bool IsOrderToBeAutoDirection = true;
    bool IsFillAlertsEnabled = true;
    bool IsPositionToBeDblConfirmed = true;
    bool IsDepthCumulativeVolume = false;
    bool IsOpenPreviousChart = true;
    bool IsShowCrossLineCursor = true;
    bool IsShowSyntheticOrderTypes = true;
    bool IsAutoReConnectToServer = true;
    bool IsAutoOpenCloseEnabled = true;
    bool IsAutoOpenCloseToBeDblConfirmed = true;
};

Values g_values;
IniSetting* g_ini = nullptr;

// The eleven booleans in the order in which they are read and written, after the two integers.
struct BoolKey {
    const char* key;
    // Pointer to a member, not to a value: it names a field of Values and is applied to g_values
    // at each use, so it stays right when g_values is assigned as a whole.
    bool Values::*value;
};
const BoolKey kBoolKeys[] = {
    {"IsOrderToBeDblConfirmed", &Values::IsOrderToBeDblConfirmed},
    {"IsOrderToBeAutoDirection", &Values::IsOrderToBeAutoDirection},
    {"IsFillAlertsEnabled", &Values::IsFillAlertsEnabled},
    {"IsPositionToBeDblConfirmed", &Values::IsPositionToBeDblConfirmed},
    {"IsDepthCumulativeVolume", &Values::IsDepthCumulativeVolume},
    {"IsOpenPreviousChart", &Values::IsOpenPreviousChart},
    {"IsShowCrossLineCursor", &Values::IsShowCrossLineCursor},
    {"IsShowSyntheticOrderTypes", &Values::IsShowSyntheticOrderTypes},
    {"IsAutoReConnectToServer", &Values::IsAutoReConnectToServer},
    {"IsAutoOpenCloseEnabled", &Values::IsAutoOpenCloseEnabled},
    {"IsAutoOpenCloseToBeDblConfirmed", &Values::IsAutoOpenCloseToBeDblConfirmed},
};

} // namespace

void GeneralSettings::setIniSetting(IniSetting* ini) {
    // Only the pointer is stored and nothing is read yet. The object must outlive every later load
    // and save; null turns both into no-ops.
    g_ini = ini;
}

void GeneralSettings::load() {
    if (!g_ini) {
        return;
    }
    // The current value doubles as the fallback. On a first load without this key the lots stay at
    // 1; if a setter has made them 5 since, a further load without the key keeps 5.
    g_values.DefaultLotsPerOrder =
        g_ini->getInt(kGroup, QStringLiteral("DefaultLotsPerOrder"), g_values.DefaultLotsPerOrder);
    g_values.MaximumLotsPerOrder =
        g_ini->getInt(kGroup, QStringLiteral("MaximumLotsPerOrder"), g_values.MaximumLotsPerOrder);
    for (const BoolKey& k : kBoolKeys) {
        // Member access binds tighter than .*, so this reads g_values.*(k.value), the field that
        // the table row names.
        g_values.*k.value = g_ini->getBool(kGroup, QString::fromLatin1(k.key), g_values.*k.value);
    }
}

// Writes the values without setters too, so an edit made to those keys in the file after load is
// replaced by the value in memory.
void GeneralSettings::save() {
    if (!g_ini) {
        return;
    }
    g_ini->setInt(kGroup, QStringLiteral("DefaultLotsPerOrder"), g_values.DefaultLotsPerOrder);
    g_ini->setInt(kGroup, QStringLiteral("MaximumLotsPerOrder"), g_values.MaximumLotsPerOrder);
    for (const BoolKey& k : kBoolKeys) {
        g_ini->setBool(kGroup, QString::fromLatin1(k.key), g_values.*k.value);
    }
    // Called once after the last key, so that the whole group is handed to the file together.
    g_ini->sync();
}

void GeneralSettings::resetToDefaults() {
    g_values = Values();
    // With the file forgotten, load and save do nothing until setIniSetting is called again; the
    // file itself is left unchanged.
    g_ini = nullptr;
}

// The getters return plain copies of the current values, without a lock; before load they give the
// defaults.
int GeneralSettings::defaultLotsPerOrder() {
    return g_values.DefaultLotsPerOrder;
}
int GeneralSettings::maximumLotsPerOrder() {
    return g_values.MaximumLotsPerOrder;
}
bool GeneralSettings::isOrderToBeDblConfirmed() {
    return g_values.IsOrderToBeDblConfirmed;
}
bool GeneralSettings::isOrderToBeAutoDirection() {
    return g_values.IsOrderToBeAutoDirection;
}
bool GeneralSettings::isFillAlertsEnabled() {
    return g_values.IsFillAlertsEnabled;
}
bool GeneralSettings::isPositionToBeDblConfirmed() {
    return g_values.IsPositionToBeDblConfirmed;
}
bool GeneralSettings::isDepthCumulativeVolume() {
    return g_values.IsDepthCumulativeVolume;
}
bool GeneralSettings::isOpenPreviousChart() {
    return g_values.IsOpenPreviousChart;
}
bool GeneralSettings::isShowCrossLineCursor() {
    return g_values.IsShowCrossLineCursor;
}
bool GeneralSettings::isShowSyntheticOrderTypes() {
    return g_values.IsShowSyntheticOrderTypes;
}
bool GeneralSettings::isAutoReConnectToServer() {
    return g_values.IsAutoReConnectToServer;
}
bool GeneralSettings::isAutoOpenCloseEnabled() {
    return g_values.IsAutoOpenCloseEnabled;
}
bool GeneralSettings::isAutoOpenCloseToBeDblConfirmed() {
    return g_values.IsAutoOpenCloseToBeDblConfirmed;
}

// The lot numbers are stored as given, with no range check and no comparison between default and
// maximum, so the caller must pass values that fit together.
void GeneralSettings::setDefaultLotsPerOrder(int value) {
    g_values.DefaultLotsPerOrder = value;
}
void GeneralSettings::setMaximumLotsPerOrder(int value) {
    g_values.MaximumLotsPerOrder = value;
}
void GeneralSettings::setIsOrderToBeDblConfirmed(bool value) {
    g_values.IsOrderToBeDblConfirmed = value;
}
void GeneralSettings::setIsOrderToBeAutoDirection(bool value) {
    g_values.IsOrderToBeAutoDirection = value;
}
void GeneralSettings::setIsFillAlertsEnabled(bool value) {
    g_values.IsFillAlertsEnabled = value;
}
void GeneralSettings::setIsPositionToBeDblConfirmed(bool value) {
    g_values.IsPositionToBeDblConfirmed = value;
}
void GeneralSettings::setIsDepthCumulativeVolume(bool value) {
    g_values.IsDepthCumulativeVolume = value;
}
void GeneralSettings::setIsOpenPreviousChart(bool value) {
    g_values.IsOpenPreviousChart = value;
}
void GeneralSettings::setIsAutoOpenCloseEnabled(bool value) {
    g_values.IsAutoOpenCloseEnabled = value;
}
void GeneralSettings::setIsAutoOpenCloseToBeDblConfirmed(bool value) {
    g_values.IsAutoOpenCloseToBeDblConfirmed = value;
}
