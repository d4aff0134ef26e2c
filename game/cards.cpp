/*
 * Turns card numbers into two-letter names and back, both ways through the same two letter tables.
 */
#include "game/cards.h"

namespace {
constexpr char RankLetters[] = "A23456789TJQK";
constexpr char SuitLetters[] = "DHSC";
} // namespace

std::string cardName(int c) {
    if (c < 1 || c > DeckSize)
        return "--";
    // Card 23 has rank 10 and suit 2, so it gives "TH".
    return {RankLetters[rankOf(c) - 1], SuitLetters[suitOf(c) - 1]};
}

CardNumber cardFromName(const std::string& name) {
    if (name.size() != 2)
        return 0;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            if (name[0] == RankLetters[rank - 1] && name[1] == SuitLetters[suit - 1])
                return static_cast<CardNumber>((suit - 1) * 13 + rank);
    // "--" ends here too, so "no card" reads back as 0.
    return 0;
}
