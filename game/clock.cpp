/*
 * Splits seconds into minutes and a zero-padded rest: 65 gives "1 : 05".
 */
#include "game/clock.h"

std::string clockText(std::uint16_t seconds) {
    const unsigned rest = seconds % 60u;
    return std::to_string(seconds / 60u) + " : " + (rest < 10 ? "0" : "") + std::to_string(rest);
}
