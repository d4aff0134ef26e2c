#include "statistics/statstable.h"

#include <array>
#include <limits>

#include "filestore/textline.h"

namespace {

constexpr std::string_view Heading = "Trezelle statistics";
constexpr std::array<std::string_view, 5> Names = {"played", "won", "current streak",
                                                   "longest streak", "seconds of the wins"};

// The figures in the order of the file's lines.
std::array<std::uint64_t*, 5> figures(Statistics& s) {
    return {&s.played, &s.won, &s.currentStreak, &s.longestStreak, &s.winSeconds};
}

// A number of at most 18 digits, followed only by spaces.
std::optional<std::uint64_t> number(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Adds without passing the largest value the file holds.
std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t Most = 999'999'999'999'999'999;
    return a > Most - b ? Most : a + b;
}

} // namespace

unsigned Statistics::winPercent() const {
    if (played == 0)
        return 0;
    // won <= played, so this neither overflows in practice nor passes 100.
    const long double percent = static_cast<long double>(won) * 100 / played;
    return static_cast<unsigned>(percent + 0.5L);
}

std::optional<std::uint16_t> Statistics::averageWinSeconds() const {
    if (won == 0)
        return std::nullopt;
    const std::uint64_t average = (winSeconds + won / 2) / won;
    return static_cast<std::uint16_t>(
        std::min<std::uint64_t>(average, std::numeric_limits<std::uint16_t>::max()));
}

Statistics applyChange(Statistics s, const StatisticsChange& change) {
    switch (change.kind) {
    case StatisticsChange::Kind::Played:
        s.played = plus(s.played, 1);
        break;
    case StatisticsChange::Kind::Won:
        s.won = plus(s.won, 1);
        // A win the file did not see played (the statistics were erased
        // during the deal) is played too.
        if (s.played < s.won)
            s.played = s.won;
        s.currentStreak = plus(s.currentStreak, 1);
        if (s.longestStreak < s.currentStreak)
            s.longestStreak = s.currentStreak;
        s.winSeconds = plus(s.winSeconds, change.seconds);
        break;
    case StatisticsChange::Kind::Lost:
        s.currentStreak = 0;
        break;
    }
    return s;
}

std::optional<Statistics> readStatistics(std::string_view bytes) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());
    if (takeLine(bytes) != Heading)
        return std::nullopt;
    Statistics s;
    const auto into = figures(s);
    for (std::size_t i = 0; i < Names.size(); ++i) {
        const std::optional<std::string_view> line = takeLine(bytes);
        if (!line || line->size() <= Names[i].size() + 1 ||
            line->substr(0, Names[i].size()) != Names[i] || (*line)[Names[i].size()] != ' ')
            return std::nullopt;
        const std::optional<std::uint64_t> value = number(line->substr(Names[i].size() + 1));
        if (!value)
            return std::nullopt;
        *into[i] = *value;
    }
    // Spaces after the last line are how a file written in place grows.
    if (bytes.find_first_not_of(' ') != std::string_view::npos)
        return std::nullopt;
    // Figures that cannot come from play are not a table of statistics.
    if (s.won > s.played || s.longestStreak > s.won || s.currentStreak > s.longestStreak ||
        s.winSeconds / std::numeric_limits<std::uint16_t>::max() > s.won)
        return std::nullopt;
    return s;
}

std::string writeStatistics(const Statistics& statistics, std::size_t atLeast) {
    Statistics s = statistics;
    const auto from = figures(s);
    std::string out(Heading);
    out += '\n';
    for (std::size_t i = 0; i < Names.size(); ++i) {
        out += Names[i];
        out += ' ';
        out += std::to_string(*from[i]);
        if (i + 1 == Names.size() && out.size() + 1 < atLeast)
            out.append(atLeast - out.size() - 1, ' ');
        out += '\n';
    }
    return out;
}
