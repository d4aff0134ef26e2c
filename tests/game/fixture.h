#pragma once

#include <QTest>
#include <memory>

#include "game/game.h"
#include "tests/game/recordingview.h"

// A game on a recording view with reproducible deals.
struct Table {
    RecordingView view;
    Game game;

    // Deals dealt without a number are numbered `first`, first + 1, ...
    explicit Table(DealNumber first = 1) : game(view, view, DealNumbers(first)) {}

    // Sets the table up from its text form; fails the test on a bad fixture.
    void setUp(const char* text) {
        const std::string error = game.setUpFromText(text);
        QVERIFY2(error.empty(), error.c_str());
        view.clear();
    }

    // Presses the middle of a place, or a given point.
    void press(const CardPlace& p) { game.press((p.left + p.right) / 2, (p.top + p.bottom) / 2); }
    void pressCell(int column, int row) { press(game.table().pyramid[column][row]); }
    void pressSlot(int slot) {
        // The strip that shows of a covered row card, or the whole last card.
        const CardPlace& p = game.table().drawRow[slot];
        game.press(p.left + 8, p.top + 40);
    }
    void pressStock() { game.press(30, 380); }

    std::string text() const { return game.tableText(); }
    std::string sound() const { return game.checkInvariants(); }
};

// The card the next draw gives, 0 when the stock is empty.
inline CardNumber nextDraw(const Game& g) {
    const TableState& t = g.table();
    return t.stockCount() > 0 ? t.stock[t.drawnCount] : 0;
}

// "card@left-right" for each playable entry 0..8, "-" where empty.
inline std::string playableText(const Game& g) {
    std::string s;
    for (int e = 0; e < PlayableEntries; ++e) {
        const CardPlace& p = g.table().playable[e];
        if (!s.empty())
            s += ' ';
        s += p.card == 0
                 ? "-"
                 : cardName(p.card) + "@" + std::to_string(p.left) + "-" + std::to_string(p.right);
    }
    return s;
}

// The pyramid text of a full deal, used where the cards do not matter.
inline constexpr const char* FullPyramid = "1: KS\n"
                                           "2: 2D 3D\n"
                                           "3: 4D 5D 6D\n"
                                           "4: 7D 8D 9D TD\n"
                                           "5: JD QD KD AH 2H\n"
                                           "6: 3H 4H 5H 6H 7H 8H\n";
