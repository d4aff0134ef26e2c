#pragma once

#include <cstdint>
#include <optional>
#include <random>

// The game's one source of random numbers: the deal and the stock draw pick
// cards from it, and the discard pile scatters its backs with it.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Called as the first step of every deal.
    virtual void reseed() = 0;
    // A uniform integer in 0..n-1; n > 0.
    virtual unsigned below(unsigned n) = 0;
};

// Mersenne Twister reseeded from the time of day, to the millisecond, at every
// deal. With a fixed seed the deals are reproducible instead: deal k of the
// game is seeded with seed + k.
class ClockSeededRandom : public RandomSource {
  public:
    explicit ClockSeededRandom(std::optional<std::uint32_t> fixedSeed = std::nullopt);
    void reseed() override;
    unsigned below(unsigned n) override;

  private:
    std::optional<std::uint32_t> fixedSeed_;
    std::uint32_t deals_ = 0;
    std::mt19937 engine_;
};
