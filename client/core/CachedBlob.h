#pragma once
// The values of the bar and tick cache databases: each row's BinaryData is a small little-endian blob,
// scrambled with the program's fixed 4-byte key. The row's timestamp, not the blob, gives the time.
//
// Rows come from files on disk, so every reader checks the length first: a short blob is refused without
// reading past it, and the caller skips the row.

#include "client/wire/InstrumentRecords.h"

inline constexpr int kBarBlobLength = 20; // Open, Close, High, Low (floats), Volume (int32)
inline constexpr int kTickBlobLength = 8; // Price (float), Volume (int32)
inline constexpr int kBlobScrambleKeyLength = 4;

// The scramble key: the first 4 bytes of this text. It only hides the values from casual readers of the
// cache files and guards nothing, so it is a constant rather than a setting; the writer of the cache
// files uses the same text.
inline constexpr char kBlobScrambleText[] = "QuorvexHistoryCacheScramble";
static_assert(sizeof(kBlobScrambleText) - 1 == 27);

// XORs byte i with key byte i mod 4, in place. Scrambling is the same operation, so twice restores the
// bytes. Nothing happens for a null pointer or a length of 0 or less.
void unscrambleBlob(char* bytes, int length);

// Fills Open, Close, High, Low and Volume of bar from an unscrambled blob of at least 20 bytes (only the
// first 20 are read); bar->Time is left alone. False, and the bar untouched, for a shorter blob.
bool unpackBarBlob(const char* blob, int length, BarRecord* bar);

// Fills Price and Volume of tick from an unscrambled blob of at least 8 bytes; tick->Time is left alone.
// False, and the tick untouched, for a shorter blob.
bool unpackTickBlob(const char* blob, int length, TickRecord* tick);
