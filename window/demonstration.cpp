/*
 * Plays the deal with one single-shot timer that alternates between two steps: showNext() gets a
 * move from findHint() and frames it, makeMove() plays it through presses on the table, and
 * moveShown_ tells the timeout which of them is due. An event filter on the whole application ends
 * the run at a key or mouse press. The run ends through stop(), called by the filter, by
 * showNext() when nothing is left to play, or from outside.
 */
#include "window/demonstration.h"

#include <QApplication>
#include <QKeyEvent>

#include "game/layout.h"
#include "game/solver.h"
#include "window/hintwords.h"
#include "window/mainwindow.h"
#include "window/tablefocus.h"
#include "window/tablewidget.h"

Demonstration::Demonstration(MainWindow& window) : QObject(&window), window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { moveShown_ ? makeMove() : showNext(); });
}

Demonstration::~Demonstration() {
    if (running_ || swallowKey_ != 0)
        qApp->removeEventFilter(this);
}

void Demonstration::start() {
    if (running_)
        return;
    running_ = true;
    // A key still held since the last stop has kept the filter installed.
    if (swallowKey_ == 0)
        qApp->installEventFilter(this);
    showNext();
}

void Demonstration::stop() {
    if (!running_)
        return;
    running_ = false;
    moveShown_ = false;
    timer_.stop();
    window_.focus()->clearHint();
    window_.showTableChanges();
    // When a key ended the run, the filter has to stay until that key is released; eventFilter()
    // removes it then.
    if (swallowKey_ == 0)
        qApp->removeEventFilter(this);
    emit stopped();
}

void Demonstration::showNext() {
    const TableState& table = window_.game().table();
    const Hint hint = findHint(table);
    if (isWon(table) || !hint.hasMove()) {
        stop();
        return;
    }
    next_ = hint.best;
    // Framed as a hint is, with its chance; the move itself is what is spoken.
    window_.focus()->showHint(moveAreas(table, next_), hintChanceText(hint), QString());
    window_.showTableChanges();
    moveShown_ = true;
    timer_.start(FramedMs);
}

void Demonstration::makeMove() {
    moveShown_ = false;
    window_.focus()->clearHint();
    auto pressAt = [this](const CardPlace& p) {
        window_.press((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    };
    switch (next_.kind) {
    case Move::Kind::Pair:
        // The pair is one move: the selection of its first card is not
        // reported, so that the screen reader says only the pair removed.
        window_.game().press((next_.first.left + next_.first.right) / 2,
                             (next_.first.top + next_.first.bottom) / 2);
        pressAt(next_.second);
        break;
    case Move::Kind::King:
        pressAt(next_.first);
        break;
    case Move::Kind::Draw:
        window_.press((StockSpot.left + StockSpot.right) / 2,
                      (StockSpot.top + StockSpot.bottom) / 2);
        break;
    case Move::Kind::Undo:
        break;
    }
    // The press can open a message box with its own event loop, where a key may stop the run;
    // without this test the timer would start again after stop(). The wait is 1000 - 500 = 500 ms,
    // so frames come one second apart.
    if (running_)
        timer_.start(MoveMs - FramedMs);
}

bool Demonstration::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A release does not stop the run: it may belong to the key that started it. A shortcut
        // key arrives first as ShortcutOverride, which stops the run; its KeyPress then finds
        // running_ false but still matches swallowKey_, and is swallowed too.
        if (running_ && event->type() != QEvent::KeyRelease) {
            // Stops at once; the key does nothing else, not even a shortcut.
            swallowKey_ = key;
            stop();
        }
        if (key != swallowKey_)
            return QObject::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyRelease) {
            swallowKey_ = 0;
            // If the run was started again while the key was down, the filter is still needed.
            if (!running_)
                qApp->removeEventFilter(this);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!running_)
            break;
        stop();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
