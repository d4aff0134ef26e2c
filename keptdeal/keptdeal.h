#pragma once

// A deal kept for later: what the window closing on a played, unfinished deal
// writes in the file Partie beside BestTime and Statistics, and what
// "Reprendre la partie" puts back on the table exactly as it was. The bytes of
// the file, and the file read, saved and removed through the game's file store
// (filestore/filestore.h). No Qt here.
//
// The file is plain text, one thing a line:
//
//     Trezelle kept deal
//     deal 12345
//     seconds 61
//     discard backs 9
//     counted played yes
//     pyramid 1: --
//     pyramid 2: 5D --            (each row's cells from the left, "--" where gone)
//     ...
//     pyramid 6: AH 2C 3D 4S 5H 6C
//     row 4: 7D 8C                (the drawn row from its first slot; "row: -")
//     stock: 9H 2C ...            (the next draw first; "stock: none")
//     drawn 12
//     removed: KS 8D ...          (cards out of play; "removed: none")
//     selected: 7D@p6.3           (a card waiting for a second; "selected: none")
//     undo: 5D@r3s 8C@p6.2        (the last removal, a King once; "undo: none")
//     end
//
// A place is "p<row>.<position from the left>" in the pyramid or
// "r<slot>" in the drawn row, "r<slot>s" for the left strip of a covered row
// card as a press takes it. The reader takes only what the writer writes (CR
// LF line ends and spaces after the last line are let through) and only a
// table that play can leave: every card once, the deal's own pyramid, counts
// that agree, every invariant of the table, an undo record that takes back
// to a sound table, and not won.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filestore/filestore.h"
#include "game/deal.h"
#include "game/tablestate.h"

inline constexpr char KeptDealFileName[] = "Partie";
// The longest file read back; what the writer writes is about 400 bytes.
inline constexpr std::size_t MaxKeptDealFileBytes = 4096;

struct KeptDeal {
    DealNumber number = 0;
    TableState table;
    std::uint16_t seconds = 0;      // the clock when it was kept
    std::uint16_t discardBacks = 0; // backs on the discard pile (Game::discardBacks)
    // The deal was counted as played in the statistics before it was kept;
    // only an erase of the statistics in mid-deal leaves a played table
    // uncounted.
    bool countedPlayed = true;

    bool operator==(const KeptDeal&) const = default;
};

// The file's bytes; when `atLeast` is more than their length, spaces follow
// the last line up to that length.
std::string writeKeptDeal(const KeptDeal& kept, std::size_t atLeast = 0);
// The kept deal the bytes hold, or nothing when they are not one the writer
// writes of a table play can leave.
std::optional<KeptDeal> readKeptDeal(std::string_view bytes);

// The file as the store keeps it: its bound, and a kept deal padded after its
// last line.
FileFormat keptDealFormat();

struct KeptDealRead {
    std::optional<KeptDeal> kept; // when the file holds one
    std::string bytes;            // the file's bytes, to remove it by
    FileState state = FileState::Missing;
};
// The kept deal of the file at `path`; a look, which writes nothing. A file
// that does not read as a kept deal is Unreadable, and `kept` empty.
KeptDealRead loadKeptDealFile(const std::string& path, FileCalls& calls = systemFileCalls());

struct KeptDealSaved {
    std::optional<SaveFailure> failure;
    // What the file held before, read under the lock: another kept deal this
    // one replaced (empty when there was none).
    std::string replaced;
};
// Keeps `kept` in the file at `path`, in place of the kept deal it holds; never
// over a file that does not hold one (NotOurs).
KeptDealSaved saveKeptDealFile(const KeptDeal& kept, const std::string& path,
                               FileCalls& calls = systemFileCalls());
