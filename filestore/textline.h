#pragma once

// Reading the game's small text files (the best times, the statistics, a kept
// deal) a line at a time. No Qt here.

#include <optional>
#include <string_view>

// Takes one line off the front of `bytes`, without its line end (CR LF or a
// lone LF); nothing, and `bytes` untouched, when no line end is left.
std::optional<std::string_view> takeLine(std::string_view& bytes);
