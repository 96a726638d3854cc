/*
 * Computes the figures of the position view, from a single position up to the account row and its
 * risk state. Position figures are copied out, rebased for a spread leg or added up for a spread,
 * and summarizeAccount combines such figures with currency factors. A rate that cannot be found
 * travels as an empty optional, so callers have to test for it before multiplying. Only
 * LegRoundTrip remembers anything between calls; the other results follow from their arguments.
 */
#include "orders/viewlogic/PositionFigures.h"

#include "client/core/LogicalPosition.h"
#include "client/wire/WireCodec.h"

#include <cmath>

PositionFigures positionFigures(const LogicalPositionDetail& position) {
    PositionFigures f;
    f.lastPx = position.getLastPx();
    f.quantity = position.getPosition();
    f.avgPx = position.getAvgPx();
    f.fee = position.getFee();
    f.margin = position.getMargin();
    f.openPnL = position.getOpenPnL();
    f.cumPnL = position.getCumPnL();
    f.totalPnL = position.getTotalPnL();
    return f;
}

double shownMoney(double value) {
    // Half a cent is the limit: 0.004 and -0.004 become 0, -0.006 stays. Infinity would pass the
    // size test, hence the separate finite test.
    return std::isfinite(value) && std::fabs(value) >= 0.005 ? value : 0.0;
}

std::uint32_t positionKeyId(std::uint32_t strategyID, std::uint32_t instrumentID) {
    return strategyID != 0 ? strategyID : instrumentID;
}

// Reports have to come in order, since a flat one moves the base for those after it. A leg that
// goes flat with a total of 120 shows zeros; if it then reports cumulative 120 and total 150 with
// lots open, it shows 0 and 30. Fee and margin pass through unchanged.
PositionFigures LegRoundTrip::shown(const PositionFigures& reported) {
    PositionFigures f = reported;
    if (reported.quantity != 0) {
        f.cumPnL -= m_base;
        f.totalPnL -= m_base;
    } else {
        m_base = reported.totalPnL;
        f.openPnL = 0.0;
        f.cumPnL = 0.0;
        f.totalPnL = 0.0;
    }
    return f;
}

PositionFigures sumOfLegs(const std::vector<PositionFigures>& legs) {
    PositionFigures sum;
    for (const PositionFigures& leg : legs) {
        sum.fee += leg.fee;
        sum.margin += leg.margin;
        sum.openPnL += leg.openPnL;
        sum.cumPnL += leg.cumPnL;
        sum.totalPnL += leg.totalPnL;
    }
    return sum;
}

CurrencyRecord CurrencyTable::find(std::uint32_t id) const {
    const auto it = byId.find(id);
    // Id 0 gives the empty record even if the map holds an entry for it; findCode relies on this
    // when it passes 0 for an unknown code.
    if (id == 0 || it == byId.end()) {
        CurrencyRecord none;
        zeroRecord(none);
        return none;
    }
    return it->second;
}

CurrencyRecord CurrencyTable::findCode(const std::string& code) const {
    const auto it = idsByCode.find(code);
    return find(it == idsByCode.end() ? 0 : it->second);
}

bool isKnownCurrency(const CurrencyRecord& currency) {
    return currency.ID != 0 && std::isfinite(currency.Rate) && currency.Rate > 0.0;
}

std::string currencyCode(const CurrencyRecord& currency) {
    return std::string(fieldText(currency.Code));
}

std::optional<double> rateRatio(const CurrencyRecord& to, const CurrencyRecord& from) {
    // Tested before the rates, so a currency without a usable rate still converts into itself.
    if (to.ID != 0 && to.ID == from.ID) {
        return 1.0;
    }
    if (!isKnownCurrency(to) || !isKnownCurrency(from)) {
        return std::nullopt;
    }
    // An amount at rate 1.5 going into a currency at rate 0.5 is multiplied by 3.
    return from.Rate / to.Rate;
}

CurrencyRecord accountCurrency(const CurrencyTable& currencies, const AccountRecord& account) {
    return currencies.find(account.CurrencyID);
}

CurrencyRecord displayCurrency(const CurrencyTable& currencies, const CurrencyRecord& baseCurrency,
                               const AccountRecord& account) {
    return baseCurrency.ID != 0 ? baseCurrency : accountCurrency(currencies, account);
}

std::optional<double> conversionFactor(const CurrencyTable& currencies, const CurrencyRecord& display,
                                       const SecurityDefinition& definition) {
    const std::string code(fieldText(definition.Currency));
    if (code.empty()) {
        return std::nullopt;
    }
    return rateRatio(display, currencies.findCode(code));
}

AccountSummary initialAccountSummary(const AccountRecord& account) {
    AccountSummary s;
    s.accountCode = std::string(fieldText(account.AccountCode));
    s.equity = account.SODNLV;
    s.freeMargin = account.SODNLV;
    // Equity equals the start-of-day value here, so this is 100, or none when that value is not
    // positive.
    s.pnlPercentage = pnlPercentage(s.equity, account.SODNLV);
    return s;
}

// With sodnlv 1000, r 2 and one position with fee 5, margin 100, total profit 50 and factor 2,
// fees are 10, margin 200 and total profit 100. Equity is then 2000 + 100 - 10 = 2090, free margin
// 1890 and the percentage 104.5.
AccountSummary summarizeAccount(const std::string& accountCode, double sodnlv, std::optional<double> r,
                                const std::vector<SummaryPosition>& positions) {
    AccountSummary s;
    s.accountCode = accountCode;
    s.accountConverted = r.has_value();
    const double ratio = r.value_or(1.0);
    double fees = 0.0;
    double margin = 0.0;
    for (const SummaryPosition& p : positions) {
        s.longQty += std::abs(p.longQty);
        s.shortQty += std::abs(p.shortQty);
        fees += p.figures.fee;
        margin += p.figures.margin;
        // Lots, fee and margin are added before this test because they do not need the factor. An
        // unconverted position therefore still lowers the equity by its fee.
        if (!p.factor) {
            ++s.unconverted;
            continue;
        }
        s.openPnL += p.figures.openPnL * *p.factor;
        s.cumPnL += p.figures.cumPnL * *p.factor;
        s.totalPnL += p.figures.totalPnL * *p.factor;
    }
    s.fees = fees * ratio;
    s.margin = margin * ratio;
    s.equity = sodnlv * ratio + s.totalPnL - s.fees;
    s.freeMargin = s.equity - s.margin;
    // Both sides carry the same ratio, so the percentage compares amounts in one currency.
    s.pnlPercentage = pnlPercentage(s.equity, sodnlv * ratio);
    return s;
}

std::optional<double> pnlPercentage(double equity, double startOfDayValue) {
    // Written as a negated comparison, the first test also catches NaN.
    if (!(startOfDayValue > 0.0) || !std::isfinite(startOfDayValue) || !std::isfinite(equity)) {
        return std::nullopt;
    }
    return equity / startOfDayValue * 100.0;
}

RiskState riskState(std::optional<double> percentage, double warningLevel, double forceFlatLevel,
                    bool holdsLots) {
    if (!holdsLots || !percentage) {
        return RiskState::None;
    }
    const double x = *percentage / 100.0;
    // The harder state is tested first, since a share below both levels would otherwise stop at
    // Warning. With levels 0.8 and 0.5, 45% is ForceFlat and exactly 50% is still Warning.
    if (forceFlatLevel > x) {
        return RiskState::ForceFlat;
    }
    if (warningLevel > x) {
        return RiskState::Warning;
    }
    return RiskState::None;
}

const char* riskStateName(RiskState state) {
    switch (state) {
    case RiskState::Warning:
        return "Warning";
    case RiskState::ForceFlat:
        return "ForceFlat";
    case RiskState::None:
        break;
    }
    return "";
}
