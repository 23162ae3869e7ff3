#include "Random.h"

#include <atomic>
#include <chrono>

void Mt19937Random::SeedFromClock() {
    auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                      static_cast<std::uint32_t>(mono), static_cast<std::uint32_t>(mono >> 32)};
    gen_.seed(seq);
}

int Mt19937Random::Next(int bound) {
    if (bound <= 1) return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(gen_);
}

double Mt19937Random::NextReal() {
    // 53 random bits scaled by 2^-53: never reaches 1, unlike some library
    // versions of generate_canonical.
    std::uint64_t hi = gen_() >> 5; // 27 bits
    std::uint64_t lo = gen_() >> 6; // 26 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

namespace {
std::atomic<RandomSource*> g_override{nullptr};

Mt19937Random& DefaultRandom() {
    static Mt19937Random random = [] {
        Mt19937Random r(0);
        r.SeedFromClock();
        return r;
    }();
    return random;
}
} // namespace

RandomSource& ProgramRandom() {
    if (RandomSource* r = g_override.load()) return *r;
    return DefaultRandom();
}

void SetProgramRandom(RandomSource* source) {
    g_override.store(source);
}
