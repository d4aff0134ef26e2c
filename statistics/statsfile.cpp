/*
 * Joins the statistics text format to the general file store: loading parses what the store read,
 * while recording and erasing hand saveFile a function that makes the new content from the current
 * one.
 */
#include "statistics/statsfile.h"

StatisticsRead loadStatisticsFile(const std::string& path, FileCalls& calls) {
    const FileBytesRead read = loadFileBytes(path, MaxStatisticsFileBytes, calls);
    if (read.state == FileState::Missing)
        return {};
    const std::optional<Statistics> statistics =
        read.state == FileState::Whole ? readStatistics(read.bytes) : std::nullopt;
    // A read that is not whole and bytes that readStatistics refuses end alike, as default figures
    // marked Unreadable.
    if (!statistics)
        return {Statistics{}, FileState::Unreadable};
    return {*statistics, FileState::Whole};
}

FileFormat statisticsFormat() {
    return {MaxStatisticsFileBytes,
            [](std::string_view bytes, std::size_t atLeast) -> std::optional<std::string> {
                // Padding parses and writes again, so bytes that do not parse give no padded text.
                const std::optional<Statistics> statistics = readStatistics(bytes);
                if (!statistics)
                    return std::nullopt;
                return writeStatistics(*statistics, atLeast);
            }};
}

std::optional<SaveFailure> recordInStatisticsFile(const std::vector<StatisticsChange>& changes,
                                                  const std::string& path, FileCalls& calls) {
    return saveFile(
        path, statisticsFormat(),
        [&changes](std::string_view current) {
            // Content that does not parse counts as default figures, and the changes are added to
            // those.
            Statistics now = readStatistics(current).value_or(Statistics{});
            for (const StatisticsChange& change : changes)
                now = applyChange(now, change);
            return writeStatistics(now);
        },
        calls);
}

std::optional<SaveFailure> eraseStatisticsFile(const std::string& path, FileCalls& calls) {
    return saveFile(
        path, statisticsFormat(), [](std::string_view) { return writeStatistics({}); }, calls);
}
