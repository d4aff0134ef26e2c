#include "window/tableaccessible.h"

#include <QPointer>
#include <algorithm>

#include "game/game.h"
#include "window/tablefocus.h"
#include "window/tablewidget.h"

namespace {

TableFocus* FocusOf(QWidget* table) {
    return table ? table->findChild<TableFocus*>() : nullptr;
}

// Where a screen reader finds `area` of the table (table pixels): on the
// screen, as large as the table is shown.
QRect OnScreen(QWidget* table, const QRect& area) {
    const auto* shown = static_cast<TableWidget*>(table);
    const QRect widget = shown->toWidget(area);
    return QRect(table->mapToGlobal(widget.topLeft()), widget.size());
}

// A child of the table with no children of its own and no object behind it:
// an item on the table, or the notification. It is valid while the table is.
class TableLeafAccessible : public QAccessibleInterface {
  public:
    explicit TableLeafAccessible(QWidget* table) : table_(table) {}

    bool isValid() const override { return !table_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(table_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<QWidget> table_;
};

// One item of the table, for as long as it is on the table. It keeps the
// item as it last saw it, so that the events saying it left can still name it.
class TableItemAccessible : public TableLeafAccessible {
  public:
    TableItemAccessible(QWidget* table, const TableItem& item)
        : TableLeafAccessible(table), item_(item) {}

    QString text(QAccessible::Text t) const override {
        refresh();
        TableFocus* f = FocusOf(table_);
        if (t != QAccessible::Name || !f)
            return {};
        return itemSpokenName(item_, f->game().stockCount());
    }

    QRect rect() const override {
        refresh();
        if (!table_)
            return {};
        return OnScreen(table_, item_.area);
    }
    QAccessible::Role role() const override {
        return item_.kind == TableItem::Kind::Card ? QAccessible::ListItem : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        TableFocus* f = FocusOf(table_);
        if (!f || !refresh()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.focused = f->frameShown() && f->hasFocusOn(item_);
        if (item_.kind == TableItem::Kind::Card) {
            s.selectable = true;
            s.selected = item_.selected;
        }
        return s;
    }

    // Takes the item's area and selection as the table has them now; false
    // when it has left the table.
    bool refresh() const {
        TableFocus* f = FocusOf(table_);
        if (!f)
            return false;
        for (const TableItem& now : f->items())
            if (now.sameThing(item_)) {
                item_ = now;
                return true;
            }
        return false;
    }

  private:
    mutable TableItem item_;
};

// Where the table says what the last operation did. A screen reader speaks a
// notification when it shows; its name is the words.
class NotificationAccessible : public TableLeafAccessible {
  public:
    explicit NotificationAccessible(QWidget* table) : TableLeafAccessible(table) {}

    QString text(QAccessible::Text t) const override {
        TableFocus* f = FocusOf(table_);
        return t == QAccessible::Name && f ? f->announcement() : QString();
    }
    QRect rect() const override {
        // A line along the bottom of the table, where nothing can be pressed.
        return table_ ? QRect(table_->mapToGlobal(QPoint(0, table_->height() - 1)),
                              QSize(table_->width(), 1))
                      : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* TableFactory(const QString&, QObject* object) {
    if (auto* table = dynamic_cast<TableWidget*>(object))
        return new TableAccessible(table);
    return nullptr;
}

} // namespace

TableAccessible::TableAccessible(QWidget* table) : QAccessibleWidget(table, QAccessible::Pane) {}

TableAccessible::~TableAccessible() {
    for (const Child& c : children_)
        QAccessible::deleteAccessibleInterface(c.id);
    if (notification_)
        QAccessible::deleteAccessibleInterface(notification_);
}

TableFocus* TableAccessible::focus() const {
    return FocusOf(widget());
}

QString TableAccessible::text(QAccessible::Text t) const {
    TableFocus* f = focus();
    switch (t) {
    case QAccessible::Name:
        return QStringLiteral("Table de jeu");
    case QAccessible::Description:
        return f ? tableSpokenSummary(f->game().dealNumber(), f->game().table(),
                                      f->game().stockCount(), f->game().seconds())
                 : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

int TableAccessible::childCount() const {
    TableFocus* f = focus();
    return f ? static_cast<int>(f->items().size()) + 1 : 0;
}

QAccessibleInterface* TableAccessible::itemInterface(const TableItem& item) const {
    for (const Child& c : children_)
        if (c.item.sameThing(item))
            return QAccessible::accessibleInterface(c.id);
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new TableItemAccessible(widget(), item));
    children_.push_back({item, id});
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* TableAccessible::notification() const {
    if (!notification_)
        notification_ =
            QAccessible::registerAccessibleInterface(new NotificationAccessible(widget()));
    return QAccessible::accessibleInterface(notification_);
}

QAccessibleInterface* TableAccessible::child(int index) const {
    TableFocus* f = focus();
    if (!f || index < 0)
        return nullptr;
    const std::vector<TableItem> list = f->items();
    if (index < static_cast<int>(list.size()))
        return itemInterface(list[static_cast<std::size_t>(index)]);
    return index == static_cast<int>(list.size()) ? notification() : nullptr;
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    TableFocus* f = focus();
    if (!f || !child)
        return -1;
    const std::vector<TableItem> list = f->items();
    if (notification_ && QAccessible::accessibleInterface(notification_) == child)
        return static_cast<int>(list.size());
    for (const Child& c : children_)
        if (QAccessible::accessibleInterface(c.id) == child)
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].sameThing(c.item))
                    return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* TableAccessible::focusChild() const {
    TableFocus* f = focus();
    if (!f || !f->frameShown())
        return nullptr;
    // The focused card may have left the table since; the answer is where
    // the focus will go, and asking moves nothing.
    const std::optional<TableItem> item = f->followedItem();
    return item ? itemInterface(*item) : nullptr;
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    TableFocus* f = focus();
    if (!f)
        return nullptr;
    const QPoint at =
        static_cast<TableWidget*>(widget())->toTable(widget()->mapFromGlobal(QPoint(x, y)));
    for (const TableItem& item : f->items())
        if (item.area.contains(at))
            return itemInterface(item);
    return nullptr;
}

void TableAccessible::syncGone(const std::function<void(QAccessibleEvent*)>& send) {
    TableFocus* f = focus();
    if (!f)
        return;
    const std::vector<TableItem> list = f->items();
    // Said while the object can still be asked about, then freed.
    for (auto it = children_.begin(); it != children_.end();) {
        const bool kept = std::any_of(list.begin(), list.end(), [&](const TableItem& item) {
            return item.sameThing(it->item);
        });
        if (kept) {
            ++it;
            continue;
        }
        QAccessibleEvent gone(QAccessible::accessibleInterface(it->id),
                              QAccessible::ObjectDestroyed);
        send(&gone);
        QAccessible::deleteAccessibleInterface(it->id);
        it = children_.erase(it);
    }
}

void TableAccessible::syncNew(const std::function<void(QAccessibleEvent*)>& send) {
    TableFocus* f = focus();
    if (!f)
        return;
    // Made now, so that a client hears of them before the focus lands there.
    for (const TableItem& item : f->items()) {
        const bool known = std::any_of(children_.begin(), children_.end(),
                                       [&](const Child& c) { return c.item.sameThing(item); });
        if (known)
            continue;
        QAccessibleEvent made(itemInterface(item), QAccessible::ObjectCreated);
        send(&made);
    }
}

void InstallTableAccessible() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(TableFactory);
}
