/*
 * Turns a table state into the ordered list of things a key can reach, and puts those things, the
 * table as a whole and the outcome of an operation into spoken French. tableItems takes the
 * playable places from the rules and marks each card with its line, its spot in the drawn row and
 * whether it is selected; itemSpokenName later builds its words from those marks alone.
 * tableSpokenSummary reads the table state directly instead, so it also counts the face-down
 * cards. Card names come from cardSpokenName, and no state is kept between calls.
 */
#include "window/tableitems.h"

#include <QStringList>
#include <algorithm>

#include "game/layout.h"
#include "game/rules.h"

namespace {

// Line numbers are sort keys: the pyramid's rows keep their own numbers 1 to 6, so the toolbar
// must stay below 1 and the bottom line above 6.
constexpr int ToolbarLine = 0;
constexpr int BottomLine = 7; // the stock and the drawn row

// A spot's right and bottom are one past its last pixel: left 10 and right 42 give a width of 32,
// and QRect::right() then answers 41.
QRect SpotArea(const HotSpot& spot) {
    return QRect(spot.left, spot.top, spot.right - spot.left, spot.bottom - spot.top);
}

QRect PlaceArea(const CardPlace& place) {
    return QRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
}

} // namespace

std::vector<TableItem> tableItems(const TableState& table) {
    const auto places = playablePlaces(table);
    std::vector<TableItem> items;
    // Room for all at once: GCC 14 also misreads the vector's first growths
    // as writing past their end (-Wstringop-overflow).
    items.reserve(4 + places.size());
    using Kind = TableItem::Kind;
    items.push_back({Kind::NewDeal, 0, false, SpotArea(DealSpot), ToolbarLine});
    items.push_back({Kind::Undo, 0, false, SpotArea(UndoSpot), ToolbarLine});
    items.push_back({Kind::Quit, 0, false, SpotArea(QuitSpot), ToolbarLine});
    items.push_back({Kind::Stock, 0, false, SpotArea(StockSpot), BottomLine});

    for (const CardPlace& place : places) {
        if (place.card == 0)
            continue;
        bool selected = false;
        for (int s = 0; s < table.selectionCount; ++s)
            selected = selected || table.selection[s].card == place.card;
        const bool inRow = isRowPlace(place);
        TableItem item{Kind::Card, place.card, selected, PlaceArea(place),
                       inRow ? BottomLine : place.row};
        // Last is tested first, so the single card of a one-card row, where rowFirst equals
        // rowLast, becomes Last and not First. A playable row card that is neither end is taken to
        // be the second-to-last.
        if (inRow)
            item.rowSpot = place.slot == table.rowLast    ? TableItem::RowSpot::Last
                           : place.slot == table.rowFirst ? TableItem::RowSpot::First
                                                          : TableItem::RowSpot::SecondToLast;
        items.push_back(item);
    }

    // The stock and the drawn row share a line, so their left edges alone put them in order. Items
    // with the same line and left edge stay in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const TableItem& a, const TableItem& b) {
        return a.line != b.line ? a.line < b.line : a.area.left() < b.area.left();
    });
    return items;
}

namespace {
QString Count(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}
} // namespace

QString cardSpokenName(CardNumber card) {
    static const char* const ranks[] = {"As",   "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept",
                                        "Huit", "Neuf", "Dix",   "Valet",  "Dame", "Roi"};
    static const char* const suits[] = {"de carreau", "de cœur", "de pique", "de trèfle"};
    // Zero stands for no card elsewhere in this code; it and numbers past the deck give an empty
    // name, which also keeps the array indexes below in range. Ranks and suits count from 1, hence
    // the - 1.
    if (card < 1 || card > DeckSize)
        return {};
    return QString::fromUtf8(ranks[rankOf(card) - 1]) + u' ' +
           QString::fromUtf8(suits[suitOf(card) - 1]);
}

QString itemSpokenName(const TableItem& item, int stockCards) {
    switch (item.kind) {
    case TableItem::Kind::Card: {
        QString where;
        // The row spot, not the line, tells the two groups of cards apart: tableItems leaves None
        // on pyramid cards, whose line is their pyramid row.
        switch (item.rowSpot) {
        case TableItem::RowSpot::None:
            where = QStringLiteral(", pyramide, rangée %1").arg(item.line);
            break;
        case TableItem::RowSpot::First:
            where = QStringLiteral(", rangée, première carte");
            break;
        case TableItem::RowSpot::SecondToLast:
            where = QStringLiteral(", rangée, avant-dernière carte");
            break;
        case TableItem::RowSpot::Last:
            where = QStringLiteral(", rangée, dernière carte");
            break;
        }
        return cardSpokenName(item.card) + where +
               (item.selected ? QStringLiteral(", sélectionnée") : QString());
    }
    case TableItem::Kind::Stock:
        return QStringLiteral("Pioche, ") + Count(stockCards, "carte", "cartes");
    case TableItem::Kind::NewDeal:
        return QStringLiteral("Donne");
    case TableItem::Kind::Undo:
        return QStringLiteral("Annuler");
    case TableItem::Kind::Quit:
        return QStringLiteral("Quitter");
    }
    // The switch names each kind and has no default, so a compiler can warn when a new kind is
    // added without words.
    return {};
}

QString durationSpoken(int seconds) {
    // Seconds are always said, even zero, and minutes are not split into hours: 45 gives "45
    // secondes", 120 gives "2 minutes 0 secondes" and 3600 starts with "60 minutes".
    const int minutes = seconds / 60;
    QString words;
    if (minutes > 0)
        words += Count(minutes, "minute", "minutes") + u' ';
    return words + Count(seconds % 60, "seconde", "secondes");
}

QString timeSpoken(int seconds) {
    return QStringLiteral("Temps : ") + durationSpoken(seconds);
}

namespace {
// What taking the face-up pyramid card at (column, row) would do to the cards
// it lies over: ", découvrirait une carte" for a card it alone still covers,
// ", couvre une carte avec Six de pique" for one that another card covers
// too; empty when it lies over nothing.
QString UncoverSpoken(const TableState& table, int column, int row) {
    const auto& p = table.pyramid;
    int uncovered = 0;
    QStringList with; // the other card over each card it covers with another
    // A card lies over the two places half a step to each side in the row above, so columns go by
    // twos within a row. The card at column 5, row 4 covers columns 4 and 6 of row 3; the one at
    // column 4 is also covered from column 3 of row 4.
    for (int side : {-1, 1}) {
        const CardPlace& over = p[column + side][row - 1];
        // Nothing lies above row 1, and an empty place above has nothing to uncover. This skip
        // must come before the look at column + 2 * side, which for column 1 would reach index -1.
        if (row == 1 || over.card == 0)
            continue;
        // With no other card over it, the card above would come free. Otherwise the other card is
        // named only when it is exposed; a face-down one must not be given away.
        const CardPlace& other = p[column + 2 * side][row];
        if (other.card == 0)
            ++uncovered;
        else
            with << (isExposed(table, column + 2 * side, row)
                         ? cardSpokenName(other.card)
                         : QStringLiteral("une carte face cachée"));
    }
    // At most two parts come out, one for each side: one card uncovered and one shared read ",
    // découvrirait une carte et couvre une carte avec Six de pique", and two shared ones read
    // "couvre une carte avec … et une autre avec …".
    QStringList parts;
    if (uncovered > 0)
        parts << (uncovered == 1 ? QStringLiteral("découvrirait une carte")
                                 : QStringLiteral("découvrirait deux cartes"));
    for (int i = 0; i < with.size(); ++i)
        parts << (i == 0 ? QStringLiteral("couvre une carte avec ")
                         : QStringLiteral("une autre avec ")) +
                     with[i];
    return parts.isEmpty() ? QString() : QStringLiteral(", ") + parts.join(QStringLiteral(" et "));
}
} // namespace

QString tableSpokenSummary(DealNumber deal, const TableState& table, int stockCards, int seconds) {
    int faceDown = 0;
    // Starts from the stock and grows by one for each card met in the pyramid and in the drawn
    // row, so the total is right only after both loops.
    int left = stockCards;
    QStringList faceUp;
    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 11; ++column) {
            const CardPlace& place = table.pyramid[column][row];
            if (place.card == 0)
                continue;
            ++left;
            // Exposed and face up are the same thing here: a card that is not exposed is counted
            // but never named.
            if (!isExposed(table, column, row))
                ++faceDown;
            else
                faceUp << cardSpokenName(place.card) + QStringLiteral(", rangée %1").arg(row) +
                              UncoverSpoken(table, column, row);
        }
    QStringList row;
    // A rowFirst of 0 means the drawn row is empty. Slots between the two ends may be empty too,
    // and are left out of both the words and the count.
    if (table.rowFirst != 0)
        for (int slot = table.rowFirst; slot <= table.rowLast; ++slot)
            if (table.drawRow[slot].card != 0) {
                row << cardSpokenName(table.drawRow[slot].card);
                ++left;
            }
    QString words = QStringLiteral("Donne numéro %1 ; ").arg(deal);
    words += Count(left, "carte restante", "cartes restantes") + QStringLiteral(" ; ");
    words += QStringLiteral("Pyramide : %1 face cachée").arg(Count(faceDown, "carte", "cartes"));
    if (!faceUp.isEmpty())
        words += QStringLiteral(" ; ") + faceUp.join(QStringLiteral(" ; "));
    words += row.isEmpty() ? QStringLiteral(" ; rangée vide")
                           : QStringLiteral(" ; rangée : ") + row.join(QStringLiteral(", "));
    words += QStringLiteral(" ; pioche : ") + Count(stockCards, "carte", "cartes");
    return words + QStringLiteral(" ; ") + timeSpoken(seconds);
}

QString outcomeSpoken(const Outcome& outcome, TableItem::Kind pressed) {
    using K = Outcome::Kind;
    switch (outcome.kind) {
    case K::PairLeft:
        return QStringLiteral("Paire retirée : ") + cardSpokenName(outcome.cards[0].card) +
               QStringLiteral(" et ") + cardSpokenName(outcome.cards[1].card);
    case K::KingLeft:
        return QStringLiteral("Roi retiré : ") + cardSpokenName(outcome.cards[0].card);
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
    case K::Replayed:
        return QStringLiteral("Donne rejouée");
    case K::Resumed:
        return QStringLiteral("Partie reprise");
    // One card or two can come back, and the verb follows: "Roi de cœur revient" for a king, "… et
    // … reviennent" for a pair. The second card counts only when it differs from the first.
    case K::RemovalUndone:
        return QStringLiteral("Coup annulé : ") + cardSpokenName(outcome.cards[0].card) +
               (outcome.count > 1 && outcome.cards[1].card != outcome.cards[0].card
                    ? QStringLiteral(" et ") + cardSpokenName(outcome.cards[1].card) +
                          QStringLiteral(" reviennent")
                    : QStringLiteral(" revient"));
    case K::DrawUndone:
        return QStringLiteral("Coup annulé : ") + cardSpokenName(outcome.cards[0].card) +
               QStringLiteral(" retourne à la pioche");
    case K::QuitAsked:
        return {};
    case K::Nothing:
        // Undo with nothing to take back still answers the command.
        return pressed == TableItem::Kind::Undo ? QStringLiteral("Rien à annuler") : QString();
    }
    return {};
}
