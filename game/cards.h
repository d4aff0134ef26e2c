#pragma once

#include <cstdint>
#include <string>

// A card is nothing but its number: 1..52, 0 for "no card".
// Cards 1..13 are the diamonds from Ace to King, then hearts, spades and clubs.
using CardNumber = std::uint8_t;

inline constexpr int DeckSize = 52;
// A deal lays 21 cards in the pyramid; the other 31 make the stock.
inline constexpr int PyramidCards = 21;
inline constexpr int StockCards = DeckSize - PyramidCards;

enum Suit : int { Diamonds = 1, Hearts = 2, Spades = 3, Clubs = 4 };

// Suit 1..4 of card c in 1..52.
constexpr int suitOf(int c) {
    return (c - 1) / 13 + 1;
}
// Rank 1..13 (Ace..King) of card c in 1..52.
constexpr int rankOf(int c) {
    return (c - 1) % 13 + 1;
}
// The value used for pairing: Ace..Queen give 1..12, a King (and "no card") 0.
constexpr int pairValue(int c) {
    return c % 13;
}
// Two cards pair when their values add up to 13; Kings never pair.
constexpr bool pairs(int a, int b) {
    return pairValue(a) + pairValue(b) == 13;
}
constexpr bool isKing(int c) {
    return c != 0 && pairValue(c) == 0;
}

// Short names such as "AD", "TH", "QS", "KC", used by the text form of the table.
std::string cardName(int c);
// The card for a short name, or 0 when the name is not one.
CardNumber cardFromName(const std::string& name);
