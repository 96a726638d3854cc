#pragma once
// The exchanges that the user's settings list as Chinese futures exchanges, in the group "ExchangeConfig":
// ChineseExchangeCount=n and ChineseExchange_1 ... ChineseExchange_n. The order ticket asks it which
// open/close choices to offer, the order amendment which exchanges are amended by cancel and re-entry.
// One per process; filled once on the main thread before any window asks.

#include <string>

class IniSetting;

// The most ChineseExchange_n entries read, whatever the file's count says.
inline constexpr int kMaxChineseExchanges = 64;

class ExchangeConfig {
public:
    // Registers the settings to read from (not owned).
    static void setIniSetting(IniSetting* ini);

    // Adds the listed exchanges to the set; a missing or empty name is skipped. The set is not emptied
    // first. Nothing happens while no settings are registered.
    static void load();

    // Exact, case-sensitive membership.
    static bool isChineseExchange(const std::string& exchange);

    static bool isSHFE(const std::string& exchange);

    ExchangeConfig() = delete;
};
