#pragma once
// The prices that the program derives from an instrument's market data: whether the latest merged update
// may be taken as a trade, the reference price, and a price for a depth level that has none of its own.

class MarketDataRecord;
struct SecurityDefinition;
class TradeCaches;

// A price counts as present when it does not show as zero at decimals decimals (a negative one is present).
bool isPricePresent(signed char decimals, float price);

// False only for an update that changed the last price or a volume while the last price is zero on an
// instrument that is not a strategy.
bool isValidTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& marketData);

// The first present price of LastPx, YDSP and RefPx; 0 when none is present.
double referencePrice(signed char decimals, const MarketDataRecord& marketData);

// A price for the given empty depth level of one side: the nearest shallower level of the side moved by one
// tick per level, else one tick beyond the other side's best price, else the reference price. definition
// and marketData may be null: they are then copied by instrumentId from the caches; 0 when
// either cannot be found.
double priceAtDepthLevel(const TradeCaches& caches, unsigned instrumentId, bool bidSide, int level,
                         const SecurityDefinition* definition, const MarketDataRecord* marketData);
