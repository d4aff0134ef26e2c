/*
 * Splits text into lines by shrinking the caller's view, copying no bytes.
 */
#include "filestore/textline.h"

std::optional<std::string_view> takeLine(std::string_view& bytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view line = bytes.substr(0, end);
    // back() needs a non-empty line.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    bytes.remove_prefix(end + 1);
    return line;
}
