#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "game/rules.h"
#include "game/solver.h"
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
// The same for a hint: "Chance de gagner : moins de 1 %" where every game
// played out was lost but no search has proven the position lost.
QString hintChanceText(const Hint& hint);
// What a screen reader says of a hint, each card with where it lies, as the
// focus names it: "Indice : Sept de carreau, pyramide, rangée 4, avec Six de
// pique, rangée, dernière carte, chance de gagner 23 %".
QString hintSpoken(const TableState& table, const Hint& hint);
// When no move keeps any chance of winning, written and spoken alike.
QString noChanceText();
