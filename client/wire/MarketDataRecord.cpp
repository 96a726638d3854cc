/*
 * Merges partial quote updates into one stored quote per instrument, notes which values really
 * changed, and turns the stored quote back into a full update. Prices and quantities are named
 * fields in an update but arrays in the record, so small pointer tables in change-bit order link
 * the two; the depth arrays match entry for entry. The change mask describes only the latest
 * merge, so it has to be read before the next one.
 */
#include "client/wire/InstrumentRecords.h"

#include <cstring>
#include <stdexcept>

namespace {

// The seven prices and four quantities of an update in the order of their change bits.
const float* updatePrice(const MarketDataUpdate& u, int k) {
    // Position k belongs to bit k + 1, so entry 5 is LastPx at bit 6. The table in toSnapshot must
    // keep the same order.
    const float* prices[7] = {&u.Opening, &u.High, &u.Low, &u.RefPx, &u.YDSP, &u.LastPx, &u.Closing};
    return prices[k];
}

const std::int32_t* updateQuantity(const MarketDataUpdate& u, int k) {
    const std::int32_t* quantities[4] = {&u.ExtraQty1, &u.ExtraQty2, &u.LastVol, &u.TotalVol};
    return quantities[k];
}

// Index into the ten depth entries: ask level n is entry n + 4, any other side's level n entry 5 - n.
int depthEntry(char side, int level) {
    // Without this check, bid level 0 would land on entry 5, the best ask, and ask level 6 on
    // entry 10, past the end.
    if (level < 1 || level > 5) {
        throw std::out_of_range("position is out of range");
    }
    return side == '2' ? level + 4 : 5 - level;
}

} // namespace

MarketDataRecord::MarketDataRecord(std::uint32_t instrumentID) : InstrumentID(instrumentID) {}

// The update's SecurityID is not compared with InstrumentID, so the caller must pick the right
// record. Time has no bit: an update that moves only Time leaves the mask empty.
void MarketDataRecord::update(const MarketDataUpdate& u) {
    ChangedMask.reset();
    Time = u.Time;
    const std::bitset<32> present(u.ChangeBits);
    if (present.test(kMdBitStatus) && u.Status != Status) {
        Status = u.Status;
        ChangedMask.set(kMdBitStatus);
    }
    for (int k = 0; k < 7; ++k) {
        const int bit = kMdBitFirstPrice + k;
        // The presence test comes first because an absent field holds zero and would otherwise
        // wipe the stored price.
        if (present.test(bit) && *updatePrice(u, k) != Prices[k]) {
            Prices[k] = *updatePrice(u, k);
            ChangedMask.set(bit);
        }
    }
    for (int k = 0; k < 4; ++k) {
        const int bit = kMdBitFirstQuantity + k;
        if (present.test(bit) && *updateQuantity(u, k) != Quantities[k]) {
            Quantities[k] = *updateQuantity(u, k);
            ChangedMask.set(bit);
        }
    }
    // Price and volume of an entry change independently: entry 4, the best bid, uses bits 16 and
    // 26.
    for (int k = 0; k < kDepthEntries; ++k) {
        const int priceBit = kMdBitFirstDepthPrice + k;
        if (present.test(priceBit) && u.DepthPrices[k] != DepthPrices[k]) {
            DepthPrices[k] = u.DepthPrices[k];
            ChangedMask.set(priceBit);
        }
        const int volumeBit = kMdBitFirstDepthVolume + k;
        if (present.test(volumeBit) && u.DepthVolumes[k] != DepthVolumes[k]) {
            DepthVolumes[k] = u.DepthVolumes[k];
            ChangedMask.set(volumeBit);
        }
    }
}

float MarketDataRecord::getPrice(int k) const {
    if (k < 0 || k >= 7) {
        throw std::out_of_range("position is out of range");
    }
    return Prices[k];
}

std::int32_t MarketDataRecord::getQuantity(int k) const {
    if (k < 0 || k >= 4) {
        throw std::out_of_range("position is out of range");
    }
    return Quantities[k];
}

float MarketDataRecord::getDepthPrice(char side, int level) const {
    return DepthPrices[depthEntry(side, level)];
}

std::int32_t MarketDataRecord::getDepthVolume(char side, int level) const {
    return DepthVolumes[depthEntry(side, level)];
}

MarketDataUpdate MarketDataRecord::toSnapshot() const {
    MarketDataUpdate u;
    // Zeroing also covers the padding after the char members.
    std::memset(&u, 0, sizeof u);
    u.MsgType = 'W';
    u.SecurityID = InstrumentID;
    u.Time = Time;
    // Values never received are marked present too and go out with their initial contents.
    u.ChangeBits = 0xFFFFFFFFu;
    u.Status = Status;
    float* prices[7] = {&u.Opening, &u.High, &u.Low, &u.RefPx, &u.YDSP, &u.LastPx, &u.Closing};
    for (int k = 0; k < 7; ++k) {
        *prices[k] = Prices[k];
    }
    std::int32_t* quantities[4] = {&u.ExtraQty1, &u.ExtraQty2, &u.LastVol, &u.TotalVol};
    for (int k = 0; k < 4; ++k) {
        *quantities[k] = Quantities[k];
    }
    std::memcpy(u.DepthPrices, DepthPrices, sizeof DepthPrices);
    std::memcpy(u.DepthVolumes, DepthVolumes, sizeof DepthVolumes);
    return u;
}
