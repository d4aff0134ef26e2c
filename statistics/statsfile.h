#pragma once

// The file Statistics, loaded and changed through the game's file store
// (filestore/filestore.h): written only into a regular file that holds
// statistics (or an empty one), atomically, read with a bound, and changed
// under the folder's lock from what it holds then, so that two windows playing
// in the same folder both keep their games. No Qt here.

#include <optional>
#include <string>
#include <vector>

#include "filestore/filestore.h"
#include "statistics/statstable.h"

struct StatisticsRead {
    Statistics statistics; // the defaults unless the file is Whole
    FileState state = FileState::Missing;
};

// The statistics of the file at `path`; a look, which writes nothing.
StatisticsRead loadStatisticsFile(const std::string& path, FileCalls& calls = systemFileCalls());

// The statistics file as the store keeps it: its bound, and figures padded
// after the last one.
FileFormat statisticsFormat();

// Counts `changes`, in order, in the file at `path`, read again under the
// lock. A file that does not hold statistics is left alone (NotOurs).
std::optional<SaveFailure> recordInStatisticsFile(const std::vector<StatisticsChange>& changes,
                                                  const std::string& path,
                                                  FileCalls& calls = systemFileCalls());
inline std::optional<SaveFailure> recordInStatisticsFile(const StatisticsChange& change,
                                                         const std::string& path,
                                                         FileCalls& calls = systemFileCalls()) {
    return recordInStatisticsFile(std::vector<StatisticsChange>{change}, path, calls);
}

// Sets the file at `path` back to the defaults.
std::optional<SaveFailure> eraseStatisticsFile(const std::string& path,
                                               FileCalls& calls = systemFileCalls());
