// Field lists of the instrument, market data, bar and tick records: one list per record drives its encoder
// and its decoder.

#include "client/wire/WireFields.h"

namespace {

// Close comes before High and Low. All six values are four bytes wide, so a swapped pair would
// still decode without an error and merely yield wrong bars. The bar templates below find this
// overload by ordinary lookup, which sees only earlier declarations.
template <class Io, FieldsOf<BarRecord> R> void fields(Io& io, R& b) {
    io.field(b.Time);
    io.field(b.Open);
    io.field(b.Close);
    io.field(b.High);
    io.field(b.Low);
    io.field(b.Volume);
}

// The value fields of a market-data update by change bit: the status byte, then 31 four-byte values.
enum class MdKind { Status, Float, Int };

// Bit 0 is taken out first: it would otherwise end as Float, and mdFloat would index its depth
// array at -12. At the borders, bit 7 is Float, 8 and 11 are Int, 12 and 21 are Float, 22 is Int.
MdKind mdKind(int bit) {
    if (bit == kMdBitStatus) {
        return MdKind::Status;
    }
    if ((bit >= kMdBitFirstQuantity && bit < kMdBitFirstDepthPrice) || bit >= kMdBitFirstDepthVolume) {
        return MdKind::Int;
    }
    return MdKind::Float;
}

// U is MarketDataUpdate or const MarketDataUpdate.
template <class U> auto mdFloat(U& u, int bit) -> decltype(&u.Opening) {
    // The default serves bits 12 to 21, giving entries 0 to 9. The bit is not range-checked here,
    // so mdKind must have classed it as Float. A const record yields a pointer to const.
    switch (bit) {
    case 1:
        return &u.Opening;
    case 2:
        return &u.High;
    case 3:
        return &u.Low;
    case 4:
        return &u.RefPx;
    case 5:
        return &u.YDSP;
    case 6:
        return &u.LastPx;
    case 7:
        return &u.Closing;
    default:
        return &u.DepthPrices[bit - kMdBitFirstDepthPrice];
    }
}

// Bits 22 to 31 reach the default and give entries 0 to 9; mdKind must have classed the bit as
// Int.
template <class U> auto mdInt(U& u, int bit) -> decltype(&u.ExtraQty1) {
    switch (bit) {
    case 8:
        return &u.ExtraQty1;
    case 9:
        return &u.ExtraQty2;
    case 10:
        return &u.LastVol;
    case 11:
        return &u.TotalVol;
    default:
        return &u.DepthVolumes[bit - kMdBitFirstDepthVolume];
    }
}

template <class Io, FieldsOf<SecurityDefinition> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.RequestID);
    io.field(r.ExchangeID);
    io.field(r.SecurityType);
    io.field(r.DecimalPlace);
    io.field(r.TickSize);
    io.field(r.TickValue);
    io.field(r.StrikePrice);
    io.field(r.VersionNumber);
    io.field(r.GroupID);
    io.field(r.SecurityID);
    io.field(r.ExpireDate);
    io.field(r.OrdTypeMask);
    io.text(r.Symbol);
    io.text(r.Currency);
    io.text(r.InstrumentCode);
    io.text(r.ExchSecurityID);
    io.text(r.SecurityExchange);
    // Never more legs than the record holds: a count above the leg array keeps the first kMaxLegs legs and
    // says so in LegNumber; 0 or less means none.
    const int legs = io.count(r.LegNumber, kMaxLegs, ListOverflow::Clip);
    // The legs end the record, so clipping cannot shift a later field: a LegNumber of 40 gives 32
    // passes and nothing follows them.
    for (int i = 0; i < legs; ++i) {
        io.field(r.Legs[i].SecurityID);
        io.field(r.Legs[i].PriceFactor);
        io.field(r.Legs[i].LegRatio);
    }
}

template <class Io, FieldsOf<MarketDataUpdate> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.SecurityID);
    io.field(r.Time);
    io.field(r.ChangeBits);
    // ChangeBits must be handled before this loop because it decides which values follow, in
    // rising bit order. For 0x441 (bits 0, 6 and 10) these are Status, LastPx and LastVol. The
    // loop ends once io is no longer ok.
    for (int bit = 0; bit < 32 && io.ok(); ++bit) {
        if ((r.ChangeBits & (1u << bit)) == 0) {
            continue;
        }
        switch (mdKind(bit)) {
        case MdKind::Status:
            io.field(r.Status);
            break;
        case MdKind::Float:
            io.field(*mdFloat(r, bit));
            break;
        case MdKind::Int:
            io.field(*mdInt(r, bit));
            break;
        }
    }
}

template <class Io, FieldsOf<BarData> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.BarDataType);
    io.field(r.Completed);
    io.field(r.RequestID);
    io.field(r.Instrument);
    io.field(r.Unused);
    // Bar lists keep their first kMaxBars bars; the count says how many the record holds.
    const int n = io.count(r.ItemNumber, kMaxBars, ListOverflow::Clip);
    for (int i = 0; i < n; ++i) {
        fields(io, r.Bars[i]);
    }
}

template <class Io, FieldsOf<TickData> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Completed);
    io.field(r.RequestID);
    io.field(r.Instrument);
    io.field(r.UpdateTime);
    // Unlike the bar list, a count above the limit drops the whole list: 240 ticks are all taken,
    // 241 give none.
    const int n = io.count(r.ItemNumber, kMaxTicks, ListOverflow::Drop);
    for (int i = 0; i < n; ++i) {
        io.field(r.Ticks[i].Time);
        io.field(r.Ticks[i].Price);
        io.field(r.Ticks[i].Volume);
    }
}

template <class Io, FieldsOf<BarSummary> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.ChangeBits);
    io.field(r.SecurityID);
    for (int i = 0; i < kBarSummarySlots && io.ok(); ++i) {
        // A clear bit leaves its slot untouched. With ChangeBits 0x21, two bars follow, for slots
        // 0 and 5.
        if (r.ChangeBits & (1u << i)) {
            fields(io, r.Bars[i]);
        }
    }
}

template <class Io, FieldsOf<BarDataRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.BarType);
    io.field(r.RequestType);
    io.field(r.RequestID);
    io.field(r.InstrumentID);
    io.field(r.StartTime);
    io.field(r.EndTime);
    io.field(r.Count);
    io.field(r.SortOrder);
    io.field(r.Subscribe);
}

template <class Io, FieldsOf<TickDataRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.RequestType);
    io.field(r.RequestID);
    io.field(r.InstrumentID);
    io.field(r.StartTime);
    io.field(r.EndTime);
    io.field(r.Count);
    io.field(r.SortOrder);
}

} // namespace

// BarRecord has a field list but no line here, since it travels only inside BarData and
// BarSummary.
QUORVEX_WIRE_CODEC(SecurityDefinition)
QUORVEX_WIRE_CODEC(MarketDataUpdate)
QUORVEX_WIRE_CODEC(BarData)
QUORVEX_WIRE_CODEC(TickData)
QUORVEX_WIRE_CODEC(BarSummary)
QUORVEX_WIRE_CODEC(BarDataRequest)
QUORVEX_WIRE_CODEC(TickDataRequest)
