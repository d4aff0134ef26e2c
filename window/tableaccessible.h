#pragma once

#include <QAccessibleWidget>
#include <functional>
#include <vector>

#include "window/tableitems.h"

class TableFocus;

// What a screen reader finds on the table: the table itself ("Table de jeu"),
// whose description is what a sighted player sees at a glance (the cards face
// down, the drawn row, the stock, the time), one child for each item the
// keyboard can reach, named in French ("Dame de pique, pyramide, rangée 4",
// "Pioche, 23 cartes", "Annuler"), in reading order, and last a notification
// that says what the last operation did.
//
// Each item's object follows its item: a card keeps the same object wherever
// the reading order puts it, and a card that comes within reach gets a new
// one, so a screen reader hears a focus that lands on another card even where
// the card before it stood. sync() makes and drops them as the table changes.
class TableAccessible : public QAccessibleWidget {
  public:
    explicit TableAccessible(QWidget* table);
    ~TableAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    TableFocus* focus() const;
    // The object of `item`, made when first asked for.
    QAccessibleInterface* itemInterface(const TableItem& item) const;
    // The notification child, named with the last announcement.
    QAccessibleInterface* notification() const;
    // Makes the objects of items new on the table, and drops those of items no
    // longer on it, sending through `send` the events that say so.
    void syncNew(const std::function<void(QAccessibleEvent*)>& send);
    void syncGone(const std::function<void(QAccessibleEvent*)>& send);
    void sync(const std::function<void(QAccessibleEvent*)>& send) {
        syncNew(send);
        syncGone(send);
    }

  private:
    struct Child {
        TableItem item;
        QAccessible::Id id;
    };
    mutable std::vector<Child> children_;
    mutable QAccessible::Id notification_ = 0;
};

// Makes Qt use TableAccessible for the table widget; call before the table
// is first asked for its accessible interface. Installing twice is harmless.
void InstallTableAccessible();
