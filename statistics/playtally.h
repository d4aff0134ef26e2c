#pragma once

// Which deals count, worked out from what each operation did (Outcome): a
// deal is played from its first removal or draw, won when its last card
// leaves, and lost when it is left played and unfinished (a new deal, the
// window closing, the end of the session). A deal is played once, won once and
// lost once: a won table dealt again, undone or won again changes nothing, and
// undo never changes a count. A deal kept for later when the window closes is
// not left: it counts when it ends, once resumed (see resume). No Qt here.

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
    // A kept deal takes the table's place ("Reprendre la partie"): the deal
    // that was there counts as a new deal would count it (lost when played),
    // and the kept one goes on as it was when kept: played when
    // `countedPlayed`, neither won nor lost. A kept deal counts when it ends,
    // as any deal does.
    std::vector<StatisticsChange> resume(bool countedPlayed);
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
