// The hint: how long it takes to answer on a fresh deal, in the middle of a
// game and near its end (the 95th percentile over many positions, on one
// core), and how well it plays: the win rate of a player that always follows
// it, beside the greedy player and a player that may peek at every card, and
// how the chance announced on a fresh deal compares with the rate measured;
// and, near the end of a game, how the hint player compares with the best
// play that does not peek, found by an exact search.
//
// The number of deals for the players is TREZELLE_HINT_DEALS (default 10,000);
// they are played on every core at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "bench/players.h"
#include "game/solver.h"

namespace {

// Positions of a game: the fresh deal, the middle (ten cards drawn) and near
// the end (the stock down to five cards or fewer), met by following the hint.
enum class Stage { Fresh, Middle, End };

std::vector<TableState> positions(Stage stage, int count) {
    std::vector<TableState> found;
    for (std::uint32_t seed = 5000; static_cast<int>(found.size()) < count; ++seed) {
        players::Seat seat(seed);
        if (stage == Stage::Fresh) {
            found.push_back(seat.game.table());
            continue;
        }
        for (;;) {
            const TableState& t = seat.game.table();
            const std::vector<Move> list = players::forwardMoves(t);
            if (isWon(t) || list.empty())
                break;
            const bool middle = stage == Stage::Middle && t.drawnCount >= 10;
            const bool end = stage == Stage::End && t.drawnCount >= 26;
            if (middle || end) {
                found.push_back(t);
                break;
            }
            players::make(seat.game, findHint(t).best);
        }
    }
    return found;
}

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_Hint(benchmark::State& state) {
    const auto stage = static_cast<Stage>(state.range(0));
    const std::vector<TableState> tables = positions(stage, 200);
    // The time of each hint on the thread's own clock (what it costs one
    // core, whatever else the machine runs), and on the wall clock.
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        cpu.clear();
        wall.clear();
        for (const TableState& t : tables) {
            const double cpuStart = threadMs();
            const auto start = std::chrono::steady_clock::now();
            const Hint hint = findHint(t);
            benchmark::DoNotOptimize(hint.chance);
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            cpu.push_back(threadMs() - cpuStart);
        }
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    state.counters["positions"] = static_cast<double>(cpu.size());
    state.counters["cpu_p50_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_p95_ms"] = cpu[cpu.size() * 95 / 100];
    state.counters["cpu_max_ms"] = cpu.back();
    state.counters["wall_p95_ms"] = wall[wall.size() * 95 / 100];
}
BENCHMARK(BM_Hint)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Half the width of the 95 % confidence interval of a rate, in points.
double margin(double rate, int n) {
    return 100 * 1.96 * std::sqrt(rate * (1 - rate) / n);
}

void BM_Players(benchmark::State& state) {
    const char* env = std::getenv("TREZELLE_HINT_DEALS");
    const int deals = env ? std::max(1, std::atoi(env)) : 10000;
    // Each deal is played by the three players on one core.
    struct Tally {
        int greedyWins = 0, hintWins = 0, peekWins = 0, peekGaveUp = 0;
        double announced = 0;
        // The fresh deal's announced chance by tenths, against the deals won.
        std::array<int, 10> binDeals{}, binWins{};
        std::array<double, 10> binAnnounced{};
        void operator+=(const Tally& t) {
            greedyWins += t.greedyWins;
            hintWins += t.hintWins;
            peekWins += t.peekWins;
            peekGaveUp += t.peekGaveUp;
            announced += t.announced;
            for (std::size_t b = 0; b < binDeals.size(); ++b) {
                binDeals[b] += t.binDeals[b];
                binWins[b] += t.binWins[b];
                binAnnounced[b] += t.binAnnounced[b];
            }
        }
    };
    Tally all;
    for (auto _ : state)
        all = players::onEveryCore<Tally>(deals, 1, [](Tally& tally, const auto& seeds) {
            players::Peeker peeker(2'000'000);
            for (const std::uint32_t seed : seeds) {
                tally.greedyWins += players::playDeal(seed, players::greedy);
                players::Seat seat(seed);
                // The chance the hint announces on the fresh deal, asked or not.
                const double announced = findHint(seat.game.table()).chance;
                const bool won =
                    players::playDeal(seed, [](const TableState& t, const std::vector<Move>&) {
                        return findHint(t).best;
                    });
                tally.hintWins += won;
                tally.announced += announced;
                const auto bin = static_cast<std::size_t>(std::min(9.0, announced * 10));
                ++tally.binDeals[bin];
                tally.binWins[bin] += won;
                tally.binAnnounced[bin] += announced;
                tally.peekWins += peeker.solve(solver::dealOf(seat.game.table()));
                tally.peekGaveUp += peeker.gaveUp;
            }
        });
    const double g = double(all.greedyWins) / deals, h = double(all.hintWins) / deals,
                 p = double(all.peekWins) / deals, a = all.announced / deals;
    state.counters["deals"] = deals;
    state.counters["greedy_%"] = 100 * g;
    state.counters["hint_%"] = 100 * h;
    state.counters["peek_%"] = 100 * p;
    state.counters["peek_gave_up"] = all.peekGaveUp;
    state.counters["announced_%"] = 100 * a;
    std::printf("deals %d\n"
                "greedy player     %6.2f %% +- %.2f\n"
                "hint player       %6.2f %% +- %.2f  (%.2f x greedy)\n"
                "peeking player    %6.2f %% +- %.2f  (searches given up: %d, counted lost)\n"
                "announced chance on the fresh deal, mean %6.2f %%  (hint player's rate - "
                "announced: %+.2f points)\n"
                "fresh deals by announced chance:   deals  announced %%  won %%\n",
                deals, 100 * g, margin(g, deals), 100 * h, margin(h, deals), g > 0 ? h / g : 0.0,
                100 * p, margin(p, deals), all.peekGaveUp, 100 * a, 100 * (h - a));
    for (std::size_t b = 0; b < 10; ++b)
        if (all.binDeals[b] > 0)
            std::printf("  %3zu..%3zu %%                    %6d  %11.2f  %5.2f\n", b * 10,
                        b * 10 + 10, all.binDeals[b], 100 * all.binAnnounced[b] / all.binDeals[b],
                        100.0 * all.binWins[b] / all.binDeals[b]);
}
BENCHMARK(BM_Players)->Iterations(1)->Unit(benchmark::kSecond);

// Near the end of a game: how far the hint player stands from the best play
// that does not peek, and from a player that peeks. Each deal is played by
// the hint player; the position where the stock first holds `stock` cards or
// fewer is given to the exact search of the best honest play (kept only when
// the search finishes) and to the peeking player, and the hint player's own
// game from there tells whether it won.
// The number of deals is TREZELLE_LATE_DEALS (default 1000).
void BM_LateGame(benchmark::State& state) {
    const int stock = static_cast<int>(state.range(0));
    const char* env = std::getenv("TREZELLE_LATE_DEALS");
    const int deals = env ? std::max(1, std::atoi(env)) : 1000;
    struct Tally {
        int positions = 0, gaveUp = 0, hintWins = 0, peekWins = 0;
        double best = 0;
        void operator+=(const Tally& t) {
            positions += t.positions;
            gaveUp += t.gaveUp;
            hintWins += t.hintWins;
            peekWins += t.peekWins;
            best += t.best;
        }
    };
    Tally all;
    for (auto _ : state)
        all = players::onEveryCore<Tally>(deals, 1, [stock](Tally& tally, const auto& seeds) {
            players::BestHonestPlayer honest(300'000);
            players::Peeker peeker(2'000'000);
            for (const std::uint32_t seed : seeds) {
                std::optional<TableState> late;
                const bool won =
                    players::playDeal(seed, [&](const TableState& t, const std::vector<Move>&) {
                        if (!late && playerView(t).stockCount <= stock)
                            late = t;
                        return findHint(t).best;
                    });
                if (!late)
                    continue; // the player was never asked so late
                const double best = honest.chance(playerView(*late));
                if (best < 0) {
                    ++tally.gaveUp;
                    continue;
                }
                ++tally.positions;
                tally.best += best;
                tally.hintWins += won;
                tally.peekWins += peeker.solve(solver::dealOf(*late));
            }
        });
    const int n = std::max(1, all.positions);
    state.counters["positions"] = all.positions;
    state.counters["gave_up"] = all.gaveUp;
    state.counters["hint_%"] = 100.0 * all.hintWins / n;
    state.counters["best_honest_%"] = 100.0 * all.best / n;
    state.counters["peek_%"] = 100.0 * all.peekWins / n;
    std::printf("stock down to %d: %d positions (%d too large to search): hint player %.2f %%, "
                "best play without peeking %.2f %%, peeking player %.2f %%\n",
                stock, all.positions, all.gaveUp, 100.0 * all.hintWins / n, 100.0 * all.best / n,
                100.0 * all.peekWins / n);
}
BENCHMARK(BM_LateGame)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
