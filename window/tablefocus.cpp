#include "window/tablefocus.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "window/tableaccessible.h"
#include "window/tablewidget.h"

namespace {

constexpr int ToolbarLine = 0;
constexpr int BottomLine = 7; // the stock and the drawn row

QRect SpotArea(const HotSpot& spot) {
    return QRect(spot.left, spot.top, spot.right - spot.left, spot.bottom - spot.top);
}

QRect PlaceArea(const CardPlace& place) {
    return QRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
}

// Draws a one-pixel ring along the inside of `r`.
void Ring(QPainter& painter, const QRect& r, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

// Black just around the item and yellow outside it: one of the two stands out
// on the green, on a white face, on a card back and on an inverted card.
QRect FrameOuter(const QRect& area) {
    return area.adjusted(-2, -2, 2, 2);
}

int SquaredDistance(QPoint a, QPoint b) {
    const QPoint d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

// What a press left behind, to say what it did.
struct Snapshot {
    int removed, drawn, selected;
    explicit Snapshot(const Game& game)
        : removed(game.table().removedCount), drawn(game.table().drawnCount),
          selected(game.table().selectionCount) {}
};

} // namespace

// ---- Reading the table ------------------------------------------------------

std::vector<TableItem> tableItems(const Game& game) {
    std::vector<TableItem> items;
    using Kind = TableItem::Kind;
    items.push_back({Kind::NewDeal, 0, false, SpotArea(DealSpot), ToolbarLine});
    items.push_back({Kind::Undo, 0, false, SpotArea(UndoSpot), ToolbarLine});
    items.push_back({Kind::Quit, 0, false, SpotArea(QuitSpot), ToolbarLine});
    items.push_back({Kind::Stock, 0, false, SpotArea(StockSpot), BottomLine});

    // The playable list holds the uncovered pyramid cards and the row's ends,
    // each with the rectangle a press hits (a covered row card: its strip).
    const TableState& table = game.table();
    for (const CardPlace& place : table.playable) {
        if (place.card == 0)
            continue;
        bool selected = false;
        for (int s = 0; s < table.selectionCount; ++s)
            selected = selected || table.selection[s].card == place.card;
        const int line = place.slot != 0 ? BottomLine : place.row;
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

QString itemSpokenName(const TableItem& item, const Game& game) {
    switch (item.kind) {
    case TableItem::Kind::Card:
        return cardSpokenName(item.card) +
               (item.selected ? QStringLiteral(", sélectionnée") : QString());
    case TableItem::Kind::Stock:
        // The count as the counter under the stock shows it.
        return QStringLiteral("Pioche, %1 cartes").arg(31 - game.table().drawnCount);
    case TableItem::Kind::NewDeal:
        return QStringLiteral("Donne");
    case TableItem::Kind::Undo:
        return QStringLiteral("Annuler");
    case TableItem::Kind::Quit:
        return QStringLiteral("Quitter");
    }
    return {};
}

// ---- The focus --------------------------------------------------------------

TableFocus::TableFocus(TableWidget* table, const Game& game)
    : QObject(table), notify(&QAccessible::updateAccessibility), table_(table), game_(game) {
    InstallTableAccessible();
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->setFocus();
    table_->installEventFilter(this);
    table_->paintOver = [this](QPainter& painter) { paintFrame(painter); };
}

int TableFocus::focusIndex() const {
    if (!hasFocus_)
        return -1;
    const std::vector<TableItem> list = items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sameThing(focused_))
            return static_cast<int>(i);
    return -1;
}

bool TableFocus::follow() {
    if (!hasFocus_)
        return false;
    const std::vector<TableItem> list = items();
    for (const TableItem& item : list)
        if (item.sameThing(focused_)) {
            // Its strip may have grown to the whole card, or its selection changed.
            const bool moved = item.area != focused_.area;
            focused_ = item;
            if (moved)
                frameMoved();
            return moved;
        }
    // The focused card has left the table: the nearest card that can still be
    // played takes the focus, or the nearest item when no card is left.
    const QPoint from = focused_.area.center();
    const TableItem* best = nullptr;
    for (bool cardsOnly : {true, false}) {
        for (const TableItem& item : list) {
            if (cardsOnly && item.kind != TableItem::Kind::Card)
                continue;
            if (!best || SquaredDistance(item.area.center(), from) <
                             SquaredDistance(best->area.center(), from))
                best = &item;
        }
        if (best)
            break;
    }
    focused_ = *best; // the toolbar and the stock are always there
    frameMoved();
    notifyFocus();
    return true;
}

// The table changed under the frame (a deal, or an undo from the menu or
// Ctrl+Z): the window repaints what the table's painting changed, which need
// not hold the old frame or the new one, so both are repainted next.
void TableFocus::frameMoved() {
    if (shown_)
        QMetaObject::invokeMethod(this, &TableFocus::updateFrame, Qt::QueuedConnection);
}

bool TableFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        showFrame(false);
        break;
    case QEvent::Enter:
        lastPointer_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove: {
        // Only a pointer that really moves: Qt also sends a move to the widget
        // under a resting pointer when widgets come and go.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (at != lastPointer_)
            showFrame(false);
        lastPointer_ = at;
        break;
    }
    default:
        break;
    }
    return false;
}

bool TableFocus::handleKey(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (shown_)
            moveBy(key.key());
        else
            showFrame(true); // the first arrow shows where the focus is
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shown_)
            activate();
        else
            showFrame(true);
        return true;
    case Qt::Key_Escape:
        if (!shown_)
            return false;
        showFrame(false);
        return true;
    default:
        return false;
    }
}

void TableFocus::moveBy(int key) {
    follow();
    const std::vector<TableItem> list = items();
    const int n = static_cast<int>(list.size());
    const int i = focusIndex();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int step = key == Qt::Key_Right ? 1 : n - 1;
        setFocusTo(list[(i + step) % n]);
        return;
    }
    // Up and Down: the nearest line in that direction that holds an item, and
    // in it the item whose middle is nearest across.
    const bool up = key == Qt::Key_Up;
    const TableItem& from = list[i];
    int line = -1;
    for (const TableItem& item : list)
        if (up ? item.line < from.line && item.line > line
               : item.line > from.line && (line < 0 || item.line < line))
            line = item.line;
    if (line < 0)
        return;
    const TableItem* best = nullptr;
    for (const TableItem& item : list)
        if (item.line == line &&
            (!best || std::abs(item.area.center().x() - from.area.center().x()) <
                          std::abs(best->area.center().x() - from.area.center().x())))
            best = &item;
    setFocusTo(*best);
}

void TableFocus::activate() {
    follow();
    const TableItem item = focused_;
    const Snapshot before(game_);
    const QPoint at = item.pressPoint();
    QPointer<TableFocus> alive(this);
    // Exactly what a mouse press at that point does.
    if (table_->onPress)
        table_->onPress(at.x(), at.y());
    if (!alive)
        return;
    const Snapshot after(game_);
    follow();
    updateFrame();

    QString said;
    switch (item.kind) {
    case TableItem::Kind::Card:
        if (after.removed == before.removed + 2)
            said = QStringLiteral("Paire retirée");
        else if (after.removed == before.removed + 1)
            said = QStringLiteral("Roi retiré");
        else if (after.selected > before.selected)
            said = QStringLiteral("Carte sélectionnée : ") + cardSpokenName(item.card);
        else
            said = QStringLiteral("Pas de paire : sélection annulée");
        break;
    case TableItem::Kind::Stock:
        said = after.drawn > before.drawn
                   ? QStringLiteral("Carte tirée : ") +
                         cardSpokenName(game_.table().drawRow[game_.table().rowLast].card)
                   : QStringLiteral("Rien à tirer");
        break;
    case TableItem::Kind::NewDeal:
        said = QStringLiteral("Nouvelle donne");
        break;
    case TableItem::Kind::Undo:
        said = QStringLiteral("Coup annulé");
        break;
    case TableItem::Kind::Quit:
        break;
    }
    if (!said.isEmpty())
        announce(said);
}

void TableFocus::setFocusTo(const TableItem& item) {
    focused_ = item;
    hasFocus_ = true;
    updateFrame();
    notifyFocus();
}

void TableFocus::showFrame(bool show) {
    if (show == shown_)
        return;
    shown_ = show;
    if (show && !hasFocus_) {
        // At first the focus is on the first card in reading order.
        const std::vector<TableItem> list = items();
        const auto card = std::find_if(list.begin(), list.end(), [](const TableItem& item) {
            return item.kind == TableItem::Kind::Card;
        });
        focused_ = card != list.end() ? *card : list.front();
        hasFocus_ = true;
    }
    follow();
    updateFrame();
    if (show)
        notifyFocus();
}

// Repaints where the frame was and where it is now.
void TableFocus::updateFrame() {
    table_->update(paintedRing_);
    paintedRing_ = shown_ && hasFocus_ ? FrameOuter(focused_.area) : QRect();
    table_->update(paintedRing_);
}

void TableFocus::paintFrame(QPainter& painter) {
    if (!shown_ || !hasFocus_)
        return;
    follow();
    const QRect outer = FrameOuter(focused_.area);
    Ring(painter, outer, QColor(255, 255, 0));
    Ring(painter, outer.adjusted(1, 1, -1, -1), Qt::black);
}

void TableFocus::announce(const QString& text) {
    announcement_ = text;
    QAccessibleEvent event(table_, QAccessible::Alert);
    notify(&event);
}

void TableFocus::notifyFocus() {
    if (!shown_)
        return;
    const int index = focusIndex();
    if (index < 0)
        return;
    QAccessibleEvent event(table_, QAccessible::Focus);
    event.setChild(index);
    notify(&event);
}
