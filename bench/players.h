#pragma once

// Players for the hint's benchmark, each playing whole deals on the rules core
// through the same operations as the window: the greedy player, the player
// that follows the hint, and a player that may peek at every card.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "game/game.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/solver.h"

namespace players {

// The moves a player may make (undo is not one of them).
inline std::vector<Move> forwardMoves(const TableState& t) {
    std::vector<Move> list;
    for (const Move& m : moves(t))
        if (m.kind != Move::Kind::Undo)
            list.push_back(m);
    return list;
}

// Makes a move through presses, as a player would.
inline void make(Game& game, const Move& m) {
    auto pressAt = [&game](const CardPlace& p) {
        game.press((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    };
    switch (m.kind) {
    case Move::Kind::Pair:
        pressAt(m.first);
        pressAt(m.second);
        break;
    case Move::Kind::King:
        pressAt(m.first);
        break;
    case Move::Kind::Draw:
        game.drawFromStock();
        break;
    case Move::Kind::Undo:
        game.undo();
        break;
    }
}

// A game of one seeded deal on a view that paints nothing.
struct Seat {
    NullTableView view;
    NullWindowServices services;
    Game game;
    explicit Seat(std::uint32_t seed)
        : game(view, services, std::make_unique<ClockSeededRandom>(seed)) {
        game.deal();
    }
};

// Plays the deal to its end, choosing with `choose(table, moves)`; true when won.
template <typename Choose> bool playDeal(std::uint32_t seed, Choose choose) {
    Seat seat(seed);
    for (;;) {
        const TableState& t = seat.game.table();
        if (isWon(t))
            return true;
        const std::vector<Move> list = forwardMoves(t);
        if (list.empty())
            return false;
        make(seat.game, list.size() == 1 ? list.front() : choose(t, list));
    }
}

// Always the first pair or King found, else a draw.
inline Move greedy(const TableState&, const std::vector<Move>& list) {
    return list.front();
}

// Whether the deal can be cleared when every card and the stock's order are
// known: a depth-first search that takes a King at once (it never pairs, so
// taking it costs nothing) and remembers the positions already lost. Gives
// up after `limit` positions; `gaveUp` tells.
class Peeker {
  public:
    explicit Peeker(long limit) : limit_(limit) {}
    bool solve(const solver::Deal& deal) {
        lost_.clear();
        nodes_ = 0;
        gaveUp = false;
        drawIndex_.fill(0);
        // Drawn cards are numbered in drawing order, and the row's content
        // is the set of those still in it.
        for (int i = 0; i < deal.stockLeft; ++i)
            drawIndex_[deal.stock[deal.stockLeft - 1 - i]] = static_cast<std::uint8_t>(i);
        return search(deal);
    }
    bool gaveUp = false;

  private:
    std::uint64_t key(const solver::Deal& d) const {
        std::uint64_t rowMask = 0;
        for (int k = d.lo; k < d.hi; ++k)
            rowMask |= 1ull << drawIndex_[d.row[k]];
        return d.present | std::uint64_t(d.stockLeft) << 21 | rowMask << 26;
    }
    bool search(const solver::Deal& d) {
        if (d.won())
            return true;
        if (gaveUp || ++nodes_ > limit_) {
            gaveUp = true;
            return false;
        }
        const std::uint64_t k = key(d);
        if (lost_.count(k))
            return false;
        const std::vector<solver::DealMove> list = solver::dealMoves(d);
        for (const solver::DealMove& m : list)
            if (m.count == 1) {
                solver::Deal next = d;
                solver::play(next, m);
                const bool won = search(next);
                if (!won)
                    lost_.insert(k);
                return won;
            }
        // The rollout player's favourite first, then the rest in order.
        std::vector<solver::DealMove> ordered;
        const solver::DealMove first = solver::rolloutChoice(d);
        ordered.push_back(first);
        for (const solver::DealMove& m : list)
            if (!(m.count == first.count && m.a.where == first.a.where &&
                  m.a.cell == first.a.cell && m.b.where == first.b.where &&
                  m.b.cell == first.b.cell))
                ordered.push_back(m);
        for (const solver::DealMove& m : ordered) {
            if (m.count == 0 && d.stockLeft == 0)
                continue;
            solver::Deal next = d;
            solver::play(next, m);
            if (search(next))
                return true;
        }
        if (!gaveUp)
            lost_.insert(k);
        return false;
    }

    long limit_;
    long nodes_ = 0;
    std::array<std::uint8_t, DeckSize + 1> drawIndex_{};
    std::unordered_set<std::uint64_t> lost_;
};

} // namespace players
