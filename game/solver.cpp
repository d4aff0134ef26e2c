#include "game/solver.h"

#include "game/honestsearch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace {

// Cell numbers of pyramid row j (1..6), position a (1..j).
constexpr int cellOf(int j, int a) {
    return j * (j - 1) / 2 + (a - 1);
}

struct CellGeometry {
    std::array<std::uint32_t, PyramidCells> below{}; // the two cells that cover each cell
    std::array<std::uint32_t, PyramidCells> above{}; // the cells (one or two) it covers
    std::array<std::uint8_t, PyramidCells> row{};
    std::array<std::uint8_t, PyramidCells> column{};
};

constexpr CellGeometry makeGeometry() {
    CellGeometry g;
    for (int j = 1; j <= 6; ++j)
        for (int a = 1; a <= j; ++a) {
            const int c = cellOf(j, a);
            g.row[c] = static_cast<std::uint8_t>(j);
            g.column[c] = static_cast<std::uint8_t>(dealColumn(a, j));
            if (j < 6)
                g.below[c] = (1u << cellOf(j + 1, a)) | (1u << cellOf(j + 1, a + 1));
        }
    for (int c = 0; c < PyramidCells; ++c)
        for (int under = 0; under < PyramidCells; ++under)
            if (g.below[c] >> under & 1u)
                g.above[under] |= 1u << c;
    return g;
}
constexpr CellGeometry Geometry = makeGeometry();

// splitmix64: small, fast and good enough to shuffle cards.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>((next() >> 32) * n >> 32); }
};

template <typename Range> void shuffle(Range& cards, int n, Random& random) {
    for (int i = n - 1; i > 0; --i)
        std::swap(cards[i], cards[random.below(static_cast<unsigned>(i + 1))]);
}

// The fitted link of calibratedChance: the log-odds of a win are
// offset(t) + slope(t) * x, x the share's log-odds and t the part of the
// stock still to come, both quadratic in t. With offsets 0 and slopes 1 the
// chance would be the rollout player's share itself.
struct LogisticLink {
    double offset, offsetByStock, offsetByStock2, slope, slopeByStock, slopeByStock2;
};
constexpr LogisticLink Link{0.0892, 0.2934, -0.6799, 0.9466, -0.0000, -0.3344};

std::uint64_t hashView(const PlayerView& view) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 0x100000001B3ull;
    };
    for (CardNumber c : view.faceUp)
        mix(c);
    mix(view.present);
    mix(0xFFu);
    for (CardNumber c : view.row)
        mix(c);
    mix(0xFEu);
    for (CardNumber c : view.unseen)
        mix(c);
    mix(static_cast<std::uint64_t>(view.stockCount));
    return h;
}

} // namespace

int pyramidCellIndex(int column, int row) {
    if (row < 1 || row > 6)
        return -1;
    const int twiceA = column + row - 5;
    if (twiceA < 2 || twiceA % 2 != 0 || twiceA / 2 > row)
        return -1;
    return cellOf(row, twiceA / 2);
}

std::uint32_t cellsCovering(int cell) {
    return Geometry.below[static_cast<std::size_t>(cell)];
}

PlayerView playerView(const TableState& t) {
    PlayerView view;
    std::array<bool, DeckSize + 1> onTable{};
    std::array<bool, DeckSize + 1> seen{};
    std::array<bool, DeckSize + 1> inStock{};
    for (int i = t.drawnCount; i < StockCards; ++i)
        inStock[t.stock[i]] = true;
    for (int j = 1; j <= 6; ++j)
        for (int a = 1; a <= j; ++a) {
            const int column = dealColumn(a, j);
            const CardNumber c = t.pyramid[column][j].card;
            if (c == 0)
                continue;
            const int cell = cellOf(j, a);
            view.present |= 1u << cell;
            onTable[c] = true;
            if (isExposed(t, column, j)) {
                view.faceUp[cell] = c;
                seen[c] = true;
            }
        }
    if (t.rowFirst != 0)
        for (int k = t.rowFirst; k <= t.rowLast; ++k) {
            const CardNumber c = t.drawRow[k].card;
            view.row.push_back(c);
            onTable[c] = seen[c] = true;
        }
    // A card is unseen when it is still in the stock or lies face down; the
    // rest of those that have left the stock are removed. The stock's order
    // is not part of the view: the player does not know it.
    for (int c = 1; c <= DeckSize; ++c) {
        if (seen[c])
            continue;
        if (inStock[c] || onTable[c])
            view.unseen.push_back(static_cast<CardNumber>(c));
        view.stockCount += inStock[c];
    }
    return view;
}

namespace solver {

bool Deal::exposed(int cell) const {
    return (present >> cell & 1u) != 0 && (present & Geometry.below[cell]) == 0;
}

namespace {
// Calls f with each move of the deal (no undo): pairs, Kings, then a draw.
// A rollout asks at every step, so nothing here goes on the heap.
template <typename F> void forEachMove(const Deal& d, F f) {
    using W = Spot::Where;
    std::array<Spot, 9> spots;
    int n = 0;
    for (int cell = 0; cell < PyramidCells; ++cell)
        if (d.exposed(cell))
            spots[n++] = {W::Cell, static_cast<std::uint8_t>(cell), d.cells[cell]};
    const int rowCards = d.hi - d.lo;
    if (rowCards >= 1)
        spots[n++] = {W::RowFirst, 0, d.row[d.lo]};
    if (rowCards >= 3)
        spots[n++] = {W::RowBeforeLast, 0, d.row[d.hi - 2]};
    if (rowCards >= 2)
        spots[n++] = {W::RowLast, 0, d.row[d.hi - 1]};
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k) {
            if (!pairs(spots[i].card, spots[k].card))
                continue;
            // The second-to-last card of a row of three or more goes only with the last.
            const bool waits =
                spots[i].where == W::RowBeforeLast || spots[k].where == W::RowBeforeLast;
            const bool withLast = spots[i].where == W::RowLast || spots[k].where == W::RowLast;
            if (!waits || withLast)
                f(DealMove{spots[i], spots[k], 2});
        }
    for (int i = 0; i < n; ++i)
        if (isKing(spots[i].card) && spots[i].where != W::RowBeforeLast)
            f(DealMove{spots[i], {}, 1});
    if (d.stockLeft > 0)
        f(DealMove{});
}
} // namespace

std::vector<DealMove> dealMoves(const Deal& d) {
    std::vector<DealMove> list;
    forEachMove(d, [&list](const DealMove& m) { list.push_back(m); });
    return list;
}

void play(Deal& d, const DealMove& move) {
    using W = Spot::Where;
    if (move.count == 0) {
        assert(d.stockLeft > 0);
        d.row[d.hi++] = d.stock[--d.stockLeft];
        return;
    }
    // Row cards go from the back first, so a pair of the last two cards
    // takes both from the end.
    int fromEnd = 0;
    bool fromFront = false;
    for (const Spot* s : {&move.a, &move.b}) {
        if (s == &move.b && move.count == 1)
            break;
        switch (s->where) {
        case W::Cell:
            d.present &= ~(1u << s->cell);
            break;
        case W::RowFirst:
            fromFront = true;
            break;
        case W::RowBeforeLast:
        case W::RowLast:
            ++fromEnd;
            break;
        }
    }
    d.hi -= fromEnd;
    if (fromFront)
        ++d.lo;
    if (d.lo >= d.hi)
        d.lo = d.hi = 0;
}

namespace {
// What taking a card from a spot is worth to the rollout player: the row's
// back cards most, as the next draw would bury them; a pyramid card next, as
// it stays where it is; the row's first card least.
int spotWorth(const Spot& s) {
    switch (s.where) {
    case Spot::Where::Cell:
        return 2;
    case Spot::Where::RowFirst:
        return 1;
    case Spot::Where::RowBeforeLast:
    case Spot::Where::RowLast:
        return 3;
    }
    return 0;
}
// Each pyramid card a pair turns face up is worth as much again.
constexpr int UncoverWorth = 3;
} // namespace

DealMove rolloutChoice(const Deal& d) {
    DealMove best{};
    int bestWorth = -1;
    forEachMove(d, [&](const DealMove& m) {
        int worth = -1;
        if (m.count == 1)
            worth = 100; // a King never pairs: taking it never costs anything
        else if (m.count == 2) {
            worth = spotWorth(m.a) + spotWorth(m.b);
            // Only a cell that a removed card covered can turn face up.
            std::uint32_t after = d.present;
            std::uint32_t uncovered = 0;
            for (const Spot* s : {&m.a, &m.b})
                if (s->where == Spot::Where::Cell) {
                    after &= ~(1u << s->cell);
                    uncovered |= Geometry.above[s->cell];
                }
            for (int cell = 0; cell < PyramidCells; ++cell)
                if ((uncovered & after) >> cell & 1u && (after & Geometry.below[cell]) == 0)
                    worth += UncoverWorth;
        }
        if (worth > bestWorth) {
            bestWorth = worth;
            best = m;
        }
    });
    return best;
}

bool playOut(Deal& d) {
    for (;;) {
        const DealMove m = rolloutChoice(d);
        if (m.count == 0 && d.stockLeft == 0)
            return d.won();
        play(d, m);
    }
}

Deal sampleDeal(const PlayerView& view, std::uint64_t seed) {
    Deal d;
    Random random{seed};
    std::array<CardNumber, DeckSize> unseen{};
    const int n = static_cast<int>(view.unseen.size());
    std::copy(view.unseen.begin(), view.unseen.end(), unseen.begin());
    shuffle(unseen, n, random);
    int next = 0;
    d.present = view.present;
    for (int cell = 0; cell < PyramidCells; ++cell) {
        if ((view.present >> cell & 1u) == 0)
            continue;
        d.cells[cell] = view.faceUp[cell] != 0 ? view.faceUp[cell] : unseen[next++];
    }
    for (CardNumber c : view.row)
        d.row[d.hi++] = c;
    assert(n - next == view.stockCount);
    for (; next < n; ++next)
        d.stock[d.stockLeft++] = unseen[next];
    return d;
}

Deal dealOf(const TableState& t) {
    Deal d;
    for (int j = 1; j <= 6; ++j)
        for (int a = 1; a <= j; ++a) {
            const CardNumber c = t.pyramid[dealColumn(a, j)][j].card;
            if (c == 0)
                continue;
            d.present |= 1u << cellOf(j, a);
            d.cells[cellOf(j, a)] = c;
        }
    if (t.rowFirst != 0)
        for (int k = t.rowFirst; k <= t.rowLast; ++k)
            d.row[d.hi++] = t.drawRow[k].card;
    // The deal draws from the back of its stock, the table from the front.
    for (int i = StockCards - 1; i >= t.drawnCount; --i)
        d.stock[d.stockLeft++] = t.stock[i];
    return d;
}

DealMove dealMove(const TableState& t, const Move& move) {
    auto spot = [&t](const CardPlace& p) {
        Spot s;
        s.card = p.card;
        if (p.slot == 0) {
            s.where = Spot::Where::Cell;
            s.cell = static_cast<std::uint8_t>(pyramidCellIndex(p.column, p.row));
        } else if (p.slot == t.rowLast && t.rowLast > t.rowFirst) {
            s.where = Spot::Where::RowLast;
        } else if (p.slot == t.rowFirst) {
            s.where = Spot::Where::RowFirst;
        } else {
            s.where = Spot::Where::RowBeforeLast;
        }
        return s;
    };
    switch (move.kind) {
    case Move::Kind::Pair:
        return {spot(move.first), spot(move.second), 2};
    case Move::Kind::King:
        return {spot(move.first), {}, 1};
    default:
        return {};
    }
}

} // namespace solver

double calibratedChance(double share, int stockCount) {
    if (share <= 0 || share >= 1)
        return std::clamp(share, 0.0, 1.0);
    // A logistic link, fitted by bench/hint_calibration on the hint player's
    // own games (deals apart from those the benchmark measures): the log-odds
    // of a win are a line in the log-odds of the share, whose offset and
    // slope move with the part of the stock still to come.
    const double x = std::log(share / (1 - share));
    const double t = std::clamp(stockCount, 0, StockCards) / double(StockCards);
    const double logOdds = Link.offset + Link.offsetByStock * t + Link.offsetByStock2 * t * t +
                           (Link.slope + Link.slopeByStock * t + Link.slopeByStock2 * t * t) * x;
    return 1 / (1 + std::exp(-logOdds));
}

namespace {

// The chances of the exact search, where it finishes within `limit` positions.
bool exactHint(const PlayerView& view, const std::vector<Move>& list,
               const std::vector<solver::DealMove>& dealMoves, long limit, Hint& hint) {
    if (limit <= 0)
        return false;
    HonestSearch search(limit);
    std::vector<double> chances;
    if (!search.moveChances(view, dealMoves, chances))
        return false;
    hint.moves.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
        hint.moves.push_back({list[i], chances[i], chances[i]});
    const MoveChance* best = &hint.moves.front();
    for (const MoveChance& mc : hint.moves)
        if (mc.chance > best->chance)
            best = &mc;
    hint.best = best->move;
    hint.chance = hint.share = best->chance;
    hint.exact = true;
    return true;
}

// The cards a played-out game left: on the table and in the stock.
int cardsLeft(const solver::Deal& d) {
    return std::popcount(d.present) + (d.hi - d.lo) + d.stockLeft;
}

} // namespace

Hint findHint(const TableState& table, const HintSettings& settings) {
    Hint hint;
    std::vector<Move> list;
    std::vector<solver::DealMove> dealMoves;
    for (const Move& m : moves(table))
        if (m.kind != Move::Kind::Undo) {
            list.push_back(m);
            dealMoves.push_back(solver::dealMove(table, m));
        }
    if (list.empty())
        return hint;
    const PlayerView view = playerView(table);
    // Small enough, the position is decided exactly.
    if (view.stockCount <= settings.exactStock &&
        exactHint(view, list, dealMoves, settings.exactLimit, hint))
        return hint;

    const std::uint64_t seed = hashView(view);
    std::vector<long> left;
    for (std::size_t i = 0; i < list.size(); ++i) {
        int wins = 0;
        long cards = 0;
        // The same random deals for every move, so their chances differ by
        // the moves and not by the luck of the deals.
        for (int s = 0; s < settings.samples; ++s) {
            solver::Deal d = solver::sampleDeal(view, seed + static_cast<std::uint64_t>(s));
            solver::play(d, dealMoves[i]);
            wins += solver::playOut(d);
            cards += cardsLeft(d);
        }
        const double share = settings.samples > 0 ? double(wins) / settings.samples : 0.0;
        hint.moves.push_back({list[i], calibratedChance(share, view.stockCount), share});
        left.push_back(cards);
    }
    // The link is the same for every move of the table and rises with the
    // share, so the best share is the best chance. Between equal shares (all
    // nil, most of all) the games that came nearest to a win decide.
    std::size_t best = 0;
    for (std::size_t i = 1; i < hint.moves.size(); ++i)
        if (hint.moves[i].share > hint.moves[best].share ||
            (hint.moves[i].share == hint.moves[best].share && left[i] < left[best]))
            best = i;
    hint.best = hint.moves[best].move;
    hint.chance = hint.moves[best].chance;
    hint.share = hint.moves[best].share;
    // Every game lost: only the exact search may say that nothing can win.
    // Where it cannot finish, what it found of each move is a lower bound of
    // its chance, and the highest bound chooses the move (the games that came
    // nearest to a win where the bounds are equal).
    if (hint.share <= 0 && settings.lostLimit > 0) {
        Hint exact;
        if (settings.lostLimit > settings.exactLimit &&
            exactHint(view, list, dealMoves, settings.lostLimit, exact))
            return exact;
        HonestSearch search(settings.lostLimit / static_cast<long>(list.size()) + 1);
        std::vector<double> bounds;
        search.moveLowerBounds(view, dealMoves, bounds);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (bounds[i] > bounds[best] || (bounds[i] == bounds[best] && left[i] < left[best]))
                best = i;
        hint.best = hint.moves[best].move;
        // A chance of at least the bound is proven: it is announced, as the
        // least the move gives.
        for (std::size_t i = 0; i < list.size(); ++i)
            hint.moves[i].chance = bounds[i];
        hint.chance = bounds[best];
    }
    return hint;
}
