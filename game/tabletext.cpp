// The text form of the table, for test fixtures and failure messages:
//
//   1: KS
//   2: 5D --
//   ...
//   6: AH 2C 3D 4S 5H 6C
//   row@4: 7D 8C          ("row: 7D 8C" starts at slot 1; "row: -" is empty)
//   stock: rest           (or "none", or a list of cards)
//   removed: 9S TS        (optional, with "stock: rest": cards out of play)
//   pending: 9H           (optional)
//
// Pyramid row j lists its j deal cells from left to right, "--" where the card
// is gone; a missing row line means an empty row. Cards that are neither on
// the table nor in the stock count as removed from play, and the number of
// drawn cards follows from the size of the stock (21 + drawn cards have left it).

#include <array>
#include <sstream>
#include <vector>

#include "game.h"

namespace {

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

std::string Game::TableText() const {
    std::ostringstream out;
    for (int row = 1; row <= 6; ++row) {
        out << row << ':';
        for (int a = 1; a <= row; ++a)
            out << ' ' << CardName(Pyramid[DealColumn(a, row)][row].Card);
        out << '\n';
    }
    if (RowFirst == 0) {
        out << "row: -\n";
    } else {
        out << "row@" << int(RowFirst) << ':';
        for (int k = RowFirst; k <= RowLast && k < RowSlots; ++k)
            out << ' ' << CardName(DrawRow[k].Card);
        out << '\n';
    }
    out << "stock:";
    int inStock = 0;
    for (int c = 1; c <= DeckSize; ++c)
        if (Dealt[c] == 0) {
            out << ' ' << CardName(c);
            ++inStock;
        }
    if (inStock == 0)
        out << " none";
    out << '\n';
    if (PendingCard != 0)
        out << "pending: " << CardName(PendingCard) << '\n';
    out << "drawn " << int(DrawnCount) << ", removed " << int(RemovedCount) << ", selected "
        << int(SelCount) << '\n';
    return out.str();
}

std::string Game::SetUpFromText(std::string_view text) {
    // Start from an empty table whose deal cells keep their rectangles, as
    // cells do once their card has been removed.
    Dealt.fill(0);
    for (auto& column : Pyramid)
        for (auto& cell : column)
            cell = EmptyPlace;
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            Pyramid[DealColumn(a, row)][row] = PyramidCell(DealColumn(a, row), row, 0);
    DrawRow.fill(EmptyPlace);
    Playable.fill(EmptyPlace);
    Selection.fill(EmptyPlace);
    SelCount = 0;
    Undo1 = Undo2 = EmptyPlace;
    PendingCard = 0;
    Seconds = 0;
    JustWon = false;
    WinRecorded = false;

    std::array<int, DeckSize + 1> seen{}; // 1 = on the table, 2 = in the stock, 3 = removed
    auto place = [&](const std::string& name, int where) -> std::string {
        const CardNumber c = CardFromName(name);
        if (c == 0)
            return "unknown card '" + name + "'";
        if (seen[c] != 0)
            return "card " + name + " appears twice";
        seen[c] = where;
        return {};
    };

    std::string stock = "rest";
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trim(raw);
        if (line.empty())
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue; // a counters line of TableText, or a comment
        const std::string key = line.substr(0, colon);
        const std::vector<std::string> words = Words(std::string_view(line).substr(colon + 1));
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') {
            const int row = key[0] - '0';
            if (static_cast<int>(words.size()) != row)
                return "pyramid row " + key + " needs " + key + " cards or --";
            for (int a = 1; a <= row; ++a) {
                if (words[a - 1] == "--")
                    continue;
                if (auto error = place(words[a - 1], 1); !error.empty())
                    return error;
                const int column = DealColumn(a, row);
                Pyramid[column][row].Card = CardFromName(words[a - 1]);
            }
        } else if (key == "row" || key.rfind("row@", 0) == 0) {
            int slot = key == "row" ? 1 : std::atoi(key.c_str() + 4);
            if (words.size() == 1 && words[0] == "-")
                continue;
            if (slot < 1 || slot + static_cast<int>(words.size()) - 1 > LastRowSlot)
                return "the row must lie within slots 1..31";
            for (const std::string& w : words) {
                if (auto error = place(w, 1); !error.empty())
                    return error;
                DrawRow[slot] = RowSlotPlace(slot, CardFromName(w));
                ++slot;
            }
        } else if (key == "stock") {
            if (words.size() == 1 && (words[0] == "rest" || words[0] == "none")) {
                stock = words[0];
            } else {
                stock = "list";
                for (const std::string& w : words)
                    if (auto error = place(w, 2); !error.empty())
                        return error;
            }
        } else if (key == "removed") {
            for (const std::string& w : words)
                if (auto error = place(w, 3); !error.empty())
                    return error;
        } else if (key == "pending") {
            if (words.size() != 1 || CardFromName(words[0]) == 0)
                return "pending needs one card";
            PendingCard = CardFromName(words[0]);
        } else {
            return "unknown line '" + line + "'";
        }
    }

    int onTable = 0, inStock = 0;
    for (int c = 1; c <= DeckSize; ++c) {
        if (seen[c] == 0 && stock == "rest")
            seen[c] = 2;
        onTable += seen[c] == 1;
        inStock += seen[c] == 2;
        Dealt[c] = seen[c] == 2 ? 0 : 1;
    }
    if (PendingCard != 0 && seen[PendingCard] != 2)
        return "the pending card must be in the stock";
    const int drawn = DeckSize - inStock - 21;
    if (drawn < 0 || drawn > 31)
        return "the stock must hold between 0 and 31 cards, not " + std::to_string(inStock);
    DrawnCount = static_cast<std::uint8_t>(drawn);
    RemovedCount = static_cast<std::uint8_t>(DeckSize - onTable - inStock);
    RecomputeRowEnds();
    BuildPlayable();
    return CheckInvariants();
}

std::string Game::CheckInvariants() const {
    // Deal cells: column C = 2a - j + 5 for a = 1..j.
    bool deal[PyramidColumns][PyramidRows]{};
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a)
            deal[DealColumn(a, row)][row] = true;

    std::array<int, DeckSize + 1> count{};
    int onTable = 0;
    for (int column = 0; column < PyramidColumns; ++column)
        for (int row = 0; row < PyramidRows; ++row) {
            const int c = Pyramid[column][row].Card;
            if (c == 0)
                continue;
            if (!deal[column][row] || c > DeckSize)
                return "invariant 1: pyramid cell (" + std::to_string(column) + ", " +
                       std::to_string(row) + ") holds card " + std::to_string(c);
            ++count[c];
            ++onTable;
        }
    for (int k = 0; k < RowSlots; ++k) {
        const int c = DrawRow[k].Card;
        if (c == 0)
            continue;
        if (k == 0 || k == 32 || c > DeckSize)
            return "invariant 1: row slot " + std::to_string(k) + " holds card " +
                   std::to_string(c);
        ++count[c];
        ++onTable;
    }

    int exposed = 0;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            exposed += IsExposed(column, row);
    if (exposed > 6)
        return "invariant 3: " + std::to_string(exposed) + " pyramid cards are exposed";
    // Along each line running down and to the left only its lowest card can be exposed.
    for (int a = 1; a <= 6; ++a) {
        bool lowerPresent = false;
        for (int row = 6; row >= a; --row) {
            const int column = DealColumn(a, row);
            if (IsExposed(column, row) && lowerPresent)
                return "invariant 3: a covered card of row " + std::to_string(row) +
                       " counts as exposed";
            lowerPresent = lowerPresent || Pyramid[column][row].Card != 0;
        }
    }

    for (int row = 2; row <= 6; ++row)
        for (int a = 1; a <= row; ++a) {
            const int column = DealColumn(a, row);
            if (Pyramid[column][row].Card == 0)
                continue;
            for (int side : {-1, 1})
                if (deal[column + side][row - 1] && Pyramid[column + side][row - 1].Card == 0)
                    return "invariant 2: " + CardName(Pyramid[column][row].Card) + " in row " +
                           std::to_string(row) + " lies below an empty cell";
        }

    if ((RowFirst == 0) != (RowLast == 0))
        return "invariant 4: RowFirst " + std::to_string(RowFirst) + ", RowLast " +
               std::to_string(RowLast);
    for (int k = 1; k <= LastRowSlot; ++k) {
        const bool inside = RowFirst != 0 && k >= RowFirst && k <= RowLast;
        if (inside != (DrawRow[k].Card != 0))
            return "invariant 4: the row is broken at slot " + std::to_string(k);
    }

    if (!(RowFirst <= RowLast && RowLast <= DrawnCount && DrawnCount <= 31))
        return "invariant 5: RowFirst " + std::to_string(RowFirst) + ", RowLast " +
               std::to_string(RowLast) + ", DrawnCount " + std::to_string(DrawnCount);

    if (SelCount > 2)
        return "invariant 6: SelCount " + std::to_string(SelCount);

    // Every card is in exactly one of pyramid, row, stock or the removed pile.
    int inStock = 0, removed = 0;
    for (int c = 1; c <= DeckSize; ++c) {
        if (count[c] > 1)
            return "invariant 7: " + CardName(c) + " lies on the table twice";
        if (count[c] == 1 && Dealt[c] == 0)
            return "invariant 7: " + CardName(c) + " is on the table and in the stock";
        inStock += Dealt[c] == 0;
        removed += count[c] == 0 && Dealt[c] != 0;
    }
    if (RemovedCount + onTable + inStock != DeckSize || removed != RemovedCount)
        return "invariant 7: RemovedCount " + std::to_string(RemovedCount) + ", on the table " +
               std::to_string(onTable) + ", in the stock " + std::to_string(inStock) +
               ", removed " + std::to_string(removed);
    if (inStock != 31 - DrawnCount)
        return "invariant 7: " + std::to_string(inStock) + " cards in the stock after " +
               std::to_string(DrawnCount) + " draws";
    return {};
}
