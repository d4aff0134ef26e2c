#include "besttime/besttable.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxTimeRun = 32;
constexpr char EndOfFile = 26; // Ctrl-Z ends a text file wherever it stands

BestTable filledWith(std::string_view name) {
    BestTable table;
    table.fill(BestEntry{std::string(name), 600});
    return table;
}

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// A time counts only as a run of decimal digits whose value fits 32 bits.
std::uint16_t parseTime(std::string_view run) {
    std::uint64_t value = 0;
    for (char c : run) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return static_cast<std::uint16_t>(value & 0xFFFFu);
}

// Code points of the bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    const auto* it = std::find(HighControls.begin(), HighControls.end(), cp);
    if (it != HighControls.end())
        return static_cast<char>(0x80 + (it - HighControls.begin()));
    return '?';
}

// Decodes one UTF-8 sequence at `pos` and moves past it; malformed input gives
// U+FFFD for one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    std::size_t next = pos;
    for (int i = 0; i < extra; ++i, ++next) {
        if (next >= s.size() || (static_cast<unsigned char>(s[next]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[next]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    pos = next;
    return cp;
}

} // namespace

BestTable loadDefaults() {
    return filledWith("Toto Lapinou__");
}

BestTable resetDefaults() {
    return filledWith("Toto Lapinou");
}

BestTableParse parseBestTable(std::string_view bytes, bool complete) {
    const std::size_t endOfFile = bytes.find(EndOfFile);
    if (endOfFile != std::string_view::npos) {
        // Nothing after a byte 26 counts, so the data is complete here.
        bytes = bytes.substr(0, endOfFile);
        complete = true;
    }
    const std::size_t size = bytes.size();
    // Whether the reader stopped at the end of the bytes it was given, where a
    // further byte could have changed what it read.
    bool ranOut = false;
    const auto more = [&](std::size_t at) {
        if (at < size)
            return true;
        ranOut = true;
        return false;
    };
    std::size_t pos = 0;
    BestTableParse result;
    for (std::size_t index = 0; index < result.table.size(); ++index) {
        BestEntry& entry = result.table[index];
        const std::size_t nameStart = pos;
        while (pos - nameStart < MaxNameBytes && more(pos) && bytes[pos] != '\r' &&
               bytes[pos] != '\n')
            ++pos;
        std::string_view name = bytes.substr(nameStart, pos - nameStart);

        // The time may stand after any blanks and control bytes, line ends included.
        while (more(pos) && isBlank(bytes[pos]))
            ++pos;
        entry.seconds = 0;
        if (pos < size) {
            const std::size_t runStart = pos;
            while (pos - runStart < MaxTimeRun && more(pos) && !isBlank(bytes[pos]))
                ++pos;
            entry.seconds = parseTime(bytes.substr(runStart, pos - runStart));
        }

        // The rest of the line: up to CR and an optional LF, or a lone LF. The LF
        // after the last line's CR changes nothing, so it is not waited for.
        const bool lastLine = index + 1 == result.table.size();
        while (more(pos)) {
            const char c = bytes[pos++];
            if (c == '\r') {
                if (!lastLine && more(pos) && bytes[pos] == '\n')
                    ++pos;
                break;
            }
            if (c == '\n')
                break;
        }

        const std::size_t firstNonSpace = name.find_first_not_of(' ');
        name.remove_prefix(firstNonSpace == std::string_view::npos ? name.size() : firstNonSpace);
        entry.name = std::string(name);
    }
    result.needsMore = ranOut && !complete;
    return result;
}

BestTable readBestTable(std::string_view bytes) {
    return parseBestTable(bytes, true).table;
}

std::optional<BestTable> readBestTableStream(const ByteSource& source, std::size_t bound) {
    constexpr std::size_t Chunk = 512;
    std::string held;
    for (;;) {
        if (held.size() == bound) {
            // Full: the data must end right here, or it is longer than allowed.
            char probe;
            const std::ptrdiff_t got = source(&probe, 1);
            if (got != 0)
                return std::nullopt;
            return parseBestTable(held, true).table;
        }
        const std::size_t room = std::min(Chunk, bound - held.size());
        const std::size_t before = held.size();
        held.resize(before + room);
        const std::ptrdiff_t got = source(held.data() + before, room);
        if (got < 0 || static_cast<std::size_t>(got) > room)
            return std::nullopt;
        held.resize(before + static_cast<std::size_t>(got));
        // The reader can only finish on the third line's end or on a byte 26,
        // both beyond where it ran out before: without one in the new bytes it
        // would run out again.
        const std::string_view added(held.data() + before, static_cast<std::size_t>(got));
        if (got != 0 && added.find_first_of("\r\n\x1a") == std::string_view::npos)
            continue;
        BestTableParse parse = parseBestTable(held, got == 0);
        if (!parse.needsMore)
            return std::move(parse.table);
    }
}

std::string writeBestTable(const BestTable& table) {
    std::string out;
    for (const BestEntry& entry : table) {
        if (entry.name.size() < MaxNameBytes)
            out.append(MaxNameBytes - entry.name.size(), ' ');
        out += entry.name;
        const std::string secs = std::to_string(entry.seconds);
        if (secs.size() < 3)
            out.append(3 - secs.size(), ' ');
        out += secs;
        out += "\r\n";
    }
    return out;
}

int rankTime(BestTable& table, std::uint16_t seconds) {
    for (std::size_t rank = 0; rank < table.size(); ++rank) {
        if (table[rank].seconds >= seconds) {
            std::move_backward(table.begin() + static_cast<std::ptrdiff_t>(rank), table.end() - 1,
                               table.end());
            table[rank] = BestEntry{std::string(), seconds};
            return static_cast<int>(rank) + 1;
        }
    }
    return 0;
}

std::string utf8FromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : b);
    }
    return out;
}

std::string cp1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        out += cp1252Byte(nextCodePoint(utf8, pos));
    return out;
}

std::string nameFromText(std::string_view utf8) {
    std::string name = cp1252FromUtf8(utf8);
    if (name.size() > MaxNameBytes)
        name.resize(MaxNameBytes);
    std::replace(name.begin(), name.end(), '\r', '?');
    std::replace(name.begin(), name.end(), '\n', '?');
    std::replace(name.begin(), name.end(), EndOfFile, '?');
    return name;
}
