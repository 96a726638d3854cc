#include "quotes/core/HotQuoteCells.h"

#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "quotes/core/HotQuoteColumns.h"

#include <algorithm>
#include <cmath>

namespace {

// The price format of one instrument, built once per refresh.
class PriceFormat {
public:
    explicit PriceFormat(signed char decimalPlace) : m_format(decimalFormat(decimalPlace).toLatin1()) {}
    QString text(float price) const {
        return valueTextOrDefault(formatFloat(m_format.constData(), price), QString());
    }

private:
    QByteArray m_format;
};

} // namespace

QString hotQuotePriceText(signed char decimalPlace, float price) {
    return PriceFormat(decimalPlace).text(price);
}

QString hotQuoteQuantityText(std::int32_t quantity) {
    return valueTextOrDefault(QString::number(quantity), QString());
}

std::optional<HotQuoteChange> hotQuoteChange(float lastPx, float ydsp) {
    const QString last = valueTextOrDefault(QString::number(lastPx, 'g', 6), QString());
    const QString settlement = valueTextOrDefault(QString::number(ydsp, 'g', 6), QString());
    if (last.isEmpty() || settlement.isEmpty()) {
        return std::nullopt;
    }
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
    const auto side = [&](HotQuoteSideTexts& out, char code, int level, std::int32_t& total) {
        const std::int32_t volume = record.getDepthVolume(code, level);
        out.vol = hotQuoteQuantityText(volume);
        if (!out.vol.isEmpty()) {
            total += volume;
            out.total = hotQuoteQuantityText(total);
            out.px = format.text(record.getDepthPrice(code, level));
        }
    };
    for (int level = 1; level <= std::min(levels, kHotQuoteDepthLevels); ++level) {
        HotQuoteLevelTexts& row = texts.levels[static_cast<std::size_t>(level - 1)];
        side(row.bid, '1', level, bidTotal);
        side(row.ask, '2', level, askTotal);
    }
    texts.opening = format.text(record.getPrice(0));
    texts.high = format.text(record.getPrice(1));
    texts.low = format.text(record.getPrice(2));
    texts.refPx = format.text(record.getPrice(3));
    texts.ydsp = format.text(record.getPrice(4));
    texts.lastPx = format.text(record.getPrice(5));
    texts.closing = format.text(record.getPrice(6));
    texts.lastVol = hotQuoteQuantityText(record.getQuantity(2));
    texts.totalVol = QString::number(record.getQuantity(3));
    texts.statusCode = QString::number(static_cast<int>(static_cast<unsigned char>(record.Status)));
    texts.change = hotQuoteChange(record.getPrice(5), record.getPrice(4));
    return texts;
}

int hotQuotePriceMove(const QString& previousText, const QString& newText) {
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
    if (!isBidAskColumn(click.column)) {
        return std::nullopt;
    }
    HotQuoteTrade trade;
    trade.isBuy = (click.column & (AskPx | AskVol | AskTotal)) != 0;
    const bool priceColumn = click.column == BidPx || click.column == AskPx;
    trade.orderTypeBit = defaultOrderTypeBit(!priceColumn, definition.OrdTypeMask);

    double price = click.priceText.isEmpty() ? click.fallbackPrice : click.priceText.toDouble();
    price = roundToDecimals(definition.DecimalPlace, roundToTick(price, definition.TickSize));
    trade.price = price;

    int quantity = click.defaultLots;
    if (click.column == BidVol || click.column == AskVol) {
        if (click.cumulativeDepthVolume) {
            quantity = 0;
            for (const QString& text : click.columnTexts) {
                quantity += text.toInt();
            }
        }
    } else if (click.column == BidTotal || click.column == AskTotal) {
        quantity = click.columnTexts.empty() ? 0 : click.columnTexts.back().toInt();
    }
    trade.quantity = quantity > 0 ? quantity : click.defaultLots;
    return trade;
}
