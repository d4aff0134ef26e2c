#pragma once

#include <QAccessibleWidget>
#include <vector>

class TableFocus;

// What a screen reader finds on the table: the table itself ("Table de jeu"),
// whose description is what the last key action did, and one child for each
// item the keyboard can reach, named in French ("Dame de pique", "Pioche,
// 23 cartes", "Annuler"). The focused child is the one in the focus frame.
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

  private:
    // Children are made when first asked for and kept: each stands for a place
    // in the reading order and reads the table afresh whenever it is asked.
    mutable std::vector<QAccessible::Id> children_;
};

// Makes Qt use TableAccessible for the table widget; call before the table
// is first asked for its accessible interface. Installing twice is harmless.
void InstallTableAccessible();
