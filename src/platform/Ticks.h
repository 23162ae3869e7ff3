#pragma once
// Millisecond tick sources: unsigned 32-bit, wrapping.
#include <cstdint>

class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual std::uint32_t Now() const = 0;
};

// Milliseconds of a monotonic clock since some start point.
class RealTicks : public TickSource {
  public:
    RealTicks();
    std::uint32_t Now() const override;
    // Sleeps up to ms milliseconds (used by backends that have nothing to wait on).
    static void Sleep(std::uint32_t ms);

  private:
    std::uint64_t originNs_;
};

// A clock that only moves when told to: tests advance it instead of sleeping.
class VirtualTicks : public TickSource {
  public:
    explicit VirtualTicks(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t Now() const override { return now_; }
    void Advance(std::uint32_t ms) { now_ += ms; }
    void Set(std::uint32_t t) { now_ = t; }

  private:
    std::uint32_t now_;
};

// True when tick a lies before tick b on the wrapping clock (within 24 days).
inline bool TickBefore(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}
