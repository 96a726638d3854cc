#pragma once
// The figures of the position view, computed from values without a window: a position's figures as its
// logical position reports them, a spread leg's current round trip, the sum of a spread's legs, the
// currency factors, and an account row's summary in its display currency.
//
// Amounts keep their values: texts are made from them for showing (two decimals, formatNumber) and never
// read back. A position's profit and loss is in its instrument's currency and is converted into the
// display currency; its fee and margin are what the account is charged, in the account's currency.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/SessionRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class LogicalPositionDetail;

// ---- one position ---------------------------------------------------------------------------------------

struct PositionFigures {
    double lastPx = 0.0;
    std::int32_t quantity = 0; // above 0 long, below 0 short
    double avgPx = 0.0;
    double fee = 0.0;
    double margin = 0.0;
    double openPnL = 0.0;
    double cumPnL = 0.0;
    double totalPnL = 0.0;
};

PositionFigures positionFigures(const LogicalPositionDetail& position);

// A money figure as it is shown at two decimals: one that rounds to zero, or is not a finite number, is
// 0, so it shows as "0.00" (never "-0.00") and is not coloured; any other keeps its value.
double shownMoney(double value);

// The key that a position's row is found by: its StrategyID when not 0 (a spread's legs report under the
// spread), else its InstrumentID.
std::uint32_t positionKeyId(std::uint32_t strategyID, std::uint32_t instrumentID);

// A spread leg shows the profit of its current round trip: when the leg goes flat, its total becomes the
// base, and the next trade's cumulative and total profit count from there.
class LegRoundTrip {
public:
    // The figures to show for a new report of the leg; updates the base when the leg is flat.
    PositionFigures shown(const PositionFigures& reported);
    double base() const { return m_base; }

private:
    double m_base = 0.0;
};

// The money figures of a spread row: the sums of its legs' shown figures (prices and quantity stay 0).
PositionFigures sumOfLegs(const std::vector<PositionFigures>& legs);

// ---- currencies -----------------------------------------------------------------------------------------

// The currency caches of the trade client, as copies.
struct CurrencyTable {
    std::map<std::uint32_t, CurrencyRecord> byId;
    std::map<std::string, std::uint32_t> idsByCode;

    // The record of an id; the empty record (ID 0, Rate 0) when it is not cached.
    CurrencyRecord find(std::uint32_t id) const;
    // The record of a code; the empty record when the code or its id is not cached.
    CurrencyRecord findCode(const std::string& code) const;
};

// Found in the cache with a positive, finite rate.
bool isKnownCurrency(const CurrencyRecord& currency);
std::string currencyCode(const CurrencyRecord& currency);

// The factor that turns an amount in `from` into `to`: from.Rate / to.Rate, exactly 1 for one and the same
// currency; none when either currency is unknown, so no amount is silently taken at a rate of 1.
std::optional<double> rateRatio(const CurrencyRecord& to, const CurrencyRecord& from);

// The account's currency (the record of its CurrencyID), and the display currency of its row: the chosen
// base currency when there is one (ID not 0), else the account's own.
CurrencyRecord accountCurrency(const CurrencyTable& currencies, const AccountRecord& account);
CurrencyRecord displayCurrency(const CurrencyTable& currencies, const CurrencyRecord& baseCurrency,
                               const AccountRecord& account);
// The factor from an instrument's currency (its Currency code) into the display currency; none when the
// instrument's currency or the display currency is unknown.
std::optional<double> conversionFactor(const CurrencyTable& currencies, const CurrencyRecord& display,
                                       const SecurityDefinition& definition);

// ---- the account row ----------------------------------------------------------------------------------

// One direct child of an account row (a position or a spread) as the summary counts it.
struct SummaryPosition {
    PositionFigures figures;
    std::int32_t longQty = 0;
    std::int32_t shortQty = 0;
    std::optional<double> factor; // instrument currency into display currency; none: not convertible
};

struct AccountSummary {
    std::string accountCode;
    double equity = 0.0;
    double freeMargin = 0.0;
    double fees = 0.0;
    double margin = 0.0;
    double openPnL = 0.0;
    double cumPnL = 0.0;
    double totalPnL = 0.0;
    std::int32_t longQty = 0;
    std::int32_t shortQty = 0;
    // Positions whose profit could not be converted and is left out of the sums.
    int unconverted = 0;
    // False when the account's own figures could not be converted into the display currency (they are
    // then shown as they are).
    bool accountConverted = true;
    // Equity as a share of the start-of-day value (SODNLV in the display currency), in percent: 100 at the
    // start of the day. None without a positive start-of-day value.
    std::optional<double> pnlPercentage;
};

// ---- the risk state -------------------------------------------------------------------------------

// The account's equity as a share of its start-of-day value, in percent; none when the start-of-day value
// is not a positive finite number (nothing to divide by) or the equity is not finite.
std::optional<double> pnlPercentage(double equity, double startOfDayValue);

enum class RiskState { None, Warning, ForceFlat };

// With x the percentage divided by 100: ForceFlat when forceFlatLevel > x, else Warning when
// warningLevel > x, else None. An account that holds no lots, or has no percentage, is None. The
// server's levels are shares of the start-of-day value: 0.8 warns below 80%, 0.5 forces flat below 50%.
RiskState riskState(std::optional<double> percentage, double warningLevel, double forceFlatLevel,
                    bool holdsLots);
// The state's stored name, "Warning" or "ForceFlat"; empty for None.
const char* riskStateName(RiskState state);

// The summary of a new account row: equity and free margin are the start-of-day value.
AccountSummary initialAccountSummary(const AccountRecord& account);

// The account's figures in the display currency. r converts the account's currency into the display
// currency. Fees and margin are the positions' (account currency) times r; profit is each position's
// times its factor; Equity = SODNLV x r + total profit - fees; FreeMargin = Equity - margin. Quantities
// are counted for every position, convertible or not.
AccountSummary summarizeAccount(const std::string& accountCode, double sodnlv, std::optional<double> r,
                                const std::vector<SummaryPosition>& positions);
