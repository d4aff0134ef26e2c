#include "game/random.h"

#include <chrono>

ClockSeededRandom::ClockSeededRandom(std::optional<std::uint32_t> fixedSeed)
    : fixedSeed_(fixedSeed), engine_(fixedSeed.value_or(0)) {}

void ClockSeededRandom::reseed() {
    if (fixedSeed_) {
        engine_.seed(*fixedSeed_ + deals_++);
        return;
    }
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
    engine_.seed(static_cast<std::uint32_t>(msOfDay));
}

unsigned ClockSeededRandom::below(unsigned n) {
    // uniform_int_distribution rejects the uneven tail, so every value is equally likely.
    return std::uniform_int_distribution<unsigned>(0, n - 1)(engine_);
}
