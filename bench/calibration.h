#pragma once

// The hint player's games, noted hint by hint, and the table that compares
// the chance announced with the rate won, by the stock left and the chance;
// shared by hint_calibration (which fits the link) and bench_hint (which
// checks it on its own deals).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/players.h"
#include "game/honestsearch.h"
#include "game/solver.h"

namespace calibration {

// One hint of a game.
struct Point {
    double share = 0;  // the rollout share behind it (the exact chance where exact)
    double chance = 0; // the chance announced
    int stock = 0;
    bool exact = false;
    bool won = false; // the deal was won
    std::uint32_t deal = 0;
};

// How the words "no chance" fared: said only when proven, and where the hint
// said "less than 1 %", how often a longer exact search found a chance.
struct NoChance {
    int proven = 0;   // "Plus aucune chance de gagner": the exact search found none
    int belowOne = 0; // "moins de 1 %"
    int belowOneSearched = 0;
    int belowOneWinnable = 0; // of those searched, the chance is above 0
    double belowOneMax = 0;   // the highest chance found there
    void operator+=(const NoChance& n) {
        proven += n.proven;
        belowOne += n.belowOne;
        belowOneSearched += n.belowOneSearched;
        belowOneWinnable += n.belowOneWinnable;
        belowOneMax = std::max(belowOneMax, n.belowOneMax);
    }
};

struct Tally {
    std::vector<Point> points;
    int won = 0;
    NoChance noChance;
    // Positions the longer search of a "moins de 1 %" hint may remember (0:
    // none, and the hints are not counted).
    long checkLimit = 300'000;

    void operator+=(const Tally& t) {
        points.insert(points.end(), t.points.begin(), t.points.end());
        won += t.won;
        noChance += t.noChance;
    }

    // Plays the deal of `seed` with the hint player, noting every hint (the
    // fresh deal's too, asked or not); true when won.
    bool playDeal(std::uint32_t seed) {
        std::vector<Point> game;
        auto note = [&](const TableState& t) {
            const Hint hint = findHint(t);
            if (hint.hasMove()) {
                game.push_back(
                    {hint.share, hint.chance, playerView(t).stockCount, hint.exact, false, seed});
                noChance.proven += hint.hopeless();
                if (hint.belowOnePercent() && checkLimit > 0) {
                    ++noChance.belowOne;
                    HonestSearch search(checkLimit);
                    const double found = search.chance(playerView(t));
                    if (found >= 0) {
                        ++noChance.belowOneSearched;
                        noChance.belowOneWinnable += found > 0;
                        noChance.belowOneMax = std::max(noChance.belowOneMax, found);
                    }
                }
            }
            return hint.best;
        };
        players::Seat fresh(seed);
        if (players::forwardMoves(fresh.game.table()).size() == 1)
            note(fresh.game.table()); // the player is not asked, but the fresh deal counts
        const bool win = players::playDeal(
            seed, [&](const TableState& t, const std::vector<Move>&) { return note(t); });
        for (Point& p : game) {
            p.won = win;
            points.push_back(p);
        }
        won += win;
        return win;
    }
};

inline void printNoChance(const NoChance& n) {
    std::printf("\"Plus aucune chance de gagner\" (proven by the exact search): %d hints\n"
                "\"moins de 1 %%\": %d hints; searched again up to 300,000 positions: %d, of "
                "them winnable: %d (highest chance %.2f %%)\n",
                n.proven, n.belowOne, n.belowOneSearched, n.belowOneWinnable, 100 * n.belowOneMax);
}

// The table of bands: the stock left by the chance announced (`announced(p)`),
// the rate won against the mean announced, and the standard error of their
// difference (hints of one deal share its outcome, so the deals, not the
// hints, are counted as independent). A band of at least MinHints hints is
// checked: "ok" within 2 points, "noise" within 2 points plus two standard
// errors, else "OFF". True when no checked band is OFF.
template <typename Announced>
bool printBands(const std::vector<Point>& points, Announced announced) {
    constexpr int MinHints = 500;
    const int stockBands[][2] = {{25, 31}, {16, 24}, {6, 15}, {0, 5}};
    const double chanceBands[] = {0, 0.05, 0.15, 0.30, 0.50, 0.70, 1.0001};
    std::printf("%-8s %-10s %7s %6s %10s %7s %7s %6s\n", "stock", "announced", "hints", "deals",
                "announced%", "won %", "diff", "s.e.");
    int checked = 0, ok = 0, noise = 0, off = 0;
    for (const auto& band : stockBands)
        for (int b = 0; b + 1 < 7; ++b) {
            int n = 0, wins = 0, deals = 0;
            double sum = 0, variance = 0, dealDiff = 0;
            std::uint32_t deal = 0;
            bool any = false;
            for (const Point& p : points) {
                const double a = announced(p);
                if (p.stock < band[0] || p.stock > band[1] || a < chanceBands[b] ||
                    a >= chanceBands[b + 1])
                    continue;
                if (any && p.deal != deal) {
                    variance += dealDiff * dealDiff;
                    dealDiff = 0;
                    ++deals;
                }
                any = true;
                deal = p.deal;
                ++n;
                wins += p.won;
                sum += a;
                dealDiff += p.won - a;
            }
            if (n == 0)
                continue;
            variance += dealDiff * dealDiff;
            ++deals;
            const double diff = 100.0 * (wins - sum) / n;
            const double se = 100.0 * std::sqrt(variance) / n;
            const char* verdict = "few";
            if (n >= MinHints) {
                ++checked;
                if (std::fabs(diff) <= 2) {
                    verdict = "ok";
                    ++ok;
                } else if (std::fabs(diff) <= 2 + 2 * se) {
                    verdict = "noise";
                    ++noise;
                } else {
                    verdict = "OFF";
                    ++off;
                }
            }
            std::printf("%2d..%-4d %3.0f..%-4.0f %7d %6d %10.2f %7.2f %+7.2f %6.2f  %s\n", band[0],
                        band[1], 100 * chanceBands[b], std::min(100.0, 100 * chanceBands[b + 1]), n,
                        deals, 100 * sum / n, 100.0 * wins / n, diff, se, verdict);
        }
    std::printf("bands of %d hints or more: %d, within 2 points: %d, within 2 points and two "
                "standard errors: %d, off: %d\n",
                MinHints, checked, ok, noise, off);
    return off == 0;
}

} // namespace calibration
