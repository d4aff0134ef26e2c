#pragma once

// Which deals count, worked out from what each operation did (Outcome): a
// deal is played from its first removal or draw, won when its last card
// leaves, and lost when it is left played and unfinished (a new deal, the
// window closing, the end of the session). A deal is played once, won once and
// lost once: a won table dealt again, undone or won again changes nothing, and
// undo never changes a count. No Qt here.

#include <cstdint>
#include <vector>

#include "game/outcome.h"
#include "statistics/statstable.h"

class PlayTally {
  public:
    // What the operation that gave `outcome` changes in the statistics, in
    // order; `seconds` is the clock after it (the time of a win).
    std::vector<StatisticsChange> follow(const Outcome& outcome, std::uint16_t seconds);
    // The deal was just won, after `seconds`, and its winning outcome is still
    // to come through (the win is counted at the winning move, before the
    // best-times dialog opens). The outcome then changes nothing more.
    std::vector<StatisticsChange> win(std::uint16_t seconds);
    // The deal on the table is left: the window closes, or the session ends.
    // A played, unfinished deal is lost, once. `tableWon`: the table is won but
    // its winning outcome has not come through yet (the program is asked to
    // end while the winner's best-times dialog is open); it is no loss, and
    // the win still counts when it comes.
    std::vector<StatisticsChange> leave(bool tableWon = false);
    // The statistics were erased: the deal on the table has not been counted
    // in them yet, so it counts as played again from its next removal or draw.
    void forgetDeal();

    bool dealPlayed() const { return played_; }

  private:
    bool played_ = false; // the deal on the table is counted as played
    bool won_ = false;    // its win is counted
    // Its loss is counted. A session whose end was cancelled goes on with the
    // deal it counted lost: a win then still counts.
    bool lost_ = false;
};
