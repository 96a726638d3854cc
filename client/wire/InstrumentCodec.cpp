// Encoders and decoders of the instrument, market data, bar and tick records.

#include "client/wire/WireCodec.h"

#include <algorithm>

namespace {

void encodeBar(ACE_OutputCDR& out, const BarRecord& b) {
    writeCdrU32(out, b.Time);
    writeCdrFloat(out, b.Open);
    writeCdrFloat(out, b.Close);
    writeCdrFloat(out, b.High);
    writeCdrFloat(out, b.Low);
    writeCdrI32(out, b.Volume);
}

void decodeBar(ACE_InputCDR& in, BarRecord& b) {
    readCdrU32(in, b.Time);
    readCdrFloat(in, b.Open);
    readCdrFloat(in, b.Close);
    readCdrFloat(in, b.High);
    readCdrFloat(in, b.Low);
    readCdrI32(in, b.Volume);
}

// The value fields of a market-data update by change bit: the status byte, then 31 four-byte values.
enum class MdKind { Status, Float, Int };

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

} // namespace

ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinition& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.RequestID);
    writeCdrOctet(out, static_cast<std::uint8_t>(r.ExchangeID));
    writeCdrChar(out, r.SecurityType);
    writeCdrOctet(out, static_cast<std::uint8_t>(r.DecimalPlace));
    writeCdrFloat(out, r.TickSize);
    writeCdrFloat(out, r.TickValue);
    writeCdrFloat(out, r.StrikePrice);
    writeCdrU32(out, r.VersionNumber);
    writeCdrU32(out, r.GroupID);
    writeCdrU32(out, r.SecurityID);
    writeCdrU32(out, r.ExpireDate);
    writeCdrU32(out, r.OrdTypeMask);
    writeCdrString(out, r.Symbol, sizeof r.Symbol);
    writeCdrString(out, r.Currency, sizeof r.Currency);
    writeCdrString(out, r.InstrumentCode, sizeof r.InstrumentCode);
    writeCdrString(out, r.ExchSecurityID, sizeof r.ExchSecurityID);
    writeCdrString(out, r.SecurityExchange, sizeof r.SecurityExchange);
    // Never more legs than the record holds.
    const int legs = std::clamp<int>(r.LegNumber, 0, kMaxLegs);
    writeCdrOctet(out, static_cast<std::uint8_t>(r.LegNumber > kMaxLegs ? kMaxLegs : r.LegNumber));
    for (int i = 0; i < legs; ++i) {
        writeCdrU32(out, r.Legs[i].SecurityID);
        writeCdrDouble(out, r.Legs[i].PriceFactor);
        writeCdrOctet(out, static_cast<std::uint8_t>(r.Legs[i].LegRatio));
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, SecurityDefinition& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.RequestID);
    readCdrI8(in, r.ExchangeID);
    readCdrChar(in, r.SecurityType);
    readCdrI8(in, r.DecimalPlace);
    readCdrFloat(in, r.TickSize);
    readCdrFloat(in, r.TickValue);
    readCdrFloat(in, r.StrikePrice);
    readCdrU32(in, r.VersionNumber);
    readCdrU32(in, r.GroupID);
    readCdrU32(in, r.SecurityID);
    readCdrU32(in, r.ExpireDate);
    readCdrU32(in, r.OrdTypeMask);
    readCdrString(in, r.Symbol, sizeof r.Symbol);
    readCdrString(in, r.Currency, sizeof r.Currency);
    readCdrString(in, r.InstrumentCode, sizeof r.InstrumentCode);
    readCdrString(in, r.ExchSecurityID, sizeof r.ExchSecurityID);
    readCdrString(in, r.SecurityExchange, sizeof r.SecurityExchange);
    if (!readCdrI8(in, r.LegNumber)) {
        return in;
    }
    // A count above the leg array keeps the first kMaxLegs legs and says so in LegNumber; 0 or less means
    // none.
    if (r.LegNumber > kMaxLegs) {
        r.LegNumber = kMaxLegs;
    }
    for (int i = 0; i < r.LegNumber; ++i) {
        readCdrU32(in, r.Legs[i].SecurityID);
        readCdrDouble(in, r.Legs[i].PriceFactor);
        readCdrI8(in, r.Legs[i].LegRatio);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataUpdate& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.SecurityID);
    writeCdrU32(out, r.Time);
    writeCdrU32(out, r.ChangeBits);
    for (int bit = 0; bit < 32; ++bit) {
        if ((r.ChangeBits & (1u << bit)) == 0) {
            continue;
        }
        switch (mdKind(bit)) {
        case MdKind::Status:
            writeCdrChar(out, r.Status);
            break;
        case MdKind::Float:
            writeCdrFloat(out, *mdFloat(r, bit));
            break;
        case MdKind::Int:
            writeCdrI32(out, *mdInt(r, bit));
            break;
        }
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, MarketDataUpdate& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.SecurityID);
    readCdrU32(in, r.Time);
    if (!readCdrU32(in, r.ChangeBits)) {
        return in;
    }
    for (int bit = 0; bit < 32 && in.good_bit(); ++bit) {
        if ((r.ChangeBits & (1u << bit)) == 0) {
            continue;
        }
        switch (mdKind(bit)) {
        case MdKind::Status:
            readCdrChar(in, r.Status);
            break;
        case MdKind::Float:
            readCdrFloat(in, *mdFloat(r, bit));
            break;
        case MdKind::Int:
            readCdrI32(in, *mdInt(r, bit));
            break;
        }
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarData& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxBars);
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.BarDataType);
    writeCdrChar(out, r.Completed);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.Instrument);
    writeCdrU32(out, r.Unused);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        encodeBar(out, r.Bars[i]);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, BarData& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.BarDataType);
    readCdrChar(in, r.Completed);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.Instrument);
    readCdrU32(in, r.Unused);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    // Bar lists keep their first kMaxBars bars; the count says how many the record holds.
    if (r.ItemNumber > kMaxBars) {
        r.ItemNumber = kMaxBars;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        decodeBar(in, r.Bars[i]);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickData& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxTicks);
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Completed);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.Instrument);
    writeCdrU32(out, r.UpdateTime);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        writeCdrU32(out, r.Ticks[i].Time);
        writeCdrFloat(out, r.Ticks[i].Price);
        writeCdrI32(out, r.Ticks[i].Volume);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, TickData& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Completed);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.Instrument);
    readCdrU32(in, r.UpdateTime);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    if (r.ItemNumber > kMaxTicks) {
        r.ItemNumber = 0;
        return in;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        readCdrU32(in, r.Ticks[i].Time);
        readCdrFloat(in, r.Ticks[i].Price);
        readCdrI32(in, r.Ticks[i].Volume);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarSummary& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrOctet(out, r.ChangeBits);
    writeCdrU32(out, r.SecurityID);
    for (int i = 0; i < kBarSummarySlots; ++i) {
        if (r.ChangeBits & (1u << i)) {
            encodeBar(out, r.Bars[i]);
        }
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, BarSummary& r) {
    readCdrChar(in, r.MsgType);
    readCdrOctet(in, r.ChangeBits);
    readCdrU32(in, r.SecurityID);
    for (int i = 0; i < kBarSummarySlots && in.good_bit(); ++i) {
        if (r.ChangeBits & (1u << i)) {
            decodeBar(in, r.Bars[i]);
        }
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarDataRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.BarType);
    writeCdrChar(out, r.RequestType);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrU32(out, r.StartTime);
    writeCdrU32(out, r.EndTime);
    writeCdrU16(out, r.Count);
    writeCdrOctet(out, r.SortOrder);
    writeCdrOctet(out, r.Subscribe);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, BarDataRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.BarType);
    readCdrChar(in, r.RequestType);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.InstrumentID);
    readCdrU32(in, r.StartTime);
    readCdrU32(in, r.EndTime);
    readCdrU16(in, r.Count);
    readCdrOctet(in, r.SortOrder);
    readCdrOctet(in, r.Subscribe);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickDataRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.RequestType);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrU32(out, r.StartTime);
    writeCdrU32(out, r.EndTime);
    writeCdrU16(out, r.Count);
    writeCdrOctet(out, r.SortOrder);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, TickDataRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.RequestType);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.InstrumentID);
    readCdrU32(in, r.StartTime);
    readCdrU32(in, r.EndTime);
    readCdrU16(in, r.Count);
    readCdrOctet(in, r.SortOrder);
    return in;
}
