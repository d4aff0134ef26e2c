// Feeds arbitrary bytes to the statistics reader. Whatever it is given,
// figures it accepts agree with each other (no more won than played, streaks
// within the wins, times within what the clock counts), and read back the same
// once written, padded to any length or grown with spaces after the end, as a
// write in place leaves them. Figures built from the bytes and counted with
// the changes of play are written and read back as they were; and what the
// store pads a file to reads as the same figures.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/statsfile.h"
#include "statistics/statstable.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "statistics reader: %s\n", what);
        std::abort();
    }
}

void checkRoundTrip(const Statistics& written, std::size_t atLeast, const char* what) {
    const std::string bytes = writeStatistics(written, atLeast);
    check(bytes.size() >= atLeast, "padding left the file short");
    const std::optional<Statistics> read = readStatistics(bytes);
    check(read && *read == written, what);
    const std::optional<Statistics> grown = readStatistics(bytes + std::string(atLeast % 7, ' '));
    check(grown && *grown == written, "spaces after the end changed the figures");
}

// Figures as play makes them: a run of changes, one per byte.
Statistics playedFromBytes(std::string_view data) {
    Statistics s;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const auto kind = static_cast<StatisticsChange::Kind>(byte % 3);
        const auto seconds = static_cast<std::uint16_t>(byte * 257u);
        s = applyChange(s, {kind, seconds});
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t atLeast = size == 0 ? 0 : data[0] * 3u;

    if (const std::optional<Statistics> read = readStatistics(bytes)) {
        const Statistics& s = *read;
        check(s.won <= s.played, "more won than played");
        check(s.currentStreak <= s.longestStreak && s.longestStreak <= s.won,
              "streaks past the wins");
        check(s.winSeconds / std::numeric_limits<std::uint16_t>::max() <= s.won,
              "more time than the wins can hold");
        check(s.winPercent() <= 100, "a percentage past 100");
        checkRoundTrip(s, atLeast, "accepted figures did not read back the same");
        // What the store writes in place for these bytes reads as them.
        const std::optional<std::string> padded =
            statisticsFormat().padded(bytes, bytes.size() + atLeast);
        check(padded && padded->size() >= bytes.size() + atLeast && readStatistics(*padded) == read,
              "the store's padding changed the figures");
    } else {
        check(!statisticsFormat().padded(bytes, atLeast),
              "the store took a file the reader refuses");
    }

    checkRoundTrip(playedFromBytes(bytes), atLeast, "played figures did not read back the same");
    return 0;
}
