#include "Ticks.h"

#include <chrono>
#include <thread>

namespace {
std::uint64_t MonotonicNs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}
} // namespace

RealTicks::RealTicks() : originNs_(MonotonicNs()) {}

std::uint32_t RealTicks::Now() const {
    return static_cast<std::uint32_t>((MonotonicNs() - originNs_) / 1000000u);
}

void RealTicks::Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
