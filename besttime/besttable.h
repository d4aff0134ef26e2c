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

#include "filestore/textline.h"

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

// Reads the table from the whole content of a file, accepting only what the
// program writes: three lines, each a name in a field of 15 bytes (right-aligned,
// so padded with leading spaces, and holding no CR or LF), then any spaces and
// the seconds in decimal (at most 65535), ended by CR LF or a lone LF. A UTF-8
// byte-order mark before the first line, left by an editor, is skipped. Any
// other content (a missing or extra line, a line of another shape, a time out
// of range, bytes other than spaces after the third line) gives nothing: such a file is not a
// table, and reading a table into it would lose what it holds. Leading spaces
// of names are dropped.
std::optional<BestTable> readBestTable(std::string_view bytes);

// The most the stream reader holds of a file: the program writes at most 69
// bytes (padded, at most what the file held before), and no table the program
// wrote is longer.
inline constexpr std::size_t MaxBestFileBytes = 4096;

// Fills up to `size` bytes at `into`; returns how many, 0 at the end of the
// data, or a negative number when reading fails.
using ByteSource = std::function<std::ptrdiff_t(char* into, std::size_t size)>;

// Reads the table from a stream a chunk at a time, never holding more than
// `bound` bytes. Gives nothing when a read fails, when the data is longer than
// `bound`, or when readBestTable gives nothing for it; else its table.
std::optional<BestTable> readBestTableStream(const ByteSource& source,
                                             std::size_t bound = MaxBestFileBytes);

// The file's content: per entry, the name right-aligned in 15 bytes, the time
// right-aligned in at least 3 digits, then CR LF. Names must not exceed 15 bytes.
// A content shorter than `atLeast` bytes gets spaces before the last time up to
// that length, so that it can be written over a longer file in place without
// cutting the file afterwards (see filestore/filestore.h); it reads back the same.
std::string writeBestTable(const BestTable& table, std::size_t atLeast = 0);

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
