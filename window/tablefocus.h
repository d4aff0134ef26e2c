#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "game/cards.h"

class Game;
class QAccessibleEvent;
class QKeyEvent;
class QPainter;
class TableWidget;

// One thing on the table that a press can act on, as the keyboard sees it.
struct TableItem {
    enum class Kind { Card, Stock, NewDeal, Undo, Quit };
    Kind kind = Kind::Card;
    CardNumber card = 0;   // for a card
    bool selected = false; // a card of the current selection (shown inverted)
    QRect area;            // the part a press hits, in table pixels
    int line = 0;          // 0 the toolbar, 1..6 the pyramid rows, 7 the stock and the drawn row

    // A point that a press there would hit: the middle of the area, so the
    // press never falls on the shared edge of two neighbouring strips or icons.
    QPoint pressPoint() const { return area.center(); }
    bool sameThing(const TableItem& other) const {
        return kind == other.kind && card == other.card;
    }
};

// The items of the table in reading order: line by line from the top, each
// line from left to right. This is the one place that reads the game's state
// for the keyboard and the screen reader.
std::vector<TableItem> tableItems(const Game& game);

// French names, as a screen reader speaks them.
QString cardSpokenName(CardNumber card); // "Dame de pique"
QString itemSpokenName(const TableItem& item, const Game& game);

// The keyboard focus on the table. The arrow keys move it among the table's
// items (Left and Right through the reading order, Up and Down to the nearest
// item of the line above or below); Space and Enter press the focused item at
// its press point, through the same handler as the mouse; Escape drops the
// frame. The frame is painted over the table picture, never into it, and goes
// away at the next mouse press or move on the table.
class TableFocus : public QObject {
    Q_OBJECT
  public:
    TableFocus(TableWidget* table, const Game& game);

    const Game& game() const { return game_; }
    TableWidget* table() const { return table_; }

    // The items as the table stands now.
    std::vector<TableItem> items() const { return tableItems(game_); }
    bool frameShown() const { return shown_; }
    // The focused item's index in items(), -1 when nothing is focused.
    int focusIndex() const;
    // What the last key action did, in words ("Paire retirée"), for the screen reader.
    QString announcement() const { return announcement_; }

    // Moves the focus to the nearest playable card when the focused one has
    // left the table, and takes the focused item's new area; true when the
    // frame has moved. Runs at each key and whenever the table is painted.
    bool follow();

    // Where the focus sends what a screen reader should hear (Qt's
    // accessibility by default). Qt passes nothing on while no assistive
    // technology is active, as on the headless test platform, so tests
    // listen here.
    std::function<void(QAccessibleEvent*)> notify;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool handleKey(const QKeyEvent& key);
    void moveBy(int key);
    void activate();
    void setFocusTo(const TableItem& item);
    void showFrame(bool show);
    void updateFrame();
    void frameMoved();
    void paintFrame(QPainter& painter);
    void announce(const QString& text);
    void notifyFocus();

    TableWidget* table_;
    const Game& game_;
    TableItem focused_;
    bool hasFocus_ = false;
    bool shown_ = false;
    QRect paintedRing_;
    QPoint lastPointer_{-1, -1};
    QString announcement_;
};
