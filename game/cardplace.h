#pragma once

#include <cstdint>

#include "game/cards.h"
#include "game/layout.h"

// One card position on the table: the card, its rectangle in table pixels
// (right and bottom just outside the card) and where it lies, a pyramid cell
// (Column, Row) or a slot of the drawn row (Slot), never both.
// Records are always copied whole.
struct CardPlace {
    CardNumber card = 0;
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::uint16_t top = 0;
    std::uint16_t bottom = 0;
    std::uint8_t column = 0;
    std::uint8_t row = 0;
    std::uint8_t slot = 0;

    bool operator==(const CardPlace&) const = default;
};

inline constexpr CardPlace EmptyPlace{};

// Pyramid cells: column 0..12, row 0..7. Only the 21 deal cells of rows 1..6
// ever hold a card; the empty border lets the exposure test look at the two
// cells below any cell without bound checks.
inline constexpr int PyramidColumns = 13;
inline constexpr int PyramidRows = 8;
// Row slots 0..32; cards lie in 1..31 and slot 32 ends every search.
inline constexpr int RowSlots = 33;
inline constexpr int LastRowSlot = 31;
// Entries of the list of cards a press can take: six pyramid cards, three of the row.
inline constexpr int PlayableEntries = 9;

// Where the deal puts position a (1..j) of pyramid row j.
constexpr int dealColumn(int a, int j) {
    return 2 * a - j + 5;
}

// The whole record of pyramid cell (column, row) holding card c.
constexpr CardPlace pyramidCell(int column, int row, CardNumber c) {
    return {c,
            static_cast<std::uint16_t>(cellLeft(column)),
            static_cast<std::uint16_t>(cellLeft(column) + CardWidth),
            static_cast<std::uint16_t>(cellTop(row)),
            static_cast<std::uint16_t>(cellTop(row) + CardHeight),
            static_cast<std::uint8_t>(column),
            static_cast<std::uint8_t>(row),
            0};
}

// The whole record of row slot k holding card c.
constexpr CardPlace rowSlotPlace(int slot, CardNumber c) {
    return {c,
            static_cast<std::uint16_t>(slotLeft(slot)),
            static_cast<std::uint16_t>(slotLeft(slot) + CardWidth),
            static_cast<std::uint16_t>(RowTop),
            static_cast<std::uint16_t>(RowTop + CardHeight),
            0,
            0,
            static_cast<std::uint8_t>(slot)};
}
