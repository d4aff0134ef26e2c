#include "window/tablefocus.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "game/layout.h"
#include "paint/tablepainter.h"
#include "window/hintplace.h"
#include "window/tableaccessible.h"
#include "window/tablewidget.h"

namespace {

bool IsIcon(const TableItem& item) {
    return item.kind == TableItem::Kind::NewDeal || item.kind == TableItem::Kind::Undo ||
           item.kind == TableItem::Kind::Quit;
}

// What the frame goes around: the item, and below a lit icon its caption,
// which the frame would otherwise cross.
QRect FramedArea(const TableItem& item) {
    switch (item.kind) {
    case TableItem::Kind::NewDeal:
        return item.area | toQRect(DealCaption.clear);
    case TableItem::Kind::Undo:
        return item.area | toQRect(UndoCaption.clear);
    case TableItem::Kind::Quit:
        return item.area | toQRect(QuitCaption.clear);
    default:
        return item.area;
    }
}

int SquaredDistance(QPoint a, QPoint b) {
    const QPoint d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

// ---- The focus --------------------------------------------------------------

TableFocus::TableFocus(TableWidget* table, const Game& game)
    : QObject(table), notify(&QAccessible::updateAccessibility), table_(table), game_(game) {
    InstallTableAccessible();
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->setFocus();
    table_->installEventFilter(this);
    // Every frame over the table keeps clear of the items around it.
    table_->overlay().keepClear = [this](const QRect& area) { return keepClearOf(area); };
}

std::vector<TableItem> TableFocus::items() const {
    return tableItems(game_.table());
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

std::optional<TableItem> TableFocus::followedItem() const {
    if (!hasFocus_)
        return std::nullopt;
    const std::vector<TableItem> list = items();
    for (const TableItem& item : list)
        if (item.sameThing(focused_))
            return item;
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
    return *best; // the toolbar and the stock are always there
}

bool TableFocus::follow() {
    const std::optional<TableItem> now = followedItem();
    if (!now)
        return false;
    const bool left = !now->sameThing(focused_);
    // Its strip may have grown to the whole card, or its selection changed.
    const bool moved = left || now->area != focused_.area;
    focused_ = *now;
    if (moved)
        updateFrame();
    if (left)
        notifyFocus();
    return moved;
}

void TableFocus::tableChanged(const Outcome& outcome) {
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(table_));
    // New items first, so that a client knows the item the focus may land
    // on; the items that left after the words, whose speech a screen reader
    // would otherwise hold back while it takes in the tree's changes.
    if (table)
        table->syncNew(notify);
    clearHint();
    const TableItem before = focused_;
    follow();
    QString said = outcomeSpoken(outcome, pressed_);
    if (outcome.won)
        said += QStringLiteral(". Partie gagnée en ") + durationSpoken(game_.seconds());
    // A kept deal comes back as it was left: what lies there is said at once.
    if (outcome.kind == Outcome::Kind::Resumed)
        said += QStringLiteral(". ") + tableSpokenSummary(game_.dealNumber(), game_.table(),
                                                          game_.stockCount(), game_.seconds());
    pressed_ = TableItem::Kind::Card;
    // A screen reader cuts what it is saying for each new thing to say, so
    // the focus's new item, said first as the focus lands, is said again
    // after the result, in the same words: the result comes first and is
    // cut by nothing of ours.
    if (!said.isEmpty() && shown_ && hasFocus_ && !before.sameThing(focused_))
        said += QStringLiteral(". ") + itemSpokenName(focused_, game_.stockCount());
    if (!said.isEmpty())
        announce(said);
    if (table)
        table->syncGone(notify);
}

bool TableFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        clearHint();
        QPointer<TableFocus> alive(this); // a press may end the window
        const bool handled = handleKey(static_cast<const QKeyEvent&>(*event));
        if (alive && showChanges)
            showChanges();
        return handled;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        clearHint();
        showFrame(false);
        break;
    case QEvent::Enter:
        lastPointer_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove: {
        // Only a pointer that really moves: Qt also sends a move to the widget
        // under a resting pointer when widgets come and go.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (at != lastPointer_) {
            clearHint();
            showFrame(false);
        }
        lastPointer_ = at;
        break;
    }
    default:
        return false;
    }
    // The table's own handler shows its changes too; a frame taken away by
    // a press or move that changes nothing else shows here.
    if (showChanges)
        showChanges();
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
    case Qt::Key_T:
        announce(timeSpoken(game_.seconds()));
        return true;
    case Qt::Key_E: // the table's state
        announce(tableSpokenSummary(game_.dealNumber(), game_.table(), game_.stockCount(),
                                    game_.seconds()));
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
    const QPoint at = item.pressPoint();
    QPointer<TableFocus> alive(this);
    // Exactly what a mouse press at that point does; the window hands the
    // press's outcome to tableChanged, which announces it.
    pressed_ = item.kind;
    if (table_->onPress)
        table_->onPress(at.x(), at.y());
    if (!alive)
        return;
    pressed_ = TableItem::Kind::Card;
    updateFrame();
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

// Where the frame was and where it is now are to be repainted.
void TableFocus::updateFrame() {
    table_->overlay().setFocusFrame(shown_ && hasFocus_ ? FramedArea(focused_) : QRect());
    // A focused icon shows its caption, as under the pointer.
    const bool onIcon = shown_ && hasFocus_ && IsIcon(focused_);
    if (table_->onMove && (onIcon || litIcon_)) {
        const QPoint at = onIcon ? focused_.pressPoint() : QPoint(-1, -1);
        litIcon_ = onIcon;
        table_->onMove(at.x(), at.y());
    }
}

FocusFrame TableFocus::frame() const {
    if (!shown_ || !hasFocus_)
        return {};
    return focusFrame(FramedArea(focused_), keepClearOf(FramedArea(focused_)));
}

void TableFocus::showHint(const std::vector<QRect>& areas, const QString& text,
                          const QString& spoken) {
    table_->overlay().showHint(areas, text, tableOccupied(game_.table()));
    if (!spoken.isEmpty())
        announce(spoken);
}

// A hint on show goes at the next key, press or move on the table, or when
// the table changes.
void TableFocus::clearHint() {
    table_->overlay().clearHint();
}

void TableFocus::announce(const QString& text) {
    announcement_ = text;
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(table_));
    if (!table)
        return;
    // A screen reader speaks a notification as it shows, with its name.
    QAccessibleEvent named(table->notification(), QAccessible::NameChanged);
    notify(&named);
    QAccessibleEvent shown(table->notification(), QAccessible::ObjectShow);
    notify(&shown);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(table_, text);
    notify(&announcement);
#endif
}

std::vector<QRect> TableFocus::keepClearOf(const QRect& area) const {
    std::vector<QRect> clear{toQRect(SignatureArea)};
    for (const TableItem& item : items())
        if (!area.contains(item.area))
            clear.push_back(item.area);
    return clear;
}

void TableFocus::notifyFocus() {
    if (!shown_ || !hasFocus_)
        return;
    auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(table_));
    if (!table || focusIndex() < 0)
        return;
    // The focused item's own object: a different card is a different object.
    QAccessibleEvent event(table->itemInterface(focused_), QAccessible::Focus);
    notify(&event);
}
