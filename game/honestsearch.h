#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/solver.h"

// The best a player who cannot peek can do, found exactly: a search in which
// every card that turns up (the next draw, or a pyramid card uncovered) may be
// any of the unseen cards, each as likely, and the player takes the move with
// the highest chance. It starts from a PlayerView, so it knows no more than
// the player.
//
// Only a card's pairing value matters to the rules, so positions are told
// apart by values, not cards. A King leaves as soon as it can: it pairs with
// nothing, so taking it never costs a chance. The positions it remembers grow
// fast with the stock and the face-down cards; past `limit` of them it gives
// up, and its answer means nothing.
class HonestSearch {
  public:
    explicit HonestSearch(long limit) : limit_(limit) {}

    // The chance of winning from what the player sees; negative when the
    // search gave up.
    double chance(const PlayerView& view);
    // The chance after each of `moves` (moves of the view's table, in the
    // solver's form), into `chances`; false when the search gave up.
    bool moveChances(const PlayerView& view, const std::vector<solver::DealMove>& moves,
                     std::vector<double>& chances);
    // Where the search gives up, what it found is still a lower bound of the
    // chance: a position not searched counts as lost. Into `bounds`, one for
    // each of `moves`, each move searched on its own within the limit; true
    // when every one was searched to the end (the bounds are then the chances).
    bool moveLowerBounds(const PlayerView& view, const std::vector<solver::DealMove>& moves,
                         std::vector<double>& bounds);
    // The positions remembered by the last search.
    long positions() const { return count_; }

  private:
    struct Position {
        std::uint32_t present = 0;
        std::array<std::int8_t, PyramidCells> value{}; // -1 face down
        std::array<std::int8_t, 32> row{};             // row[lo..hi)
        int lo = 0, hi = 0;
        std::array<std::uint8_t, 13> unseen{}; // by pairing value
        int unseenCount = 0;
        int stock = 0;
    };
    // A place a card can be taken from: a cell, or the row's first (-1),
    // second-to-last (-2) or last (-3) card.
    struct Place {
        int where;
        int value;
    };

    // A position packed into bits, exactly: the face-up values of the cells
    // present (15 face down), the row's values, the unseen cards by value
    // and the stock's count.
    using Key = std::array<std::uint64_t, 5>;
    struct Entry {
        Key key{};
        double chance = -1; // negative: a free slot
    };

    Position start(const PlayerView& view);
    // The chance after move `m` from `p`.
    double after(const Position& p, const solver::DealMove& m);
    static Key key(const Position& p);
    // The slot of `key` in the table of known positions: its own, or the
    // free one where it would go.
    Entry& slot(const Key& key);
    double uncover(const Position& p);
    Position without(const Position& p, const Place& a, const Place* b) const;
    double draw(const Position& p);
    double best(const Position& p);

    long limit_;
    bool gaveUp_ = false;
    long count_ = 0;
    // Open addressing in a power of two of slots, at most half of them used.
    std::vector<Entry> known_;
};
