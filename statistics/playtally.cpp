/*
 * Turns the outcomes of play into statistics changes, using three flags kept for the deal on the
 * table. A flag is set as its change is returned, which keeps that change from being counted
 * twice. When another deal takes the table, leave has to run before forgetDeal, because the loss
 * is worked out from the flags that forgetDeal clears.
 */
#include "statistics/playtally.h"

std::vector<StatisticsChange> PlayTally::follow(const Outcome& outcome, std::uint16_t seconds) {
    using Kind = Outcome::Kind;
    std::vector<StatisticsChange> changes;
    switch (outcome.kind) {
    case Kind::Dealt:
    case Kind::Replayed: // a deal played again counts as a new one
        changes = leave();
        forgetDeal();
        return changes;
    case Kind::PairLeft:
    case Kind::KingLeft:
    case Kind::Drew:
        if (!played_) {
            played_ = true;
            changes.push_back({StatisticsChange::Kind::Played});
        }
        break;
    default: // selections, undo, nothing done
        break;
    }
    // A winning removal on an uncounted deal gives Played, then Won; if win ran first, both flags
    // are set and the list stays empty.
    if (outcome.won && !won_) {
        won_ = true;
        changes.push_back({StatisticsChange::Kind::Won, seconds});
    }
    return changes;
}

std::vector<StatisticsChange> PlayTally::win(std::uint16_t seconds) {
    std::vector<StatisticsChange> changes;
    if (!played_) {
        played_ = true;
        changes.push_back({StatisticsChange::Kind::Played});
    }
    if (!won_) {
        won_ = true;
        changes.push_back({StatisticsChange::Kind::Won, seconds});
    }
    return changes;
}

std::vector<StatisticsChange> PlayTally::leave(bool tableWon) {
    if (!played_ || won_ || lost_ || tableWon)
        return {};
    lost_ = true;
    return {{StatisticsChange::Kind::Lost}};
}

std::vector<StatisticsChange> PlayTally::resume(bool countedPlayed) {
    std::vector<StatisticsChange> changes = leave();
    forgetDeal();
    played_ = countedPlayed;
    return changes;
}

void PlayTally::forgetDeal() {
    played_ = false;
    won_ = false;
    lost_ = false;
}
