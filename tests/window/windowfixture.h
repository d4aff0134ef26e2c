#pragma once

// The real window for the tests that play in it: opened, shown and active,
// set up from a table's text form and painted whole, and the table as the
// screen shows it.

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "game/random.h"
#include "paint/tablepainter.h"
#include "window/mainwindow.h"
#include "window/tablewidget.h"

// The table the window tests play on: three pyramid cells gone from the
// bottom row, so the Queen of spades above them is uncovered; 5H 6H 7H in the
// bottom row and 8H 9H KH in the drawn row, so 5H + 8H, 6H + 7H and the King
// can all go.
//   reading order: Donne Annuler Quitter | QS | 5H 6H 7H | stock 8H 9H KH
inline const char* const PlayTable = "1: 2S\n"
                                     "2: 3S 4S\n"
                                     "3: 5S 6S 7S\n"
                                     "4: 8S 9S TS JS\n"
                                     "5: QS AH 2H 3H 4H\n"
                                     "6: -- -- 5H -- 6H 7H\n"
                                     "row: 8H 9H KH\n"
                                     "removed: 5D 8D KD\n"
                                     "stock: rest\n";

// Lets the event loop run until nothing is pending: the screen repainted, as
// it is between two events of the real program.
inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A window with reproducible deals, shown and active; null when the screen
// would not show it.
inline std::unique_ptr<MainWindow> OpenWindow() {
    auto form = std::make_unique<MainWindow>(3);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Sets the table up and paints it whole, as after a repaint of the table.
inline void SetUp(MainWindow& form, const char* text) {
    QCOMPARE(form.game().setUpFromText(text), std::string());
    form.painter().fillTable();
    form.game().drawToolbar();
    form.game().repaintTable();
    form.painter().takeChangedRegion();
    form.tableWidget->update();
    // The tests start with nothing left to paint: a frame that no event
    // repaints must stay off the screen.
    Settle();
}

// The table as the screen shows it: the window's backing store, once the
// pending repaints are done.
inline QImage Shown(MainWindow& form) {
    QCoreApplication::processEvents();
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    const QRect table(form.tableWidget->mapTo(&form, QPoint(0, 0)), form.tableWidget->size());
    return shot.copy(table).toImage().convertToFormat(QImage::Format_RGB32);
}
