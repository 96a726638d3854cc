#pragma once
// Small, fully specified random numbers, so that a seed gives the same market on every machine and with
// every standard library (the distributions of <random> are not specified bit for bit).

#include <cstdint>

namespace quorvex::sim {

// SplitMix64 finaliser: a good 64-bit mix of one value.
constexpr uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A hash of several values, order-sensitive.
constexpr uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0) {
    return mix64(mix64(mix64(mix64(a) ^ b) ^ c) ^ d);
}

// Uniform in [0, 1) from the top 53 bits.
constexpr double unitOf(uint64_t bits) {
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        const uint64_t value = mix64(m_state);
        m_state += 0x9E3779B97F4A7C15ull;
        return value;
    }
    double unit() { return unitOf(next()); }
    // Uniform whole number in [low, high].
    int64_t between(int64_t low, int64_t high) {
        const uint64_t span = static_cast<uint64_t>(high - low) + 1;
        return low + static_cast<int64_t>(next() % span);
    }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t m_state;
};

} // namespace quorvex::sim
