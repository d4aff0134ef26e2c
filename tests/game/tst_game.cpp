// The rules core on its own: decoding cards, the stock, the table state, the
// deal, draws, selections and pairs, removal, undo, the toolbar hover and the
// clock. Tables are set up from their text form; paint steps are recorded.
#include <QTest>
#include <cmath>
#include <functional>

#include "game/rules.h"
#include "tests/game/fixture.h"

class TestGame : public QObject {
    Q_OBJECT

  private slots:
    // ---- Cards and the stock ----
    void decodesCardNumbers_data();
    void decodesCardNumbers();
    void pairsMakeThirteen_data();
    void pairsMakeThirteen();
    void dealNumberFixesEveryCard_data();
    void dealNumberFixesEveryCard();
    void shuffleIsUniform();
    void dealNumbersFollowOnFromTheFirst();

    // ---- Table state ----
    void buildPlayable_data();
    void buildPlayable();
    void recomputeRowEnds_data();
    void recomputeRowEnds();
    void invariantCheckNamesTheBrokenInvariant_data();
    void invariantCheckNamesTheBrokenInvariant();
    void textFormRoundTrips();

    // ---- Deal ----
    void dealResetsTheGameAndPaintsInOrder();
    void dealsFollowTheirNumbers();
    void repaintAfterDealRedrawsTheSameCards();
    void dealLeavesHoverFlagsAndToolbarAlone();

    // ---- Drawing from the stock ----
    void firstAndSecondDraw();
    void thirtyFirstDrawEmptiesTheStock();
    void drawGoesAfterTheRowsLastCard_data();
    void drawGoesAfterTheRowsLastCard();
    void drawDropsTheSelectionEvenWhenRefused();
    void drawAfterUndoneDrawReturnsThatCard();
    void drawsDoNotDependOnRemovals();
    void replayGivesTheDealFromItsStart();
    void restorePutsAKeptGameBack();
    void restoreRefusesATableTheDealCannotHold();

    // ---- The rules as questions, and what operations say they did ----
    void rulesAnswerAndPressesAgree_data();
    void rulesAnswerAndPressesAgree();
    void movesListsWhatThePlayerCanDo();
    void operationsSayWhatTheyDid();

    // ---- Selecting and pairing ----
    void pairFromPyramidUncoversFaceDownThenFaceUp();
    void rowRule_data();
    void rowRule();
    void loneKing_data();
    void loneKing();
    void mismatchAndRepeatedPressDeselect();
    void kingAsSecondCardCancelsBoth();
    void sharedColumnSelectsBothRowEntries();
    void sharedColumnWithOneSelectedKeepsTheFirstHit();
    void pressesOutsideCardsAndHotSpots();
    void winRanksOnceAndShowsTheTableAfterwards();

    // ---- Undo and removal ----
    void undoRightAfterDealChangesNothing();
    void undoRestoresPairAndKingOnce();
    void undoWithSelection();
    void threeDrawsThenThreeUndos();
    void restoredRowCardGetsItsWholeWidthBack();
    void undoDrawWithEmptyRowTakesNothingBack();
    void undoAfterLastDrawShowsTheStockPileAgain();
    void undoOfTheWinningRemoval();
    void removalEmptiesItsPlaces();

    // ---- Toolbar hover and clock ----
    void hover_data();
    void hover();
    void clockTicksAndStopsAtItsLargestValue();
    void clockSwitching();
};

// ---- Cards and the stock ------------------------------------------------------

void TestGame::decodesCardNumbers_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("suit");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("pairValue");
    QTest::newRow("ace of diamonds") << 1 << 1 << 1 << 1;
    QTest::newRow("king of diamonds") << 13 << 1 << 13 << 0;
    QTest::newRow("ace of hearts") << 14 << 2 << 1 << 1;
    QTest::newRow("king of hearts") << 26 << 2 << 13 << 0;
    QTest::newRow("ace of spades") << 27 << 3 << 1 << 1;
    QTest::newRow("queen of spades") << 38 << 3 << 12 << 12;
    QTest::newRow("king of spades") << 39 << 3 << 13 << 0;
    QTest::newRow("ace of clubs") << 40 << 4 << 1 << 1;
    QTest::newRow("king of clubs") << 52 << 4 << 13 << 0;
}

void TestGame::decodesCardNumbers() {
    QFETCH(int, card);
    QFETCH(int, suit);
    QFETCH(int, rank);
    QFETCH(int, pairValue);
    QCOMPARE(suitOf(card), suit);
    QCOMPARE(rankOf(card), rank);
    QCOMPARE(::pairValue(card), pairValue);
    QCOMPARE(int(cardFromName(cardName(card))), card);
}

void TestGame::pairsMakeThirteen_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("pairs");
    QTest::newRow("ace of diamonds, queen of hearts") << 1 << 25 << true;
    QTest::newRow("2 and jack") << 2 << 50 << true;
    QTest::newRow("3 and 10") << 29 << 10 << true;
    QTest::newRow("4 and 9") << 17 << 48 << true;
    QTest::newRow("5 and 8") << 5 << 34 << true;
    QTest::newRow("6 and 7") << 45 << 20 << true;
    QTest::newRow("two 7s") << 7 << 20 << false;
    QTest::newRow("king and king") << 13 << 26 << false;
    QTest::newRow("king and nothing") << 39 << 0 << false;
    QTest::newRow("ace and king") << 1 << 52 << false;
}

void TestGame::pairsMakeThirteen() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, pairs);
    QCOMPARE(::pairs(a, b), pairs);
    QCOMPARE(::pairs(b, a), pairs);
}

// The cards of a deal are fixed by its number alone, on every platform: these
// are written out from the shuffle's definition (game/deal.h), not taken
// from a run of this code.
void TestGame::dealNumberFixesEveryCard_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("cards");
    QTest::newRow("deal 1") << 1
                            << "1: 7H\n2: 9D 4H\n3: 8S 8H 5C\n4: JH 6H 9C JD\n5: 5H KH 3D 2H JS\n"
                               "6: 5S 7S 4S 2D AH 6C\n"
                               "stock: KD KS TS TC JC TH 8C QD 4C 6D 7D AC 5D AS KC 6S QC QS QH "
                               "9H 3H 3C AD 4D 2S 8D TD 3S 2C 9S 7C";
    QTest::newRow("deal 12345")
        << 12345
        << "1: 6S\n2: 9S 6C\n3: 9C AC TD\n4: KH 8C 7H TH\n5: 2H 5D 8H 3H QH\n"
           "6: 7C 8D 3D 9D 9H 4D\n"
           "stock: 4H JD QC TC 3C AH JH 8S 5H JC 4C TS KC AD 3S 7D 6H AS KD QS 4S 2D 5C KS 5S "
           "QD 2S 7S 6D JS 2C";
    QTest::newRow("the last deal")
        << int(LastDealNumber)
        << "1: 8C\n2: TC 4H\n3: KH JH QS\n4: 2S 3H 5C 9S\n5: 9C 4D QD KC 6D\n"
           "6: JD KS AS TH 2H 8S\n"
           "stock: 7S TS 7D 2D 9D 7C TD 3C 8H 3D 2C QC 6C 5S JC 5D AC 3S 7H 8D JS 9H AD 5H QH "
           "AH 4C 4S 6H KD 6S";
}

void TestGame::dealNumberFixesEveryCard() {
    QFETCH(int, number);
    QFETCH(QString, cards);
    Table dealt, written;
    dealt.game.deal(static_cast<DealNumber>(number));
    written.setUp(cards.toUtf8().constData());
    QCOMPARE(dealt.text(), written.text());
    QVERIFY(dealt.game.table() == written.game.table());
    QCOMPARE(dealt.game.dealNumber(), DealNumber(number));
    // Drawing takes the stock in its written order.
    const QStringList stock = cards.section("stock: ", 1).split(' ');
    for (const QString& card : stock) {
        dealt.game.drawFromStock();
        QCOMPARE(QString::fromStdString(
                     cardName(dealt.game.table().drawRow[dealt.game.table().rowLast].card)),
                 card);
    }
}

// Over many deals every card is as likely in every place of the order: a
// shuffle that never leaves a card where it was, or favours the low places,
// fails this.
void TestGame::shuffleIsUniform() {
    constexpr int Deals = 26000;
    std::array<std::array<int, DeckSize + 1>, DeckSize> seen{};
    for (DealNumber n = 1; n <= Deals; ++n) {
        const DeckOrder order = dealOrder(n);
        for (int place = 0; place < DeckSize; ++place)
            ++seen[place][order[place]];
    }
    const double expected = double(Deals) / DeckSize;
    double chi = 0;
    for (const auto& place : seen)
        for (int c = 1; c <= DeckSize; ++c)
            chi += (place[c] - expected) * (place[c] - expected) / expected;
    // 52 x 51 degrees of freedom: mean 2652, standard deviation 72.8; the
    // bound lies five deviations above the mean.
    QVERIFY2(chi < 3016, qPrintable(QString::number(chi)));
}

void TestGame::dealNumbersFollowOnFromTheFirst() {
    DealNumbers given(LastDealNumber - 1);
    QCOMPARE(given.next(), LastDealNumber - 1);
    QCOMPARE(given.next(), LastDealNumber);
    QCOMPARE(given.next(), FirstDealNumber);
    // From the clock: always a deal's number.
    DealNumbers clock;
    for (int i = 0; i < 100; ++i)
        QVERIFY(isDealNumber(clock.next()));
}

// ---- Table state --------------------------------------------------------------

void TestGame::buildPlayable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("playable");
    const QString full = FullPyramid;
    QTest::newRow("after a deal")
        << full + "stock: rest"
        << "3H@60-120 4H@140-200 5H@220-280 6H@300-360 7H@380-440 8H@460-520 - - -";
    QTest::newRow("row-6 cards of columns 1 and 3 gone")
        << "1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
           "6: -- -- 5H 6H 7H 8H\nremoved: 3H 4H"
        << "JD@100-160 5H@220-280 6H@300-360 7H@380-440 8H@460-520 - - - -";
    QTest::newRow("only column 1 of row 6 gone")
        << "1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
           "6: -- 4H 5H 6H 7H 8H\nremoved: 3H"
        << "4H@140-200 5H@220-280 6H@300-360 7H@380-440 8H@460-520 - - - -";
    QTest::newRow("one row card in slot 4")
        << full + "row@4: 9C\nremoved: 9S TS JS"
        << "3H@60-120 4H@140-200 5H@220-280 6H@300-360 7H@380-440 8H@460-520 9C@144-204 - -";
    QTest::newRow("row in slots 4 and 5")
        << full + "row@4: 9C TC\nremoved: 9S TS JS"
        << "3H@60-120 4H@140-200 5H@220-280 6H@300-360 7H@380-440 8H@460-520 9C@144-160 - "
           "TC@160-220";
    QTest::newRow("row in slots 4 to 7")
        << full + "row@4: 9C TC JC QC\nremoved: 9S TS JS"
        << "3H@60-120 4H@140-200 5H@220-280 6H@300-360 7H@380-440 8H@460-520 9C@144-160 "
           "JC@176-192 QC@192-252";
}

void TestGame::buildPlayable() {
    QFETCH(QString, table);
    QFETCH(QString, playable);
    Table t;
    t.setUp(table.toUtf8().constData());
    QCOMPARE(QString::fromStdString(playableText(t.game)), playable);
    // The row slots keep their whole cards; only the copies are narrowed.
    for (int k = 1; k <= LastRowSlot; ++k)
        if (t.game.table().drawRow[k].card != 0)
            QCOMPARE(t.game.table().drawRow[k].right - t.game.table().drawRow[k].left, CardWidth);
}

void TestGame::recomputeRowEnds_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("slots 5 to 9") << "row@5: 9C TC JC QC KC" << 5 << 9;
    QTest::newRow("slot 31 alone") << "row@31: 9C" << 31 << 31;
    QTest::newRow("slot 1 alone") << "row: 9C" << 1 << 1;
    QTest::newRow("empty row") << "row: -" << 0 << 0;
}

// The row's ends follow from its slots.
void TestGame::recomputeRowEnds() {
    QFETCH(QString, row);
    QFETCH(int, first);
    QFETCH(int, last);
    Table t;
    t.setUp((std::string(FullPyramid) + row.toStdString() + "\nstock: none").c_str());
    QCOMPARE(int(t.game.table().rowFirst), first);
    QCOMPARE(int(t.game.table().rowLast), last);
}

void TestGame::invariantCheckNamesTheBrokenInvariant_data() {
    QTest::addColumn<int>("breakage");
    QTest::addColumn<QString>("named");
    QTest::newRow("card outside the deal cells") << 1 << "invariant 1";
    QTest::newRow("card in row slot 32") << 2 << "invariant 1";
    QTest::newRow("card below an empty cell") << 3 << "invariant 2";
    QTest::newRow("seven exposed cards") << 4 << "invariant 3";
    QTest::newRow("broken row") << 5 << "invariant 4";
    QTest::newRow("row end beyond the draws") << 6 << "invariant 5";
    QTest::newRow("three selections") << 7 << "invariant 6";
    QTest::newRow("miscounted removals") << 8 << "invariant 7";
    QTest::newRow("card on the table twice") << 9 << "invariant 7";
    QTest::newRow("table card still in the stock") << 10 << "invariant 7";
    QTest::newRow("a drawn card left in the stock") << 11 << "invariant 7";
}

void TestGame::invariantCheckNamesTheBrokenInvariant() {
    QFETCH(int, breakage);
    QFETCH(QString, named);
    Table t;
    t.setUp((std::string(FullPyramid) + "row@2: 9C TC JC\nremoved: 9S TS JS QS").c_str());
    QCOMPARE(t.sound(), std::string());
    TableState b = t.game.table();
    switch (breakage) {
    case 1:
        b.pyramid[0][3].card = 40;
        break;
    case 2:
        b.drawRow[32] = rowSlotPlace(32, 41);
        break;
    case 3:
        b.pyramid[2][5].card = 0;
        ++b.removedCount;
        break;
    case 4:
        for (int row = 2; row <= 5; ++row)
            for (int column = 1; column <= 11; ++column)
                b.pyramid[column][row].card = 0;
        break;
    case 5:
        b.drawRow[3] = EmptyPlace;
        break;
    case 6:
        b.drawnCount = 3;
        break;
    case 7:
        b.selectionCount = 3;
        break;
    case 8:
        ++b.removedCount;
        break;
    case 9:
        b.drawRow[3].card = b.pyramid[6][1].card;
        break;
    case 10:
        b.stock[b.drawnCount - 1] = b.pyramid[1][6].card;
        --b.drawnCount;
        break;
    case 11:
        b.stock[0] = b.stock[b.drawnCount];
        break;
    }
    const std::string result = checkInvariants(b);
    QVERIFY2(QString::fromStdString(result).startsWith(named + ":"), result.c_str());
    // A broken table is not put back on the table.
    QVERIFY(!t.game.restore(t.game.dealNumber(), b, 0).empty());
}

void TestGame::textFormRoundTrips() {
    Table t(42);
    t.game.deal();
    for (int i = 0; i < 5; ++i)
        t.game.drawFromStock();
    const std::string text = t.text();
    Table copy;
    copy.setUp(text.c_str());
    QCOMPARE(copy.text(), text);
    QCOMPARE(playableText(copy.game), playableText(t.game));
}

// ---- Deal ---------------------------------------------------------------------

void TestGame::dealResetsTheGameAndPaintsInOrder() {
    Table t;
    // A game under way: a draw, a selection, a removal to undo, the clock running.
    t.game.deal();
    t.game.drawFromStock();
    t.pressSlot(1);
    t.game.setSeconds(77);
    QVERIFY(t.view.clockRunning);
    t.view.clear();

    t.game.deal();
    const Game& g = t.game;
    QCOMPARE(t.sound(), std::string());
    QCOMPARE(int(g.table().selectionCount), 0);
    QCOMPARE(int(g.table().rowFirst) + g.table().rowLast + g.table().drawnCount +
                 g.table().removedCount,
             0);
    QCOMPARE(int(g.seconds()), 0);
    QVERIFY(!t.view.clockRunning);
    QCOMPARE(g.table().undoFirst, EmptyPlace);
    QCOMPARE(g.table().undoSecond, EmptyPlace);
    QCOMPARE(g.stockCount(), 31);
    for (int a = 1; a <= 6; ++a)
        QCOMPARE(g.table().playable[a - 1], g.table().pyramid[2 * a - 1][6]);
    for (int e = 6; e < PlayableEntries; ++e)
        QCOMPARE(g.table().playable[e], EmptyPlace);

    const std::vector<std::string> fixed = {"ClearClock", "ClearRowArea", "ClearDiscardPile",
                                            "ShowStockCount 31", "DrawStockPile"};
    QCOMPARE(std::vector<std::string>(t.view.steps.begin(), t.view.steps.begin() + 5), fixed);
    QCOMPARE(t.view.steps.size(), std::size_t(5 + 21));
    std::size_t step = 5;
    for (int row = 1; row <= 6; ++row)
        for (int a = 1; a <= row; ++a) {
            const CardPlace& cell = g.table().pyramid[2 * a - row + 5][row];
            QCOMPARE(int(cell.left), 80 * a - 40 * row + 220);
            QCOMPARE(int(cell.top), 50 * row - 45);
            QCOMPARE(int(cell.slot), 0);
            const std::string expected = "drawCard " + std::to_string(cell.left) + " " +
                                         std::to_string(cell.top) + " " +
                                         (row == 6 ? cardName(cell.card) : "back");
            QCOMPARE(t.view.steps[step++], expected);
        }
}

void TestGame::dealsFollowTheirNumbers() {
    Table a(5), b(5), c(6);
    a.game.deal();
    b.game.deal();
    c.game.deal();
    QCOMPARE(a.text(), b.text());
    QVERIFY(a.text() != c.text());
    QCOMPARE(a.game.dealNumber(), DealNumber(5));
    // A second deal is the next number, as c's first.
    a.game.deal();
    QCOMPARE(a.game.dealNumber(), DealNumber(6));
    QCOMPARE(a.text(), c.text());
}

void TestGame::repaintAfterDealRedrawsTheSameCards() {
    Table t;
    t.game.deal();
    std::vector<std::string> dealt(t.view.steps.begin() + 5, t.view.steps.end());
    t.view.clear();
    t.game.repaintTable();
    dealt.push_back("ClearRowArea");
    QCOMPARE(t.view.steps, dealt);
}

void TestGame::dealLeavesHoverFlagsAndToolbarAlone() {
    Table t;
    t.game.hover(40, 30);  // onto the new-deal icon
    t.game.hover(120, 30); // onto the undo icon
    t.view.clear();
    t.game.deal();
    QVERIFY(!t.game.isHighlighted(DealIcon));
    QVERIFY(t.game.isHighlighted(UndoIcon));
    QVERIFY(!t.game.isHighlighted(QuitIcon));
    QCOMPARE(t.view.count("DrawIcon"), 0);
    QCOMPARE(t.view.count("FillGreen"), 0);
}

// ---- Drawing from the stock -----------------------------------------------------

void TestGame::firstAndSecondDraw() {
    Table t;
    t.game.deal();
    t.view.clear();
    t.pressStock();
    const Game& g = t.game;
    QCOMPARE(int(g.table().rowFirst), 1);
    QCOMPARE(int(g.table().rowLast), 1);
    QCOMPARE(int(g.table().drawnCount), 1);
    QCOMPARE(g.stockCount(), 30);
    const CardNumber first = g.table().drawRow[1].card;
    QCOMPARE(g.table().drawRow[1], rowSlotPlace(1, first));
    QCOMPARE(g.table().playable[6], g.table().drawRow[1]);
    QCOMPARE(t.view.count("ShowStockCount 30 over"), 1);
    QCOMPARE(t.view.count("drawCard 96 347 " + cardName(first)), 1);
    QCOMPARE(t.view.count("EraseStockPile"), 0);
    QCOMPARE(g.table().undoFirst.column + g.table().undoFirst.slot, 0);

    t.pressStock();
    QCOMPARE(int(g.table().drawRow[2].left), 112);
    QCOMPARE(int(g.table().playable[6].left), 96);
    QCOMPARE(int(g.table().playable[6].right), 112);
    QCOMPARE(g.table().playable[8], g.table().drawRow[2]);
    QCOMPARE(g.table().playable[7], EmptyPlace);
    QCOMPARE(t.sound(), std::string());
}

void TestGame::thirtyFirstDrawEmptiesTheStock() {
    Table t;
    t.game.deal();
    for (int i = 0; i < 30; ++i)
        t.pressStock();
    t.view.clear();
    t.pressStock();
    QCOMPARE(int(t.game.table().drawnCount), 31);
    QCOMPARE(int(t.game.table().rowLast), 31);
    QCOMPARE(t.game.stockCount(), 0);
    QCOMPARE(t.view.count("EraseStockPile"), 1);
    QCOMPARE(t.view.steps.back(), std::string("ShowStockCount 0 over"));
    QCOMPARE(t.sound(), std::string());

    const std::string before = t.text();
    t.view.clear();
    t.pressStock();
    QCOMPARE(t.text(), before);
    QCOMPARE(t.view.count("ShowStockCount"), 0);
    QCOMPARE(t.view.count("drawCard 576 347"), 1); // only the repaint
}

void TestGame::drawGoesAfterTheRowsLastCard_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("first");
    QTest::newRow("front of the row played")
        << QString(FullPyramid) + "row@4: 9C TC JC\nremoved: 9S TS JS" << 7 << 4;
    QTest::newRow("row emptied") << QString(FullPyramid) + "removed: 9S TS JS" << 1 << 1;
}

void TestGame::drawGoesAfterTheRowsLastCard() {
    QFETCH(QString, table);
    QFETCH(int, slot);
    QFETCH(int, first);
    Table t;
    t.setUp(table.toUtf8().constData());
    t.pressStock();
    QVERIFY(t.game.table().drawRow[slot].card != 0);
    QCOMPARE(int(t.game.table().rowLast), slot);
    QCOMPARE(int(t.game.table().rowFirst), first);
    QCOMPARE(t.sound(), std::string());
}

void TestGame::drawDropsTheSelectionEvenWhenRefused() {
    Table t;
    t.setUp((std::string(FullPyramid) + "removed: 9S TS JS").c_str());
    t.pressCell(1, 6);
    QCOMPARE(int(t.game.table().selectionCount), 1);
    t.pressStock();
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().rowLast), 1);

    // The stock used up: the draw is refused, the selection dropped all the same.
    Table full;
    full.setUp((std::string(FullPyramid) + "stock: none").c_str());
    full.pressCell(1, 6);
    QCOMPARE(int(full.game.table().selectionCount), 1);
    full.view.clear();
    full.pressStock();
    QCOMPARE(int(full.game.table().selectionCount), 0);
    QCOMPARE(int(full.game.table().rowLast), 0);
    QCOMPARE(full.view.count("ClearRowArea"), 1); // the repaint that clears the highlight
}

void TestGame::drawAfterUndoneDrawReturnsThatCard() {
    Table t;
    t.game.deal();
    t.pressStock();
    const CardNumber drawn = t.game.table().drawRow[1].card;
    t.game.undo();
    QCOMPARE(int(nextDraw(t.game)), int(drawn));
    QCOMPARE(t.sound(), std::string());
    t.pressStock();
    QCOMPARE(int(t.game.table().drawRow[1].card), int(drawn));

    // Undone draws go back on top of the stock, the last one taken back
    // first: 9C and 5S drawn, 5S paired away with 8H, 2C drawn, then two
    // undos take back 2C and 9C, which the next draws give again, 9C first.
    Table u;
    u.setUp((std::string(FullPyramid) + "stock: 9C 5S 2C rest").c_str());
    u.pressStock();
    u.pressStock();
    u.pressSlot(2);
    u.pressCell(11, 6);
    QCOMPARE(int(u.game.table().removedCount), 2);
    u.pressStock();
    u.game.undo();
    u.game.undo();
    QCOMPARE(int(u.game.table().rowFirst), 0);
    QCOMPARE(u.sound(), std::string());
    u.pressStock();
    u.pressStock();
    QCOMPARE(cardName(u.game.table().drawRow[1].card), std::string("9C"));
    QCOMPARE(cardName(u.game.table().drawRow[2].card), std::string("2C"));
}

// The stock gives its cards in its order whatever is removed meanwhile: one
// game only draws, the other removes every pair and King it can first.
void TestGame::drawsDoNotDependOnRemovals() {
    Table drawing, removing;
    drawing.game.deal(12345);
    removing.game.deal(12345);
    std::vector<CardNumber> drawn, drawnAfterRemovals;
    while (canDraw(drawing.game.table()))
        drawn.push_back(drawing.game.drawFromStock().cards[0].card);
    for (;;) {
        const std::vector<Move> list = moves(removing.game.table());
        if (list.empty() || list.front().kind == Move::Kind::Undo)
            break;
        const Move m = list.front();
        if (m.kind == Move::Kind::Draw) {
            drawnAfterRemovals.push_back(removing.game.drawFromStock().cards[0].card);
            continue;
        }
        removing.press(m.first);
        if (m.kind == Move::Kind::Pair)
            removing.press(m.second);
    }
    QVERIFY(removing.game.table().removedCount >= 10);
    QCOMPARE(drawnAfterRemovals, drawn);
    QCOMPARE(int(drawn.size()), StockCards);
}

// "Rejouer la donne": after any play, the deal as it was dealt, painted as the
// deal paints it, with the clock at zero and stopped and nothing to undo.
void TestGame::replayGivesTheDealFromItsStart() {
    Table t;
    t.game.deal(777);
    const TableState fresh = t.game.table();
    const std::vector<std::string> dealSteps = t.view.steps;
    // Twelve moves, undo among them, each the same in both plays.
    auto play = [&t] {
        t.view.clear();
        for (int i = 0; i < 12; ++i) {
            const std::vector<Move> list = moves(t.game.table());
            const Move m = list[static_cast<std::size_t>(i * 7) % list.size()];
            if (m.kind == Move::Kind::Draw)
                t.pressStock();
            else if (m.kind == Move::Kind::Undo)
                t.game.undo();
            else {
                t.press(m.first);
                if (m.kind == Move::Kind::Pair)
                    t.press(m.second);
            }
        }
        return t.view.steps;
    };
    const std::vector<std::string> played = play();
    QVERIFY(t.view.count("MarkDiscard") > 0);
    t.game.press(300, 200); // a covered card: the clock runs
    t.game.setSeconds(95);
    QVERIFY(t.game.table() != fresh);
    QVERIFY(t.view.clockRunning);
    t.view.clear();

    const Outcome o = t.game.replay();
    QCOMPARE(int(o.kind), int(Outcome::Kind::Replayed));
    QCOMPARE(t.game.dealNumber(), DealNumber(777));
    QVERIFY(t.game.table() == fresh);
    QVERIFY(!canUndo(t.game.table()));
    QCOMPARE(int(t.game.seconds()), 0);
    QVERIFY(!t.view.clockRunning);
    QCOMPARE(t.view.steps, dealSteps);
    // The same play paints the same, the discard pile's scatter too.
    QCOMPARE(play(), played);
    // A new deal afterwards is the next number.
    t.game.deal();
    QVERIFY(t.game.dealNumber() != 777);
}

// A kept game (number, table, clock) put back in another game plays on as
// the first one does: the same draws, the same undo, the same win chances.
void TestGame::restorePutsAKeptGameBack() {
    Table played, kept;
    played.game.deal(12345);
    for (int i = 0; i < 4; ++i)
        played.pressStock();
    played.pressCell(7, 6); // 9D with 4D
    played.pressCell(11, 6);
    played.pressStock();
    played.game.undo(); // the draw goes back on top of the stock
    played.game.setSeconds(42);
    kept.game.deal(1);
    kept.view.clear();

    QCOMPARE(kept.game.restore(12345, played.game.table(), 42), std::string());
    QVERIFY(kept.game.table() == played.game.table());
    QCOMPARE(kept.game.dealNumber(), DealNumber(12345));
    QCOMPARE(int(kept.game.seconds()), 42);
    QVERIFY(!kept.view.clockRunning);
    QVERIFY(!kept.game.winRecorded());
    QCOMPARE(kept.view.count("ShowClock 42"), 1);
    QCOMPARE(kept.view.count("MarkDiscard"), 2);
    QCOMPARE(kept.view.count("ShowStockCount 27 over"), 1);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(kept.game.drawFromStock(), played.game.drawFromStock());
        QCOMPARE(kept.text(), played.text());
    }
    QCOMPARE(kept.game.undo().kind, played.game.undo().kind);
    QVERIFY(kept.game.table() == played.game.table());
    // Replaying the kept game gives the deal from its start.
    kept.game.replay();
    played.game.replay();
    QVERIFY(kept.game.table() == played.game.table());
}

void TestGame::restoreRefusesATableTheDealCannotHold() {
    Table played, kept;
    played.game.deal(12345);
    played.pressStock();
    kept.game.deal(1);
    const TableState before = kept.game.table();
    kept.view.clear();
    // Another deal's pyramid, a number that is no deal's, a broken table.
    const std::string other = kept.game.restore(2, played.game.table(), 0);
    QVERIFY2(QString::fromStdString(other).startsWith("pyramid row 1 holds"), other.c_str());
    QVERIFY(!kept.game.restore(0, played.game.table(), 0).empty());
    TableState broken = played.game.table();
    broken.removedCount = 3;
    QVERIFY(!kept.game.restore(12345, broken, 0).empty());
    QVERIFY(kept.game.table() == before);
    QCOMPARE(kept.game.dealNumber(), DealNumber(1));
    QVERIFY(kept.view.steps.empty());
}

// ---- Selecting and pairing ------------------------------------------------------

// ---- The rules as questions ----------------------------------------------------

namespace {
// Row 6 of the pyramid: 3H 4H 9H KH 7H TH in columns 1, 3, 5, 7, 9, 11; KD
// lies covered in row 5 (column 6), 9D in row 4 (column 7).
std::string RulesTable(const QString& row) {
    return "1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
           "6: 3H 4H 9H KH 7H TH\nremoved: 9S TS JS\nrow: " +
           row.toStdString();
}

// "slotN" a row slot, "cellC" a cell of pyramid row 6, "cellC.R" any cell.
CardPlace PlaceNamed(const TableState& t, const QString& name) {
    if (name.startsWith("slot"))
        return t.drawRow[name.mid(4).toInt()];
    const QStringList cell = name.mid(4).split('.');
    return t.pyramid[cell[0].toInt()][cell.size() > 1 ? cell[1].toInt() : 6];
}
} // namespace

// Each case asks the rules (canLeave for one place, canLeaveTogether for two,
// or a press at a point), checks the list of moves agrees, and then plays it
// by pressing the places: the cards leave exactly when the rules said so.
void TestGame::rulesAnswerAndPressesAgree_data() {
    QTest::addColumn<QString>("row"); // the drawn row, "-" for none
    QTest::addColumn<QString>("ask"); // one or two places, or "x=N" for a press at (N, 380)
    QTest::addColumn<bool>("leaves");

    // A King of the pyramid, with a row of 0, 1, 2 and 3 cards.
    QTest::newRow("pyramid King, no row") << "-"
                                          << "cell7" << true;
    QTest::newRow("pyramid King, row of 1") << "5C"
                                            << "cell7" << true;
    QTest::newRow("pyramid King, row of 2") << "5C 6C"
                                            << "cell7" << true;
    QTest::newRow("pyramid King, row of 3") << "5C 6C 8C"
                                            << "cell7" << true;
    QTest::newRow("covered pyramid King") << "5C 6C"
                                          << "cell6.5" << false;
    // A King of the row: only the second-to-last of three or more waits.
    QTest::newRow("row King, row of 1") << "KC"
                                        << "slot1" << true;
    QTest::newRow("row King, first of 2") << "KC 5C"
                                          << "slot1" << true;
    QTest::newRow("row King, last of 2") << "5C KC"
                                         << "slot2" << true;
    QTest::newRow("row King, first of 3") << "KC 5C 6C"
                                          << "slot1" << true;
    QTest::newRow("row King, second-to-last of 3") << "5C KC 6C"
                                                   << "slot2" << false;
    QTest::newRow("row King, last of 3") << "5C 6C KC"
                                         << "slot3" << true;
    QTest::newRow("not a King") << "5C 6C"
                                << "cell5" << false;

    // The second-to-last row card (9C) with the last, a pyramid card, the first.
    const QString three = "4S 9C 4C";
    QTest::newRow("second-to-last with last") << three << "slot2 slot3" << true;
    QTest::newRow("last with second-to-last") << three << "slot3 slot2" << true;
    QTest::newRow("second-to-last with pyramid") << three << "slot2 cell3" << false;
    QTest::newRow("pyramid with second-to-last") << three << "cell3 slot2" << false;
    QTest::newRow("second-to-last with first") << three << "slot2 slot1" << false;
    QTest::newRow("first with pyramid") << three << "slot1 cell5" << true;
    QTest::newRow("first with last, row of 4") << "4S 5S 6S 9C"
                                               << "slot1 slot4" << true;
    QTest::newRow("two of a row of 2") << "4S 9C"
                                       << "slot1 slot2" << true;
    QTest::newRow("two pyramid cards") << "-"
                                       << "cell3 cell5" << true;
    QTest::newRow("two that make 7") << "-"
                                     << "cell1 cell3" << false;
    QTest::newRow("covered pyramid card") << "-"
                                          << "cell7.4 cell3" << false;

    // A press where two strips meet takes both cards at once.
    QTest::newRow("strips meet: first and last of 2") << "4S 9C"
                                                      << "x=112" << true;
    QTest::newRow("strips meet: second-to-last and last") << "5S 4S 9C"
                                                          << "x=128" << true;
    QTest::newRow("strips meet: first and second-to-last") << "9C 4S 8C"
                                                           << "x=112" << false;
}

void TestGame::rulesAnswerAndPressesAgree() {
    QFETCH(QString, row);
    QFETCH(QString, ask);
    QFETCH(bool, leaves);
    Table t;
    t.setUp(RulesTable(row).c_str());
    const TableState before = t.game.table();
    const std::vector<Move> moves = ::moves(before);
    auto hasMove = [&](const Move& m) {
        for (const Move& found : moves)
            if (found.kind == m.kind && samePlace(found.first, m.first) &&
                samePlace(found.second, m.second))
                return true;
        return false;
    };

    Outcome outcome;
    if (ask.startsWith("x=")) {
        outcome = t.game.press(ask.mid(2).toInt(), 380);
    } else {
        const QStringList names = ask.split(' ');
        const CardPlace a = PlaceNamed(before, names[0]);
        QVERIFY(a.card != 0);
        if (names.size() == 1) {
            QCOMPARE(canLeave(before, a), leaves);
            QCOMPARE(hasMove({Move::Kind::King, a, {}}), leaves);
            if (!isPlayable(before, a))
                return; // a covered card: no press reaches it
            outcome = t.game.press((a.left + a.right) / 2 - (a.slot ? 20 : 0), a.top + 40);
        } else {
            const CardPlace b = PlaceNamed(before, names[1]);
            QCOMPARE(canLeaveTogether(before, a, b), leaves);
            QCOMPARE(canLeaveTogether(before, b, a), leaves);
            QCOMPARE(hasMove({Move::Kind::Pair, a, b}) || hasMove({Move::Kind::Pair, b, a}),
                     leaves);
            if (!isPlayable(before, a) || !isPlayable(before, b))
                return;
            for (const CardPlace& p : {a, b}) {
                const CardPlace& entry = [&]() -> const CardPlace& {
                    for (const CardPlace& e : before.playable)
                        if (samePlace(e, p))
                            return e;
                    return p;
                }();
                outcome = t.game.press((entry.left + entry.right) / 2, entry.top + 40);
            }
        }
    }
    const int gone = t.game.table().removedCount - before.removedCount;
    QCOMPARE(gone > 0, leaves);
    const Outcome::Kind want = !leaves ? outcome.kind
                               : ask.contains(' ') || ask.startsWith("x=")
                                   ? Outcome::Kind::PairLeft
                                   : Outcome::Kind::KingLeft;
    QCOMPARE(outcomeKindName(outcome.kind), outcomeKindName(want));
    if (leaves)
        QCOMPARE(int(outcome.count), gone);
    else
        QVERIFY2(outcome.kind == Outcome::Kind::Selected ||
                     outcome.kind == Outcome::Kind::SelectionDropped,
                 outcomeKindName(outcome.kind));
    QCOMPARE(t.sound(), std::string());
}

void TestGame::movesListsWhatThePlayerCanDo() {
    Table t;
    // Exposed: 6H 7H (a pair), KH (a King) and 4H; the row holds 9C alone.
    t.setUp("1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n5: QS AH 2H 3H 5H\n"
            "6: -- -- 4H KH 6H 7H\nremoved: 5D 8D\nrow: 9C\nstock: rest");
    auto describe = [](const std::vector<Move>& list) {
        QStringList out;
        for (const Move& m : list) {
            const char* kind[] = {"pair", "king", "draw", "undo"};
            QString s = kind[int(m.kind)];
            if (m.first.card)
                s += ' ' + QString::fromStdString(cardName(m.first.card));
            if (m.second.card)
                s += ' ' + QString::fromStdString(cardName(m.second.card));
            out << s;
        }
        return out;
    };
    QCOMPARE(describe(moves(t.game.table())),
             (QStringList{"pair 4H 9C", "pair 6H 7H", "king KH", "draw", "undo"}));
    QVERIFY(!isWon(t.game.table()));

    // Undo is a move while it would put something back: not once the King is
    // back in its place, nor while a card is selected (undo then only drops it).
    t.pressCell(7, 6);
    QVERIFY(canUndo(t.game.table()));
    t.pressCell(9, 6);
    QVERIFY(!canUndo(t.game.table()));
    t.game.undo();
    t.game.undo();
    QVERIFY(!canUndo(t.game.table()));
    QCOMPARE(describe(moves(t.game.table())),
             (QStringList{"pair 4H 9C", "pair 6H 7H", "king KH", "draw"}));

    // A full row and an empty stock leave nothing to draw; right after a deal
    // there is nothing to undo.
    Table full;
    full.setUp("row: AS AD AH AC 2S 2D 2H 2C 3S 3D 3H 3C 4S 4D 4H 4C 5S 5D 5H 5C 6S 6D 6H 6C 7S "
               "7D 7H 7C 8S 8D 8H\nstock: none");
    QVERIFY(!canDraw(full.game.table()));
    full.game.deal();
    QVERIFY(canDraw(full.game.table()));
    QVERIFY(!canUndo(full.game.table()));
    Table won;
    won.setUp("stock: none");
    QVERIFY(isWon(won.game.table()));
    QCOMPARE(describe(moves(won.game.table())), QStringList{});
}

// What each operation says it did, with the places of the cards concerned.
void TestGame::operationsSayWhatTheyDid() {
    auto kind = [](const Outcome& o) { return QString(outcomeKindName(o.kind)); };
    Table t;
    QCOMPARE(kind(t.game.deal()), QString("Dealt"));
    t.setUp("1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n5: QS AH 2H 3H 5H\n"
            "6: -- -- 4H KH 6H 7H\nremoved: 5D 8D\nrow: 9C\nstock: 8C rest");
    const CardPlace six = t.game.table().pyramid[9][6], seven = t.game.table().pyramid[11][6];
    const TablePoint KingAt{cellLeft(7) + 30, cellTop(6) + 40};

    QCOMPARE(kind(t.game.press(0, 0)), QString("Nothing"));
    Outcome o = t.game.press(six.left + 30, six.top + 40);
    QCOMPARE(kind(o), QString("Selected"));
    QCOMPARE(o.cards[0], six);
    o = t.game.press(seven.left + 30, seven.top + 40);
    QCOMPARE(kind(o), QString("PairLeft"));
    QCOMPARE(int(o.count), 2);
    QCOMPARE(o.cards[0], six);
    QCOMPARE(o.cards[1], seven);
    QVERIFY(!o.won);

    o = t.game.undo();
    QCOMPARE(kind(o), QString("RemovalUndone"));
    QCOMPARE(int(o.count), 2);
    QCOMPARE(o.cards[1].card, seven.card);

    t.pressCell(5, 6); // 4H with the 7: no pair
    QCOMPARE(kind(t.game.press(seven.left + 30, seven.top + 40)), QString("SelectionDropped"));
    t.pressCell(11, 6); // the 7, then the King as the second card: both dropped
    QCOMPARE(kind(t.game.press(KingAt.x, KingAt.y)), QString("SelectionDropped"));

    const CardPlace king = t.game.table().pyramid[7][6];
    o = t.game.press(KingAt.x, KingAt.y);
    QCOMPARE(kind(o), QString("KingLeft"));
    QCOMPARE(o.cards[0], king);

    o = t.game.drawFromStock();
    QCOMPARE(kind(o), QString("Drew"));
    QCOMPARE(o.cards[0], rowSlotPlace(2, cardFromName("8C")));
    o = t.game.undo();
    QCOMPARE(kind(o), QString("DrawUndone"));
    QCOMPARE(o.cards[0].card, cardFromName("8C"));
    QCOMPARE(kind(t.game.press(590, 30)), QString("QuitAsked"));
    // x = 90 lies in the new-deal and the undo spot: the deal is what happened.
    QCOMPARE(kind(t.game.press(90, 30)), QString("Dealt"));
    QCOMPARE(kind(t.game.undo()), QString("Nothing"));
    QCOMPARE(kind(t.game.replay()), QString("Replayed"));

    Table empty;
    empty.setUp((std::string(FullPyramid) + "stock: none").c_str());
    QCOMPARE(kind(empty.game.press(30, 380)), QString("NothingToDraw"));

    // The last pair wins the deal, once.
    Table last;
    last.setUp("row: 6H 7C\nstock: none");
    last.pressSlot(1);
    o = last.game.press(170, 380);
    QCOMPARE(kind(o), QString("PairLeft"));
    QVERIFY(o.won);
    QVERIFY(isWon(last.game.table()));
    QVERIFY(!last.game.press(300, 200).won);
}

void TestGame::pairFromPyramidUncoversFaceDownThenFaceUp() {
    // JD in row 5, column 2 lies over 3H (column 1) and 4H (column 3) of row 6.
    Table t;
    t.setUp("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD 5C AH 2H\n"
            "6: 6H 4H 5H KH 7H 8H\nstock: rest");
    const CardPlace sixOfHearts = t.game.table().pyramid[1][6];
    t.pressCell(1, 6); // 6H
    QCOMPARE(t.view.count("HighlightPlace 60 255 120 335"), 1);
    t.view.clear();
    t.pressCell(9, 6); // 7H
    QCOMPARE(int(t.game.table().removedCount), 2);
    QCOMPARE(t.game.table().undoFirst, sixOfHearts);
    QCOMPARE(int(t.game.table().undoSecond.card), int(cardFromName("7H")));
    QCOMPARE(t.view.count("MarkDiscard"), 2);
    QCOMPARE(t.view.count("ErasePlace 60 255 120 335"), 1);
    QCOMPARE(t.view.count("drawCard 100 205 back"), 1); // still covered by 4H
    QCOMPARE(t.sound(), std::string());

    // Once 4H, the other card over JD, leaves too, JD shows face up.
    Table u;
    u.setUp("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD 5C AH 2H\n"
            "6: -- 4H 5H KH 7H 8H\nrow: 9C\nremoved: 6H 9S TS JS");
    u.pressCell(3, 6);
    u.view.clear();
    u.pressSlot(1); // 4H + 9C
    QCOMPARE(int(u.game.table().removedCount), 2 + 4);
    QCOMPARE(u.view.count("drawCard 100 205 JD"), 1); // face up now
    QCOMPARE(u.view.count("drawCard 100 205 back"), 0);
    QCOMPARE(u.sound(), std::string());
}

void TestGame::rowRule_data() {
    // Row 6 of the pyramid: 3H 4H 9H 6H 7H TH in columns 1, 3, 5, 7, 9, 11.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("first"); // "slotN" or "cellC" (a row-6 column)
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("removed");
    const QString three = "4S 9C 4C"; // 9C is the second-to-last card
    QTest::newRow("second-to-last with last") << three << "slot2"
                                              << "slot3" << true;
    QTest::newRow("last with second-to-last") << three << "slot3"
                                              << "slot2" << true;
    QTest::newRow("second-to-last with first") << three << "slot2"
                                               << "slot1" << false;
    QTest::newRow("second-to-last with pyramid") << three << "slot2"
                                                 << "cell3" << false;
    QTest::newRow("pyramid with second-to-last") << three << "cell3"
                                                 << "slot2" << false;
    QTest::newRow("first with pyramid") << three << "slot1"
                                        << "cell5" << true;
    QTest::newRow("last with pyramid") << three << "slot3"
                                       << "cell5" << true;
    const QString two = "4S 9C";
    QTest::newRow("two cards: first with last") << two << "slot1"
                                                << "slot2" << true;
    QTest::newRow("two cards: last with pyramid") << two << "slot2"
                                                  << "cell3" << true;
    QTest::newRow("two cards: first with pyramid") << two << "slot1"
                                                   << "cell5" << true;
}

void TestGame::rowRule() {
    QFETCH(QString, row);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, removed);
    Table t;
    t.setUp(("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
             "6: 3H 4H 9H 6H 7H TH\nremoved: 9S TS JS\nrow: " +
             row)
                .toUtf8()
                .constData());
    auto pressAt = [&](const QString& where) {
        const int n = where.mid(4).toInt();
        if (where.startsWith("slot"))
            t.pressSlot(n);
        else
            t.pressCell(n, 6);
    };
    pressAt(first);
    QCOMPARE(int(t.game.table().selectionCount), 1);
    pressAt(second);
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), removed ? 5 : 3);
    QCOMPARE(t.view.count("MarkDiscard"), removed ? 2 : 0);
    QCOMPARE(t.sound(), std::string());
}

void TestGame::loneKing_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("press"); // "slotN" or "cell7" (KH of row 6)
    QTest::addColumn<bool>("removed");
    QTest::newRow("pyramid king") << "5C 6C"
                                  << "cell7" << true;
    QTest::newRow("first row card") << "KC 5C 6C"
                                    << "slot1" << true;
    QTest::newRow("last row card") << "5C 6C KC"
                                   << "slot3" << true;
    QTest::newRow("only row card") << "KC"
                                   << "slot1" << true;
    QTest::newRow("second-to-last row card") << "5C KC 6C"
                                             << "slot2" << false;
}

void TestGame::loneKing() {
    QFETCH(QString, row);
    QFETCH(QString, press);
    QFETCH(bool, removed);
    Table t;
    t.setUp(("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
             "6: 3H 4H 9H KH 7H TH\nremoved: 9S TS JS\nrow: " +
             row)
                .toUtf8()
                .constData());
    const int n = press.mid(4).toInt();
    const CardPlace king =
        press.startsWith("slot") ? t.game.table().drawRow[n] : t.game.table().pyramid[n][6];
    press.startsWith("slot") ? t.pressSlot(n) : t.pressCell(n, 6);
    QCOMPARE(t.sound(), std::string());
    if (removed) {
        QCOMPARE(int(t.game.table().removedCount), 4);
        QCOMPARE(int(t.game.table().selectionCount), 0);
        QCOMPARE(t.game.table().undoFirst.card, king.card);
        QCOMPARE(t.game.table().undoFirst, t.game.table().undoSecond);
        QCOMPARE(t.view.count("MarkDiscard"), 1);
    } else {
        // It could leave the row only with the last card, and pairs with nothing.
        QCOMPARE(int(t.game.table().removedCount), 3);
        QCOMPARE(int(t.game.table().selectionCount), 1);
        t.pressSlot(n);
        QCOMPARE(int(t.game.table().selectionCount), 0);
        QCOMPARE(int(t.game.table().removedCount), 3);
    }
}

void TestGame::mismatchAndRepeatedPressDeselect() {
    Table t;
    t.setUp((std::string(FullPyramid) + "stock: rest").c_str());
    t.pressCell(1, 6); // 3H
    t.view.clear();
    t.pressCell(3, 6); // 4H: 7, no pair
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), 0);
    QCOMPARE(t.game.table().undoFirst, EmptyPlace);
    QCOMPARE(t.view.count("ClearRowArea"), 1); // the repaint that drops both highlights

    t.pressCell(5, 6);
    t.pressCell(5, 6); // the same card twice never makes 13
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), 0);
}

void TestGame::kingAsSecondCardCancelsBoth() {
    Table t;
    t.setUp("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
            "6: 3H 4H 9H KH 7H TH\nstock: rest");
    t.pressCell(1, 6);
    t.pressCell(7, 6);
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), 0);
    QVERIFY(t.game.table().pyramid[7][6].card != 0);
}

void TestGame::sharedColumnSelectsBothRowEntries() {
    // Row of two: the first card's strip ends at x = 112, where the last card begins.
    Table t;
    t.setUp((std::string(FullPyramid) + "row: 4S 9C\nremoved: 9S TS JS").c_str());
    t.game.press(112, 380);
    QCOMPARE(int(t.game.table().removedCount), 5);
    QCOMPARE(int(t.game.table().rowFirst), 0);
    QCOMPARE(t.view.count("HighlightPlace"), 2);
    QCOMPARE(t.sound(), std::string());

    // Row of three: the strips of slots 2 and 3 meet the third card at 128 and
    // 112; a press at 128 takes the second-to-last and the last card together.
    Table u;
    u.setUp((std::string(FullPyramid) + "row: 5S 4S 9C\nremoved: 9S TS JS").c_str());
    u.game.press(128, 380);
    QCOMPARE(int(u.game.table().removedCount), 5);
    QCOMPARE(int(u.game.table().rowLast), 1);
    // At 112 the first card and the second-to-last meet: the row rule refuses.
    Table v;
    v.setUp((std::string(FullPyramid) + "row: 9S 4S 9C\nremoved: TS JS QS").c_str());
    v.game.press(112, 380);
    QCOMPARE(int(v.game.table().removedCount), 3);
    QCOMPARE(int(v.game.table().selectionCount), 0);
}

void TestGame::sharedColumnWithOneSelectedKeepsTheFirstHit() {
    // Row 5S 8S 4S 9C: strips 96-112 (first), 128-144 (second-to-last), last 144-204.
    // With 4H of the pyramid selected, a press at x = 144 hits entries 8 and 9:
    // only entry 8 (4S) is kept, so 4H never meets the 9C it would pair with.
    Table t;
    t.setUp((std::string(FullPyramid) + "row: 5S 8S 4S 9C\nremoved: 9S TS JS").c_str());
    t.pressCell(3, 6); // 4H
    t.view.clear();
    t.game.press(144, 380);
    QCOMPARE(t.view.count("HighlightPlace"), 1);
    QCOMPARE(t.view.count("HighlightPlace 128 347 144 427"), 1);
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), 3);
    QCOMPARE(t.sound(), std::string());
}

void TestGame::pressesOutsideCardsAndHotSpots() {
    Table t;
    t.setUp((std::string(FullPyramid) + "stock: rest").c_str());
    const std::string before = t.text();
    t.game.press(0, 0);
    QCOMPARE(t.text(), before);
    QVERIFY(t.view.steps.empty());
    QVERIFY(t.view.clockRunning); // every press switches the clock on

    // x = 90 lies in both the new-deal and the undo spot: a deal, then an undo
    // that finds nothing to take back.
    t.game.press(90, 30);
    QCOMPARE(t.view.count("ClearDiscardPile"), 1);
    QVERIFY(!t.view.clockRunning);
    QCOMPARE(int(t.game.table().removedCount), 0);
    QCOMPARE(t.sound(), std::string());

    // The quit spot asks the window to close, and the press goes on.
    t.game.press(600, 30);
    QCOMPARE(t.view.closeRequests, 1);
}

void TestGame::winRanksOnceAndShowsTheTableAfterwards() {
    // One pair before the end: 6H and 7C in the row, everything else gone.
    Table t;
    t.setUp("row: 6H 7C\nstock: none");
    t.game.setSeconds(321);
    QCOMPARE(int(t.game.table().removedCount), 50);
    t.pressSlot(1);
    t.pressSlot(2);
    QCOMPARE(int(t.game.table().removedCount), 52);
    QCOMPARE(t.view.bestTimes.size(), std::size_t(1));
    QVERIFY(t.view.bestTimes[0].rankWin);
    QCOMPARE(int(t.view.bestTimes[0].seconds), 321);
    QVERIFY(!t.view.clockRunning);

    // Another press on the won table shows the best times without ranking.
    t.game.press(300, 200);
    QCOMPARE(t.view.bestTimes.size(), std::size_t(2));
    QVERIFY(!t.view.bestTimes[1].rankWin);

    // Nor does winning the same deal again after an undo.
    t.game.undo();
    QCOMPARE(int(t.game.table().removedCount), 50);
    t.pressSlot(1);
    t.pressSlot(2);
    QCOMPARE(t.view.bestTimes.size(), std::size_t(3));
    QVERIFY(!t.view.bestTimes[2].rankWin);

    // A new deal's win ranks again.
    Table next;
    next.setUp("1: KS\nstock: none");
    next.game.deal();
    next.setUp("1: KS\nstock: none");
    next.pressCell(6, 1);
    QCOMPARE(next.view.bestTimes.size(), std::size_t(1));
    QVERIFY(next.view.bestTimes[0].rankWin);
}

// ---- Undo and removal ---------------------------------------------------------

void TestGame::undoRightAfterDealChangesNothing() {
    Table t;
    t.game.deal();
    const std::string before = t.text();
    t.view.clear();
    t.game.undo();
    QCOMPARE(t.text(), before);
    QCOMPARE(t.view.count("MarkDiscard"), 0);
    QCOMPARE(t.view.count("ShowStockCount"), 0);
}

void TestGame::undoRestoresPairAndKingOnce() {
    Table t;
    t.setUp("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
            "6: 3H 4H 9H KH 7H TH\nremoved: 9S TS JS\nrow: 4S 9C 4C");
    const std::string start = t.text();
    const auto playable = playableText(t.game);
    t.pressSlot(2);
    t.pressSlot(3); // 9C + 4C from the end of the row
    QCOMPARE(int(t.game.table().rowLast), 1);
    t.view.clear();
    t.game.undo();
    QCOMPARE(t.text(), start);
    QCOMPARE(playableText(t.game), playable);
    QCOMPARE(t.view.count("ClearDiscardPile"), 0); // the discard pile keeps its backs
    t.game.undo();                                 // a second undo changes nothing
    QCOMPARE(t.text(), start);

    t.pressCell(7, 6); // KH alone
    QCOMPARE(int(t.game.table().removedCount), 4);
    t.game.undo();
    t.game.undo();
    QCOMPARE(t.text(), start);
    QCOMPARE(t.sound(), std::string());
}

void TestGame::undoWithSelection() {
    // After a removal, a selected card: the removal stays, the selection goes.
    Table t;
    t.setUp("1: KS\n2: 2D 3D\n3: 4D 5D 6D\n4: 7D 8D 9D TD\n5: JD QD KD AH 2H\n"
            "6: 3H 4H 9H KH 7H TH\nremoved: 9S TS JS\nrow: 4S 9C 4C");
    t.pressCell(7, 6);
    t.pressCell(1, 6);
    QCOMPARE(int(t.game.table().selectionCount), 1);
    t.view.clear();
    t.game.undo();
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(t.game.table().removedCount), 4);
    QCOMPARE(t.view.count("ClearRowArea"), 1);

    // After a draw, the selected last card itself goes back to the stock.
    t.pressStock();
    const CardNumber drawn = t.game.table().drawRow[t.game.table().rowLast].card;
    t.pressSlot(t.game.table().rowLast);
    if (isKing(drawn))
        QSKIP("the drawn card is a King and left at once");
    QCOMPARE(int(t.game.table().selectionCount), 1);
    t.game.undo();
    QCOMPARE(int(t.game.table().selectionCount), 0);
    QCOMPARE(int(nextDraw(t.game)), int(drawn));
    QCOMPARE(t.sound(), std::string());
}

void TestGame::threeDrawsThenThreeUndos() {
    Table t;
    t.game.deal();
    t.view.clear();
    std::vector<CardNumber> drawn;
    for (int i = 0; i < 3; ++i) {
        t.pressStock();
        drawn.push_back(t.game.table().drawRow[t.game.table().rowLast].card);
    }
    t.view.clear();
    for (int i = 0; i < 3; ++i) {
        t.game.undo();
        QCOMPARE(t.view.count("ShowStockCount " + std::to_string(29 + i) + " over"), 1);
        QCOMPARE(int(nextDraw(t.game)), int(drawn[2 - i]));
        QCOMPARE(t.view.count("MarkDiscard"), i + 1);
        QCOMPARE(t.sound(), std::string());
    }
    QCOMPARE(int(t.game.table().rowFirst), 0);
    QCOMPARE(int(t.game.table().drawnCount), 0);
    t.pressStock();
    QCOMPARE(t.game.table().drawRow[1].card, drawn[0]);
}

void TestGame::restoredRowCardGetsItsWholeWidthBack() {
    Table t;
    t.setUp((std::string(FullPyramid) + "row: 9C 5S 6S\nremoved: 9S TS JS").c_str());
    t.pressSlot(1);    // 9C through its strip
    t.pressCell(3, 6); // with 4H
    QCOMPARE(int(t.game.table().rowFirst), 2);
    t.game.undo();
    QCOMPARE(t.game.table().drawRow[1], rowSlotPlace(1, cardFromName("9C")));
    // Once the rest of the row is gone (6S with 7H, then 5S with 8H) it is
    // the only card, pressable whole.
    t.pressSlot(3);
    t.pressCell(9, 6);
    t.pressSlot(2);
    t.pressCell(11, 6);
    QCOMPARE(int(t.game.table().rowLast), 1);
    QCOMPARE(int(t.game.table().playable[6].right), 96 + CardWidth);
}

void TestGame::undoDrawWithEmptyRowTakesNothingBack() {
    // Three cards drawn and paired away since: the row is empty but counts 3 draws.
    Table t;
    t.setUp((std::string(FullPyramid) + "removed: 9S TS JS").c_str());
    QCOMPARE(int(t.game.table().drawnCount), 3);
    const std::string before = t.text();
    t.game.undo();
    QCOMPARE(t.text(), before);
    QCOMPARE(t.view.count("MarkDiscard"), 0);
    QCOMPARE(t.view.count("ShowStockCount"), 0);
}

void TestGame::undoAfterLastDrawShowsTheStockPileAgain() {
    Table t;
    t.game.deal();
    for (int i = 0; i < 31; ++i)
        t.pressStock();
    t.view.clear();
    t.game.undo();
    QCOMPARE(t.game.stockCount(), 1);
    QCOMPARE(t.view.count("DrawStockPile"), 1);
    QCOMPARE(t.view.count("ShowStockCount 1 over"), 1);
    t.view.clear();
    t.game.undo(); // the stock was not empty: nothing to redraw
    QCOMPARE(t.view.count("DrawStockPile"), 0);
}

void TestGame::undoOfTheWinningRemoval() {
    Table t;
    t.setUp("1: KS\nstock: none");
    t.pressCell(6, 1);
    QCOMPARE(int(t.game.table().removedCount), 52);
    t.game.undo();
    QCOMPARE(int(t.game.table().removedCount), 51);
    QVERIFY(!t.view.clockRunning); // from the menu the clock stays off
    QCOMPARE(t.sound(), std::string());
}

// A pair of a pyramid card and a row card: the cell keeps its rectangle with
// no card, the slot is emptied whole, and each card lays a back on the pile.
void TestGame::removalEmptiesItsPlaces() {
    Table t;
    t.setUp((std::string(FullPyramid) + "row: 9C 5S\nremoved: 9S TS JS").c_str());
    const CardPlace cell = t.game.table().pyramid[11][6]; // 8H, with 5S
    t.pressSlot(2);
    t.view.clear();
    t.pressCell(11, 6);
    CardPlace emptied = cell;
    emptied.card = 0;
    QCOMPARE(t.game.table().pyramid[11][6], emptied);
    QCOMPARE(t.game.table().drawRow[2], EmptyPlace);
    QCOMPARE(int(t.game.table().rowLast), 1);
    QCOMPARE(t.view.count("MarkDiscard"), 2);
    QCOMPARE(t.view.count("ErasePlace"), 2);
}

// ---- Toolbar hover and clock ----------------------------------------------------

void TestGame::hover_data() {
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("enter new deal")
        << QList<QPoint>{{40, 30}} << QStringList{"DrawIcon 3 5 5", "ShowCaption Deal"};
    QTest::newRow("border lines do not count")
        << QList<QPoint>{{5, 30}, {40, 65}, {40, 5}, {90, 30}} << QStringList{};
    QTest::newRow("moves within change nothing")
        << QList<QPoint>{{40, 30}, {41, 31}, {89, 64}}
        << QStringList{"DrawIcon 3 5 5", "ShowCaption Deal"};
    QTest::newRow("leave new deal") << QList<QPoint>{{40, 30}, {300, 200}}
                                    << QStringList{"DrawIcon 3 5 5", "ShowCaption Deal",
                                                   "DrawIcon 2 5 5", "FillGreen 30 60 63 71"};
    QTest::newRow("from new deal straight to undo")
        << QList<QPoint>{{89, 30}, {91, 30}}
        << QStringList{"DrawIcon 3 5 5",        "ShowCaption Deal", "DrawIcon 2 5 5",
                       "FillGreen 30 60 63 71", "DrawIcon 1 90 5",  "ShowCaption Undo"};
    QTest::newRow("through x = 90")
        << QList<QPoint>{{89, 30}, {90, 30}, {91, 30}}
        << QStringList{"DrawIcon 3 5 5",        "ShowCaption Deal", "DrawIcon 2 5 5",
                       "FillGreen 30 60 63 71", "DrawIcon 1 90 5",  "ShowCaption Undo"};
    QTest::newRow("quit in and out") << QList<QPoint>{{600, 30}, {600, 65}}
                                     << QStringList{"DrawIcon 5 560 5", "ShowCaption Quit",
                                                    "DrawIcon 4 560 5", "FillGreen 570 70 610 81"};
    QTest::newRow("outside all areas")
        << QList<QPoint>{{0, 0}, {300, 300}, {632, 432}} << QStringList{};
}

void TestGame::hover() {
    QFETCH(QList<QPoint>, moves);
    QFETCH(QStringList, steps);
    Table t;
    for (const QPoint& p : moves)
        t.game.hover(p.x(), p.y());
    QStringList recorded;
    for (const auto& s : t.view.steps)
        recorded << QString::fromStdString(s);
    QCOMPARE(recorded, steps);
}

void TestGame::clockTicksAndStopsAtItsLargestValue() {
    Table t;
    t.game.tick();
    QCOMPARE(t.view.steps, (std::vector<std::string>{"ClearClock", "ShowClock 1"}));
    // At 65535 (1092 : 15) the clock stays: a wrap to 0 would let an old game
    // enter the best times as a record.
    t.game.setSeconds(65534);
    t.view.clear();
    t.game.tick();
    t.game.tick();
    QCOMPARE(int(t.game.seconds()), 65535);
    QCOMPARE(t.view.steps, (std::vector<std::string>{"ClearClock", "ShowClock 65535", "ClearClock",
                                                     "ShowClock 65535"}));
}

void TestGame::clockSwitching() {
    Table t;
    t.game.deal();
    QVERIFY(!t.view.clockRunning);
    t.game.press(300, 300);
    QVERIFY(t.view.clockRunning);
    t.game.setSeconds(12);
    t.game.showBestTimes();
    QVERIFY(!t.view.clockRunning);
    QCOMPARE(t.view.bestTimes.size(), std::size_t(1));
    QVERIFY(!t.view.bestTimes[0].rankWin);
    t.game.press(300, 300);
    QVERIFY(t.view.clockRunning);
    QCOMPARE(int(t.game.seconds()), 12); // goes on from where it was
    t.game.undo();                       // undo leaves the clock alone
    QVERIFY(t.view.clockRunning);
    t.game.deal();
    QVERIFY(!t.view.clockRunning);
    QCOMPARE(int(t.game.seconds()), 0);
}

QTEST_APPLESS_MAIN(TestGame)
#include "tst_game.moc"
