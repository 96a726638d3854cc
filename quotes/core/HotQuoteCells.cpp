/*
 * Formats a quote into cell texts, tells which of them changed since the last refresh, and turns a
 * click on those texts into a proposed trade. hotQuoteTexts builds the full set from a record;
 * HotQuoteTextCache::update calls it for a fresh start and otherwise remakes just the texts whose
 * fields differ from the record it kept. The two paths repeat the same rules for blanks, totals
 * and field indexes, so a change to one must be made in the other. hotQuotePriceMove and
 * hotQuoteTrade work on the finished texts, so they see prices at the precision shown.
 */
#include "quotes/core/HotQuoteCells.h"

#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "quotes/core/HotQuoteColumns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The text itself when it reads as a number other than zero, else empty: what valueTextOrDefault(text,
// QString()) answers, without its copies (the board asks it for every text of every quote).
QString numberTextOrEmpty(QString text) {
    // Zeros, points and commas alone leave the text empty, so "0.00" goes blank. A minus sign
    // counts as non-zero, so "-0.00" is kept. A character outside this set, such as a letter of
    // "nan" or "inf", empties the result at once.
    bool nonZero = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'0' || u == u'.' || u == u',') {
            continue;
        }
        if ((u >= u'1' && u <= u'9') || u == u'-') {
            nonZero = true;
            continue;
        }
        return QString();
    }
    return nonZero ? text : QString();
}

// The price format of one instrument: the "%0.Nf" of the instrument's decimals. QString::number writes the
// same digits as that format (both are Qt's own conversion) for a third of its cost.
class PriceFormat {
public:
    // A negative number of decimals is taken as 0. With 2 decimals 12.5 gives "12.50", while 0.004
    // gives "0.00" and so an empty text.
    explicit PriceFormat(signed char decimalPlace) : m_decimals(std::max<int>(0, decimalPlace)) {}
    QString text(float price) const {
        return numberTextOrEmpty(QString::number(static_cast<double>(price), 'f', m_decimals));
    }

private:
    int m_decimals;
};

// A text of the form [-]digits[.digits] of at most 15 digits, as the integer of its digits and the number
// of its decimals; an empty text reads 0. False for any other text.
bool readShortDecimal(const QString& text, std::int64_t& digits, int& decimals) {
    // "-12.50" comes out as digits -1250 with 2 decimals. The outputs may be half filled when the
    // answer is false, so callers use them only after true.
    digits = 0;
    decimals = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    if (negative) {
        ++i;
    }
    int count = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= u'0' && u <= u'9') {
            // Leading zeros count towards the 15 digits too. The cap keeps the product below well
            // inside 64 bits.
            if (++count > 15) {
                return false;
            }
            digits = digits * 10 + (u - u'0');
            decimals += point ? 1 : 0;
        } else if (u == u'.' && !point && count > 0) {
            // A point needs a digit before it, so ".5" is refused, as is a second point.
            point = true;
        } else {
            return false;
        }
    }
    if (n > 0 && (count == 0 || (point && decimals == 0))) {
        return false; // "-", "-." or "1.": left to the general reading
    }
    if (negative) {
        digits = -digits;
    }
    return true;
}

} // namespace

QString hotQuotePriceText(signed char decimalPlace, float price) {
    return PriceFormat(decimalPlace).text(price);
}

QString hotQuoteQuantityText(std::int32_t quantity) {
    // Only zero goes blank; a negative quantity keeps its text and therefore also enters the
    // totals.
    return quantity == 0 ? QString() : QString::number(quantity);
}

std::optional<HotQuoteChange> hotQuoteChange(float lastPx, float ydsp) {
    // The instrument's decimals are not known here, so the test for zero is made on six
    // significant digits instead of on the text the price cell shows.
    const QString last = numberTextOrEmpty(QString::number(lastPx, 'g', 6));
    const QString settlement = numberTextOrEmpty(QString::number(ydsp, 'g', 6));
    if (last.isEmpty() || settlement.isEmpty()) {
        return std::nullopt;
    }
    // Last 101.5 against 100 gives 1.5 * 100 / 100, shown as "1.50% ↑". Last -2 against -4 gives
    // "50.00% ↑", because the size comes from absolute values and the arrow from the plain
    // comparison. Equal prices give "0.00% ↓", as up needs a strictly higher last price.
    const double percent = std::fabs(double(lastPx) - double(ydsp)) * 100.0 / std::fabs(double(ydsp));
    HotQuoteChange change;
    change.up = lastPx > ydsp;
    change.text =
        QString::number(percent, 'f', 2) + (change.up ? QStringLiteral("% ↑") : QStringLiteral("% ↓"));
    return change;
}

HotQuoteTexts hotQuoteTexts(const SecurityDefinition& definition, const MarketDataRecord& record,
                            int levels) {
    const PriceFormat format(definition.DecimalPlace);
    HotQuoteTexts texts;
    std::int32_t bidTotal = 0;
    std::int32_t askTotal = 0;
    // The running total is passed by reference and carries from level to level. Quantities 5, 0
    // and 3 give the totals "5", empty and "8": the level without a quantity stays blank but does
    // not break the sum.
    const auto side = [&](HotQuoteSideTexts& out, char code, int level, std::int32_t& total) {
        const std::int32_t volume = record.getDepthVolume(code, level);
        out.vol = hotQuoteQuantityText(volume);
        if (!out.vol.isEmpty()) {
            total += volume;
            out.total = hotQuoteQuantityText(total);
            out.px = format.text(record.getDepthPrice(code, level));
        }
    };
    // More than five levels are cut to the size of the array; levels beyond the requested number
    // keep their empty texts.
    for (int level = 1; level <= std::min(levels, kHotQuoteDepthLevels); ++level) {
        HotQuoteLevelTexts& row = texts.levels[static_cast<std::size_t>(level - 1)];
        side(row.bid, '1', level, bidTotal);
        side(row.ask, '2', level, askTotal);
    }
    // These index numbers tie each text to its field in the record. HotQuoteTextCache::update uses
    // the same ones and must stay in step.
    texts.opening = format.text(record.getPrice(0));
    texts.high = format.text(record.getPrice(1));
    texts.low = format.text(record.getPrice(2));
    texts.refPx = format.text(record.getPrice(3));
    texts.ydsp = format.text(record.getPrice(4));
    texts.lastPx = format.text(record.getPrice(5));
    texts.closing = format.text(record.getPrice(6));
    texts.lastVol = hotQuoteQuantityText(record.getQuantity(2));
    // Unlike the last quantity, a total volume of zero is written as "0".
    texts.totalVol = QString::number(record.getQuantity(3));
    // Going through unsigned char keeps the code from turning negative where char is signed and
    // the status lies above 127.
    texts.statusCode = QString::number(static_cast<int>(static_cast<unsigned char>(record.Status)));
    texts.change = hotQuoteChange(record.getPrice(5), record.getPrice(4));
    return texts;
}

namespace {

// The bits of the texts that differ between a and b.
std::uint64_t differences(const HotQuoteTexts& a, const HotQuoteTexts& b) {
    using namespace HotQuoteText;
    // Each text has a bit of its own, so the caller can tell exactly which cells to touch. A text
    // left out here would be changed in the cache without being reported after a rebuild.
    std::uint64_t changed = 0;
    const auto compare = [&changed](const QString& x, const QString& y, std::uint64_t bit) {
        if (x != y) {
            changed |= bit;
        }
    };
    for (int l = 1; l <= kHotQuoteDepthLevels; ++l) {
        const HotQuoteLevelTexts& x = a.levels[static_cast<std::size_t>(l - 1)];
        const HotQuoteLevelTexts& y = b.levels[static_cast<std::size_t>(l - 1)];
        compare(x.bid.px, y.bid.px, level(l, Bid, Px));
        compare(x.bid.vol, y.bid.vol, level(l, Bid, Vol));
        compare(x.bid.total, y.bid.total, level(l, Bid, Total));
        compare(x.ask.px, y.ask.px, level(l, Ask, Px));
        compare(x.ask.vol, y.ask.vol, level(l, Ask, Vol));
        compare(x.ask.total, y.ask.total, level(l, Ask, Total));
    }
    compare(a.lastPx, b.lastPx, LastPx);
    compare(a.lastVol, b.lastVol, LastVol);
    compare(a.totalVol, b.totalVol, TotalVol);
    compare(a.opening, b.opening, Opening);
    compare(a.high, b.high, High);
    compare(a.low, b.low, Low);
    compare(a.closing, b.closing, Closing);
    compare(a.ydsp, b.ydsp, YDSP);
    compare(a.refPx, b.refPx, RefPx);
    compare(a.statusCode, b.statusCode, StatusCode);
    // The first test catches a change text that appeared or went away. Past it both are set or
    // both are empty, so checking a.change is enough before reading the two values.
    if (a.change.has_value() != b.change.has_value() ||
        (a.change && (a.change->text != b.change->text || a.change->up != b.change->up))) {
        changed |= Change;
    }
    return changed;
}

// Prices are compared by their bits: 0 and -0 print differently.
bool sameBits(float a, float b) {
    // A NaN also equals itself this way, so a field that stays NaN is not formatted again at each
    // refresh.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

} // namespace

std::uint64_t HotQuoteTextCache::update(const SecurityDefinition& definition, const MarketDataRecord& record,
                                        int levels) {
    using namespace HotQuoteText;
    // The field by field path needs texts made from m_record with the same levels and decimals.
    // Going from five levels to one, for example, must blank levels 2 to 5 although no field of
    // the quote changed; the rebuild does that and differences reports them.
    if (!m_valid || levels != m_levels || definition.DecimalPlace != m_decimals) {
        HotQuoteTexts fresh = hotQuoteTexts(definition, record, levels);
        // After a reset the cells may hold anything, so all bits are set even where the new text
        // equals the old one.
        const std::uint64_t changed = m_valid ? differences(m_texts, fresh) : All;
        m_texts = std::move(fresh);
        m_record = record;
        m_levels = levels;
        m_decimals = definition.DecimalPlace;
        m_valid = true;
        return changed;
    }
    // The format is built only when a price has to be written.
    std::optional<PriceFormat> priceFormat;
    const auto format = [&](float price) {
        if (!priceFormat) {
            priceFormat.emplace(m_decimals);
        }
        return priceFormat->text(price);
    };
    std::uint64_t changed = 0;
    const auto store = [&changed](QString& slot, QString text, std::uint64_t bit) {
        // A field may change without its text changing: at two decimals 1.001 and 1.002 both show
        // "1.00", and no bit is set.
        if (slot != text) {
            slot = std::move(text);
            changed |= bit;
        }
    };
    // A level's Px shows when its quantity does, its Total sums the quantities down to it: each is made
    // again only when what it depends on changed.
    const int shown = std::min(levels, kHotQuoteDepthLevels);
    for (const int side : {Bid, Ask}) {
        const char code = side == Bid ? '1' : '2';
        std::int32_t total = 0;
        // Once set, this stays set for the deeper levels of the side, since their totals include
        // the changed quantity. When 5, 3, 2 becomes 5, 4, 2, level 1 is left alone, the total of
        // level 2 goes from 8 to 9 and that of level 3 from 10 to 11.
        bool volumeAboveChanged = false;
        for (int l = 1; l <= shown; ++l) {
            HotQuoteLevelTexts& row = m_texts.levels[static_cast<std::size_t>(l - 1)];
            HotQuoteSideTexts& out = side == Bid ? row.bid : row.ask;
            const std::int32_t volume = record.getDepthVolume(code, l);
            const bool volumeChanged = volume != m_record.getDepthVolume(code, l);
            volumeAboveChanged = volumeAboveChanged || volumeChanged;
            if (volumeChanged) {
                store(out.vol, hotQuoteQuantityText(volume), level(l, side, Vol));
            }
            // Read after the quantity text has been stored, so it describes the new record and not
            // the old one.
            const bool hasVolume = !out.vol.isEmpty();
            if (hasVolume) {
                // Added even when nothing changed at this level, because a deeper level may need
                // the full sum.
                total += volume;
            }
            if (volumeAboveChanged) {
                store(out.total, hasVolume ? hotQuoteQuantityText(total) : QString(), level(l, side, Total));
            }
            const float price = record.getDepthPrice(code, l);
            // The quantity matters here as well: when it goes from 0 to 5 the price has to appear
            // though its own bits are the same, and when it drops to 0 the price has to go.
            if (volumeChanged || !sameBits(price, m_record.getDepthPrice(code, l))) {
                store(out.px, hasVolume ? format(price) : QString(), level(l, side, Px));
            }
        }
    }
    const auto price = [&](int k, QString& slot, std::uint64_t bit) {
        // Compares the new record with the kept one, so m_record must still hold the previous
        // quote at this point.
        if (!sameBits(record.getPrice(k), m_record.getPrice(k))) {
            store(slot, format(record.getPrice(k)), bit);
        }
    };
    price(0, m_texts.opening, Opening);
    price(1, m_texts.high, High);
    price(2, m_texts.low, Low);
    price(3, m_texts.refPx, RefPx);
    price(4, m_texts.ydsp, YDSP);
    price(5, m_texts.lastPx, LastPx);
    price(6, m_texts.closing, Closing);
    if (record.getQuantity(2) != m_record.getQuantity(2)) {
        store(m_texts.lastVol, hotQuoteQuantityText(record.getQuantity(2)), LastVol);
    }
    if (record.getQuantity(3) != m_record.getQuantity(3)) {
        store(m_texts.totalVol, QString::number(record.getQuantity(3)), TotalVol);
    }
    if (record.Status != m_record.Status) {
        store(m_texts.statusCode,
              QString::number(static_cast<int>(static_cast<unsigned char>(record.Status))), StatusCode);
    }
    // The change depends on both prices, so a move of either one makes it again. It is compared by
    // hand because the direction counts as well as the text.
    if (!sameBits(record.getPrice(5), m_record.getPrice(5)) ||
        !sameBits(record.getPrice(4), m_record.getPrice(4))) {
        std::optional<HotQuoteChange> change = hotQuoteChange(record.getPrice(5), record.getPrice(4));
        if (change.has_value() != m_texts.change.has_value() ||
            (change && (change->text != m_texts.change->text || change->up != m_texts.change->up))) {
            m_texts.change = std::move(change);
            changed |= Change;
        }
    }
    // Replaced last, since the comparisons above all read the previous quote from it.
    m_record = record;
    return changed;
}

int hotQuotePriceMove(const QString& previousText, const QString& newText) {
    // The board's own price texts are short decimals: compared digit for digit, which orders them as their
    // values do (at 15 digits no two decimals read as the same double), without the cost of reading them.
    std::int64_t previousDigits = 0;
    std::int64_t newDigits = 0;
    int previousDecimals = 0;
    int newDecimals = 0;
    if (readShortDecimal(previousText, previousDigits, previousDecimals) &&
        readShortDecimal(newText, newDigits, newDecimals)) {
        // Brought to the same number of decimals, as long as that stays within 18 digits.
        constexpr std::int64_t kLimit = 100'000'000'000'000'000; // 10^17: times 10 still fits
        bool fits = true;
        const auto scale = [&fits](std::int64_t& digits, int from, int to) {
            for (; from < to; ++from) {
                // Checked before each multiplication, so the value cannot overflow; giving up
                // sends both texts to the general reading below.
                if (digits >= kLimit || digits <= -kLimit) {
                    fits = false;
                    return;
                }
                digits *= 10;
            }
        };
        // At most one of the two calls does any work, as the text with fewer decimals is the one
        // scaled. For "101.5" against "101.25", 1015 becomes 10150 and is compared with 10125, so
        // the answer is 2.
        scale(previousDigits, previousDecimals, newDecimals);
        scale(newDigits, newDecimals, previousDecimals);
        if (fits) {
            return newDigits > previousDigits ? 1 : newDigits < previousDigits ? 2 : 0;
        }
    }
    const double previous = previousText.toDouble();
    const double now = newText.toDouble();
    if (now > previous) {
        return 1;
    }
    if (now < previous) {
        return 2;
    }
    return 0;
}

std::optional<HotQuoteTrade> hotQuoteTrade(const SecurityDefinition& definition, const HotQuoteClick& click) {
    using namespace HotQuoteColumn;
    // Past this test the column is exactly one bid or ask bit, which the mask and the equality
    // tests below rely on.
    if (!isBidAskColumn(click.column)) {
        return std::nullopt;
    }
    HotQuoteTrade trade;
    trade.isBuy = (click.column & (AskPx | AskVol | AskTotal)) != 0;
    const bool priceColumn = click.column == BidPx || click.column == AskPx;
    trade.orderTypeBit = defaultOrderTypeBit(!priceColumn, definition.OrdTypeMask);

    // The shown text is preferred to the raw market price, so the proposal starts from the price
    // in the clicked row.
    double price = click.priceText.isEmpty() ? click.fallbackPrice : click.priceText.toDouble();
    // The tick comes first and the decimals last, so the result ends at the instrument's number of
    // decimals.
    price = roundToDecimals(definition.DecimalPlace, roundToTick(price, definition.TickSize));
    trade.price = price;

    int quantity = click.defaultLots;
    if (click.column == BidVol || click.column == AskVol) {
        if (click.cumulativeDepthVolume) {
            quantity = 0;
            // An empty text converts to 0, so "5", empty and "3" give 8.
            for (const QString& text : click.columnTexts) {
                quantity += text.toInt();
            }
        }
    } else if (click.column == BidTotal || click.column == AskTotal) {
        // The Total column already holds running sums, so the last text, that of the clicked row,
        // is the whole amount. Adding the texts up would count the upper levels several times.
        quantity = click.columnTexts.empty() ? 0 : click.columnTexts.back().toInt();
    }
    // Negative sums fall back to the default lots as well, not just zero.
    trade.quantity = quantity > 0 ? quantity : click.defaultLots;
    return trade;
}
