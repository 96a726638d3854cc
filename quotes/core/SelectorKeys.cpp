/*
 * Derives the keys under which securities are grouped, filtered and ordered in a selector, from
 * the fields of a SecurityDefinition. The keys are plain data and stay the same in every language;
 * translation happens only when selectorCommodityText turns a key into a display text.
 */
#include "quotes/core/SelectorKeys.h"

#include "client/core/DisplayNames.h"
#include "client/wire/WireCodec.h"

#include <QObject>

#include <tuple>

bool selectorAdmits(int mode, char securityType) {
    switch (mode) {
    case OnlyPortfolios:
        return securityType == 'B';
    case WithoutPortfolios:
        // 'R' passes neither of the two filters; it is listed only in the modes that admit
        // everything.
        return securityType != 'B' && securityType != 'R';
    default:
        return true;
    }
}

std::string selectorExchangeKey(const SecurityDefinition& definition) {
    return std::string(fieldText(definition.SecurityExchange));
}

std::string selectorCommodityKey(const SecurityDefinition& definition) {
    switch (definition.SecurityType) {
    case 'S':
        return "STOCK";
    case 'X':
        return "FOREX";
    default:
        return std::string(fieldText(definition.Symbol));
    }
}

QString selectorCommodityText(const std::string& key) {
    if (key == "STOCK") {
        return QObject::tr("STOCK");
    }
    if (key == "FOREX") {
        return QObject::tr("FOREX");
    }
    return productDisplayName(QString::fromStdString(key));
}

SelectorContractKey::SelectorContractKey(const SecurityDefinition& definition)
    : expireDate(definition.ExpireDate), instrumentCode(fieldText(definition.InstrumentCode)),
      securityId(definition.SecurityID) {}

bool SelectorContractKey::operator<(const SelectorContractKey& other) const {
    // std::tie compares field by field, and a later field counts only when the earlier ones are
    // equal: with the same date and code, id 7 sorts before id 9.
    return std::tie(expireDate, instrumentCode, securityId) <
           std::tie(other.expireDate, other.instrumentCode, other.securityId);
}
