/*
 * Keeps the colour themes and the 1-based position of the active one in two file-level variables,
 * which loadThemeConfigs fills and the other theme functions answer from. Before the first load
 * the list is empty and the index is -1, so lookups by position give null. A change of the active
 * theme is made in memory first and then written to the settings file if one is registered. A
 * reload clears the vector, so pointers from themeConfigAt and activeThemeConfig must not be kept
 * across it.
 */
#include "shell/colours/ThemeConfig.h"

#include "app/core/IniSetting.h"
#include "shell/colours/ColorSettings.h"

namespace {

std::vector<ThemeConfig> g_themes;
int g_activeThemeIndex = -1;

const QString kConfigurationGroup = QStringLiteral("Configuration");
const QString kActiveConfigKey = QStringLiteral("ActiveConfig");

} // namespace

QString themeGroupName(int n) {
    return QStringLiteral("Configuration_") + QString::number(n);
}

QString ThemeConfig::groupName() const {
    return themeGroupName(groupNumber);
}

int activeThemeIndex() {
    return g_activeThemeIndex;
}

void loadThemeConfigs() {
    g_themes.clear();
    IniSetting* settings = chartIniSetting();
    if (!settings) {
        return;
    }
    for (int n = 1;; ++n) {
        const QString group = themeGroupName(n);
        const QString name = settings->getString(group, QStringLiteral("ConfigName"), QString());
        if (name.isEmpty()) {
            break;
        }
        ThemeConfig theme;
        theme.ConfigName = name.toStdString();
        theme.MainChartTemplate =
            settings->getString(group, QStringLiteral("MainChartTemplate"), QString()).toStdString();
        theme.TickDataChartTemplate =
            settings->getString(group, QStringLiteral("TickDataChartTemplate"), QString()).toStdString();
        theme.StyleSettings =
            settings->getString(group, QStringLiteral("StyleSettings"), QString()).toStdString();
        theme.groupNumber = n;
        // If group 2 of three lacks a template name, groups 1 and 3 take positions 1 and 2.
        if (!theme.MainChartTemplate.empty() && !theme.TickDataChartTemplate.empty()) {
            g_themes.push_back(std::move(theme));
        }
    }
    if (!g_themes.empty()) {
        bool ok = false;
        const int index = settings->getString(kConfigurationGroup, kActiveConfigKey, QString()).toInt(&ok);
        // The stored number is not compared with the list: with two themes and a stored 7,
        // activeThemeIndex returns 7 and activeThemeConfig null.
        g_activeThemeIndex = ok ? index : 0;
    }
}

const std::vector<ThemeConfig>& themeConfigs() {
    return g_themes;
}

const ThemeConfig* themeConfigAt(int n) {
    if (n < 1 || static_cast<std::size_t>(n) > g_themes.size()) {
        return nullptr;
    }
    return &g_themes[static_cast<std::size_t>(n - 1)];
}

const ThemeConfig* activeThemeConfig() {
    return themeConfigAt(g_activeThemeIndex);
}

void setActiveThemeConfig(unsigned n) {
    // The cast makes the comparison signed; compared as unsigned, an index of -1 would become the
    // largest unsigned value.
    if (n < 1 || n > g_themes.size() || static_cast<long long>(n) == g_activeThemeIndex) {
        return;
    }
    g_activeThemeIndex = static_cast<int>(n);
    if (IniSetting* settings = chartIniSetting()) {
        settings->setInt(kConfigurationGroup, kActiveConfigKey, g_activeThemeIndex);
    }
}

int themeIndexOf(const std::string& configName) {
    for (std::size_t i = 0; i < g_themes.size(); ++i) {
        if (g_themes[i].ConfigName == configName) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

int resetLastBarShownPeriod() {
    IniSetting* settings = chartIniSetting();
    return settings ? settings->getInt(QStringLiteral("GeneralChartConfig"),
                                       QStringLiteral("ResetLastBarShownPeriod"), 5)
                    : 5;
}
