#pragma once

#include <array>
#include <cstdint>

#include "game/cardplace.h"

// What one operation of the game did, for whoever reports it: the keyboard's
// announcements, the screen reader, statistics and hints. The table itself is
// in Game::table(); this says how it got there.
struct Outcome {
    enum class Kind : std::uint8_t {
        Nothing,          // nothing on the table changed (a press on the green, an empty undo)
        Selected,         // cards[0] is now selected and waits for a second card
        SelectionDropped, // the selection went: two cards that may not leave together
        PairLeft,         // cards[0] and cards[1] left the table from the places they name
        KingLeft,         // cards[0], a King, left alone
        Drew,             // cards[0] came from the stock to its row slot
        NothingToDraw,    // a draw was asked of an empty stock or a full row
        RemovalUndone,    // cards[0..count) are back in the places they name
        DrawUndone,       // cards[0] went back from its row slot to the stock
        Dealt,            // a new deal lies on the table
        Replayed,         // the deal on the table lies there again from its start
        Resumed,          // a kept deal lies on the table again as it was left
        QuitAsked,        // the press asked the window to close
    };
    Kind kind = Kind::Nothing;
    std::array<CardPlace, 2> cards{};
    std::uint8_t count = 0; // how many of `cards` are set
    // The last card left with this operation: the deal has just been won.
    bool won = false;

    bool operator==(const Outcome&) const = default;
};

// Outcome::Kind as a plain word ("PairLeft"), for test failures and logs.
const char* outcomeKindName(Outcome::Kind kind);
