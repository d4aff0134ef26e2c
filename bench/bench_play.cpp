// The cost of playing: random play on the rules core with a view that paints
// nothing, a soak of a million actions with the invariant check after each,
// and one press that removes a pair, repaint included, on the real painter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/fulltable.h"
#include "game/game.h"
#include "game/random.h"
#include "paint/tablepainter.h"

namespace {

// A new deal after this many actions without a win, so play does not sit for
// ever on a table whose stock is spent.
constexpr int ActionsPerDeal = 400;

// Random play: presses on playable entries (most of them, with one card
// selected, on a partner of it when there is one), on the stock, on the undo icon,
// undo from the menu, and presses anywhere on the table (which may hit the
// deal or quit icon too). A won game, or one that ran ActionsPerDeal actions,
// is dealt again.
class RandomPlayer {
  public:
    RandomPlayer(TableView& view, std::uint32_t seed)
        : game(view, services_, DealNumbers(seed)), rng_(seed) {
        game.deal();
    }

    // One action; returns what it did, for failure messages.
    const char* step() {
        if (game.table().removedCount >= DeckSize || sinceDeal_ >= ActionsPerDeal) {
            if (game.table().removedCount >= DeckSize)
                ++wins;
            ++deals;
            removedAtDeal += game.table().removedCount;
            sinceDeal_ = 0;
            game.deal();
            return "deal";
        }
        ++sinceDeal_;
        const unsigned roll = below(100);
        if (roll < 50) {
            // A playable entry, at a random point of its rectangle (edges included).
            std::vector<const CardPlace*> entries;
            for (int e = 0; e < PlayableEntries; ++e)
                if (game.table().playable[e].card != 0)
                    entries.push_back(&game.table().playable[e]);
            if (!entries.empty()) {
                // Mostly, with a card selected, press a partner of it when one
                // is playable, so pairs leave the table as in a real game.
                std::vector<const CardPlace*> partners;
                if (game.table().selectionCount == 1 && below(4) != 0)
                    for (const CardPlace* e : entries)
                        if (pairs(e->card, game.table().selection[0].card))
                            partners.push_back(e);
                const auto& pool = partners.empty() ? entries : partners;
                const CardPlace& p = *pool[below(static_cast<unsigned>(pool.size()))];
                game.press(p.left + static_cast<int>(below(p.right - p.left + 1u)),
                           p.top + static_cast<int>(below(p.bottom - p.top + 1u)));
                return "press on a playable entry";
            }
        }
        if (roll < 70) {
            pressIn(StockSpot);
            return "press on the stock";
        }
        if (roll < 75) {
            pressIn(UndoSpot);
            return "press on the undo icon";
        }
        if (roll < 80) {
            game.undo();
            return "undo from the menu";
        }
        game.press(static_cast<int>(below(TablePainter::Width)),
                   static_cast<int>(below(TablePainter::Height)));
        return "press anywhere";
    }

    NullWindowServices services_; // before the game, which holds on to it
    Game game;
    std::int64_t wins = 0, deals = 0, removedAtDeal = 0;

  private:
    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
    void pressIn(const HotSpot& s) {
        game.press(s.left + static_cast<int>(below(s.right - s.left + 1)),
                   s.top + static_cast<int>(below(s.bottom - s.top + 1)));
    }

    std::mt19937 rng_;
    int sinceDeal_ = 0;
};

void reportPlay(benchmark::State& state, const RandomPlayer& player) {
    state.SetItemsProcessed(state.iterations());
    state.counters["deals"] = static_cast<double>(player.deals);
    state.counters["wins"] = static_cast<double>(player.wins);
    if (player.deals > 0)
        state.counters["removed/deal"] =
            static_cast<double>(player.removedAtDeal) / static_cast<double>(player.deals);
}

// Actions per second of random play; items_per_second is the figure.
void BM_RandomPlay(benchmark::State& state) {
    NullTableView view;
    RandomPlayer player(view, 20240601);
    for (auto _ : state)
        benchmark::DoNotOptimize(player.step());
    reportPlay(state, player);
}
BENCHMARK(BM_RandomPlay);

// A million actions of random play with the invariant check after each. A
// broken invariant stops the run with the seed, the action and the table.
void BM_SoakWithInvariants(benchmark::State& state) {
    constexpr std::int64_t Actions = 1'000'000;
    constexpr std::uint32_t Seed = 7;
    for (auto _ : state) {
        NullTableView view;
        RandomPlayer player(view, Seed);
        for (std::int64_t i = 1; i <= Actions; ++i) {
            const char* action = player.step();
            if (const std::string error = player.game.checkInvariants(); !error.empty()) {
                const std::string message = "seed " + std::to_string(Seed) + ", action " +
                                            std::to_string(i) + " (" + action + "): " + error +
                                            "\n" + player.game.tableText();
                state.SkipWithError(message.c_str());
                return;
            }
        }
        state.SetItemsProcessed(Actions);
        state.counters["deals"] = static_cast<double>(player.deals);
        state.counters["wins"] = static_cast<double>(player.wins);
    }
}
BENCHMARK(BM_SoakWithInvariants)->Iterations(1)->Unit(benchmark::kMillisecond);

// The press that completes a pair, on the real painter: the selection of the
// first card is made outside the timing, then the timed press on its partner
// removes both, marks the discard pile and repaints the table, and the region
// that changed is taken for the window's repaint.
void BM_PairPress(benchmark::State& state, const char* table) {
    TablePainter painter;
    NullWindowServices services;
    Game game(painter, services, DealNumbers(1));
    auto centre = [](const CardPlace& p) {
        return std::pair{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    };
    // 2H and JS, exposed in row 6.
    const auto first = centre(pyramidCell(dealColumn(2, 6), 6, 0));
    const auto second = centre(pyramidCell(dealColumn(5, 6), 6, 0));
    for (auto _ : state) {
        state.PauseTiming();
        if (const std::string error = game.setUpFromText(table); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        painter.fillTable();
        game.repaintTable();
        game.press(first.first, first.second);
        const int removedBefore = game.table().removedCount;
        painter.takeChangedRegion();
        state.ResumeTiming();

        game.press(second.first, second.second);
        // The region the window repaints after the press is part of its cost.
        benchmark::DoNotOptimize(painter.takeChangedRegion());

        if (game.table().removedCount != removedBefore + 2 || game.table().selectionCount != 0) {
            state.SkipWithError("the press did not remove the pair");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_PairPress, full_table, FullTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PairPress, dealt_table, DealtTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
