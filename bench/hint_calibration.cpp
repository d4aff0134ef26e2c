// Fits the link between the rollout player's share of won games and the
// chance that a player who follows the hint wins (calibratedChance in
// game/solver.cpp), and checks it on deals the fit never saw.
//
// It lets the hint player play deals the benchmark does not measure, notes at
// every hint asked, the fresh deal included, what the hint announced (the
// share behind it, the cards left in the stock, whether the exact search
// decided it) and at the end of the deal whether it was won. The link changes
// no move (it rises with the share, the same for every move of a table), so
// the games are the same whatever the link, and one set of games serves to
// fit it and to check any link.
//
// A logistic regression of the outcome on the share's log-odds, the part of
// the stock still to come (t) and t squared, each alone and times the share's
// log-odds, fits the six numbers of the link over the hints the games played
// out decided (the exact search's chances need no link, and a share of 0 or 1
// is kept as it is); they are printed as the line to put in solver.cpp. Then,
// on the second set of deals, the table of bands (stock left by the chance
// announced) compares the chance announced through the new link with the rate
// won. bench_hint prints the same table on its own deals with the link built
// in.
//
//   hint_calibration [fit deals] [check deals]   (default 4000 and 4000; 0 checks none)
//
// The fit deals start at seed 1,000,001, the check deals at 2,000,001.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/calibration.h"
#include "bench/players.h"
#include "game/solver.h"

namespace {

constexpr int Features = 6;
using Weights = std::array<double, Features>;

std::array<double, Features> features(double share, int stock) {
    const double s = std::clamp(share, 0.0005, 0.9995);
    const double x = std::log(s / (1 - s));
    const double t = stock / 31.0;
    return {1.0, t, t * t, x, x * t, x * t * t};
}

double predict(const Weights& w, double share, int stock) {
    const auto f = features(share, stock);
    double z = 0;
    for (int i = 0; i < Features; ++i)
        z += w[i] * f[i];
    return 1 / (1 + std::exp(-z));
}

// Newton's method on the log-likelihood (iteratively reweighted least squares).
Weights fit(const std::vector<calibration::Point>& points) {
    Weights w{0, 0, 0, 1, 0, 0};
    for (int round = 0; round < 40; ++round) {
        double h[Features][Features + 1] = {};
        for (const calibration::Point& p : points) {
            if (p.exact || p.share <= 0 || p.share >= 1)
                continue;
            const auto f = features(p.share, p.stock);
            const double y = predict(w, p.share, p.stock);
            const double weight = std::max(y * (1 - y), 1e-9);
            for (int i = 0; i < Features; ++i) {
                for (int k = 0; k < Features; ++k)
                    h[i][k] += weight * f[i] * f[k];
                h[i][Features] += (p.won - y) * f[i];
            }
        }
        // Solve h * step = gradient by Gauss-Jordan elimination.
        for (int c = 0; c < Features; ++c) {
            int pivot = c;
            for (int r = c + 1; r < Features; ++r)
                if (std::fabs(h[r][c]) > std::fabs(h[pivot][c]))
                    pivot = r;
            for (int k = 0; k <= Features; ++k)
                std::swap(h[c][k], h[pivot][k]);
            for (int r = 0; r < Features; ++r)
                if (r != c) {
                    const double factor = h[r][c] / h[c][c];
                    for (int k = 0; k <= Features; ++k)
                        h[r][k] -= factor * h[c][k];
                }
        }
        double moved = 0;
        for (int i = 0; i < Features; ++i) {
            const double step = h[i][Features] / h[i][i];
            w[i] += step;
            moved = std::max(moved, std::fabs(step));
        }
        if (moved < 1e-10)
            break;
    }
    return w;
}

calibration::Tally play(int deals, std::uint32_t first) {
    return players::onEveryCore<calibration::Tally>(
        deals, first, [](calibration::Tally& tally, const auto& seeds) {
            tally.checkLimit = 0; // the benchmark looks into "moins de 1 %"
            for (const std::uint32_t seed : seeds)
                tally.playDeal(seed);
        });
}

} // namespace

int main(int argc, char** argv) {
    const int fitDeals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4000;
    const int checkDeals = argc > 2 ? std::max(0, std::atoi(argv[2])) : 4000;
    const std::uint32_t fitFirst = 1000001, checkFirst = 2000001;

    const calibration::Tally fitted = play(fitDeals, fitFirst);
    const Weights w = fit(fitted.points);
    std::printf("fit: %d deals from seed %u, hint player won %d (%.2f %%), %zu hints\n", fitDeals,
                fitFirst, fitted.won, 100.0 * fitted.won / fitDeals, fitted.points.size());
    std::printf("constexpr LogisticLink Link{%.4f, %.4f, %.4f, %.4f, %.4f, %.4f};\n", w[0], w[1],
                w[2], w[3], w[4], w[5]);
    for (int k = 0; k <= 31; ++k) {
        const double t = k / 31.0;
        if (w[3] + w[4] * t + w[5] * t * t <= 0) {
            std::printf("warning: the slope is not positive at stock %d; the link would not keep "
                        "the order of the moves\n",
                        k);
            break;
        }
    }

    // The chance the fitted link would announce.
    auto announced = [&w](const calibration::Point& p) {
        if (p.exact || p.share <= 0 || p.share >= 1)
            return p.chance;
        return predict(w, p.share, p.stock);
    };
    std::printf("\nthe same deals, with the fitted link:\n");
    calibration::printBands(fitted.points, announced);
    if (checkDeals == 0)
        return 0;
    const calibration::Tally checked = play(checkDeals, checkFirst);
    std::printf("\ncheck: %d deals from seed %u the fit never saw, hint player won %d (%.2f %%), "
                "%zu hints\n",
                checkDeals, checkFirst, checked.won, 100.0 * checked.won / checkDeals,
                checked.points.size());
    std::printf("with the fitted link:\n");
    const bool fine = calibration::printBands(checked.points, announced);
    std::printf("\nthe same deals with the link built into this program:\n");
    calibration::printBands(checked.points, [](const calibration::Point& p) { return p.chance; });
    return fine ? 0 : 1;
}
