#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/cards.h"
#include "game/rules.h"
#include "game/tablestate.h"

// The hint: for what a player can see of a table, the chance of winning after
// each move they have, and so the best move and the chance of the position.
//
// The solver never sees the table itself, only a PlayerView: the face-up
// pyramid cards, the drawn row, and the cards not seen (the face-down cards
// and the stock together, as one set). Which unseen card lies where cannot
// reach it, so it cannot peek.
//
// How a chance is found (see ARCHITECTURE.md): the unseen cards are dealt at
// random into the face-down cells and the stock, as the deal and the draws
// do, the move is made, and the game is played out by a fixed player that
// looks only at face-up cards (the rollout player). The share of these games
// won is the win rate of a real strategy that uses nothing hidden; following
// the hint, which picks the move with the best share at every step, does
// better still, and calibratedChance turns the share into the chance of a
// player who follows the hint.

inline constexpr int PyramidCells = PyramidCards;

// The deal cell of pyramid (column, row), numbered 0..20 from the top row
// down and each row from the left; -1 for a cell outside the deal.
int pyramidCellIndex(int column, int row);
// The cells (bit i: cell i) whose cards cover deal cell `cell`, the two
// diagonally below it; none for the bottom row.
std::uint32_t cellsCovering(int cell);

struct PlayerView {
    // The card of each face-up (exposed) cell, 0 where the cell is face down
    // or empty.
    std::array<CardNumber, PyramidCells> faceUp{};
    std::uint32_t present = 0;      // bit i: cell i holds a card, face up or down
    std::vector<CardNumber> row;    // the drawn row, first card first
    std::vector<CardNumber> unseen; // face-down cards and the stock, by card number
    int stockCount = 0;             // how many of the unseen cards are in the stock

    bool operator==(const PlayerView&) const = default;
};

// What the player sees of the table. Face-down cards and the stock count
// only as the set they make together.
PlayerView playerView(const TableState& table);

struct MoveChance {
    Move move;
    double chance = 0; // of winning after the move, 0..1, for a player who follows the hint
    double share = 0;  // of the games played out after the move that the rollout player won
};

// The chance that a player who follows the hint wins, for the share of games
// the rollout player won from a table whose stock holds `stockCount` cards.
// The rollout player is weaker than the hint player, so its share is too low,
// the more so the more of the game is left; the link between the two was
// measured on many played games (see ARCHITECTURE.md, bench/hint_calibration).
// A share of 0 or 1 (every game lost or won) is kept as it is.
double calibratedChance(double share, int stockCount);

struct HintSettings {
    // Games played out after each move; the share's standard error is at
    // most 0.5 / sqrt(samples).
    int samples = 1000;
    // Positions the exact search of the best play without peeking may
    // remember before it gives up (game/honestsearch.h); 0 for none.
    long exactLimit = 20'000;
    // It is tried first only with this many cards in the stock or fewer:
    // with more it cannot finish within that limit.
    int exactStock = 12;
    // A second, longer try where every game played out was lost, so that no
    // position that can still be won is called lost.
    long lostLimit = 25'000;
};

struct Hint {
    // Every move of the table but undo, in the order of rules.h's moves(),
    // each with its chance. Empty when the table has no move.
    std::vector<MoveChance> moves;
    // The move with the highest chance, the chance of the position, and the
    // share behind it (the exact chance itself where `exact`). Meaningless
    // when `moves` is empty.
    Move best;
    double chance = 0;
    double share = 0;
    // The chances are those of the best play without peeking, found by the
    // exact search; else they come from the games played out.
    bool exact = false;
    bool hasMove() const { return !moves.empty(); }
    // Proven: no play that does not peek can win any more.
    bool hopeless() const { return exact && chance <= 0; }
    // Every game played out was lost and the exact search could not finish.
    // The move is then the one with the highest lower bound the unfinished
    // search found (each move searched on its own within the longer limit),
    // and between equal bounds the one after which the games came nearest to
    // a win (the fewest cards left on the table and in the stock, on
    // average); the chance is that bound, the least the move is proven to
    // give. Below half a percent the chance is too small to measure, but not
    // proven nil: "moins de 1 %".
    bool belowOnePercent() const { return !exact && share <= 0 && chance < 0.005; }
};

// The hint for the table, as the player sees it. The same view always gives
// the same hint: the random deals are seeded from the view itself.
Hint findHint(const TableState& table, const HintSettings& settings = {});

// ---- The playing model, for the hint and for the benchmark's players ----------

namespace solver {

// A table with every card known, in a compact form that plays fast. The row
// holds row[lo..hi); the next draw is stock[stockLeft - 1].
struct Deal {
    std::array<CardNumber, PyramidCells> cells{};
    std::uint32_t present = 0;
    std::array<CardNumber, 32> row{};
    int lo = 0;
    int hi = 0;
    std::array<CardNumber, StockCards> stock{};
    int stockLeft = 0;

    bool exposed(int cell) const;
    bool won() const { return present == 0 && lo == hi && stockLeft == 0; }
};

// One place a card can be taken from: a pyramid cell, or the row's first,
// second-to-last or last card.
struct Spot {
    enum class Where : std::uint8_t { Cell, RowFirst, RowBeforeLast, RowLast };
    Where where = Where::Cell;
    std::uint8_t cell = 0;
    CardNumber card = 0;
};
struct DealMove {
    Spot a;
    Spot b;
    std::uint8_t count = 0; // 2 a pair, 1 a King, 0 a draw
};

// The moves of the deal (no undo): pairs, Kings, then a draw.
std::vector<DealMove> dealMoves(const Deal& deal);
void play(Deal& deal, const DealMove& move);

// The rollout player: removes a King when it can, else the pair that frees
// the most, else draws. It reads only the cards a player sees. Plays to the
// end; true when the deal is won.
bool playOut(Deal& deal);
// The rollout player's choice, or a draw (count 0) when it has no removal.
DealMove rolloutChoice(const Deal& deal);

// A deal for the view: the unseen cards shuffled by `seed` into the
// face-down cells and the stock.
Deal sampleDeal(const PlayerView& view, std::uint64_t seed);

// The same table with every card known, the stock's order too (for players
// that may peek, and for tests).
Deal dealOf(const TableState& table);

// The deal's move for a move of rules.h on `table`.
DealMove dealMove(const TableState& table, const Move& move);

} // namespace solver
