#pragma once
// The texts of one instrument's rows on the quote board, computed from a copy of its market data, and what
// a click on a bid or ask cell asks the order ticket for. GUI-free: the board writes the texts into its
// cells and colours them; everything here can be checked without a window. Main thread (translations).

#include "client/wire/InstrumentRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The depth levels a side shows: the best on the main row, levels 2 to 5 on the depth rows.
inline constexpr int kHotQuoteDepthLevels = 5;

// One depth level of one side: its price, its quantity and the quantity down to it.
struct HotQuoteSideTexts {
    QString px, vol, total;
};

// One depth level of both sides; level 1 is the main row.
struct HotQuoteLevelTexts {
    HotQuoteSideTexts bid, ask;
};

// The "Change" column: the text and whether it shows in the rising colour (else the falling one).
struct HotQuoteChange {
    QString text;
    bool up = false;
};

struct HotQuoteTexts {
    std::array<HotQuoteLevelTexts, kHotQuoteDepthLevels> levels;
    QString lastPx, lastVol, totalVol;
    QString opening, high, low, closing, ydsp, refPx;
    QString statusCode; // the status character's code in decimal (the cell's what's-this)
    // Empty when the last price or the previous settlement shows as zero: the cell then keeps its text.
    std::optional<HotQuoteChange> change;
};

// A price at the instrument's decimals, empty when it shows as zero.
QString hotQuotePriceText(signed char decimalPlace, float price);
// A quantity, empty for zero.
QString hotQuoteQuantityText(std::int32_t quantity);
// The change of last against the previous settlement, in per cent with two decimals and an arrow ("% ↑"
// when last is above, "% ↓" otherwise); nothing when either price is zero. The percentage is of the
// settlement's size, so a negative settlement (a spread) still shows the sign of the move.
std::optional<HotQuoteChange> hotQuoteChange(float lastPx, float ydsp);
// Every text of the instrument's rows, levels 1 to `levels` (the main row alone, or all five for an
// expanded instrument; deeper levels stay empty). A level's Px and Total are empty when its quantity is;
// the Total of a level is the sum of the quantities of the levels above it that have one, its own included.
HotQuoteTexts hotQuoteTexts(const SecurityDefinition& definition, const MarketDataRecord& record,
                            int levels = kHotQuoteDepthLevels);

// The bits of HotQuoteTextCache::update's answer, one per text of HotQuoteTexts.
namespace HotQuoteText {
enum Kind : int { Px = 0, Vol = 1, Total = 2 };
enum Side : int { Bid = 0, Ask = 1 };
// The text of one depth level (1 to 5) of one side: bits 0 to 29.
constexpr std::uint64_t level(int level, int side, int kind) {
    return std::uint64_t{1} << (((level - 1) * 2 + side) * 3 + kind);
}
// Every text of one level, both sides.
constexpr std::uint64_t wholeLevel(int l) {
    return level(l, Bid, Px) | level(l, Bid, Vol) | level(l, Bid, Total) | level(l, Ask, Px) |
           level(l, Ask, Vol) | level(l, Ask, Total);
}
inline constexpr std::uint64_t LastPx = std::uint64_t{1} << 30;
inline constexpr std::uint64_t LastVol = std::uint64_t{1} << 31;
inline constexpr std::uint64_t TotalVol = std::uint64_t{1} << 32;
inline constexpr std::uint64_t Opening = std::uint64_t{1} << 33;
inline constexpr std::uint64_t High = std::uint64_t{1} << 34;
inline constexpr std::uint64_t Low = std::uint64_t{1} << 35;
inline constexpr std::uint64_t Closing = std::uint64_t{1} << 36;
inline constexpr std::uint64_t YDSP = std::uint64_t{1} << 37;
inline constexpr std::uint64_t RefPx = std::uint64_t{1} << 38;
inline constexpr std::uint64_t StatusCode = std::uint64_t{1} << 39;
inline constexpr std::uint64_t Change = std::uint64_t{1} << 40;
inline constexpr std::uint64_t All = (std::uint64_t{1} << 41) - 1;
} // namespace HotQuoteText

// The texts of one instrument's rows kept from one refresh to the next, with the market data they were
// made from. A busy market changes a few fields of a quote at a time; update formats only the texts whose
// fields changed and tells which texts came out different, so the board touches only those cells. The
// texts are always those hotQuoteTexts makes of the same record.
class HotQuoteTextCache {
public:
    // Brings the texts up to date with the record, levels 1 to `levels`, and returns the HotQuoteText bits
    // of the texts that differ from before. The first call after construction or reset answers All.
    std::uint64_t update(const SecurityDefinition& definition, const MarketDataRecord& record,
                         int levels = kHotQuoteDepthLevels);
    const HotQuoteTexts& texts() const { return m_texts; }
    // The quote the texts were last brought up to date with.
    const MarketDataRecord& record() const { return m_record; }
    // The next update starts afresh (the cells it feeds were made anew or changed by other hands).
    void reset() { m_valid = false; }

private:
    bool m_valid = false;
    int m_levels = 0;
    signed char m_decimals = 0;
    MarketDataRecord m_record;
    HotQuoteTexts m_texts;
};

// How a price cell's new text compares with what the cell showed: 1 higher, 2 lower, 0 the same. Both are
// read as numbers at the precision they are shown in (an empty text reads 0), so a refresh that shows the
// same price is never taken for a move.
int hotQuotePriceMove(const QString& previousText, const QString& newText);

// What a left click on one of the six bid/ask cells proposes.
struct HotQuoteClick {
    std::uint32_t column = 0; // the HotQuoteColumn identifier clicked
    int level = 1;            // 1 on the main row, 2 to 5 on the depth rows
    // The text of the same row's Px cell of the clicked side (empty when the level has no price).
    QString priceText;
    // The clicked column's texts from the main row down to the clicked row (Vol and Total columns).
    std::vector<QString> columnTexts;
    // The price used when priceText is empty: the depth-level price extrapolated from the market data.
    double fallbackPrice = 0.0;
    int defaultLots = 1;
    bool cumulativeDepthVolume = false;
};

struct HotQuoteTrade {
    bool isBuy = false;
    unsigned orderTypeBit = 0;
    double price = 0.0;
    int quantity = 0;
};

// Bid columns sell and ask columns buy; a Px column proposes the instrument's default limit type, a Vol
// or Total column its default market type. The price is the row's price on the clicked side (else the
// fallback), on the instrument's tick and decimals. The quantity: the default lots on a Px column; on a
// Vol column the sum of the column down to the clicked row when depth volumes are cumulated, else the
// default lots; on a Total column the clicked total. A quantity that comes out as zero (an empty level)
// proposes the default lots. Nothing for a column that is not a bid/ask column.
std::optional<HotQuoteTrade> hotQuoteTrade(const SecurityDefinition& definition, const HotQuoteClick& click);
