// The hint: how long it takes to answer on a fresh deal, in the middle of a
// game and near its end (the 95th percentile over many positions, on one
// core, the exact search included where the hint runs it), and how well it
// plays: the win rate of a player that always follows it (the demonstration's
// player), beside the greedy player, the best greedy player and a player that
// may peek at every card; how the chance announced compares with the rate
// won, on the fresh deal and at every hint by stock left and chance announced
// (deals the calibration never saw); how often "moins de 1 %" is said of a
// position a longer exact search finds winnable; and, near the end of a game,
// the gap between the hint player and the best play that does not peek.
//
// The number of deals for the players is TREZELLE_HINT_DEALS (default 10,000)
// and TREZELLE_LATE_DEALS (default 1,000); they are played on every core at
// once, or on TREZELLE_THREADS threads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "bench/calibration.h"
#include "bench/players.h"
#include "game/honestsearch.h"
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
    // Each deal is played by the four players on one core.
    struct Tally {
        int greedyWins = 0, bestGreedyWins = 0, peekWins = 0, peekGaveUp = 0;
        double announced = 0;
        calibration::Tally hint;
        // The fresh deal's announced chance by tenths, against the deals won.
        std::array<int, 10> binDeals{}, binWins{};
        std::array<double, 10> binAnnounced{};
        void operator+=(const Tally& t) {
            greedyWins += t.greedyWins;
            bestGreedyWins += t.bestGreedyWins;
            peekWins += t.peekWins;
            peekGaveUp += t.peekGaveUp;
            announced += t.announced;
            hint += t.hint;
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
                tally.bestGreedyWins += players::playDeal(seed, players::bestGreedy);
                players::Seat seat(seed);
                // The chance the hint announces on the fresh deal, asked or not.
                const double announced = findHint(seat.game.table()).chance;
                const bool won = tally.hint.playDeal(seed);
                tally.announced += announced;
                const auto bin = static_cast<std::size_t>(std::min(9.0, announced * 10));
                ++tally.binDeals[bin];
                tally.binWins[bin] += won;
                tally.binAnnounced[bin] += announced;
                tally.peekWins += peeker.solve(solver::dealOf(seat.game.table()));
                tally.peekGaveUp += peeker.gaveUp;
            }
        });
    const double g = double(all.greedyWins) / deals, bg = double(all.bestGreedyWins) / deals,
                 h = double(all.hint.won) / deals, p = double(all.peekWins) / deals,
                 a = all.announced / deals;
    state.counters["deals"] = deals;
    state.counters["greedy_%"] = 100 * g;
    state.counters["best_greedy_%"] = 100 * bg;
    state.counters["hint_%"] = 100 * h;
    state.counters["peek_%"] = 100 * p;
    state.counters["peek_gave_up"] = all.peekGaveUp;
    state.counters["announced_%"] = 100 * a;
    std::printf("deals %d\n"
                "greedy player      %6.2f %% +- %.2f\n"
                "best greedy player %6.2f %% +- %.2f  (pyramid first, deepest first)\n"
                "hint player        %6.2f %% +- %.2f  (%.2f x greedy, %.2f x best greedy)\n"
                "peeking player     %6.2f %% +- %.2f  (searches given up: %d, counted lost)\n"
                "announced chance on the fresh deal, mean %6.2f %%  (hint player's rate - "
                "announced: %+.2f points)\n"
                "fresh deals by announced chance:   deals  announced %%  won %%\n",
                deals, 100 * g, margin(g, deals), 100 * bg, margin(bg, deals), 100 * h,
                margin(h, deals), g > 0 ? h / g : 0.0, bg > 0 ? h / bg : 0.0, 100 * p,
                margin(p, deals), all.peekGaveUp, 100 * a, 100 * (h - a));
    for (std::size_t b = 0; b < 10; ++b)
        if (all.binDeals[b] > 0)
            std::printf("  %3zu..%3zu %%                    %6d  %11.2f  %5.2f\n", b * 10,
                        b * 10 + 10, all.binDeals[b], 100 * all.binAnnounced[b] / all.binDeals[b],
                        100.0 * all.binWins[b] / all.binDeals[b]);
    // Every hint of the hint player's games, by stock left and chance
    // announced: the calibration never saw these deals.
    std::printf("every hint of the hint player, by stock left and chance announced:\n");
    const bool calibrated = calibration::printBands(
        all.hint.points, [](const calibration::Point& pt) { return pt.chance; });
    state.counters["bands_off"] = calibrated ? 0 : 1;
    calibration::printNoChance(all.hint.noChance);
}
BENCHMARK(BM_Players)->Iterations(1)->Unit(benchmark::kSecond);

// The same position with the unseen cards laid out anew: the unseen cards
// (those face down in the pyramid and those still in the stock) shuffled
// and dealt again into the face-down cells and the stock's places to come.
TableState redealt(const TableState& t, std::uint32_t seed) {
    TableState table = t;
    std::vector<CardNumber> unseen = playerView(t).unseen;
    SplitMix64 random(seed);
    for (std::size_t i = unseen.size(); i > 1; --i)
        std::swap(unseen[i - 1], unseen[random.below(static_cast<std::uint32_t>(i))]);
    std::size_t next = 0;
    for (auto& column : table.pyramid)
        for (CardPlace& place : column)
            if (place.card != 0 && !isExposed(t, place.column, place.row))
                place.card = unseen[next++];
    for (std::size_t slot = table.drawnCount; slot < table.stock.size(); ++slot)
        table.stock[slot] = unseen[next++];
    return table;
}

// Near the end of a game: how far the hint player stands from the best play
// that does not peek, and from a player that peeks. Each deal is played by
// the hint player; the position where the stock first holds `stock` cards or
// fewer is given to the exact search of the best honest play (kept only when
// the search finishes) and to the peeking player, and the hint player plays
// it out 16 times, the unseen cards laid out anew each time. The gap is the
// best honest chance less the hint player's rate over those replays, with its
// standard error over the positions.
// The number of deals is TREZELLE_LATE_DEALS (default 1000).
void BM_LateGame(benchmark::State& state) {
    constexpr int Replays = 16;
    const int stock = static_cast<int>(state.range(0));
    const char* env = std::getenv("TREZELLE_LATE_DEALS");
    const int deals = env ? std::max(1, std::atoi(env)) : 1000;
    struct Tally {
        int positions = 0, gaveUp = 0, hintWins = 0, peekWins = 0;
        double best = 0, replayed = 0, gap = 0, gapSquares = 0;
        void operator+=(const Tally& t) {
            positions += t.positions;
            gaveUp += t.gaveUp;
            hintWins += t.hintWins;
            peekWins += t.peekWins;
            best += t.best;
            replayed += t.replayed;
            gap += t.gap;
            gapSquares += t.gapSquares;
        }
    };
    Tally all;
    for (auto _ : state)
        all = players::onEveryCore<Tally>(deals, 1, [stock](Tally& tally, const auto& seeds) {
            HonestSearch honest(300'000);
            players::Peeker peeker(2'000'000);
            auto hintPlayer = [](const TableState& t, const std::vector<Move>&) {
                return findHint(t).best;
            };
            for (const std::uint32_t seed : seeds) {
                std::optional<TableState> late;
                const bool won =
                    players::playDeal(seed, [&](const TableState& t, const std::vector<Move>& l) {
                        if (!late && playerView(t).stockCount <= stock)
                            late = t;
                        return hintPlayer(t, l);
                    });
                if (!late)
                    continue; // the player was never asked so late
                const double best = honest.chance(playerView(*late));
                if (best < 0) {
                    ++tally.gaveUp;
                    continue;
                }
                int replayWins = 0;
                for (int r = 0; r < Replays; ++r) {
                    const std::uint32_t replaySeed = seed * 7919u + static_cast<std::uint32_t>(r);
                    players::Seat seat(replaySeed);
                    const std::string laidOut =
                        seat.game.setUpFromText(tableText(redealt(*late, replaySeed)));
                    if (!laidOut.empty()) { // a redealt table the game refuses is a bug here
                        std::fprintf(stderr, "redealt table refused: %s\n", laidOut.c_str());
                        std::abort();
                    }
                    replayWins += players::playOn(seat.game, hintPlayer);
                }
                const double rate = double(replayWins) / Replays;
                ++tally.positions;
                tally.best += best;
                tally.replayed += rate;
                tally.gap += best - rate;
                tally.gapSquares += (best - rate) * (best - rate);
                tally.hintWins += won;
                tally.peekWins += peeker.solve(solver::dealOf(*late));
            }
        });
    const int n = std::max(1, all.positions);
    const double gap = all.gap / n;
    const double gapSe = std::sqrt(std::max(0.0, all.gapSquares / n - gap * gap) / n);
    const double rate = all.replayed / n;
    state.counters["positions"] = all.positions;
    state.counters["gave_up"] = all.gaveUp;
    state.counters["hint_%"] = 100.0 * all.hintWins / n;
    state.counters["hint_replayed_%"] = 100 * rate;
    state.counters["best_honest_%"] = 100.0 * all.best / n;
    state.counters["gap_points"] = 100 * gap;
    state.counters["peek_%"] = 100.0 * all.peekWins / n;
    std::printf("stock down to %d: %d positions (%d too large to search): hint player %.2f %% "
                "(its own game), %.2f %% over %d replays a position; best play without peeking "
                "%.2f %%; gap %.2f points +- %.2f (standard error); peeking player %.2f %%\n",
                stock, all.positions, all.gaveUp, 100.0 * all.hintWins / n, 100 * rate, Replays,
                100.0 * all.best / n, 100 * gap, 100 * gapSe, 100.0 * all.peekWins / n);
}
BENCHMARK(BM_LateGame)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
