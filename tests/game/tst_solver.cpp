// The hint's solver: tables whose answer is known, the hint over random play
// (always a legal move; the solver's own playing model agrees with the rules),
// and that it sees only what a player sees.
#include <QTest>
#include <cmath>
#include <random>

#include "game/rules.h"
#include "game/solver.h"
#include "tests/game/fixture.h"

namespace {

std::string moveText(const Move& m) {
    switch (m.kind) {
    case Move::Kind::Pair:
        return cardName(m.first.card) + "+" + cardName(m.second.card);
    case Move::Kind::King:
        return cardName(m.first.card);
    case Move::Kind::Draw:
        return "draw";
    case Move::Kind::Undo:
        return "undo";
    }
    return "?";
}

std::string hintText(const Hint& h) {
    std::string s;
    for (const MoveChance& mc : h.moves)
        s += moveText(mc.move) + "=" + std::to_string(mc.chance) + " ";
    return s + "best " + moveText(h.best);
}

} // namespace

class TestSolver : public QObject {
    Q_OBJECT
  private slots:
    void knownAnswers_data();
    void knownAnswers();
    void everyGameLostWithoutTheSearch();
    void hintIsLegalAndModelAgreesOverRandomPlay();
    void hiddenCardsDoNotChangeTheHint_data();
    void hiddenCardsDoNotChangeTheHint();
    void hintDoesNotKnowTheDealNumber_data();
    void hintDoesNotKnowTheDealNumber();
    void chanceLinkKeepsTheEndsAndTheOrder();
    void chanceLinkKnownValues_data();
    void chanceLinkKnownValues();
};

void TestSolver::knownAnswers_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("best"); // "" when the table has no move
    QTest::addColumn<double>("chance");

    QTest::newRow("one pair left") << "1: 7D\nrow: 6S\nstock: none\n"
                                   << "7D+6S" << 1.0;
    // The King may go, then the row is stuck: 6S waits for a 7 that lies
    // between it and the last card.
    QTest::newRow("no order clears") << "1: KD\nrow: 6S 5C 7D 8H\nstock: none\n"
                                     << "KD" << 0.0;
    QTest::newRow("stuck, no move") << "row: 6S 5C 7D 8H\nstock: none\n"
                                    << "" << 0.0;
    // 7C goes with 6S or 6H. Only 6H uncovers the 7H that the 6S needs once
    // the King has left the row; with 6S the 6H is left with nothing.
    QTest::newRow("one of two pairs wins") << "1: 7H\n2: 6H --\nrow: 6S KD 7C\nstock: none\n"
                                           << "6H+7C" << 1.0;
    // The last card of the stock is the 7's partner.
    QTest::newRow("a draw that always wins") << "1: 7D\nrow: -\nstock: 6S\n"
                                             << "draw" << 1.0;
    // One unseen card turns up face down under 7D, the other is the stock's:
    // drawn first, a 6 pairs with 7D and turns the 5 up for 8H (a win); a 5
    // pairs with 8H and leaves 7D over the 6 (a loss). Half and half.
    QTest::newRow("a draw that wins half the time") << "1: 6S\n2: 7D KH\nrow: 8H\nstock: 5C\n"
                                                    << "KH" << 0.5;
    // Every game the rollout player plays out from here is lost; the best
    // play without peeking, found by the exact search, still wins one in
    // twelve by drawing (a game of deal 3,000,145).
    QTest::newRow("every game played out lost, yet a chance")
        << "1: JS\n2: 6C 7C\n3: -- -- --\n4: -- -- -- --\n5: -- -- -- -- --\n"
           "6: -- -- -- -- -- --\nrow@3: 8S 6D 4D JH 7S AH 3H 2H QC\nstock: 5H 9H KH 2S TC\n"
        << "draw" << 1.0 / 12;
}

void TestSolver::knownAnswers() {
    QFETCH(QString, table);
    QFETCH(QString, best);
    QFETCH(double, chance);
    Table t;
    t.setUp(table.toUtf8().constData());
    const Hint hint = findHint(t.game.table());
    const std::string text = hintText(hint);
    QCOMPARE(hint.hasMove(), !best.isEmpty());
    if (best.isEmpty())
        return;
    QVERIFY2(moveText(hint.best) == best.toStdString(), text.c_str());
    QVERIFY2(std::fabs(hint.chance - chance) < 1e-12, text.c_str());
    QCOMPARE(hint.hopeless(), chance == 0.0);
    QVERIFY(!hint.belowOnePercent());
}

// Where every game played out is lost and the exact search cannot finish,
// the hint shows the move whose chance the unfinished search bounds highest,
// with that bound: the draw, listed after 6C and 7C. With no search at all it
// says less than 1 %, not that nothing can win, and the games that came
// nearest to a win choose: 6C and 7C, which leave fewer cards.
void TestSolver::everyGameLostWithoutTheSearch() {
    Table t;
    t.setUp("1: JS\n2: 6C 7C\n3: -- -- --\n4: -- -- -- --\n5: -- -- -- -- --\n"
            "6: -- -- -- -- -- --\nrow@3: 8S 6D 4D JH 7S AH 3H 2H QC\nstock: 5H 9H KH 2S TC\n");
    HintSettings shortSearch;
    shortSearch.exactLimit = 0;
    shortSearch.lostLimit = 2000; // the whole search needs 3,382 positions
    const Hint hint = findHint(t.game.table(), shortSearch);
    QVERIFY(!hint.exact && !hint.hopeless());
    // What the unfinished search proved: some chance, no more than the whole
    // search's one in twelve.
    QVERIFY2(hint.chance > 0 && hint.chance <= 1.0 / 12, hintText(hint).c_str());
    QCOMPARE(hint.moves.size(), std::size_t(2));
    QCOMPARE(hint.moves.front().move.kind, Move::Kind::Pair);
    QVERIFY2(hint.best.kind == Move::Kind::Draw, hintText(hint).c_str());
    HintSettings noSearch = shortSearch;
    noSearch.lostLimit = 0;
    const Hint nearest = findHint(t.game.table(), noSearch);
    QVERIFY(nearest.belowOnePercent());
    QVERIFY2(nearest.best.kind == Move::Kind::Pair, hintText(nearest).c_str());
    // With the search it is decided exactly.
    QVERIFY(findHint(t.game.table()).exact);
}

void TestSolver::hintIsLegalAndModelAgreesOverRandomPlay() {
    std::mt19937 rng(7);
    int hints = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Table t(seed);
        t.game.deal();
        for (int step = 0; step < 120; ++step) {
            const TableState& table = t.game.table();
            std::vector<Move> list;
            for (const Move& m : moves(table))
                if (m.kind != Move::Kind::Undo)
                    list.push_back(m);
            // The solver's model of the table offers the same moves as the rules.
            const solver::Deal deal = solver::dealOf(table);
            const auto modelMoves = solver::dealMoves(deal);
            QCOMPARE(modelMoves.size(), list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const solver::DealMove dm = solver::dealMove(table, list[i]);
                QCOMPARE(dm.count, modelMoves[i].count);
                QCOMPARE(dm.a.card, modelMoves[i].a.card);
                QCOMPARE(dm.b.card, modelMoves[i].b.card);
                QVERIFY(dm.a.where == modelMoves[i].a.where && dm.b.where == modelMoves[i].b.where);
            }
            if (step % 3 == 0) {
                // Few games and a small exact search, so that both routes are met.
                const Hint hint = findHint(table, {20, 2000, 12, 4000});
                ++hints;
                QCOMPARE(hint.hasMove(), !list.empty());
                if (hint.hasMove()) {
                    QVERIFY(std::find(list.begin(), list.end(), hint.best) != list.end());
                    if (hint.best.kind == Move::Kind::Pair)
                        QVERIFY(canLeaveTogether(table, hint.best.first, hint.best.second));
                    for (const MoveChance& mc : hint.moves)
                        QVERIFY(mc.chance >= 0 && mc.chance <= hint.chance);
                }
            }
            if (list.empty() || isWon(table))
                break;
            // A random move, and now and then an undo.
            if (rng() % 10 == 0 && canUndo(table)) {
                t.game.undo();
                continue;
            }
            const Move m = list[rng() % list.size()];
            if (m.kind == Move::Kind::Draw) {
                t.game.drawFromStock();
            } else {
                t.press(m.first);
                if (m.kind == Move::Kind::Pair)
                    t.press(m.second);
            }
            QCOMPARE(t.sound(), std::string());
        }
    }
    QVERIFY(hints > 300);
}

void TestSolver::hiddenCardsDoNotChangeTheHint_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Two face-down cards trade places.
    QTest::newRow("face-down cards swapped")
        << "1: KS\n2: 5D QH\n3: 2C 9S 7H\n4: AD 8C 3S JD\n5: 6H TC 4D QC KD\n"
           "6: 7S 2H 9D 5C JS AC\nrow: 3H 8H\nstock: rest\n"
        << "1: QH\n2: 5D KS\n3: 2C 9S 7H\n4: AD 8C 3S JD\n5: 6H TC 4D QC KD\n"
           "6: 7S 2H 9D 5C JS AC\nrow: 3H 8H\nstock: rest\n";
    // A face-down card trades places with one of the stock, mid-game.
    QTest::newRow("face-down card and stock")
        << "1: KS\n2: 5D QH\n3: 2C 9S 7H\n4: AD 8C 3S JD\n5: 6H TC 4D QC --\n"
           "6: 7S 2H 9D 5C -- --\nrow: 3H 8H 4C\nstock: rest\nremoved: KD JS AC\n"
        << "1: 9C\n2: 5D QH\n3: 2C 9S 7H\n4: AD 8C 3S JD\n5: 6H TC 4D QC --\n"
           "6: 7S 2H 9D 5C -- --\nrow: 3H 8H 4C\nstock: rest\nremoved: KD JS AC\n";
}

void TestSolver::hiddenCardsDoNotChangeTheHint() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    Table ta, tb;
    ta.setUp(a.toUtf8().constData());
    tb.setUp(b.toUtf8().constData());
    QVERIFY(ta.game.table() != tb.game.table());
    QVERIFY(playerView(ta.game.table()) == playerView(tb.game.table()));
    const Hint ha = findHint(ta.game.table()), hb = findHint(tb.game.table());
    QVERIFY(ha.hasMove());
    QVERIFY2(hintText(ha) == hintText(hb), (hintText(ha) + " / " + hintText(hb)).c_str());
    QCOMPARE(ha.chance, hb.chance);
}

void TestSolver::hintDoesNotKnowTheDealNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("draws");
    QTest::newRow("deal 1, fresh") << 1 << 0;
    QTest::newRow("deal 12345 after three draws") << 12345 << 3;
    QTest::newRow("deal 2 after ten draws") << 2 << 10;
}

// A numbered deal fixes where every unseen card lies, the stock's order too;
// the hint must not use it. The same table with its unseen cards moved round
// (each face-down cell and stock place takes the next one's card), which no
// knowledge of the number explains, gets the same hint.
void TestSolver::hintDoesNotKnowTheDealNumber() {
    QFETCH(int, number);
    QFETCH(int, draws);
    Table t;
    t.game.deal(static_cast<DealNumber>(number));
    for (int i = 0; i < draws; ++i)
        t.game.drawFromStock();
    const TableState dealt = t.game.table();

    TableState moved = dealt;
    std::vector<CardNumber*> unseen;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column)
            if (moved.pyramid[column][row].card != 0 && !isExposed(moved, column, row))
                unseen.push_back(&moved.pyramid[column][row].card);
    for (int i = moved.drawnCount; i < StockCards; ++i)
        unseen.push_back(&moved.stock[i]);
    const CardNumber first = *unseen.front();
    for (std::size_t i = 0; i + 1 < unseen.size(); ++i)
        *unseen[i] = *unseen[i + 1];
    *unseen.back() = first;

    QVERIFY(moved != dealt);
    QVERIFY(playerView(moved) == playerView(dealt));
    const Hint a = findHint(dealt), b = findHint(moved);
    QVERIFY(a.hasMove());
    QVERIFY2(hintText(a) == hintText(b), (hintText(a) + " / " + hintText(b)).c_str());
    QCOMPARE(a.chance, b.chance);
}

// The link from the rollout player's share to the announced chance: every
// game won stays 100 % and every game lost 0; in between the chance stays
// strictly inside, and a higher share is always a higher chance, so the link
// cannot reorder the moves of a table.
void TestSolver::chanceLinkKeepsTheEndsAndTheOrder() {
    for (int stock = 0; stock <= 31; ++stock) {
        QCOMPARE(calibratedChance(0.0, stock), 0.0);
        QCOMPARE(calibratedChance(1.0, stock), 1.0);
        double previous = 0;
        for (int k = 1; k < 1000; ++k) {
            const double chance = calibratedChance(k / 1000.0, stock);
            QVERIFY2(chance > previous && chance < 1,
                     qPrintable(QString("stock %1, share %2: %3").arg(stock).arg(k).arg(chance)));
            previous = chance;
        }
    }
}

void TestSolver::chanceLinkKnownValues_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("stock");
    QTest::addColumn<double>("chance");
    // Worked out by hand from the six numbers of the fitted link (solver.cpp):
    // t = stock / 31, x = ln(share / (1 - share)), chance = 1 / (1 + e^-z),
    // z = 0.0892 + 0.2934 t - 0.6799 t^2 + (0.9466 - 0.3344 t^2) x.
    // Write them anew when the link is fitted again. After two draws the
    // part of the stock to come is 29/31, not 0 as whole numbers would make it.
    QTest::newRow("fresh deal") << 0.2 << 31 << 0.241222;
    QTest::newRow("two cards drawn") << 0.2 << 29 << 0.242705;
    QTest::newRow("two cards drawn, a low share") << 0.05 << 29 << 0.103691;
    QTest::newRow("middle game") << 0.6 << 10 << 0.618409;
    QTest::newRow("near the end") << 0.9 << 3 << 0.898825;
}

void TestSolver::chanceLinkKnownValues() {
    QFETCH(double, share);
    QFETCH(int, stock);
    QFETCH(double, chance);
    QVERIFY2(std::fabs(calibratedChance(share, stock) - chance) < 1e-6,
             qPrintable(QString::number(calibratedChance(share, stock), 'f', 6)));
}

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
