#pragma once

// The table of the three best winning times and the bytes of its file. No Qt
// here: the dialog and the fuzzer both build on these functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One line of the table. The name is kept as the file holds it: single bytes of
// Windows-1252, at most MaxNameBytes of them.
struct BestEntry {
    std::string name;
    std::uint16_t seconds = 0;

    bool operator==(const BestEntry&) const = default;
};

// Entry 0 is the fastest; the program keeps the entries ordered by Secs.
using BestTable = std::array<BestEntry, 3>;

inline constexpr std::size_t MaxNameBytes = 15;

// The file's name, relative to the current working directory.
inline constexpr char BestTimeFileName[] = "BestTime";

// What the table holds before the file is read: "Toto Lapinou__", 600, three times.
BestTable loadDefaults();
// What "Effacer les scores" puts in: "Toto Lapinou", 600, three times.
BestTable resetDefaults();

// Reads the three lines from the whole content of an opened file. Each name is
// at most 15 bytes, ended early by a line end (CR or LF) or the end of the data;
// the time is the next run of bytes above 32 (at most 32 of them) after any
// bytes 0..32, and counts only when it is a plain decimal number that fits 32
// bits (its low 16 bits are kept); anything else reads as 0. The rest of the
// line up to CR and an optional LF, or up to a lone LF, is skipped. A byte 26
// ends the data. Entries without a line get an empty name and 0. Leading spaces
// of names are dropped.
BestTable readBestTable(std::string_view bytes);

// The reader above run on the first bytes of the data only. When `complete` is
// false more bytes may follow, and `needsMore` tells whether the three lines go
// on past these bytes, in which case `table` is not final yet.
struct BestTableParse {
    BestTable table;
    bool needsMore = false;
};
BestTableParse parseBestTable(std::string_view bytes, bool complete);

// The most the stream reader holds of a file: the program writes at most 66
// bytes, and no sane hand-made file needs more than this for its three lines.
inline constexpr std::size_t MaxBestFileBytes = 4096;

// Fills up to `size` bytes at `into`; returns how many, 0 at the end of the
// data, or a negative number when reading fails.
using ByteSource = std::function<std::ptrdiff_t(char* into, std::size_t size)>;

// Reads the table from a stream a chunk at a time, stopping as soon as the three
// lines are read, and never holding more than `bound` bytes. Gives nothing when
// a read fails or when the three lines do not end within `bound` bytes; else
// the same table as readBestTable on the whole data.
std::optional<BestTable> readBestTableStream(const ByteSource& source,
                                             std::size_t bound = MaxBestFileBytes);

// The file's content: per entry, the name right-aligned in 15 bytes, the time
// right-aligned in at least 3 digits, then CR LF. Names must not exceed 15 bytes.
std::string writeBestTable(const BestTable& table);

// Enters a won time: the first entry whose time is greater than or equal to
// `seconds` moves down with those after it (the last one drops out) and its
// place gets an empty name and `seconds`. Returns that rank, 1..3, or 0 when the
// time is slower than all three and the table is left alone.
int rankTime(BestTable& table, std::uint16_t seconds);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map
// to the C1 controls of the same value, so every byte survives a round trip.
std::string utf8FromCp1252(std::string_view bytes);
// UTF-8 to Windows-1252: one byte per character, '?' for a character the code
// page lacks and for each byte of malformed UTF-8.
std::string cp1252FromUtf8(std::string_view utf8);

// A typed name as the table stores it: Windows-1252, its first 15 bytes, with
// CR, LF and byte 26 (which would end the line or the file early) stored as '?'.
std::string nameFromText(std::string_view utf8);
