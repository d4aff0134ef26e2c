#pragma once

// Players for the hint's benchmark, each playing whole deals on the rules core
// through the same operations as the window: the greedy player, the player
// that follows the hint, and a player that may peek at every card.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "game/game.h"
#include "game/honestsearch.h"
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

// Plays `count` deals, seeds first, first + 1, ..., on every core at once
// (or on TREZELLE_THREADS threads, to leave cores to others).
// Each core takes every n-th seed and keeps a tally of its own, filled by
// `play(tally, seeds)`; the tallies are added up with += at the end.
template <typename Tally, typename Play>
Tally onEveryCore(int count, std::uint32_t first, Play play) {
    const char* threadsEnv = std::getenv("TREZELLE_THREADS");
    const unsigned cores = threadsEnv ? static_cast<unsigned>(std::max(1, std::atoi(threadsEnv)))
                                      : std::max(1u, std::thread::hardware_concurrency());
    std::vector<Tally> tallies(cores);
    std::vector<std::thread> threads;
    for (unsigned core = 0; core < cores; ++core)
        threads.emplace_back([&, core] {
            std::vector<std::uint32_t> seeds;
            for (int i = static_cast<int>(core); i < count; i += static_cast<int>(cores))
                seeds.push_back(first + static_cast<std::uint32_t>(i));
            play(tallies[core], seeds);
        });
    for (std::thread& t : threads)
        t.join();
    Tally all;
    for (const Tally& t : tallies)
        all += t;
    return all;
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

// A game of one numbered deal on a view that paints nothing.
struct Seat {
    NullTableView view;
    NullWindowServices services;
    Game game;
    explicit Seat(DealNumber number) : game(view, services) { game.deal(number); }
};

// Plays the game on to its end, choosing with `choose(table, moves)`; true
// when won.
template <typename Choose> bool playOn(Game& game, Choose choose) {
    for (;;) {
        const TableState& t = game.table();
        if (isWon(t))
            return true;
        const std::vector<Move> list = forwardMoves(t);
        if (list.empty())
            return false;
        make(game, list.size() == 1 ? list.front() : choose(t, list));
    }
}

// Plays the deal of `seed` to its end, as playOn.
template <typename Choose> bool playDeal(std::uint32_t seed, Choose choose) {
    Seat seat(seed);
    return playOn(seat.game, choose);
}

// Always the first pair or King found, else a draw.
inline Move greedy(const TableState&, const std::vector<Move>& list) {
    return list.front();
}

// The best greedy player: a pair or a King with pyramid cards before one
// without, and of those the one whose cards lie deepest in the pyramid (the
// highest row number, the most cards over them once dealt); else the first
// removal found, else a draw.
inline Move bestGreedy(const TableState&, const std::vector<Move>& list) {
    auto score = [](const Move& m) {
        if (m.kind != Move::Kind::Pair && m.kind != Move::Kind::King)
            return -1;
        int pyramid = 0, depth = 0;
        for (const CardPlace* p : {&m.first, &m.second}) {
            if (p == &m.second && m.kind == Move::Kind::King)
                break;
            if (p->slot == 0) {
                ++pyramid;
                depth += p->row;
            }
        }
        return pyramid * 100 + depth;
    };
    const Move* best = &list.front();
    for (const Move& m : list)
        if (score(m) > score(*best))
            best = &m;
    return *best;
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
        // The cards of the row and of the stock are numbered in drawing
        // order, those already in the row first, and the row's content is the
        // set of those still in it (at most 31 cards ever pass through it).
        int index = 0;
        for (int k = deal.lo; k < deal.hi; ++k)
            drawIndex_[deal.row[k]] = static_cast<std::uint8_t>(index++);
        for (int i = deal.stockLeft - 1; i >= 0; --i)
            drawIndex_[deal.stock[i]] = static_cast<std::uint8_t>(index++);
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

namespace players {

// The best a player who cannot peek can do, found exactly (game/honestsearch.h).
using BestHonestPlayer = HonestSearch;

} // namespace players
