#include "app/core/ExchangeConfig.h"

#include "app/core/IniSetting.h"

#include <algorithm>
#include <set>

namespace {

IniSetting* registeredIni = nullptr;

std::set<std::string>& chineseExchanges() {
    static std::set<std::string> exchanges;
    return exchanges;
}

} // namespace

void ExchangeConfig::setIniSetting(IniSetting* ini) {
    registeredIni = ini;
}

void ExchangeConfig::load() {
    if (registeredIni == nullptr) {
        return;
    }
    const QString group = "ExchangeConfig";
    // A hand-edited count (a typo of 2000000000) must not make the start-up read for ever: no market has
    // more exchanges than this.
    const int count = std::min(registeredIni->getInt(group, "ChineseExchangeCount", 0), kMaxChineseExchanges);
    for (int i = 1; i <= count; ++i) {
        const QString name =
            registeredIni->getString(group, "ChineseExchange_" + QString::number(i), QString());
        if (!name.isEmpty()) {
            chineseExchanges().insert(name.toStdString());
        }
    }
}

bool ExchangeConfig::isChineseExchange(const std::string& exchange) {
    return chineseExchanges().count(exchange) > 0;
}

bool ExchangeConfig::isSHFE(const std::string& exchange) {
    return exchange == "SHFE";
}
