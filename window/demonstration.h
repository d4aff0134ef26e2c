#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "game/rules.h"

class MainWindow;

// The game plays the deal on the table itself, by the hint's moves, one a
// second: each move is framed as a hint a moment before it is made, through
// the same operations as the player's (so a screen reader hears each move as
// it is made). It runs until the deal is won, no move is left, or the player
// presses a key or a mouse button anywhere in the program: it then stops at
// once, that key or press does nothing else, and the table is the player's.
class Demonstration : public QObject {
    Q_OBJECT
  public:
    explicit Demonstration(MainWindow& window);
    ~Demonstration() override;

    void start();
    void stop();
    bool running() const { return running_; }

    // How long a move stays framed before it is made, and the time from one
    // move to the next.
    static constexpr int FramedMs = 500;
    static constexpr int MoveMs = 1000;

  signals:
    void stopped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Frames the next move, or ends when there is none.
    void showNext();
    // Makes the framed move.
    void makeMove();

    MainWindow& window_;
    QTimer timer_;
    bool running_ = false;
    bool moveShown_ = false;
    Move next_;
    int swallowKey_ = 0; // the key that stopped the demonstration, until it is released
};
