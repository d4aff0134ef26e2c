#include "besttime/besttable.h"

#include <algorithm>
#include <optional>

namespace {

constexpr char EndOfFile = 26; // Ctrl-Z ends a text file for some readers

BestTable filledWith(std::string_view name) {
    BestTable table;
    table.fill(BestEntry{std::string(name), 600});
    return table;
}

// One line as the program writes it, without its line end: the name field,
// then spaces and the seconds. Gives nothing for any other line.
std::optional<BestEntry> parseLine(std::string_view line) {
    if (line.size() <= MaxNameBytes)
        return std::nullopt;
    std::string_view name = line.substr(0, MaxNameBytes);
    std::string_view time = line.substr(MaxNameBytes);
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    time.remove_prefix(std::min(time.find_first_not_of(' '), time.size()));
    if (time.empty())
        return std::nullopt;
    std::uint32_t seconds = 0;
    for (char c : time) {
        if (c < '0' || c > '9')
            return std::nullopt;
        seconds = seconds * 10 + static_cast<std::uint32_t>(c - '0');
        if (seconds > 0xFFFF)
            return std::nullopt;
    }
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    return BestEntry{std::string(name), static_cast<std::uint16_t>(seconds)};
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

// Editors that save as UTF-8 may put this mark before the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::optional<BestTable> readBestTable(std::string_view bytes) {
    // Editors that save as UTF-8 may put a byte-order mark first.
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());
    BestTable table;
    for (BestEntry& entry : table) {
        const std::optional<std::string_view> line = takeLine(bytes);
        if (!line)
            return std::nullopt;
        const std::optional<BestEntry> read = parseLine(*line);
        if (!read)
            return std::nullopt;
        entry = *read;
    }
    // Spaces after the last line are how a file written in place grows.
    if (bytes.find_first_not_of(' ') != std::string_view::npos)
        return std::nullopt;
    return table;
}

std::optional<BestTable> readBestTableStream(const ByteSource& source, std::size_t bound) {
    constexpr std::size_t Chunk = 512;
    std::string held;
    for (;;) {
        // One byte more than the bound tells a file of exactly `bound` bytes
        // from a longer one.
        const std::size_t room = std::min(Chunk, bound + 1 - held.size());
        const std::size_t before = held.size();
        held.resize(before + room);
        const std::ptrdiff_t got = source(held.data() + before, room);
        if (got < 0 || static_cast<std::size_t>(got) > room)
            return std::nullopt;
        held.resize(before + static_cast<std::size_t>(got));
        if (held.size() > bound)
            return std::nullopt;
        if (got == 0)
            return readBestTable(held);
    }
}

std::string writeBestTable(const BestTable& table, std::size_t atLeast) {
    std::string out;
    // A first name of 15 bytes that begins with the mark's bytes ("ï»¿" in
    // Windows-1252) would be taken for the mark and skipped when read: a mark
    // of our own first keeps it a name.
    if (std::string_view(table[0].name).substr(0, ByteOrderMark.size()) == ByteOrderMark &&
        table[0].name.size() >= MaxNameBytes)
        out += ByteOrderMark;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const BestEntry& entry = table[i];
        if (entry.name.size() < MaxNameBytes)
            out.append(MaxNameBytes - entry.name.size(), ' ');
        out += entry.name;
        const std::string secs = std::to_string(entry.seconds);
        std::size_t pad = secs.size() < 3 ? 3 - secs.size() : 0;
        // The last line's CR LF and digits are still to come.
        const std::size_t after = secs.size() + 2;
        if (i + 1 == table.size() && out.size() + pad + after < atLeast)
            pad = atLeast - out.size() - after;
        out.append(pad, ' ');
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
