#pragma once

// Players for the hint's benchmark, each playing whole deals on the rules core
// through the same operations as the window: the greedy player, the player
// that follows the hint, and a player that may peek at every card.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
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

// Plays `count` deals, seeds first, first + 1, ..., on every core at once.
// Each core takes every n-th seed and keeps a tally of its own, filled by
// `play(tally, seeds)`; the tallies are added up with += at the end.
template <typename Tally, typename Play>
Tally onEveryCore(int count, std::uint32_t first, Play play) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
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

// The best a player who cannot peek can do, found exactly: a search in which
// every card that turns up (the next draw, or a pyramid card uncovered) may be
// any of the unseen cards, each as likely, and the player takes the move with
// the highest chance. Only a card's pairing value matters to the rules, so
// positions are told apart by values, not cards. Kings leave at once, as in
// the peeking player. The positions it remembers grow fast with the stock and
// the face-down cards; past `limit` it gives up.
class BestHonestPlayer {
  public:
    explicit BestHonestPlayer(long limit) : limit_(limit) {}

    // The chance of winning from what the player sees; negative when the
    // search gave up.
    double chance(const PlayerView& view) {
        known_.clear();
        gaveUp_ = false;
        Position p;
        p.present = view.present;
        p.value.fill(-1);
        for (int cell = 0; cell < PyramidCells; ++cell)
            if (view.faceUp[cell] != 0)
                p.value[cell] = static_cast<std::int8_t>(pairValue(view.faceUp[cell]));
        for (CardNumber c : view.row)
            p.row[p.hi++] = static_cast<std::int8_t>(pairValue(c));
        for (CardNumber c : view.unseen)
            ++p.unseen[pairValue(c)];
        p.unseenCount = static_cast<int>(view.unseen.size());
        p.stock = view.stockCount;
        const double best = uncover(p);
        return gaveUp_ ? -1 : best;
    }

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

    static bool exposed(const Position& p, int cell) {
        return (p.present >> cell & 1u) != 0 && (p.present & cellsCovering(cell)) == 0;
    }

    std::string key(const Position& p) const {
        std::string k(reinterpret_cast<const char*>(&p.present), sizeof p.present);
        for (int cell = 0; cell < PyramidCells; ++cell)
            if (p.present >> cell & 1u)
                k.push_back(static_cast<char>(p.value[cell]));
        k.push_back('|');
        k.append(reinterpret_cast<const char*>(p.row.data()) + p.lo, p.hi - p.lo);
        k.push_back('|');
        k.append(reinterpret_cast<const char*>(p.unseen.data()), p.unseen.size());
        k.push_back(static_cast<char>(p.stock));
        return k;
    }

    // Turns up the face-down cards that have no card below them any more, one
    // at a time, each as any unseen card; then the player moves.
    double uncover(const Position& p) {
        for (int cell = 0; cell < PyramidCells; ++cell)
            if (p.value[cell] < 0 && exposed(p, cell)) {
                double sum = 0;
                for (int v = 0; v < 13; ++v)
                    if (p.unseen[v] != 0) {
                        Position next = p;
                        next.value[cell] = static_cast<std::int8_t>(v);
                        --next.unseen[v];
                        --next.unseenCount;
                        sum += double(p.unseen[v]) / p.unseenCount * uncover(next);
                    }
                return sum;
            }
        return best(p);
    }

    Position without(const Position& p, const Place& a, const Place* b) const {
        Position next = p;
        int fromEnd = 0;
        bool fromFront = false;
        for (const Place* place : {&a, b}) {
            if (place == nullptr)
                continue;
            if (place->where >= 0)
                next.present &= ~(1u << place->where);
            else if (place->where == -1)
                fromFront = true;
            else
                ++fromEnd;
        }
        next.hi -= fromEnd;
        next.lo += fromFront;
        if (next.lo >= next.hi)
            next.lo = next.hi = 0;
        return next;
    }

    double best(const Position& p) {
        if (p.present == 0 && p.lo == p.hi && p.stock == 0)
            return 1;
        const std::string k = key(p);
        if (const auto found = known_.find(k); found != known_.end())
            return found->second;
        if (gaveUp_ || static_cast<long>(known_.size()) >= limit_) {
            gaveUp_ = true;
            return 0;
        }
        std::array<Place, 9> places;
        int n = 0;
        for (int cell = 0; cell < PyramidCells; ++cell)
            if (exposed(p, cell))
                places[n++] = {cell, p.value[cell]};
        const int rowCards = p.hi - p.lo;
        if (rowCards >= 1)
            places[n++] = {-1, p.row[p.lo]};
        if (rowCards >= 3)
            places[n++] = {-2, p.row[p.hi - 2]};
        if (rowCards >= 2)
            places[n++] = {-3, p.row[p.hi - 1]};
        double chance = 0;
        bool king = false;
        for (int i = 0; i < n && !king; ++i)
            if (places[i].value == 0 && places[i].where != -2) {
                chance = uncover(without(p, places[i], nullptr));
                king = true;
            }
        for (int i = 0; i < n && !king && chance < 1; ++i)
            for (int j = i + 1; j < n && chance < 1; ++j) {
                if (places[i].value == 0 || places[i].value + places[j].value != 13)
                    continue;
                const bool waits = places[i].where == -2 || places[j].where == -2;
                const bool withLast = places[i].where == -3 || places[j].where == -3;
                if (!waits || withLast)
                    chance = std::max(chance, uncover(without(p, places[i], &places[j])));
            }
        if (!king && chance < 1 && p.stock > 0) {
            double draw = 0;
            for (int v = 0; v < 13; ++v)
                if (p.unseen[v] != 0) {
                    Position next = p;
                    next.row[next.hi++] = static_cast<std::int8_t>(v);
                    --next.unseen[v];
                    --next.unseenCount;
                    --next.stock;
                    draw += double(p.unseen[v]) / p.unseenCount * best(next);
                }
            chance = std::max(chance, draw);
        }
        if (!gaveUp_)
            known_.emplace(k, chance);
        return chance;
    }

    long limit_;
    bool gaveUp_ = false;
    std::unordered_map<std::string, double> known_;
};

} // namespace players
