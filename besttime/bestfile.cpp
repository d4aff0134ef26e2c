/*
 * Joins the best-times text format to the file store. Loading yields the defaults, with a state
 * telling why, when no table can be read. Both saves go through saveFile with one format: one
 * ignores the current bytes, the other ranks wins into them.
 */
#include "besttime/bestfile.h"

BestFileRead loadBestTableFile(const std::string& path, FileCalls& calls) {
    const FileBytesRead read = loadFileBytes(path, MaxBestFileBytes, calls);
    if (read.state == FileState::Missing)
        return {loadDefaults(), FileState::Missing};
    const std::optional<BestTable> table =
        read.state == FileState::Whole ? readBestTable(read.bytes) : std::nullopt;
    if (!table)
        return {loadDefaults(), FileState::Unreadable};
    return {*table, FileState::Whole};
}

FileFormat bestTimeFormat() {
    return {MaxBestFileBytes,
            [](std::string_view bytes, std::size_t atLeast) -> std::optional<std::string> {
                const std::optional<BestTable> table = readBestTable(bytes);
                if (!table)
                    return std::nullopt;
                return writeBestTable(*table, atLeast);
            }};
}

std::optional<SaveFailure> saveBestTableFile(const BestTable& table, const std::string& path,
                                             FileCalls& calls) {
    return saveFile(
        path, bestTimeFormat(), [&table](std::string_view) { return writeBestTable(table); },
        calls);
}

BestTable withWonTimes(BestTable table, const std::vector<BestEntry>& wins) {
    // rankTime shifts slower entries down and returns a rank from 1, or 0 when all are faster.
    // Against the defaults, all 600, a win of 600 gets rank 1 and names index 0; 601 is dropped.
    for (const BestEntry& win : wins)
        if (const int rank = rankTime(table, win.seconds))
            table[static_cast<std::size_t>(rank - 1)].name = win.name;
    return table;
}

std::optional<SaveFailure> saveWonTimes(const std::vector<BestEntry>& wins, const std::string& path,
                                        BestTable* saved, FileCalls& calls) {
    BestTable written;
    const std::optional<SaveFailure> failure = saveFile(
        path, bestTimeFormat(),
        [&](std::string_view current) {
            // Ranking starts from the bytes saveFile hands over, so times already there still
            // count.
            const BestTable now =
                current.empty() ? loadDefaults() : readBestTable(current).value_or(loadDefaults());
            written = withWonTimes(now, wins);
            return writeBestTable(written);
        },
        calls);
    // After a failure the caller's table stays as it was, though `written` may already hold the
    // new ranking.
    if (saved && !failure)
        *saved = written;
    return failure;
}
