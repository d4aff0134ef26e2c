// Feeds arbitrary bytes to the best-times reader. Whatever it is given, a table
// it accepts has three entries with names of at most 15 bytes and no leading
// space, and reads back the same once written, padded or not; a table the
// program writes reads back as it was written, but for leading spaces. The
// stream reader, fed the same bytes in chunks of varying size, must give the
// same answer or, only when the bytes run past its bound, nothing; and it must
// never take more than one byte past that bound.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "besttime/besttable.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "best-times reader: %s\n", what);
        std::abort();
    }
}

void checkRoundTrip(const BestTable& written, std::size_t atLeast, const char* what) {
    BestTable expected = written;
    for (BestEntry& entry : expected)
        entry.name.erase(0, std::min(entry.name.find_first_not_of(' '), entry.name.size()));
    const std::string bytes = writeBestTable(written, atLeast);
    check(bytes.size() >= atLeast, "padding left the table short");
    const std::optional<BestTable> read = readBestTable(bytes);
    check(read && *read == expected, what);
}

// Builds a table the way the program does: names typed as text, then converted
// and cut to 15 bytes; times as any 16-bit value.
BestTable tableFromBytes(std::string_view data) {
    BestTable table;
    for (BestEntry& entry : table) {
        if (data.size() < 3)
            break;
        entry.seconds = static_cast<std::uint16_t>(static_cast<unsigned char>(data[0]) |
                                                   static_cast<unsigned char>(data[1]) << 8);
        const std::size_t length = static_cast<unsigned char>(data[2]) % 40;
        data.remove_prefix(3);
        const std::string_view text = data.substr(0, length);
        data.remove_prefix(text.size());
        entry.name = nameFromText(text);
    }
    return table;
}

// Runs the stream reader over `bytes` with the given bound, in chunks whose
// sizes come from the bytes themselves.
void checkStream(std::string_view bytes, std::size_t bound) {
    std::size_t given = 0;
    std::size_t turn = 0;
    const ByteSource source = [&](char* into, std::size_t size) -> std::ptrdiff_t {
        // Mostly a few hundred bytes, sometimes a handful.
        const auto b =
            bytes.empty() ? 0u : static_cast<unsigned char>(bytes[turn++ % bytes.size()]);
        const std::size_t chunk = b < 32 ? b % 7 + 1 : b * 3;
        const std::size_t n = std::min({size, chunk, bytes.size() - given});
        std::copy_n(bytes.data() + given, n, into);
        given += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    const std::optional<BestTable> streamed = readBestTableStream(source, bound);
    check(given <= bound + 1, "the stream reader took more than its bound");
    if (bytes.size() <= bound)
        check(streamed == readBestTable(bytes), "the stream reader reads another table");
    else
        check(!streamed, "the stream reader read data longer than its bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const std::optional<BestTable> read = readBestTable(bytes)) {
        for (const BestEntry& entry : *read) {
            check(entry.name.size() <= MaxNameBytes, "name longer than 15 bytes");
            check(entry.name.empty() || entry.name.front() != ' ', "name keeps a leading space");
            // The text shown in the edits must give the same bytes back.
            check(nameFromText(utf8FromCp1252(entry.name)) == entry.name ||
                      entry.name.find('\x1a') != std::string::npos,
                  "a name does not survive the edit box");
        }
        checkRoundTrip(*read, 0, "a table read from a file does not survive writing");
        checkRoundTrip(*read, size, "a table read from a file does not survive padding");
    }
    const BestTable typed = tableFromBytes(bytes);
    checkRoundTrip(typed, 0, "a table of typed names does not survive writing");
    checkRoundTrip(typed, size % 200, "a table of typed names does not survive padding");

    checkStream(bytes, MaxBestFileBytes);
    // A small bound too, so that short inputs also reach it.
    checkStream(bytes, bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 80);
    return 0;
}
