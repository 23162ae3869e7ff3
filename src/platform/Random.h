#pragma once
// The program's pseudo-random source: uniform integers below a bound and
// uniform reals in [0, 1). Seeded from the clock, or from a test.
#include <cstdint>
#include <random>

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform integer in [0, bound); bound must be >= 1.
    virtual int Next(int bound) = 0;
    // Uniform real in [0, 1).
    virtual double NextReal() = 0;
};

class Mt19937Random : public RandomSource {
  public:
    explicit Mt19937Random(std::uint32_t seed) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    void SeedFromClock();
    int Next(int bound) override;
    double NextReal() override;

  private:
    std::mt19937 gen_;
};

// The program-wide generator (seeded from the clock at start-up).
RandomSource& ProgramRandom();
// Tests replace the program-wide generator; nullptr restores the default.
void SetProgramRandom(RandomSource* source);
