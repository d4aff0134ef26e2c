/*
 * Turns a hint into the rectangles to frame and the French words to show or speak. Frames and
 * spoken names are both looked up in the list that tableItems() builds from the table, so they
 * refer to the same items. The percentages, written or spoken, come from chancePercent().
 */
#include "window/hintwords.h"

#include "window/tableitems.h"

// ---- The hint ----------------------------------------------------------------

std::vector<QRect> moveAreas(const TableState& table, const Move& move) {
    std::vector<QRect> areas;
    const std::vector<TableItem> items = tableItems(table);
    // Appends the area of every item that matches both kind and card; the stock and the undo item
    // are looked up with card 0. Without a match nothing is added, so the result can be empty.
    auto areaOf = [&](TableItem::Kind kind, CardNumber card) {
        for (const TableItem& item : items)
            if (item.kind == kind && item.card == card)
                areas.push_back(item.area);
    };
    switch (move.kind) {
    case Move::Kind::Pair:
        areaOf(TableItem::Kind::Card, move.first.card);
        areaOf(TableItem::Kind::Card, move.second.card);
        break;
    case Move::Kind::King:
        areaOf(TableItem::Kind::Card, move.first.card);
        break;
    case Move::Kind::Draw:
        areaOf(TableItem::Kind::Stock, 0);
        break;
    case Move::Kind::Undo:
        areaOf(TableItem::Kind::Undo, 0);
        break;
    }
    return areas;
}

int chancePercent(double chance) {
    // Adding 0.5 before the cast rounds to the nearest whole: 0.237 gives 24.2, so 24.
    const int percent = static_cast<int>(chance * 100 + 0.5);
    // 0.004 rounds to 0 and is raised to 1; 0.996 rounds to 100 and is lowered to 99 below.
    // Exactly 0 and exactly 1 pass both tests and stay 0 and 100.
    if (chance > 0 && percent < 1)
        return 1;
    if (chance < 1 && percent > 99)
        return 99;
    return percent;
}

namespace {
// "23 %", or "moins de 1 %" for a chance too small to measure.
QString chanceWords(const Hint& hint) {
    // Asked before the number is used, since a chance of exactly 0 would read "0 %".
    if (hint.belowOnePercent())
        return QStringLiteral("moins de 1 %");
    return QStringLiteral("%1 %").arg(chancePercent(hint.chance));
}
} // namespace

// With only a number to go by, this form cannot say "moins de 1 %".
QString hintChanceText(double chance) {
    return QStringLiteral("Chance de gagner : %1 %").arg(chancePercent(chance));
}

QString hintChanceText(const Hint& hint) {
    return QStringLiteral("Chance de gagner : ") + chanceWords(hint);
}

QString hintSpoken(const TableState& table, const Hint& hint) {
    const std::vector<TableItem> items = tableItems(table);
    // A card that is not among the table's items is still named, but without its place.
    auto where = [&](CardNumber card) {
        for (const TableItem& item : items)
            if (item.kind == TableItem::Kind::Card && item.card == card)
                return itemSpokenName(item, 0); // the stock's count is for the stock alone
        return cardSpokenName(card);
    };
    const Move& move = hint.best;
    QString what;
    switch (move.kind) {
    case Move::Kind::Pair:
        what = where(move.first.card) + QStringLiteral(", avec ") + where(move.second.card);
        break;
    case Move::Kind::King:
        what = where(move.first.card);
        break;
    case Move::Kind::Draw:
        what = QStringLiteral("tirer une carte");
        break;
    case Move::Kind::Undo:
        what = QStringLiteral("annuler");
        break;
    }
    // A draw with a chance of 0.237 gives "Indice : tirer une carte, chance de gagner 24 %"; the
    // chance is worded as in the written text.
    return QStringLiteral("Indice : ") + what + QStringLiteral(", chance de gagner ") +
           chanceWords(hint);
}

QString noChanceText() {
    return QStringLiteral("Plus aucune chance de gagner");
}
