#pragma once

// The file Statistics, loaded and changed through the game's file store
// (filestore/filestore.h): written only into a regular file, atomically, read
// with a bound, and changed under the folder's lock from what it holds then,
// so that two windows playing in the same folder both keep their games. No Qt
// here.

#include <optional>
#include <string>

#include "filestore/filestore.h"
#include "statistics/statstable.h"

struct StatisticsRead {
    Statistics statistics; // the defaults unless the file is Whole
    FileState state = FileState::Missing;
};

// The statistics of the file at `path`; a look, which writes nothing.
StatisticsRead loadStatisticsFile(const std::string& path, FileCalls& calls = systemFileCalls());

// Counts `change` in the file at `path`, read again under the lock; a file
// that is not a table of statistics counts as the defaults and is replaced.
std::optional<SaveFailure> recordInStatisticsFile(const StatisticsChange& change,
                                                  const std::string& path,
                                                  FileCalls& calls = systemFileCalls());

// Sets the file at `path` back to the defaults.
std::optional<SaveFailure> eraseStatisticsFile(const std::string& path,
                                               FileCalls& calls = systemFileCalls());
