#include "window/tableaccessible.h"

#include <QPointer>

#include "game/game.h"
#include "window/tablefocus.h"
#include "window/tablewidget.h"

namespace {

// Item `index` of the table's reading order.
class TableItemAccessible : public QAccessibleInterface {
  public:
    TableItemAccessible(QWidget* table, int index) : table_(table), index_(index) {}

    bool isValid() const override { return item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(table_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const auto* found = item();
        if (!found || t != QAccessible::Name)
            return {};
        return itemSpokenName(*found, focus()->game().stockCount());
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const auto* found = item();
        if (!found)
            return {};
        return QRect(table_->mapToGlobal(found->area.topLeft()), found->area.size());
    }
    QAccessible::Role role() const override {
        const auto* found = item();
        return found && found->kind == TableItem::Kind::Card ? QAccessible::ListItem
                                                             : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto* found = item();
        if (!found) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.focused = focus()->frameShown() && focus()->focusIndex() == index_;
        if (found->kind == TableItem::Kind::Card) {
            s.selectable = true;
            s.selected = found->selected;
        }
        return s;
    }

  private:
    TableFocus* focus() const { return table_ ? table_->findChild<TableFocus*>() : nullptr; }
    // The item now at this place of the reading order, or null.
    const TableItem* item() const {
        TableFocus* f = focus();
        if (!f)
            return nullptr;
        items_ = f->items();
        return index_ < static_cast<int>(items_.size()) ? &items_[index_] : nullptr;
    }

    QPointer<QWidget> table_;
    int index_;
    mutable std::vector<TableItem> items_;
};

QAccessibleInterface* TableFactory(const QString&, QObject* object) {
    if (auto* table = dynamic_cast<TableWidget*>(object))
        return new TableAccessible(table);
    return nullptr;
}

} // namespace

TableAccessible::TableAccessible(QWidget* table) : QAccessibleWidget(table, QAccessible::Pane) {}

TableAccessible::~TableAccessible() {
    for (QAccessible::Id id : children_)
        QAccessible::deleteAccessibleInterface(id);
}

TableFocus* TableAccessible::focus() const {
    return widget()->findChild<TableFocus*>();
}

QString TableAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return QStringLiteral("Table de jeu");
    case QAccessible::Description:
        return focus() ? focus()->announcement() : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

int TableAccessible::childCount() const {
    TableFocus* f = focus();
    return f ? static_cast<int>(f->items().size()) : 0;
}

QAccessibleInterface* TableAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    while (static_cast<int>(children_.size()) <= index)
        children_.push_back(QAccessible::registerAccessibleInterface(
            new TableItemAccessible(widget(), static_cast<int>(children_.size()))));
    return QAccessible::accessibleInterface(children_[index]);
}

int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (QAccessible::accessibleInterface(children_[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* TableAccessible::focusChild() const {
    TableFocus* f = focus();
    if (!f || !f->frameShown())
        return nullptr;
    f->follow(); // the focused card may have left the table since
    return child(f->focusIndex());
}

QAccessibleInterface* TableAccessible::childAt(int x, int y) const {
    TableFocus* f = focus();
    if (!f)
        return nullptr;
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<TableItem> list = f->items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].area.contains(at))
            return child(static_cast<int>(i));
    return nullptr;
}

void InstallTableAccessible() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(TableFactory);
}
