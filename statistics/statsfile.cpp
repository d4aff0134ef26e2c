#include "statistics/statsfile.h"

StatisticsRead loadStatisticsFile(const std::string& path, FileCalls& calls) {
    const FileBytesRead read = loadFileBytes(path, MaxStatisticsFileBytes, calls);
    if (read.state == FileState::Missing)
        return {};
    const std::optional<Statistics> statistics =
        read.state == FileState::Whole ? readStatistics(read.bytes) : std::nullopt;
    if (!statistics)
        return {Statistics{}, FileState::Unreadable};
    return {*statistics, FileState::Whole};
}

std::optional<SaveFailure> recordInStatisticsFile(const StatisticsChange& change,
                                                  const std::string& path, FileCalls& calls) {
    return saveFile(
        path, MaxStatisticsFileBytes,
        [&change](std::string_view current, std::size_t atLeast) {
            const Statistics now = readStatistics(current).value_or(Statistics{});
            return writeStatistics(applyChange(now, change), atLeast);
        },
        calls);
}

std::optional<SaveFailure> eraseStatisticsFile(const std::string& path, FileCalls& calls) {
    return saveFile(
        path, MaxStatisticsFileBytes,
        [](std::string_view, std::size_t atLeast) { return writeStatistics({}, atLeast); }, calls);
}
