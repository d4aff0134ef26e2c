/*
 * Computes the chance of winning from what the player can see, assuming best play from there on,
 * with each card not yet seen equally likely to turn up. Two steps alternate: best takes the
 * largest chance over the legal moves, while uncover and draw average over the unseen cards,
 * weighted by how many are left of each value. Both averages take from one pool, since a face-down
 * card and a stock card are equally unknown. Solved positions are kept in a hash table shared by
 * the recursion, and start must empty it before a new search. Once the limit on stored positions
 * is reached, gaveUp_ stays set and unsolved positions count as 0.
 */
#include "game/honestsearch.h"

#include <algorithm>

namespace {

// A removed card is never exposed, even with nothing covering its cell, so cleared cells drop out
// of every scan.
bool exposedIn(std::uint32_t present, int cell) {
    return (present >> cell & 1u) != 0 && (present & cellsCovering(cell)) == 0;
}

} // namespace

HonestSearch::Position HonestSearch::start(const PlayerView& view) {
    known_.assign(1024, Entry{});
    count_ = 0;
    gaveUp_ = false;
    Position p;
    p.present = view.present;
    // -1 marks a card whose value is unknown; 0 can't serve, being the King's value.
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
    return p;
}

// Answers -1 when the limit was hit, because the number found may then be too low.
double HonestSearch::chance(const PlayerView& view) {
    const double found = uncover(start(view));
    return gaveUp_ ? -1 : found;
}

// All moves share one table and one limit, so later moves reuse positions solved for earlier ones.
// On false, the last chance pushed is unreliable and the remaining moves have none.
bool HonestSearch::moveChances(const PlayerView& view, const std::vector<solver::DealMove>& moves,
                               std::vector<double>& chances) {
    const Position p = start(view);
    chances.clear();
    for (const solver::DealMove& m : moves) {
        chances.push_back(after(p, m));
        if (gaveUp_)
            return false;
    }
    return true;
}

// Starting afresh for each move gives it the whole limit and clears an earlier move's failure. A
// search that gives up still yields a lower bound, since its unsolved positions add 0 to the
// averages and maxima. True means that every bound is exact.
bool HonestSearch::moveLowerBounds(const PlayerView& view,
                                   const std::vector<solver::DealMove>& moves,
                                   std::vector<double>& bounds) {
    bool whole = true;
    bounds.clear();
    for (const solver::DealMove& m : moves) {
        const Position p = start(view);
        bounds.push_back(after(p, m));
        whole = whole && !gaveUp_;
    }
    return whole;
}

double HonestSearch::after(const Position& p, const solver::DealMove& m) {
    auto place = [&p](const solver::Spot& s) {
        switch (s.where) {
        case solver::Spot::Where::Cell:
            return Place{s.cell, p.value[s.cell]};
        case solver::Spot::Where::RowFirst:
            return Place{-1, p.row[p.lo]};
        case solver::Spot::Where::RowBeforeLast:
            return Place{-2, p.row[p.hi - 2]};
        case solver::Spot::Where::RowLast:
            return Place{-3, p.row[p.hi - 1]};
        }
        return Place{};
    };
    if (m.count == 0)
        return draw(p);
    const Place a = place(m.a);
    const Place b = m.count == 2 ? place(m.b) : Place{};
    return uncover(without(p, a, m.count == 2 ? &b : nullptr));
}

// Packs the position into consecutive bits. The set of present cells and the row's length come
// before the cards they count, so different positions can't run together. The row is written from
// lo, so its offset in the array makes no difference.
HonestSearch::Key HonestSearch::key(const Position& p) {
    Key k{};
    int bit = 0;
    auto put = [&k, &bit](std::uint64_t value, int bits) {
        const int word = bit / 64, at = bit % 64;
        k[word] |= value << at;
        // A value may straddle two words: 4 bits put at bit 62 leave 2 in this word and 2 in the
        // next.
        if (at + bits > 64)
            k[word + 1] |= value >> (64 - at);
        bit += bits;
    };
    put(p.present, PyramidCells);
    for (int cell = 0; cell < PyramidCells; ++cell)
        if (p.present >> cell & 1u)
            put(static_cast<std::uint64_t>(p.value[cell] < 0 ? 15 : p.value[cell]), 4);
    put(static_cast<std::uint64_t>(p.hi - p.lo), 5);
    for (int i = p.lo; i < p.hi; ++i)
        put(static_cast<std::uint64_t>(p.row[i]), 4);
    for (std::uint8_t n : p.unseen)
        put(n, 3);
    put(static_cast<std::uint64_t>(p.stock), 5);
    return k;
}

// Finds the key's entry, or the free slot where it belongs; a negative chance marks a slot as
// free. The reference is good only until the table grows.
HonestSearch::Entry& HonestSearch::slot(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t w : key) {
        h ^= w;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    // A power of two, never more than half full.
    const std::size_t mask = known_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask)
        if (known_[i].chance < 0 || known_[i].key == key)
            return known_[i];
}

// Turns up the face-down cards that have no card below them any more, one at
// a time, each as any unseen card; then the player moves.
double HonestSearch::uncover(const Position& p) {
    for (int cell = 0; cell < PyramidCells; ++cell)
        if (p.value[cell] < 0 && exposedIn(p.present, cell)) {
            double sum = 0;
            for (int v = 0; v < 13; ++v)
                if (p.unseen[v] != 0) {
                    Position next = p;
                    next.value[cell] = static_cast<std::int8_t>(v);
                    --next.unseen[v];
                    --next.unseenCount;
                    // With 2 of 10 unseen cards at this value, its branch weighs 0.2. The
                    // recursion turns up any other uncovered cells before a move is made.
                    sum += double(p.unseen[v]) / p.unseenCount * uncover(next);
                }
            return sum;
        }
    return best(p);
}

// Row cards are counted off the ends, which works because the second-to-last leaves only together
// with the last: that pair lowers hi by 2.
HonestSearch::Position HonestSearch::without(const Position& p, const Place& a,
                                             const Place* b) const {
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

// A draw: the next card of the stock is any unseen card, each as likely.
double HonestSearch::draw(const Position& p) {
    double sum = 0;
    for (int v = 0; v < 13; ++v)
        if (p.unseen[v] != 0) {
            Position next = p;
            next.row[next.hi++] = static_cast<std::int8_t>(v);
            --next.unseen[v];
            --next.unseenCount;
            --next.stock;
            // A draw uncovers no pyramid card, so the search goes straight to best.
            sum += double(p.unseen[v]) / p.unseenCount * best(next);
        }
    return sum;
}

double HonestSearch::best(const Position& p) {
    // Winning takes an empty pyramid, row and stock; any other position without a move scores 0.
    if (p.present == 0 && p.lo == p.hi && p.stock == 0)
        return 1;
    const Key k = key(p);
    if (const Entry& found = slot(k); found.chance >= 0)
        return found.chance;
    if (gaveUp_ || count_ >= limit_) {
        gaveUp_ = true;
        return 0;
    }
    std::array<Place, 9> places;
    int n = 0;
    for (int cell = 0; cell < PyramidCells; ++cell)
        if (exposedIn(p.present, cell))
            places[n++] = {cell, p.value[cell]};
    const int rowCards = p.hi - p.lo;
    // The row's thresholds keep one card from being listed twice: a single card is only the first,
    // and two cards are the first and the last.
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
            // A King goes alone and can pair with nothing, so it is taken at once and no other
            // move is weighed.
            chance = uncover(without(p, places[i], nullptr));
            king = true;
        }
    for (int i = 0; i < n && !king && chance < 1; ++i)
        for (int j = i + 1; j < n && chance < 1; ++j) {
            if (places[i].value == 0 || places[i].value + places[j].value != 13)
                continue;
            // The second-to-last card of the row goes only with the last.
            const bool waits = places[i].where == -2 || places[j].where == -2;
            const bool withLast = places[i].where == -3 || places[j].where == -3;
            if (!waits || withLast)
                chance = std::max(chance, uncover(without(p, places[i], &places[j])));
        }
    if (!king && chance < 1 && p.stock > 0)
        chance = std::max(chance, draw(p));
    // After giving up, the chance may be too low, so it is not stored as solved.
    if (!gaveUp_) {
        // Never more than half full, so a search for a free slot ends soon.
        if (2 * (count_ + 1) > static_cast<long>(known_.size())) {
            // A slot depends on the table's size, so growing means placing each entry again. With
            // 1024 slots, the 513th entry doubles the table first.
            std::vector<Entry> old(known_.size() * 2);
            std::swap(old, known_);
            for (const Entry& e : old)
                if (e.chance >= 0)
                    slot(e.key) = e;
        }
        // The search below may have filled slots: look for this one again.
        Entry& e = slot(k);
        e.key = k;
        e.chance = chance;
        ++count_;
    }
    return chance;
}
