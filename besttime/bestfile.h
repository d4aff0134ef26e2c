#pragma once

// Reading and writing the file BestTime through the game's file store
// (filestore/filestore.h). No Qt here.

#include <optional>
#include <string>

#include "besttime/besttable.h"
#include "filestore/filestore.h"

// What reading the best-times file gave: its table when it is one the program
// wrote, otherwise the load defaults, and whether there was a file at all.
struct BestFileRead {
    using State = FileState;
    BestTable table;
    State state = State::Missing;
};

// The table from the file at `path`. Only a regular file (or a link to one) is
// read; anything else is not even opened, and opening never waits, so a FIFO,
// a device or a huge file loads at once as Unreadable.
BestFileRead loadBestTableFile(const std::string& path, FileCalls& calls = systemFileCalls());

// Writes the table to `path`, only into a regular file or where nothing is yet;
// a link to a regular file is written through and stays a link. Gives nothing
// when the file holds the table afterwards (also when it held it already and
// nothing was written), else why not; the file then holds what it held before.
// It is saved as saveFile saves any of the game's files.
std::optional<SaveFailure> saveBestTableFile(const BestTable& table, const std::string& path,
                                             FileCalls& calls = systemFileCalls());
