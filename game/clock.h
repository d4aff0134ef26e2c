#pragma once

#include <cstdint>
#include <string>

// The clock counts the seconds of a deal in 16 bits and stops at the largest.
// Its text, on the table and in the best times: "m : ss", minutes without
// padding, seconds on two digits ("10 : 00", "1 : 15").
std::string clockText(std::uint16_t seconds);
