#pragma once
// Instrument, market data, bar and tick records of the trading protocol: SecurityDefinition with its legs,
// MarketDataUpdate (one quote message with 32 change bits), MarketDataRecord (the per-instrument quote that
// the trade client keeps and every window reads), the bar and tick lists and their requests.
//
// Prices here are 32-bit floats, times unsigned 32-bit seconds since 1970-01-01 UTC.

#include <bitset>
#include <cstdint>
#include <type_traits>

inline constexpr int kMaxLegs = 32;
inline constexpr int kMaxBars = 120;
inline constexpr int kMaxTicks = 240;
inline constexpr int kBarSummarySlots = 8;

// Bar period of bar data, bar requests, the chart and the bar cache. '6' and '7' only name stored bar
// tables and are accepted in BarData.
enum class BarType : char {
    OneMinute = '0',
    FiveMinutes = '1',
    FifteenMinutes = '2',
    ThirtyMinutes = '3',
    SixtyMinutes = '4',
    OneDay = '5',
    Month = '6',
    Year = '7',
};

// True for the bar types '0' to '7' that BarData accepts.
constexpr bool isAcceptedBarType(char type) {
    return type >= '0' && type <= '7';
}

// Length of a bar in seconds: 60, 300, 900, 1800, 3600 or 86400 for '0' to '5'; 0 for any other type, for
// which no bar is built from trades.
constexpr std::uint32_t barPeriodSeconds(char type) {
    switch (type) {
    case '0':
        return 60;
    case '1':
        return 300;
    case '2':
        return 900;
    case '3':
        return 1800;
    case '4':
        return 3600;
    case '5':
        return 86400;
    default:
        return 0;
    }
}

// One bar; on the wire these six values in this order, 24 bytes.
struct BarRecord {
    std::uint32_t Time; // start of the bar
    float Open;
    float Close;
    float High;
    float Low;
    std::int32_t Volume;
};

// One trade; 12 bytes on the wire.
struct TickRecord {
    std::uint32_t Time;
    float Price;
    std::int32_t Volume;
};

// One leg of a basket or spread: another instrument with its price factor and ratio.
struct SecurityLeg {
    std::uint32_t SecurityID;
    double PriceFactor;
    std::int8_t LegRatio;
};

// SecurityType codes.
inline constexpr char kSecurityTypeBasket = 'B';
inline constexpr char kSecurityTypeCall = 'C';
inline constexpr char kSecurityTypeFuture = 'F';
inline constexpr char kSecurityTypePut = 'P';
inline constexpr char kSecurityTypeSpread = 'R';
inline constexpr char kSecurityTypeStock = 'S';
inline constexpr char kSecurityTypeForex = 'X';

// SECURITY_DEFINITION ('d' in): one instrument. Field names are the columns of table "instruments".
struct SecurityDefinition {
    char MsgType;
    std::uint32_t RequestID;
    std::int8_t ExchangeID; // the exchange as a small number
    char SecurityType;
    std::int8_t DecimalPlace; // number of price decimals, a number, not a character
    float TickSize;
    float TickValue;
    float StrikePrice;
    std::uint32_t VersionNumber;
    std::uint32_t GroupID;
    std::uint32_t SecurityID;
    std::uint32_t ExpireDate;
    std::uint32_t OrdTypeMask;
    char Symbol[16];
    char Currency[4];
    char InstrumentCode[32];
    char ExchSecurityID[32];
    char SecurityExchange[16];
    // Number of legs in Legs; 0 or less: none. The decoder never stores more than kMaxLegs.
    std::int8_t LegNumber;
    SecurityLeg Legs[kMaxLegs];
};

// Bits of MarketDataUpdate::ChangeBits and MarketDataRecord::ChangedMask.
inline constexpr int kMdBitStatus = 0;
inline constexpr int kMdBitFirstPrice = 1;    // Opening; bits 1 to 7 are the seven prices
inline constexpr int kMdBitFirstQuantity = 8; // ExtraQty1; bits 8 to 11 are the four quantities
inline constexpr int kMdBitFirstDepthPrice = 12;
inline constexpr int kMdBitFirstDepthVolume = 22;
inline constexpr int kMdBitLastPx = 6;
inline constexpr int kMdBitLastVol = 10;
inline constexpr int kMdBitTotalVol = 11;
inline constexpr int kDepthEntries = 10; // bid level 5, 4, 3, 2, 1, then ask level 1, 2, 3, 4, 5
inline constexpr int kBestBidEntry = 4;
inline constexpr int kBestAskEntry = 5;

// MARKET_DATA_SNAPSHOT_FULL_UPDATE ('W' in) and MARKET_DATA_INCREMENTAL_REFRESH ('X' in). Every value field
// has its fixed place; a field whose bit is clear stays zero and costs no bytes on the wire.
struct MarketDataUpdate {
    char MsgType;
    std::uint32_t SecurityID;
    std::uint32_t Time;
    std::uint32_t ChangeBits;
    char Status; // bit 0
    // bits 1 to 7
    float Opening;
    float High;
    float Low;
    float RefPx;
    float YDSP;
    float LastPx;
    float Closing;
    // bits 8 to 11
    std::int32_t ExtraQty1;
    std::int32_t ExtraQty2;
    std::int32_t LastVol;                     // quantity of the last trade
    std::int32_t TotalVol;                    // cumulative volume of the day
    float DepthPrices[kDepthEntries];         // bits 12 to 21
    std::int32_t DepthVolumes[kDepthEntries]; // bits 22 to 31
};

// The quote of one instrument that the trade client keeps, merged from MarketDataUpdates.
//
// The record has no lock of its own: the trade client's guarded map finds it and its network thread is
// its only writer.
class MarketDataRecord {
public:
    explicit MarketDataRecord(std::uint32_t instrumentID = 0);

    // Merges one update: Time is always taken; every present field that differs from the stored value is
    // stored and its bit set in ChangedMask, which is cleared first.
    void update(const MarketDataUpdate& u);

    std::bitset<32>& changedMask() { return ChangedMask; }
    const std::bitset<32>& changedMask() const { return ChangedMask; }

    // Price k, 0 to 6, in the order of bits 1 to 7 (5 = LastPx). Throws std::out_of_range outside.
    float getPrice(int k) const;
    // Quantity k, 0 to 3 (2 = LastVol, 3 = TotalVol). Throws std::out_of_range outside.
    std::int32_t getQuantity(int k) const;
    // Depth level 1 to 5 of side '1' (bid) or '2' (ask); level 1 is the best price of the side. Any side
    // character other than '2' counts as bid. A level outside 1 to 5 throws std::out_of_range
    // ("position is out of range").
    float getDepthPrice(char side, int level) const;
    std::int32_t getDepthVolume(char side, int level) const;

    // A 'W' update with Time, SecurityID (= InstrumentID), Status and every value field, all 32 bits set.
    MarketDataUpdate toSnapshot() const;

    std::uint32_t Time = 0;
    std::bitset<32> ChangedMask;
    std::uint32_t InstrumentID = 0;
    char Status = '3';
    float Prices[7] = {};
    std::int32_t Quantities[4] = {};
    float DepthPrices[kDepthEntries] = {};
    std::int32_t DepthVolumes[kDepthEntries] = {};
};

// BAR_DATA_UPDATE ('<' in).
struct BarData {
    char MsgType;
    char BarDataType; // BarType of the bars; accepted '0' to '7'
    char Completed;   // 1 on the last part of the answer to a request
    std::uint32_t RequestID;
    std::uint32_t Instrument; // the SecurityID
    std::uint32_t Unused;
    std::uint16_t ItemNumber; // the decoder keeps at most the first kMaxBars
    BarRecord Bars[kMaxBars];
};

// TICK_DATA_UPDATE (0x12 in).
struct TickData {
    char MsgType;
    char Completed; // 1 on the last part of the answer; 100 on a tick the client built from market data
    std::uint32_t RequestID;  // 0 on a tick built by the client
    std::uint32_t Instrument; // the SecurityID
    std::uint32_t UpdateTime;
    std::uint16_t ItemNumber; // above kMaxTicks no tick is read
    TickRecord Ticks[kMaxTicks];
};

// BAR_SUMMARY ('_' in): bit i of ChangeBits fills slot i, the bar of BarType '0' + i.
struct BarSummary {
    char MsgType;
    std::uint8_t ChangeBits;
    std::uint32_t SecurityID;
    BarRecord Bars[kBarSummarySlots];
};

// BAR_DATA_REQUEST ('>' out) and BAR_DATA_CANCEL ('-' out), 24 bytes. A cancel carries only MsgType,
// BarType and InstrumentID.
struct BarDataRequest {
    char MsgType;
    char BarType;
    char RequestType;
    std::uint32_t RequestID; // a new RequestID; 0 in a cancel
    std::uint32_t InstrumentID;
    std::uint32_t StartTime;
    std::uint32_t EndTime;
    std::uint16_t Count; // largest number of bars wanted
    std::uint8_t SortOrder;
    std::uint8_t Subscribe; // 1: keep sending updates of the current bar
};

// TICK_DATA_REQUEST (0x11 out), 23 bytes.
struct TickDataRequest {
    char MsgType;
    char RequestType;
    std::uint32_t RequestID;
    std::uint32_t InstrumentID;
    std::uint32_t StartTime;
    std::uint32_t EndTime;
    std::uint16_t Count;
    std::uint8_t SortOrder;
};

static_assert(std::is_trivially_copyable_v<SecurityDefinition> &&
              std::is_standard_layout_v<SecurityDefinition>);
static_assert(std::is_trivially_copyable_v<MarketDataUpdate> && std::is_standard_layout_v<MarketDataUpdate>);
static_assert(std::is_trivially_copyable_v<MarketDataRecord>);
static_assert(std::is_trivially_copyable_v<BarData> && std::is_standard_layout_v<BarData>);
static_assert(std::is_trivially_copyable_v<TickData> && std::is_standard_layout_v<TickData>);
static_assert(std::is_trivially_copyable_v<BarSummary> && std::is_standard_layout_v<BarSummary>);
static_assert(sizeof(SecurityDefinition) == 920);
static_assert(sizeof(MarketDataUpdate) == 144);
