#include "game/random.h"

#include <cassert>
#include <chrono>

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t SplitMix64::below(std::uint32_t n) {
    assert(n > 0);
    // 2^64 mod n values at the bottom of the range would make the low results
    // more likely than the others; a draw among them is drawn again.
    const std::uint64_t tail = (0 - static_cast<std::uint64_t>(n)) % n;
    for (;;) {
        const std::uint64_t r = next();
        if (r >= tail)
            return static_cast<std::uint32_t>(r % n);
    }
}

DealNumbers::DealNumbers(std::optional<DealNumber> first) : following_(first) {
    assert(!first || isDealNumber(*first));
}

DealNumber DealNumbers::next() {
    if (following_) {
        const DealNumber n = *following_;
        following_ = n == LastDealNumber ? FirstDealNumber : n + 1;
        return n;
    }
    // The clock's nanoseconds, scrambled, so that two deals a moment apart
    // get numbers far apart.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    SplitMix64 mix(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return FirstDealNumber + mix.below(LastDealNumber);
}
