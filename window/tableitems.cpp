#include "window/tableitems.h"

#include <algorithm>

#include "game/layout.h"
#include "game/rules.h"

namespace {

constexpr int ToolbarLine = 0;
constexpr int BottomLine = 7; // the stock and the drawn row

QRect SpotArea(const HotSpot& spot) {
    return QRect(spot.left, spot.top, spot.right - spot.left, spot.bottom - spot.top);
}

QRect PlaceArea(const CardPlace& place) {
    return QRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
}

} // namespace

std::vector<TableItem> tableItems(const TableState& table) {
    std::vector<TableItem> items;
    using Kind = TableItem::Kind;
    items.push_back({Kind::NewDeal, 0, false, SpotArea(DealSpot), ToolbarLine});
    items.push_back({Kind::Undo, 0, false, SpotArea(UndoSpot), ToolbarLine});
    items.push_back({Kind::Quit, 0, false, SpotArea(QuitSpot), ToolbarLine});
    items.push_back({Kind::Stock, 0, false, SpotArea(StockSpot), BottomLine});

    for (const CardPlace& place : playablePlaces(table)) {
        if (place.card == 0)
            continue;
        bool selected = false;
        for (int s = 0; s < table.selectionCount; ++s)
            selected = selected || table.selection[s].card == place.card;
        const int line = isRowPlace(place) ? BottomLine : place.row;
        items.push_back({Kind::Card, place.card, selected, PlaceArea(place), line});
    }

    std::stable_sort(items.begin(), items.end(), [](const TableItem& a, const TableItem& b) {
        return a.line != b.line ? a.line < b.line : a.area.left() < b.area.left();
    });
    return items;
}

QString cardSpokenName(CardNumber card) {
    static const char* const ranks[] = {"As",   "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept",
                                        "Huit", "Neuf", "Dix",   "Valet",  "Dame", "Roi"};
    static const char* const suits[] = {"de carreau", "de cœur", "de pique", "de trèfle"};
    if (card < 1 || card > DeckSize)
        return {};
    return QString::fromUtf8(ranks[rankOf(card) - 1]) + u' ' +
           QString::fromUtf8(suits[suitOf(card) - 1]);
}

QString itemSpokenName(const TableItem& item, int stockCards) {
    switch (item.kind) {
    case TableItem::Kind::Card:
        return cardSpokenName(item.card) +
               (item.selected ? QStringLiteral(", sélectionnée") : QString());
    case TableItem::Kind::Stock:
        // The count as the counter under the stock shows it.
        return QStringLiteral("Pioche, %1 cartes").arg(stockCards);
    case TableItem::Kind::NewDeal:
        return QStringLiteral("Donne");
    case TableItem::Kind::Undo:
        return QStringLiteral("Annuler");
    case TableItem::Kind::Quit:
        return QStringLiteral("Quitter");
    }
    return {};
}

QString outcomeSpoken(const Outcome& outcome, TableItem::Kind pressed) {
    using K = Outcome::Kind;
    switch (outcome.kind) {
    case K::PairLeft:
        return QStringLiteral("Paire retirée");
    case K::KingLeft:
        return QStringLiteral("Roi retiré");
    case K::Selected:
        return QStringLiteral("Carte sélectionnée : ") + cardSpokenName(outcome.cards[0].card);
    case K::SelectionDropped:
        return QStringLiteral("Pas de paire : sélection annulée");
    case K::Drew:
        return QStringLiteral("Carte tirée : ") + cardSpokenName(outcome.cards[0].card);
    case K::NothingToDraw:
        return QStringLiteral("Rien à tirer");
    case K::Dealt:
        return QStringLiteral("Nouvelle donne");
    case K::RemovalUndone:
    case K::DrawUndone:
        return QStringLiteral("Coup annulé");
    case K::QuitAsked:
        return {};
    case K::Nothing:
        // Undo with nothing to take back still answers the command.
        return pressed == TableItem::Kind::Undo ? QStringLiteral("Coup annulé") : QString();
    }
    return {};
}
