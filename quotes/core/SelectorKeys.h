#pragma once
// How the contract selector files a security: which securities a selector mode admits, the commodity a
// security is listed under and the order of contracts within a commodity. GUI-free; the display texts are
// translated (main thread).

#include "client/wire/InstrumentRecords.h"

#include <QString>

#include <cstdint>
#include <string>

// The selector's filter.
enum SelectorMode : int {
    AllContracts = 0,
    OnlyPortfolios = 1,    // SecurityType 'B' only
    WithoutPortfolios = 2, // everything but 'B' and 'R'
};

// Whether a selector of the mode lists a security of the type; a mode outside the three admits every type.
bool selectorAdmits(int mode, char securityType);

// The exchange a security is listed under: its SecurityExchange.
std::string selectorExchangeKey(const SecurityDefinition& definition);
// The commodity a security is listed under: its Symbol, or "STOCK" for every stock ('S') and "FOREX" for
// every foreign-exchange security ('X'). The key is never translated, so a change of language cannot file
// the same security under a second key; only its display text is translated.
std::string selectorCommodityKey(const SecurityDefinition& definition);
// The display text of a commodity key: the translated "STOCK" or "FOREX", else productDisplayName.
QString selectorCommodityText(const std::string& key);

// A contract within its commodity: ordered by ExpireDate, then InstrumentCode byte-wise, then SecurityID,
// so two securities with the same expiry and code stay two contracts.
struct SelectorContractKey {
    std::uint32_t expireDate = 0;
    std::string instrumentCode;
    std::uint32_t securityId = 0;

    explicit SelectorContractKey(const SecurityDefinition& definition);
    bool operator<(const SelectorContractKey& other) const;
};
