#pragma once

#include <cstdint>
#include <optional>

// The game's random numbers, written out here so that they are the same with
// every compiler and standard library: the standard distributions and
// std::shuffle may turn the same engine into other numbers elsewhere, and a
// deal number must give the same cards everywhere.

// SplitMix64 (Steele, Lea and Flood, 2014): a 64-bit counter stepped by the
// golden ratio and scrambled. Small, fast, and every seed gives a good stream.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed = 0) : state_(seed) {}
    std::uint64_t next();
    // A uniform integer in 0..n-1, n > 0: the draws of the uneven tail of
    // the 64-bit range (fewer than n of 2^64) are thrown away and drawn again,
    // so that every value is equally likely.
    std::uint32_t below(std::uint32_t n);

  private:
    std::uint64_t state_;
};

// A deal is named by its number, 1 to 2,147,483,647.
using DealNumber = std::uint32_t;
inline constexpr DealNumber FirstDealNumber = 1;
inline constexpr DealNumber LastDealNumber = 2147483647;
constexpr bool isDealNumber(std::int64_t n) {
    return n >= FirstDealNumber && n <= LastDealNumber;
}

// Where the numbers of the deals dealt without one come from (the start, a
// new deal): the clock, or, given a first number, that number and then the
// ones after it (after the last comes the first), so that a session can be
// played again.
class DealNumbers {
  public:
    explicit DealNumbers(std::optional<DealNumber> first = std::nullopt);
    DealNumber next();

  private:
    std::optional<DealNumber> following_;
};
