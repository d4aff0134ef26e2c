#include "window/tablefocus.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "game/layout.h"
#include "paint/tablepainter.h"
#include "window/tableaccessible.h"
#include "window/tablewidget.h"

namespace {

constexpr int FrameLine = 2; // each of the frame's two colours, in table pixels

// Draws a ring `width` pixels wide along the inside of `r`.
void Ring(QPainter& painter, const QRect& r, int width, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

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

FocusFrame focusFrame(const QRect& item, const std::vector<QRect>& keepClear) {
    constexpr int Width = 2 * FrameLine;
    // An item that reaches under something to keep clear (the quit icon
    // under the signature) is framed where it shows.
    QRect area = item;
    for (const QRect& clear : keepClear)
        if (clear.intersects(area)) {
            if (clear.left() > area.left())
                area.setRight(std::min(area.right(), clear.left() - 1));
            else if (clear.right() < area.right())
                area.setLeft(std::max(area.left(), clear.right() + 1));
        }
    FocusFrame frame{area.adjusted(-Width, -Width, Width, Width),
                     QMargins(FrameLine, FrameLine, FrameLine, FrameLine)};
    // The band each side takes outside the item, corners left out.
    const QRect left(area.left() - Width, area.top(), Width, area.height());
    const QRect right(area.right() + 1, area.top(), Width, area.height());
    const QRect top(area.left(), area.top() - Width, area.width(), Width);
    const QRect bottom(area.left(), area.bottom() + 1, area.width(), Width);
    for (const QRect& clear : keepClear) {
        if (left.intersects(clear)) {
            frame.outer.setLeft(area.left());
            frame.lines.setLeft(FrameLine / 2);
        }
        if (right.intersects(clear)) {
            frame.outer.setRight(area.right());
            frame.lines.setRight(FrameLine / 2);
        }
        if (top.intersects(clear)) {
            frame.outer.setTop(area.top());
            frame.lines.setTop(FrameLine / 2);
        }
        if (bottom.intersects(clear)) {
            frame.outer.setBottom(area.bottom());
            frame.lines.setBottom(FrameLine / 2);
        }
    }
    return frame;
}

QRect focusFrameBounds(const QRect& area, const std::vector<QRect>& keepClear) {
    return focusFrame(area, keepClear).outer;
}

void paintFocusFrame(QPainter& painter, const QRect& area, const std::vector<QRect>& keepClear) {
    const FocusFrame frame = focusFrame(area, keepClear);
    const QRect middle = frame.outer - frame.lines;
    const QRect inner = middle - frame.lines;
    for (const QRect& r : QRegion(frame.outer) - QRegion(middle))
        painter.fillRect(r, QColor(255, 255, 0));
    for (const QRect& r : QRegion(middle) - QRegion(inner))
        painter.fillRect(r, Qt::black);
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

QRegion TableFocus::takeChangedRegion() {
    QRegion region;
    std::swap(region, changed_);
    return region;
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
        announce(tableSpokenSummary(game_.table(), game_.stockCount(), game_.seconds()));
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
    changed_ += paintedRing_;
    // The most the frame can cover, whatever it keeps clear when painted.
    paintedRing_ = shown_ && hasFocus_ ? focusFrameBounds(FramedArea(focused_)) : QRect();
    changed_ += paintedRing_;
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

void TableFocus::paintFrame(QPainter& painter) {
    if (shown_ && hasFocus_)
        paintFocusFrame(painter, FramedArea(focused_), keepClearOf(FramedArea(focused_)));
    if (hintText_.isEmpty())
        return;
    for (const QRect& area : hintAreas_)
        paintFocusFrame(painter, area, keepClearOf(area));
    // The text on black inside the frame's yellow, so it reads on the green
    // and over cards alike.
    const QRect box = hintTextArea();
    painter.fillRect(box, Qt::black);
    Ring(painter, box, FrameLine, QColor(255, 255, 0));
    painter.setPen(QColor(255, 255, 0));
    painter.setFont(table_->font());
    painter.drawText(box, Qt::AlignCenter, hintText_);
}

// ---- The hint -------------------------------------------------------------------

QRect TableFocus::hintTextArea() const {
    if (hintText_.isEmpty())
        return {};
    const QFontMetrics metrics(table_->font());
    const QSize size(metrics.horizontalAdvance(hintText_) + 12, metrics.height() + 8);
    const QRect table = table_->rect();
    QRect box(QPoint(), size);
    if (hintAreas_.empty()) {
        // No move to frame: the words in the middle of the pyramid's space.
        box.moveCenter(QPoint(table.center().x(), table.height() / 3));
        return box;
    }
    QRect framed;
    for (const QRect& area : hintAreas_)
        framed |= focusFrameBounds(area);
    // Beside the frames, on the right where it fits, else on the left;
    // just above the frames when neither side has room.
    box.moveTop(framed.center().y() - size.height() / 2);
    box.moveLeft(framed.right() + 6);
    if (box.right() > table.right()) {
        box.moveRight(framed.left() - 6);
        if (box.left() < table.left()) {
            box.moveLeft(std::max(0, std::min(framed.left(), table.right() - size.width())));
            box.moveBottom(framed.top() - 4);
        }
    }
    if (box.top() < 0)
        box.moveTop(0);
    if (box.bottom() > table.bottom())
        box.moveBottom(table.bottom());
    return box;
}

void TableFocus::showHint(const std::vector<QRect>& areas, const QString& text,
                          const QString& spoken) {
    clearHint();
    hintAreas_ = areas;
    hintText_ = text;
    for (const QRect& area : hintAreas_)
        changed_ += focusFrameBounds(area);
    changed_ += hintTextArea();
    announce(spoken);
}

void TableFocus::clearHint() {
    if (hintText_.isEmpty())
        return;
    for (const QRect& area : hintAreas_)
        changed_ += focusFrameBounds(area);
    changed_ += hintTextArea();
    hintAreas_.clear();
    hintText_.clear();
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
