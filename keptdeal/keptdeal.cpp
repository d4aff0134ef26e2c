/*
 * Turns a kept deal into lines of text and back, and ties both directions to the file store. The
 * writer derives the removed cards from what it finds nowhere else on the table. The reader
 * consumes the same lines in the same order, ticks every card off a shared tally as it places it,
 * recomputes what the text leaves out, and puts the finished table to restoreFault before
 * returning it. Loading and saving go through this pair, so a file counts as a kept deal only if
 * readKeptDeal accepts its bytes.
 */
#include "keptdeal/keptdeal.h"

#include <array>
#include <charconv>
#include <vector>

#include "filestore/textline.h"
#include "game/game.h"
#include "game/rules.h"

namespace {

constexpr std::string_view Heading = "Trezelle kept deal";

// Position a (1..row) of pyramid row `row` in column `column`.
int positionInRow(int column, int row) {
    // Solves column = 2a + 5 - row for a: column 5 in row 6 gives (5 + 6 - 5) / 2 = 3, and column
    // 6 in row 1 gives 1. It must stay the inverse of dealColumn, which place() uses to get the
    // column back.
    return (column + row - 5) / 2;
}

// A nonzero slot marks a drawn-row place; otherwise row and column locate a pyramid cell. The
// width alone tells a covered row card from an open one, so the strip needs its own mark to be
// restored with the same right edge.
std::string placeName(const CardPlace& p) {
    std::string name = cardName(p.card) + '@';
    if (p.slot != 0) {
        name += 'r' + std::to_string(p.slot);
        if (p.right - p.left == RowStrip)
            name += 's';
    } else {
        name += 'p' + std::to_string(p.row) + '.' + std::to_string(positionInRow(p.column, p.row));
    }
    return name;
}

// Splits at each single space. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> list;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        list.push_back(text.substr(0, space));
        if (space == std::string_view::npos)
            break;
        text.remove_prefix(space + 1);
    }
    return list;
}

// A number as the writer writes it: decimal digits, no sign, no leading zero.
std::optional<std::uint64_t> number(std::string_view text, std::uint64_t largest) {
    // Ten digits at most cannot overflow 64 bits, so the range check below sees the true value.
    // "0" passes, "07" does not.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12; comparing
    // `end` refuses it.
    if (error != std::errc() || end != text.data() + text.size() || value > largest)
        return std::nullopt;
    return value;
}

// "key value" on a line of its own: the value, when the line has that key.
std::optional<std::string_view> valueOf(std::string_view& bytes, std::string_view key) {
    // The line is consumed even when its key turns out to be wrong, so callers must ask for the
    // keys in file order and give up on a failure.
    const std::optional<std::string_view> line = takeLine(bytes);
    // A line holding the key alone is refused, so a returned value has at least one character.
    if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key)
        return std::nullopt;
    return line->substr(key.size());
}

CardNumber card(std::string_view name) {
    return cardFromName(std::string(name));
}

// A place written by placeName, as the table's record of it.
std::optional<CardPlace> place(std::string_view text) {
    const std::size_t at = text.find('@');
    // At least one character must follow the '@', or where[0] below would read past the end.
    if (at == std::string_view::npos || at + 2 > text.size())
        return std::nullopt;
    const CardNumber c = card(text.substr(0, at));
    if (c == 0)
        return std::nullopt;
    std::string_view where = text.substr(at + 1);
    const char kind = where[0];
    where.remove_prefix(1);
    if (kind == 'r') {
        const bool strip = !where.empty() && where.back() == 's';
        if (strip)
            where.remove_suffix(1);
        const std::optional<std::uint64_t> slot = number(where, LastRowSlot);
        if (!slot || *slot == 0)
            return std::nullopt;
        // rowSlotPlace gives the place for the slot; a strip keeps its left edge and has its right
        // edge pulled in to RowStrip columns.
        CardPlace p = rowSlotPlace(static_cast<int>(*slot), c);
        if (strip)
            p.right = static_cast<std::uint16_t>(p.left + RowStrip);
        return p;
    }
    if (kind != 'p')
        return std::nullopt;
    const std::size_t dot = where.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    // "p6.3" gives row 6 and position 3. A position may not exceed its row, since row r has r
    // cells.
    const std::optional<std::uint64_t> row = number(where.substr(0, dot), 6);
    const std::optional<std::uint64_t> a = number(where.substr(dot + 1), 6);
    if (!row || !a || *row == 0 || *a == 0 || *a > *row)
        return std::nullopt;
    const int r = static_cast<int>(*row);
    return pyramidCell(dealColumn(static_cast<int>(*a), r), r, c);
}

} // namespace

std::string writeKeptDeal(const KeptDeal& kept, std::size_t atLeast) {
    const TableState& t = kept.table;
    std::string out = std::string(Heading) + '\n';
    out += "deal " + std::to_string(kept.number) + '\n';
    out += "seconds " + std::to_string(kept.seconds) + '\n';
    out += "discard backs " + std::to_string(kept.discardBacks) + '\n';
    out += std::string("counted played ") + (kept.countedPlayed ? "yes" : "no") + '\n';
    // Gone cells hold card 0 and mark entry 0, which the removed list skips by starting at 1.
    std::array<bool, DeckSize + 1> onTable{};
    for (int row = 1; row <= 6; ++row) {
        out += "pyramid " + std::to_string(row) + ':';
        for (int a = 1; a <= row; ++a) {
            const CardNumber c = t.pyramid[dealColumn(a, row)][row].card;
            out += ' ' + cardName(c);
            onTable[c] = true;
        }
        out += '\n';
    }
    if (t.rowFirst == 0) {
        out += "row: -\n";
    } else {
        out += "row " + std::to_string(t.rowFirst) + ':';
        // The second bound keeps the index inside drawRow even if rowLast is out of range.
        for (int k = t.rowFirst; k <= t.rowLast && k <= LastRowSlot; ++k) {
            out += ' ' + cardName(t.drawRow[k].card);
            onTable[t.drawRow[k].card] = true;
        }
        out += '\n';
    }
    out += "stock:";
    // Cards before drawnCount have left the stock, so they are listed under the row or among the
    // removed.
    for (int i = t.drawnCount; i < StockCards; ++i) {
        out += ' ' + cardName(t.stock[i]);
        onTable[t.stock[i]] = true;
    }
    out += t.stockCount() == 0 ? " none\n" : "\n";
    out += "drawn " + std::to_string(t.drawnCount) + '\n';
    out += "removed:";
    bool none = true;
    // The list comes from the cards not met above, not from t.removedCount, and runs in card
    // number order rather than order of removal.
    for (int c = 1; c <= DeckSize; ++c)
        if (!onTable[c]) {
            out += ' ' + cardName(c);
            none = false;
        }
    out += none ? " none\n" : "\n";
    out += "selected: " + (t.selectionCount == 1 ? placeName(t.selection[0]) : "none") + '\n';
    out += "undo: ";
    // Column and slot both zero mean no removal to take back. Two equal records are one card
    // removed alone, written once.
    if (t.undoFirst.column == 0 && t.undoFirst.slot == 0)
        out += "none";
    else if (t.undoFirst == t.undoSecond)
        out += placeName(t.undoFirst);
    else
        out += placeName(t.undoFirst) + ' ' + placeName(t.undoSecond);
    out += "\nend\n";
    if (out.size() < atLeast)
        out.append(atLeast - out.size(), ' ');
    return out;
}

// Nothing is returned unless every step succeeds; the first mismatch ends the reading, and the
// half-filled deal is dropped.
std::optional<KeptDeal> readKeptDeal(std::string_view bytes) {
    KeptDeal kept;
    if (takeLine(bytes) != Heading)
        return std::nullopt;
    const auto deal = valueOf(bytes, "deal ");
    const auto seconds = valueOf(bytes, "seconds ");
    const auto backs = valueOf(bytes, "discard backs ");
    const auto counted = valueOf(bytes, "counted played ");
    if (!deal || !seconds || !backs || !counted)
        return std::nullopt;
    const auto dealNumber = number(*deal, LastDealNumber);
    const auto secondsValue = number(*seconds, 65535);
    const auto backsValue = number(*backs, 65535);
    if (!dealNumber || *dealNumber == 0 || !secondsValue || !backsValue ||
        (*counted != "yes" && *counted != "no"))
        return std::nullopt;
    kept.number = static_cast<DealNumber>(*dealNumber);
    kept.seconds = static_cast<std::uint16_t>(*secondsValue);
    kept.discardBacks = static_cast<std::uint16_t>(*backsValue);
    kept.countedPlayed = *counted == "yes";

    TableState& t = kept.table;
    // Only some fields are filled from the text, such as the card alone in a pyramid cell, so the
    // rest must hold their reset values first.
    t.reset();
    std::array<int, DeckSize + 1> seen{};
    // Each card once, wherever it lies.
    const auto take = [&](std::string_view name) -> CardNumber {
        const CardNumber c = card(name);
        // Card 0 stops the test before the count, so only real cards are tallied; a second
        // sighting of a card returns 0 like an unknown name.
        if (c == 0 || seen[c]++ != 0)
            return 0;
        return c;
    };
    for (int row = 1; row <= 6; ++row) {
        const auto cells = valueOf(bytes, "pyramid " + std::to_string(row) + ": ");
        if (!cells)
            return std::nullopt;
        const std::vector<std::string_view> names = words(*cells);
        if (static_cast<int>(names.size()) != row)
            return std::nullopt;
        for (int a = 1; a <= row; ++a) {
            // A gone cell tallies no card, so the card dealt there has to turn up on another line.
            if (names[a - 1] == "--")
                continue;
            const CardNumber c = take(names[a - 1]);
            if (c == 0)
                return std::nullopt;
            t.pyramid[dealColumn(a, row)][row].card = c;
        }
    }

    const std::optional<std::string_view> rowLine = takeLine(bytes);
    if (!rowLine)
        return std::nullopt;
    if (*rowLine != "row: -") {
        const std::size_t colon = rowLine->find(": ");
        if (rowLine->substr(0, 4) != "row " || colon == std::string_view::npos)
            return std::nullopt;
        // The first four characters are "row ", so the colon lies at 4 or later and the
        // subtraction cannot wrap. "row : 7D" leaves an empty number, which is refused.
        const auto first = number(rowLine->substr(4, colon - 4), LastRowSlot);
        const std::vector<std::string_view> names = words(rowLine->substr(colon + 2));
        // The last slot is checked before drawRow is written: "row 4: 7D 8C" fills slots 4 to 4 +
        // 2 - 1 = 5.
        if (!first || *first == 0 || names.empty() || *first + names.size() - 1 > LastRowSlot)
            return std::nullopt;
        int slot = static_cast<int>(*first);
        for (std::string_view name : names) {
            const CardNumber c = take(name);
            if (c == 0)
                return std::nullopt;
            t.drawRow[slot] = rowSlotPlace(slot, c);
            ++slot;
        }
        t.rowFirst = static_cast<std::uint8_t>(*first);
        t.rowLast = static_cast<std::uint8_t>(slot - 1);
    }

    const auto stock = valueOf(bytes, "stock: ");
    if (!stock)
        return std::nullopt;
    // Held aside because the place of the first card in t.stock depends on the drawn count, which
    // comes on the next line.
    std::vector<CardNumber> stockCards;
    if (*stock != "none")
        for (std::string_view name : words(*stock)) {
            const CardNumber c = take(name);
            if (c == 0 || stockCards.size() == StockCards)
                return std::nullopt;
            stockCards.push_back(c);
        }
    const auto drawn = valueOf(bytes, "drawn ");
    const auto drawnCount = drawn ? number(*drawn, StockCards) : std::nullopt;
    if (!drawnCount || *drawnCount + stockCards.size() != StockCards)
        return std::nullopt;
    t.drawnCount = static_cast<std::uint8_t>(*drawnCount);
    for (std::size_t i = 0; i < stockCards.size(); ++i)
        t.stock[t.drawnCount + i] = stockCards[i];

    const auto removed = valueOf(bytes, "removed: ");
    if (!removed)
        return std::nullopt;
    int removedCount = 0;
    if (*removed != "none")
        for (std::string_view name : words(*removed)) {
            if (take(name) == 0)
                return std::nullopt;
            ++removedCount;
        }
    // Duplicates were refused by take, so a count other than 1 here is 0: a card named on no line.
    for (int c = 1; c <= DeckSize; ++c)
        if (seen[c] != 1)
            return std::nullopt;
    t.removedCount = static_cast<std::uint8_t>(removedCount);
    if (t.removedCount >= DeckSize || kept.discardBacks < t.removedCount)
        return std::nullopt; // a won deal is not kept; each removal laid a back
    // Derived from the cards rather than stored, so this has to follow the filling of the pyramid,
    // row and stock.
    t.playable = playablePlaces(t);

    const auto selected = valueOf(bytes, "selected: ");
    if (!selected)
        return std::nullopt;
    if (*selected != "none") {
        // place() checks only the form of the text, not that the card lies there; the table as a
        // whole is judged by restoreFault at the end.
        const std::optional<CardPlace> p = place(*selected);
        if (!p)
            return std::nullopt;
        t.selection[0] = *p;
        t.selectionCount = 1;
    }
    const auto undo = valueOf(bytes, "undo: ");
    if (!undo)
        return std::nullopt;
    if (*undo != "none") {
        const std::vector<std::string_view> records = words(*undo);
        if (records.size() > 2)
            return std::nullopt;
        // The value is never empty, so records[0] exists. With one record, front and back are the
        // same word and both undo fields get the same place, as the writer expects for a card
        // removed alone.
        const std::optional<CardPlace> first = place(records[0]);
        const std::optional<CardPlace> second = place(records.back());
        // Two equal records are refused because the writer would have written them as one.
        if (!first || !second || (records.size() == 2 && *first == *second))
            return std::nullopt;
        t.undoFirst = *first;
        t.undoSecond = *second;
    }
    if (takeLine(bytes) != "end" || bytes.find_first_not_of(' ') != std::string_view::npos)
        return std::nullopt;
    if (!restoreFault(kept.number, t).empty())
        return std::nullopt;
    return kept;
}

FileFormat keptDealFormat() {
    // Padding parses and rewrites the deal rather than appending spaces, so bytes that are no kept
    // deal yield nothing.
    return {MaxKeptDealFileBytes,
            [](std::string_view bytes, std::size_t atLeast) -> std::optional<std::string> {
                const std::optional<KeptDeal> kept = readKeptDeal(bytes);
                if (!kept)
                    return std::nullopt;
                return writeKeptDeal(*kept, atLeast);
            }};
}

KeptDealRead loadKeptDealFile(const std::string& path, FileCalls& calls) {
    FileBytesRead read = loadFileBytes(path, MaxKeptDealFileBytes, calls);
    KeptDealRead result{std::nullopt, std::move(read.bytes), read.state};
    if (result.state == FileState::Whole) {
        // Parses result.bytes, since read.bytes has been moved from. The bytes stay in the result
        // even when they do not parse.
        result.kept = readKeptDeal(result.bytes);
        if (!result.kept)
            result.state = FileState::Unreadable;
    }
    return result;
}

KeptDealSaved saveKeptDealFile(const KeptDeal& kept, const std::string& path, FileCalls& calls) {
    KeptDealSaved saved;
    saved.failure = saveFile(
        path, keptDealFormat(),
        [&](std::string_view current) {
            // `current` is only a view, so it is copied to outlast the call. If the store never
            // asks for new bytes, `replaced` stays empty.
            saved.replaced = std::string(current);
            return writeKeptDeal(kept);
        },
        calls);
    return saved;
}
