// The benchmark's measuring players (bench/players.h): the peeking player and
// the exact search of the best play without peeking must give the answers a
// plain search over every card gives, on positions small enough for it.
#include <QTest>
#include <algorithm>
#include <random>

#include "bench/players.h"

namespace {

// Whether the deal, every card known, can be cleared: every move tried, in
// every order, with nothing remembered.
bool clearable(const solver::Deal& d) {
    if (d.won())
        return true;
    for (const solver::DealMove& m : solver::dealMoves(d)) {
        solver::Deal next = d;
        solver::play(next, m);
        if (clearable(next))
            return true;
    }
    return false;
}

// The deal the view shows with the unseen cards laid out in `order`: the
// face-down cells first, top row first, then the stock, the last card of
// `order` drawn first.
solver::Deal dealFor(const PlayerView& view, const std::vector<CardNumber>& order) {
    solver::Deal d;
    std::size_t next = 0;
    d.present = view.present;
    for (int cell = 0; cell < PyramidCells; ++cell)
        if (view.present >> cell & 1u)
            d.cells[cell] = view.faceUp[cell] != 0 ? view.faceUp[cell] : order[next++];
    for (CardNumber c : view.row)
        d.row[d.hi++] = c;
    for (; next < order.size(); ++next)
        d.stock[d.stockLeft++] = order[next];
    return d;
}

// Positions of numbered deals played by the hint's rollout player until the
// stock holds `stock` cards or fewer, with cards in the row and at most
// `unseen` cards not seen.
std::vector<TableState> latePositions(int stock, int unseen, int count) {
    std::vector<TableState> found;
    for (std::uint32_t seed = 1; seed < 2000 && static_cast<int>(found.size()) < count; ++seed) {
        players::Seat seat(seed);
        for (;;) {
            const TableState& t = seat.game.table();
            const PlayerView view = playerView(t);
            if (view.stockCount <= stock) {
                if (!view.row.empty() && static_cast<int>(view.unseen.size()) <= unseen)
                    found.push_back(t);
                break;
            }
            const std::vector<Move> list = players::forwardMoves(t);
            if (list.empty())
                break;
            // The rollout player's choice, made on the table.
            const solver::DealMove choice = solver::rolloutChoice(solver::dealOf(t));
            const auto same = std::find_if(list.begin(), list.end(), [&](const Move& m) {
                const solver::DealMove dm = solver::dealMove(t, m);
                return dm.count == choice.count && dm.a.card == choice.a.card &&
                       dm.b.card == choice.b.card;
            });
            players::make(seat.game, same != list.end() ? *same : list.back());
        }
    }
    return found;
}

} // namespace

class TestBenchPlayers : public QObject {
    Q_OBJECT
  private slots:
    void peekerAgreesWithAPlainSearch();
    void bestHonestPlayLiesBetweenARealPlayerAndPeeking();
};

// Mid-game positions, with cards already in the row: the peeking player's
// remembered positions must not take one row for another.
void TestBenchPlayers::peekerAgreesWithAPlainSearch() {
    int won = 0, lost = 0;
    for (const TableState& t : latePositions(5, 52, 150)) {
        const solver::Deal deal = solver::dealOf(t);
        players::Peeker peeker(2'000'000);
        const bool answer = peeker.solve(deal);
        QVERIFY(!peeker.gaveUp);
        QCOMPARE(answer, clearable(deal));
        (answer ? won : lost) += 1;
    }
    // Both answers were met, or the comparison would say little.
    QVERIFY2(won >= 10 && lost >= 10, qPrintable(QString("won %1, lost %2").arg(won).arg(lost)));
}

// Over every way the unseen cards can lie, each as likely: the best play
// without peeking wins at least as often as the rollout player (a real
// player that does not peek) and at most as often as a player who sees them
// all; with no card unseen it is the plain search's answer.
void TestBenchPlayers::bestHonestPlayLiesBetweenARealPlayerAndPeeking() {
    std::vector<TableState> tables = latePositions(5, 7, 60);
    const std::vector<TableState> seenWhole = latePositions(0, 0, 10);
    QVERIFY(seenWhole.size() >= 5);
    tables.insert(tables.end(), seenWhole.begin(), seenWhole.end());
    int positions = 0, strictly = 0;
    for (const TableState& t : tables) {
        const PlayerView view = playerView(t);
        std::vector<CardNumber> order = view.unseen;
        std::sort(order.begin(), order.end());
        double rollout = 0, seeing = 0;
        int arrangements = 0;
        do {
            solver::Deal d = dealFor(view, order);
            seeing += clearable(d);
            rollout += solver::playOut(d);
            ++arrangements;
        } while (std::next_permutation(order.begin(), order.end()));
        rollout /= arrangements;
        seeing /= arrangements;
        players::BestHonestPlayer honest(1'000'000);
        const double best = honest.chance(view);
        const QString text = QStringLiteral("%1 unseen: rollout %2, best %3, seeing %4")
                                 .arg(view.unseen.size())
                                 .arg(rollout)
                                 .arg(best)
                                 .arg(seeing);
        QVERIFY2(best >= rollout - 1e-9 && best <= seeing + 1e-9, qPrintable(text));
        if (view.unseen.empty())
            QVERIFY2(best == seeing, qPrintable(text));
        ++positions;
        strictly += best > rollout + 1e-9 && best < seeing - 1e-9;
    }
    QVERIFY2(positions >= 40 && strictly >= 10,
             qPrintable(QString("%1 positions, %2 strictly between").arg(positions).arg(strictly)));
}

QTEST_GUILESS_MAIN(TestBenchPlayers)
#include "tst_benchplayers.moc"
