#pragma once

// A full table in the game's text form: all 21 pyramid cards and all 31 cards
// of the stock drawn into the row. Row 6 holds the pair 2H + JS, both exposed.
inline constexpr const char* FullTable = R"(1: KS
2: 5D QH
3: 2C 9S 7H
4: AD 8C 3S JD
5: 6H TC 4D QC KD
6: 7S 2H 9D 5C JS AC
row: AH 2D 3H 4C 5S 6D 8D 8H 8S 9H 9C TD TH TS JH JC QD QS KH KC 2S 3D 3C 4H 4S 5H 6S 6C 7D 7C AS
stock: none
)";

// The same pyramid just after a deal: the row empty, 31 cards in the stock.
inline constexpr const char* DealtTable = R"(1: KS
2: 5D QH
3: 2C 9S 7H
4: AD 8C 3S JD
5: 6H TC 4D QC KD
6: 7S 2H 9D 5C JS AC
row: -
stock: rest
)";
