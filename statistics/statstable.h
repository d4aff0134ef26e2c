#pragma once

// The statistics of the games played in a folder, and the bytes of their file
// `Statistics`, kept beside BestTime. No Qt here.
//
// The file is plain text, one figure a line, each a name and a number:
//
//     Trezelle statistics
//     played 12
//     won 5
//     current streak 2
//     longest streak 3
//     seconds of the wins 1234
//
// The reader takes only what the writer writes (LF or CR LF line ends, an
// editor's byte-order mark, spaces after a number and after the last line
// are let through), with
// figures that agree with each other; anything else is not a table of
// statistics, and the defaults (all zero) stand for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char StatisticsFileName[] = "Statistics";
// The longest file read back; what the writer writes is far shorter.
inline constexpr std::size_t MaxStatisticsFileBytes = 1024;

struct Statistics {
    std::uint64_t played = 0;        // deals played: from their first removal or draw
    std::uint64_t won = 0;           // of those, won
    std::uint64_t currentStreak = 0; // wins since the last lost deal
    std::uint64_t longestStreak = 0; // the most wins in a row
    std::uint64_t winSeconds = 0;    // the clock's seconds of every win, added

    bool operator==(const Statistics&) const = default;

    // Won deals in percent of those played, rounded to the nearest; 0 before
    // any deal is played.
    unsigned winPercent() const;
    // The average time of a win in whole seconds, rounded to the nearest;
    // nothing before a win.
    std::optional<std::uint16_t> averageWinSeconds() const;
};

// One thing that happened to a deal, as the statistics count it.
struct StatisticsChange {
    enum class Kind : std::uint8_t {
        Played, // the deal's first removal or draw
        Won,    // its last card left, after `seconds` on the clock
        Lost,   // it was left played and unfinished
    };
    Kind kind = Kind::Played;
    std::uint16_t seconds = 0;

    bool operator==(const StatisticsChange&) const = default;
};

// The statistics with `change` counted.
Statistics applyChange(Statistics statistics, const StatisticsChange& change);

// The table the file's bytes hold, or nothing when they are not one the
// writer writes.
std::optional<Statistics> readStatistics(std::string_view bytes);

// The file's bytes for `statistics`; when `atLeast` is more than their length,
// the last line takes spaces after its number up to that length.
std::string writeStatistics(const Statistics& statistics, std::size_t atLeast = 0);
