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

std::optional<SaveFailure> saveBestTableFile(const BestTable& table, const std::string& path,
                                             FileCalls& calls) {
    return saveFile(
        path, MaxBestFileBytes,
        [&table](std::string_view, std::size_t atLeast) { return writeBestTable(table, atLeast); },
        calls);
}
