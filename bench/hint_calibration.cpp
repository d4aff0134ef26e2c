// Fits the link between the rollout player's share of won games and the
// chance that a player who follows the hint wins (calibratedChance in
// game/solver.cpp).
//
// It lets the hint player play deals the benchmark does not measure (from
// seed 1,000,001 on), notes at every hint asked, the fresh deal included, the
// share behind the hint and the cards left in the stock, and at the end of the
// deal whether it was won. A logistic regression of the outcome on the share's
// log-odds, the part of the stock to come and their product gives the four
// numbers of the link, printed as the line to put in solver.cpp. A table then
// compares, by stock and share, the chance each link announces with the rate
// won.
//
//   hint_calibration [deals] [first seed]     (default 3000 deals, seed 1000001)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/players.h"
#include "game/solver.h"

namespace {

struct Point {
    double share;
    int stock;
    bool won;
};

std::array<double, 4> features(const Point& p) {
    // The share's log-odds, kept finite: a share of 0 or 1 never reaches the
    // link, but it still says which way the game went.
    const double s = std::clamp(p.share, 0.0005, 0.9995);
    const double x = std::log(s / (1 - s));
    const double t = p.stock / 31.0;
    return {1.0, t, x, x * t};
}

double predict(const std::array<double, 4>& w, const Point& p) {
    const auto f = features(p);
    double z = 0;
    for (int i = 0; i < 4; ++i)
        z += w[i] * f[i];
    return 1 / (1 + std::exp(-z));
}

// Newton's method on the log-likelihood (iteratively reweighted least squares).
std::array<double, 4> fit(const std::vector<Point>& points) {
    std::array<double, 4> w{0, 0, 1, 0};
    for (int round = 0; round < 30; ++round) {
        double h[4][5] = {};
        for (const Point& p : points) {
            const auto f = features(p);
            const double y = predict(w, p);
            const double weight = std::max(y * (1 - y), 1e-9);
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 4; ++k)
                    h[i][k] += weight * f[i] * f[k];
                h[i][4] += (p.won - y) * f[i];
            }
        }
        // Solve h * step = gradient by Gauss-Jordan elimination.
        for (int c = 0; c < 4; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(h[r][c]) > std::fabs(h[pivot][c]))
                    pivot = r;
            for (int k = 0; k < 5; ++k)
                std::swap(h[c][k], h[pivot][k]);
            for (int r = 0; r < 4; ++r)
                if (r != c) {
                    const double factor = h[r][c] / h[c][c];
                    for (int k = 0; k < 5; ++k)
                        h[r][k] -= factor * h[c][k];
                }
        }
        double moved = 0;
        for (int i = 0; i < 4; ++i) {
            const double step = h[i][4] / h[i][i];
            w[i] += step;
            moved = std::max(moved, std::fabs(step));
        }
        if (moved < 1e-9)
            break;
    }
    return w;
}

} // namespace

int main(int argc, char** argv) {
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    const std::uint32_t first = argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[2])) : 1000001;

    struct Tally {
        std::vector<Point> points;
        int won = 0;
        void operator+=(const Tally& t) {
            points.insert(points.end(), t.points.begin(), t.points.end());
            won += t.won;
        }
    };
    const Tally all =
        players::onEveryCore<Tally>(deals, first, [](Tally& tally, const auto& seeds) {
            for (const std::uint32_t seed : seeds) {
                std::vector<Point> game;
                auto note = [&game](const TableState& t) {
                    const Hint hint = findHint(t);
                    if (hint.hasMove())
                        game.push_back({hint.share, playerView(t).stockCount, false});
                    return hint.best;
                };
                players::Seat fresh(seed);
                if (players::forwardMoves(fresh.game.table()).size() == 1)
                    note(fresh.game.table()); // the player is not asked, but the fresh deal counts
                const bool win = players::playDeal(
                    seed, [&](const TableState& t, const std::vector<Move>&) { return note(t); });
                for (Point& p : game) {
                    p.won = win;
                    tally.points.push_back(p);
                }
                tally.won += win;
            }
        });
    const std::vector<Point>& points = all.points;
    const int won = all.won;

    const std::array<double, 4> w = fit(points);
    std::printf("%d deals from seed %u, hint player won %d (%.2f %%), %zu hints\n", deals, first,
                won, 100.0 * won / deals, points.size());
    std::printf("constexpr LogisticLink Link{%.4f, %.4f, %.4f, %.4f};\n", w[0], w[1], w[2], w[3]);
    if (w[2] <= 0 || w[2] + w[3] <= 0)
        std::printf("warning: the slope is not positive everywhere; the link would not keep the "
                    "order of the moves\n");

    std::printf("\n%-10s %-12s %7s %8s %9s %8s\n", "stock", "share", "hints", "share %", "link %",
                "won %");
    const int stockBands[][2] = {{25, 31}, {16, 24}, {6, 15}, {0, 5}};
    const double shareBands[] = {0, 0.05, 0.15, 0.3, 0.5, 0.7, 1.01};
    for (const auto& band : stockBands)
        for (int b = 0; b + 1 < 7; ++b) {
            int n = 0, wins = 0;
            double shares = 0, linked = 0;
            for (const Point& p : points)
                if (p.stock >= band[0] && p.stock <= band[1] && p.share >= shareBands[b] &&
                    p.share < shareBands[b + 1]) {
                    ++n;
                    wins += p.won;
                    shares += p.share;
                    linked += p.share <= 0 || p.share >= 1 ? p.share : predict(w, p);
                }
            if (n > 0)
                std::printf("%2d..%-6d %.2f..%-6.2f %7d %8.2f %9.2f %8.2f\n", band[0], band[1],
                            shareBands[b], std::min(1.0, shareBands[b + 1]), n, 100 * shares / n,
                            100 * linked / n, 100.0 * wins / n);
        }
    return 0;
}
