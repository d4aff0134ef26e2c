#pragma once

#include <QTest>
#include <memory>

#include "game.h"
#include "recordingview.h"

// A game on a recording view with reproducible deals.
struct Table {
    RecordingView view;
    Game game;

    explicit Table(std::uint32_t seed = 1) : game(view, std::make_unique<ClockSeededRandom>(seed)) {
        view.justWon = &game.JustWon;
    }

    // Sets the table up from its text form; fails the test on a bad fixture.
    void setUp(const char* text) {
        const std::string error = game.SetUpFromText(text);
        QVERIFY2(error.empty(), error.c_str());
        view.clear();
    }

    // Presses the middle of a place, or a given point.
    void press(const CardPlace& p) {
        game.ImageMouseDown((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2);
    }
    void pressCell(int column, int row) { press(game.Pyramid[column][row]); }
    void pressSlot(int slot) {
        // The strip that shows of a covered row card, or the whole last card.
        const CardPlace& p = game.DrawRow[slot];
        game.ImageMouseDown(p.Left + 8, p.Top + 40);
    }
    void pressStock() { game.ImageMouseDown(30, 380); }

    std::string text() const { return game.TableText(); }
    std::string sound() const { return game.CheckInvariants(); }
};

// "card@left-right" for each Playable entry 1..9, "-" where empty.
inline std::string PlayableText(const Game& g) {
    std::string s;
    for (int e = 1; e <= 9; ++e) {
        const CardPlace& p = g.Playable[e];
        if (!s.empty())
            s += ' ';
        s += p.Card == 0
                 ? "-"
                 : CardName(p.Card) + "@" + std::to_string(p.Left) + "-" + std::to_string(p.Right);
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
