#pragma once
// A random source that plays back scripted values, for tests that need exact
// draws. It logs every call, so a test can check the order of draws, and throws
// when the script runs out or a value does not fit the asked bound, so a faulty
// draw loop fails the test instead of hanging it.
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "Random.h"

class ScriptedRandom : public RandomSource {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> ints, std::initializer_list<double> reals)
        : ints_(ints), reals_(reals) {}

    void PushInt(int value) { ints_.push_back(value); }
    void PushReal(double value) { reals_.push_back(value); }

    int Next(int bound) override {
        calls_.push_back("int<" + std::to_string(bound));
        if (ints_.empty()) throw std::logic_error("ScriptedRandom: no integer left");
        const int value = ints_.front();
        ints_.pop_front();
        if (value < 0 || value >= bound)
            throw std::logic_error("ScriptedRandom: " + std::to_string(value) + " not below " +
                                   std::to_string(bound));
        return value;
    }

    double NextReal() override {
        calls_.push_back("real");
        if (reals_.empty()) throw std::logic_error("ScriptedRandom: no real left");
        const double value = reals_.front();
        reals_.pop_front();
        return value;
    }

    // Calls in order: "int<N" for Next(N), "real" for NextReal().
    const std::vector<std::string>& Calls() const { return calls_; }
    bool Exhausted() const { return ints_.empty() && reals_.empty(); }

  private:
    std::deque<int> ints_;
    std::deque<double> reals_;
    std::vector<std::string> calls_;
};
