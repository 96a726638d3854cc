#pragma once
// Whether the latest update merged into an instrument's quote is a trade that may be counted: in the live
// bar of a chart and in the local ticks of the trade client.

class MarketDataRecord;
struct SecurityDefinition;

// True when the last merged update changed LastPx, LastVol or TotalVol and is a usable trade
// (isValidTradeUpdate: a plain instrument needs a last price other than zero). An update that moved only
// the book, the status or other prices is no trade: the record's LastVol still holds the previous
// trade's quantity, which must not be counted again.
bool isTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& record);
