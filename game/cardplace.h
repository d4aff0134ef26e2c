#pragma once

#include <cstdint>

#include "cards.h"

// One card position on the table: the card, its rectangle in table pixels
// (right and bottom just outside the card) and where it lies, a pyramid cell
// (Column, Row) or a slot of the drawn row (Slot), never both.
// Records are always copied whole.
struct CardPlace {
    CardNumber Card = 0;
    std::uint16_t Left = 0;
    std::uint16_t Right = 0;
    std::uint16_t Top = 0;
    std::uint16_t Bottom = 0;
    std::uint8_t Column = 0;
    std::uint8_t Row = 0;
    std::uint8_t Slot = 0;

    bool operator==(const CardPlace&) const = default;
};

inline constexpr CardPlace EmptyPlace{};

inline constexpr int CardWidth = 60;
inline constexpr int CardHeight = 80;
// Of a row card covered by the next one only this strip shows.
inline constexpr int RowStrip = 16;

// Pyramid cells: column 0..12, row 0..7. Only the 21 deal cells of rows 1..6
// ever hold a card; the empty border lets the exposure test look at the two
// cells below any cell without bound checks.
inline constexpr int PyramidColumns = 13;
inline constexpr int PyramidRows = 8;
// Row slots 0..32; cards lie in 1..31 and slot 32 ends every search.
inline constexpr int RowSlots = 33;
inline constexpr int LastRowSlot = 31;

// Where the deal puts position a (1..j) of pyramid row j.
constexpr int DealColumn(int a, int j) {
    return 2 * a - j + 5;
}
constexpr int CellLeft(int column) {
    return 40 * column + 20;
}
constexpr int CellTop(int row) {
    return 50 * row - 45;
}
constexpr int SlotLeft(int slot) {
    return 16 * slot + 80;
}
inline constexpr int RowTop = 347;

// The whole record of pyramid cell (column, row) holding card c.
constexpr CardPlace PyramidCell(int column, int row, CardNumber c) {
    return {c,
            static_cast<std::uint16_t>(CellLeft(column)),
            static_cast<std::uint16_t>(CellLeft(column) + CardWidth),
            static_cast<std::uint16_t>(CellTop(row)),
            static_cast<std::uint16_t>(CellTop(row) + CardHeight),
            static_cast<std::uint8_t>(column),
            static_cast<std::uint8_t>(row),
            0};
}

// The whole record of row slot k holding card c.
constexpr CardPlace RowSlotPlace(int slot, CardNumber c) {
    return {c,
            static_cast<std::uint16_t>(SlotLeft(slot)),
            static_cast<std::uint16_t>(SlotLeft(slot) + CardWidth),
            static_cast<std::uint16_t>(RowTop),
            static_cast<std::uint16_t>(RowTop + CardHeight),
            0,
            0,
            static_cast<std::uint8_t>(slot)};
}
