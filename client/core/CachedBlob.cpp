/*
 * Turns a scrambled cache row back into values: unscrambleBlob restores the bytes in place, then
 * an unpack function copies the fields out from fixed offsets, after checking the length once.
 */
#include "client/core/CachedBlob.h"

#include <QtEndian>

#include <cstring>

namespace {

float floatAt(const char* p) {
    // Reading the bits as an integer first gets the byte order right on any host; memcpy then
    // turns them into a float without breaking the aliasing rules.
    const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t intAt(const char* p) {
    return qFromLittleEndian<std::int32_t>(p);
}

} // namespace

void unscrambleBlob(char* bytes, int length) {
    if (bytes == nullptr) {
        return;
    }
    for (int i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ kBlobScrambleText[i % kBlobScrambleKeyLength]);
    }
}

bool unpackBarBlob(const char* blob, int length, BarRecord* bar) {
    if (blob == nullptr || bar == nullptr || length < kBarBlobLength) {
        return false;
    }
    bar->Open = floatAt(blob);
    bar->Close = floatAt(blob + 4);
    bar->High = floatAt(blob + 8);
    bar->Low = floatAt(blob + 12);
    bar->Volume = intAt(blob + 16);
    return true;
}

bool unpackTickBlob(const char* blob, int length, TickRecord* tick) {
    if (blob == nullptr || tick == nullptr || length < kTickBlobLength) {
        return false;
    }
    tick->Price = floatAt(blob);
    tick->Volume = intAt(blob + 4);
    return true;
}
