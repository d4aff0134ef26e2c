// The text form of the table, for test fixtures and failure messages:
//
//   1: KS
//   2: 5D --
//   ...
//   6: AH 2C 3D 4S 5H 6C
//   row@4: 7D 8C          ("row: 7D 8C" starts at slot 1; "row: -" is empty)
//   stock: 9H 2C ...      (the stock in the order it gives its cards, the
//                          next draw first; "none" when empty; "rest", alone
//                          or last, for every card not named elsewhere,
//                          lowest first)
//   removed: 9S TS        (optional, with "stock: rest": cards out of play)
//
// Pyramid row j lists its j deal cells from left to right, "--" where the card
// is gone; a missing row line means an empty row. Cards that are neither on
// the table nor in the stock count as removed from play, and the number of
// drawn cards follows from the size of the stock (StockCards less the cards
// still in it).

#include <array>
#include <sstream>
#include <vector>

#include "game/game.h"
#include "game/rules.h"

namespace {

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

std::string tableText(const TableState& t) {
    std::ostringstream out;
    for (int row = 1; row <= 6; ++row) {
        out << row << ':';
        for (int a = 1; a <= row; ++a)
            out << ' ' << cardName(t.pyramid[dealColumn(a, row)][row].card);
        out << '\n';
    }
    if (t.rowFirst == 0) {
        out << "row: -\n";
    } else {
        out << "row@" << int(t.rowFirst) << ':';
        for (int k = t.rowFirst; k <= t.rowLast && k < RowSlots; ++k)
            out << ' ' << cardName(t.drawRow[k].card);
        out << '\n';
    }
    out << "stock:";
    for (int i = t.drawnCount; i < StockCards; ++i)
        out << ' ' << cardName(t.stock[i]);
    if (t.stockCount() == 0)
        out << " none";
    out << '\n';
    out << "drawn " << int(t.drawnCount) << ", removed " << int(t.removedCount) << ", selected "
        << int(t.selectionCount) << '\n';
    return out.str();
}

std::string Game::tableText() const {
    return ::tableText(table_);
}

std::string Game::setUpFromText(std::string_view text) {
    // Start from a fresh deal: an empty table whose deal cells keep their
    // rectangles, as cells do once their card has been removed.
    resetDeal();

    std::array<int, DeckSize + 1> seen{}; // 1 = on the table, 2 = in the stock, 3 = removed
    auto place = [&](const std::string& name, int where) -> std::string {
        const CardNumber c = cardFromName(name);
        if (c == 0)
            return "unknown card '" + name + "'";
        if (seen[c] != 0)
            return "card " + name + " appears twice";
        seen[c] = where;
        return {};
    };

    std::string stock = "rest";
    std::vector<CardNumber> stockOrder;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = trim(raw);
        if (line.empty())
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue; // a counters line of tableText, or a comment
        const std::string key = line.substr(0, colon);
        const std::vector<std::string> words = splitWords(std::string_view(line).substr(colon + 1));
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') {
            const int row = key[0] - '0';
            if (static_cast<int>(words.size()) != row)
                return "pyramid row " + key + " needs " + key + " cards or --";
            for (int a = 1; a <= row; ++a) {
                if (words[a - 1] == "--")
                    continue;
                if (auto error = place(words[a - 1], 1); !error.empty())
                    return error;
                const int column = dealColumn(a, row);
                table_.pyramid[column][row].card = cardFromName(words[a - 1]);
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
                table_.drawRow[slot] = rowSlotPlace(slot, cardFromName(w));
                ++slot;
            }
        } else if (key == "stock") {
            if (words.size() == 1 && (words[0] == "rest" || words[0] == "none")) {
                stock = words[0];
            } else {
                // "stock: 8C 2D rest": those first, then the rest.
                stock = words.back() == "rest" ? "rest" : "list";
                for (const std::string& w : words) {
                    if (w == "rest" && &w == &words.back())
                        break;
                    if (auto error = place(w, 2); !error.empty())
                        return error;
                    stockOrder.push_back(cardFromName(w));
                }
            }
        } else if (key == "removed") {
            for (const std::string& w : words)
                if (auto error = place(w, 3); !error.empty())
                    return error;
        } else {
            return "unknown line '" + line + "'";
        }
    }

    int onTable = 0;
    for (int c = 1; c <= DeckSize; ++c) {
        if (seen[c] == 0 && stock == "rest") {
            seen[c] = 2;
            stockOrder.push_back(static_cast<CardNumber>(c));
        }
        onTable += seen[c] == 1;
    }
    const int inStock = static_cast<int>(stockOrder.size());
    const int drawn = StockCards - inStock;
    if (drawn < 0 || drawn > StockCards)
        return "the stock must hold between 0 and " + std::to_string(StockCards) + " cards, not " +
               std::to_string(inStock);
    table_.drawnCount = static_cast<std::uint8_t>(drawn);
    for (int i = 0; i < inStock; ++i)
        table_.stock[drawn + i] = stockOrder[i];
    table_.removedCount = static_cast<std::uint8_t>(DeckSize - onTable - inStock);
    recomputeRowEnds();
    buildPlayable();
    return checkInvariants();
}

std::string Game::checkInvariants() const {
    return ::checkInvariants(table_);
}
