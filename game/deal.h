#pragma once

#include <array>
#include <cstdint>

#include "game/cards.h"
#include "game/random.h"

// A deal is a value: its number fixes the order of all 52 cards, the same on
// every platform.
//
// The order is the deal's: first the 21 pyramid cards in the order they are
// laid (row 1, then row 2 from the left, ... row 6 from the left), then the
// 31 cards of the stock in the order the stock gives them, the next draw
// first. Deal n shuffles the cards 1..52 with a Fisher-Yates shuffle (from the
// last place down, each place swapped with a uniformly chosen place at or
// before it) drawing from SplitMix64 seeded with n.
using DeckOrder = std::array<CardNumber, DeckSize>;
DeckOrder dealOrder(DealNumber number);

// The seed of the discard pile's scatter in deal n: a stream of its own,
// which no shuffle uses (a shuffle's seed is below 2^31), so that the cards of
// a deal do not depend on what has been removed, and a deal played again
// scatters its backs as before.
constexpr std::uint64_t scatterSeed(DealNumber number) {
    return (std::uint64_t{1} << 32) + number;
}
