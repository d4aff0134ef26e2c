/*
 * Shuffles a sorted deck, seeded by the deal number alone.
 */
#include "game/deal.h"

#include <utility>

DeckOrder dealOrder(DealNumber number) {
    DeckOrder deck{};
    for (int i = 0; i < DeckSize; ++i)
        deck[i] = static_cast<CardNumber>(i + 1);
    SplitMix64 random(number);
    // Drawing in another order would give the same numbers different deals.
    for (int i = DeckSize - 1; i > 0; --i)
        std::swap(deck[i], deck[random.below(static_cast<std::uint32_t>(i + 1))]);
    return deck;
}
