#pragma once

// Reading and writing the file BestTime through the game's file store
// (filestore/filestore.h). No Qt here.

#include <optional>
#include <string>
#include <vector>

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

// The best-times file as the store keeps it: its bound, and a table padded
// before its last time.
FileFormat bestTimeFormat();

// Puts the table in the file at `path` in place of what it holds (a reset),
// as saveFile saves: never over a file that is not a table of best times.
std::optional<SaveFailure> saveBestTableFile(const BestTable& table, const std::string& path,
                                             FileCalls& calls = systemFileCalls());

// Ranks each won time, with its name, in the table the file at `path` holds
// now (the load defaults when there is no file or an empty one), and saves the
// table; `saved`, when given, gets the table written. A time the table's
// faster ones push out is not written. Never over a file that is not a table
// of best times.
std::optional<SaveFailure> saveWonTimes(const std::vector<BestEntry>& wins, const std::string& path,
                                        BestTable* saved = nullptr,
                                        FileCalls& calls = systemFileCalls());

// The table with each won time ranked in, named.
BestTable withWonTimes(BestTable table, const std::vector<BestEntry>& wins);
