#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "game/outcome.h"
#include "window/tableitems.h"
#include "window/tableoverlay.h"

class Game;
class QAccessibleEvent;
class QKeyEvent;
class TableWidget;

// The keyboard focus on the table. The arrow keys move it among the table's
// items (tableitems.h; Left and Right through the reading order, Up and Down
// to the nearest item of the line above or below); Space and Enter press the
// focused item at its press point, through the same handler as the mouse;
// Escape drops the frame. The frame is the table overlay's (tableoverlay.h),
// over the table picture, never in it, and goes away at the next mouse press
// or move on the table, as a hint on show does.
class TableFocus : public QObject {
    Q_OBJECT
  public:
    TableFocus(TableWidget* table, const Game& game);

    const Game& game() const { return game_; }
    TableWidget* table() const { return table_; }

    // The items as the table stands now.
    std::vector<TableItem> items() const;
    bool frameShown() const { return shown_; }
    // The focus frame as it is painted; no outer rectangle when none shows.
    FocusFrame frame() const;
    // The focused item's index in items(), -1 when nothing is focused.
    int focusIndex() const;
    bool hasFocusOn(const TableItem& item) const { return hasFocus_ && focused_.sameThing(item); }
    // What the last operation did, in words ("Roi retiré : Roi de cœur"), for the screen reader.
    QString announcement() const { return announcement_; }
    // Says `text` to the screen reader: the table's notification shows with
    // it, which a screen reader speaks at once (with Qt 6.8 and later, Qt's
    // announcement too). Any part of the window may call it.
    void announce(const QString& text);

    // The table changed by an operation (a press, a deal, an undo from the
    // menu or Ctrl+Z): the screen reader's objects follow the items, the focus
    // follows its item, or a neighbour when it left the table, and what the
    // operation did is announced.
    void tableChanged(const Outcome& outcome);
    // Moves the focus to the nearest playable card when the focused one has
    // left the table, and takes the focused item's new area; true when the
    // frame has moved.
    bool follow();
    // The item the focus is on, or would move to by follow(), as the table
    // stands now; changes nothing, so that a screen reader's question never
    // moves the focus nor lights an icon. Empty when nothing is focused.
    std::optional<TableItem> followedItem() const;

    // A hint on show, drawn by the table's overlay like the focus frame: a
    // frame around each of `areas` with `text` beside them on bare table
    // (hintplace.h), or the text alone when there is no area. `spoken` goes
    // to the screen reader as the keyboard's announcements do (nothing when
    // empty). The hint goes at the next key, press or move on the table, or
    // when the table changes.
    void showHint(const std::vector<QRect>& areas, const QString& text, const QString& spoken);
    void clearHint();

    // Asks the window to show what changed; called after each key or pointer
    // event the focus handled.
    std::function<void()> showChanges;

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
    void notifyFocus();
    // What the frame around `area` must leave clear: the items outside it
    // and the signature.
    std::vector<QRect> keepClearOf(const QRect& area) const;

    TableWidget* table_;
    const Game& game_;
    TableItem focused_;
    bool hasFocus_ = false;
    bool shown_ = false;
    QPoint lastPointer_{-1, -1};
    QString announcement_;
    bool litIcon_ = false; // the focused icon shows its highlight and caption
    // The kind of item a key pressed, for the words of its outcome; a card
    // for the mouse, as a press there says nothing when nothing changed.
    TableItem::Kind pressed_ = TableItem::Kind::Card;
};
