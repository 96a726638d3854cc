#pragma once
// The colour themes of the terminal. A theme names the chart template of bar charts and that of tick
// charts, a style-sheet file, and the colours of rising and falling prices; the themes are the ini groups
// [Configuration_1], [Configuration_2], ... in order, and [Configuration] "ActiveConfig" holds the 1-based
// position of the active one in the list. All reads and writes go through the settings file registered
// with setChartIniSetting (ColorSettings.h). Main thread only.

#include <QString>

#include <string>
#include <vector>

struct ThemeConfig {
    std::string ConfigName;
    std::string MainChartTemplate;     // template group of bar charts
    std::string TickDataChartTemplate; // template group of tick charts
    std::string StyleSettings;         // path of a style-sheet file
    // n of the theme's own [Configuration_n] group. Groups without both template names are left out of
    // the list, so n and the theme's position in the list differ after such a group; the theme's price
    // colours are read from this group, never from the group of the same number as the position.
    int groupNumber = 0;

    // "Configuration_" + groupNumber.
    QString groupName() const;
};

// The ini group of theme group n: "Configuration_" + n in decimal.
QString themeGroupName(int n);

// Reads the theme list anew: for n = 1, 2, ... the group [Configuration_n] until the first one whose
// "ConfigName" is missing or empty. A group is listed only when both "MainChartTemplate" and
// "TickDataChartTemplate" are set; a group left out does not end the list. When the list is not empty,
// activeThemeIndex becomes [Configuration] "ActiveConfig" (0 when missing or not a number); with an empty
// list it stays as it was. Without a registered settings file the list is empty.
void loadThemeConfigs();

// The themes in ini order.
const std::vector<ThemeConfig>& themeConfigs();

// The n-th theme (1-based); null when n < 1 or above the number of themes.
const ThemeConfig* themeConfigAt(int n);
// themeConfigAt(activeThemeIndex()).
const ThemeConfig* activeThemeConfig();
// Makes theme n (1-based) active and stores n as [Configuration] "ActiveConfig". Ignored, and nothing
// written, when n is the active index already, below 1 or above the number of themes.
void setActiveThemeConfig(unsigned n);
// The position (1-based) of the first theme of that name, 0 when there is none.
int themeIndexOf(const std::string& configName);

// [GeneralChartConfig] "ResetLastBarShownPeriod": the seconds after which the price pane follows new bars
// again; 5 when missing or without a settings file.
int resetLastBarShownPeriod();
