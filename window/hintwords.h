#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "game/rules.h"
#include "game/tablestate.h"

// What the hint shows and says, beside the keyboard's words of tableitems.h
// (kept apart so that only the window's hint code sees the rules' Move).

// ---- The hint ----------------------------------------------------------------

// The areas the hint frames for a move: the cards of a pair or the King, or
// the stock for a draw.
std::vector<QRect> moveAreas(const TableState& table, const Move& move);
// A chance as the player reads it, in whole percent; a chance that is neither
// nil nor certain never shows as 0 % or 100 %.
int chancePercent(double chance);
// "Chance de gagner : 23 %", written beside the hint's frame.
QString hintChanceText(double chance);
// What a screen reader says of a hint: "Indice : Sept de carreau avec Six de
// pique, chance de gagner 23 %".
QString hintSpoken(const Move& move, double chance);
// When no move keeps any chance of winning, written and spoken alike.
QString noChanceText();
