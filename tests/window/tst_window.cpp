// The main window with real widgets: its frame and menu, the deal and the
// clock by command, the dialogs it opens, the win, and quitting.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "besttime/besttimesdialog.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/gamehelpdialog.h"
#include "dialogs/rulesdialog.h"
#include "paint/tablepainter.h"
#include "statistics/statisticsdialog.h"
#include "statistics/statsfile.h"
#include "window/mainwindow.h"
#include "window/tablewidget.h"

namespace {

// Runs `check` on the modal dialog once it shows, then closes it with Enter.
void whenModalShows(std::function<void(QWidget*)> check, int tries = 100) {
    QTimer::singleShot(20, [check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && tries > 0)
            return whenModalShows(check, tries - 1);
        check(modal);
        if (modal)
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
}

// Lets the event loop run until nothing is pending: queued events handled and
// the screen repainted, as it is between two events of the real program.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A press at table point (x, y) through the window, as the platform delivers
// it: the widget under the point takes it (the signature over the table's
// quit spot, say), and the screen is repainted after it.
void press(MainWindow& form, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint inWindow = form.tableWidget->mapTo(&form, QPoint(x, y));
    QTest::mouseClick(form.windowHandle(), button, {}, inWindow);
    settle();
}
// A press handed to the table widget itself, leaving what it queued pending,
// to see what the press does before the event loop runs on (the platform's
// delivery of a press runs the loop).
void pressOnly(MainWindow& form, int x, int y) {
    QTest::mouseClick(form.tableWidget, Qt::LeftButton, {}, QPoint(x, y));
}
void move(MainWindow& form, int x, int y) {
    QTest::mouseMove(form.windowHandle(), form.tableWidget->mapTo(&form, QPoint(x, y)));
    settle();
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowAsDesigned();
    void menuAsDesigned();
    void f2DealsAgainAndStopsTheClock();
    void switchingTheClockOnDoesNotRestartItsSecond();
    void bestTimesCommandStopsTheClockAndWritesNothing();
    void failedSaveIsToldAfterTheDialog_data();
    void failedSaveIsToldAfterTheDialog();
    void infoDialogsLeaveTheClockRunning_data();
    void infoDialogsLeaveTheClockRunning();
    void winOpensTheBestTimesRanked();
    void anyButtonPresses();
    void everyOperationReportsWhatItDid();
    void signatureTakesPressesThere();
    void quittingClosesTheWindow();
    void statisticsFollowThePlay();
    void leavingAPlayedDealLosesIt_data();
    void leavingAPlayedDealLosesIt();
    void quitOnAWonTableShowsNoDialog();
    void tableChangesReachTheScreen_data();
    void tableChangesReachTheScreen();

  private:
    QTemporaryDir* dir_ = nullptr;
    MainWindow* form_ = nullptr;
};

void TestWindow::init() {
    // Each test in an empty folder, where the best-times file goes.
    dir_ = new QTemporaryDir;
    QVERIFY(QDir::setCurrent(dir_->path()));
    form_ = new MainWindow(std::make_unique<ClockSeededRandom>(3));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    settle(); // each test starts with nothing left to paint
}

void TestWindow::cleanup() {
    delete form_;
    form_ = nullptr;
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestWindow::windowAsDesigned() {
    MainWindow& form = *form_;
    QCOMPARE(form.windowTitle(), QStringLiteral("Trézelle"));
    QCOMPARE(form.frameGeometry(), QRect(0, 0, 640, 480));
    QCOMPARE(form.tableWidget->size(), QSize(633, 433));
    QCOMPARE(form.tableWidget->mapTo(form.centralWidget(), QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(form.signature->geometry(), QRect(608, 8, 16, 83));
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(!form.clockTimer->isActive()); // the first deal switched it off
    QCOMPARE(form.clockTimer->interval(), 1000);

    // The table as the deal painted it is what the widget shows.
    const QImage shown = form.tableWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, form.painter().image());
}

void TestWindow::menuAsDesigned() {
    QStringList captions;
    for (QAction* menu : form_->menuBar()->actions()) {
        captions << menu->text();
        for (QAction* item : menu->menu()->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    QCOMPARE(captions, (QStringList{"&Fichier", "&Donne", "&Annuler", "&Indice", "Dém&onstration",
                                    "-", "&Meilleurs Temps...", "&Statistiques...", "-", "&Quitter",
                                    "&Aide", "&Règles...", "Le &Jeu...", "-", "A &Propos..."}));
    QCOMPARE(form_->dealAction->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(form_->hintAction->shortcut(), QKeySequence(Qt::Key_H));
}

void TestWindow::f2DealsAgainAndStopsTheClock() {
    MainWindow& form = *form_;
    press(form, 30, 380); // draw from the stock: the clock starts
    QVERIFY(form.clockTimer->isActive());
    QCOMPARE(int(form.game().table().drawnCount), 1);
    form.game().setSeconds(99);
    form.tick();

    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(!form.clockTimer->isActive());
    QCOMPARE(int(form.game().table().drawnCount), 0);
    QCOMPARE(int(form.game().seconds()), 0);
    QCOMPARE(form.game().checkInvariants(), std::string());
    // The clock's area is clear again and the row area empty.
    const QImage& table = form.painter().image();
    for (int y = 20; y < 40; ++y)
        for (int x = 185; x < 240; ++x)
            QCOMPARE(table.pixel(x, y), TableGreen);
    QCOMPARE(table.pixel(120, 380), TableGreen);
}

void TestWindow::switchingTheClockOnDoesNotRestartItsSecond() {
    MainWindow& form = *form_;
    press(form, 300, 300);
    QVERIFY(form.clockTimer->isActive());
    QTest::qWait(600);
    const int left = form.clockTimer->remainingTime();
    press(form, 300, 300);
    QVERIFY(form.clockTimer->isActive());
    QVERIFY2(form.clockTimer->remainingTime() <= left,
             qPrintable(QString::number(form.clockTimer->remainingTime())));
}

void TestWindow::bestTimesCommandStopsTheClockAndWritesNothing() {
    MainWindow& form = *form_;
    press(form, 300, 300);
    form.game().setSeconds(40);
    bool shown = false;
    whenModalShows([&](QWidget* modal) {
        shown = qobject_cast<BestTimesDialog*>(modal) != nullptr;
        QVERIFY(!form.clockTimer->isActive());
    });
    form.bestTimesAction->trigger();
    QVERIFY(shown);
    QVERIFY(!form.clockTimer->isActive());
    // Only looked at: no file is made.
    QVERIFY(!QFile::exists(QStringLiteral("BestTime")));

    // The next press starts the clock again from where it stood.
    press(form, 300, 300);
    QVERIFY(form.clockTimer->isActive());
    QCOMPARE(int(form.game().seconds()), 40);
}

void TestWindow::failedSaveIsToldAfterTheDialog_data() {
    QTest::addColumn<bool>("win"); // else a look from the menu
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("a win not saved") << true << true
                                     << "Le meilleur temps n'a pas pu être enregistré dans "
                                        "BestTime : ce n'est pas un fichier.";
    QTest::newRow("a win saved") << true << false << "";
    QTest::newRow("a look") << false << true << "";
}

// When the best-times dialog closes without keeping the win, a message box
// says so, naming the file and the reason; a save that went well, or had
// nothing to write, says nothing.
void TestWindow::failedSaveIsToldAfterTheDialog() {
    QFETCH(bool, win);
    QFETCH(bool, folderInTheWay);
    QFETCH(QString, message);
    MainWindow& form = *form_;
    if (folderInTheWay)
        QVERIFY(QDir().mkdir(QStringLiteral("BestTime")));
    if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^best times: not saved to .*/BestTime: "));
    bool dialogShown = false;
    bool watched = false;
    QString told;
    whenModalShows([&](QWidget* modal) {
        dialogShown = qobject_cast<BestTimesDialog*>(modal) != nullptr;
        // Then whatever comes up after the dialog, if anything does.
        whenModalShows(
            [&](QWidget* next) {
                if (auto* box = qobject_cast<QMessageBox*>(next)) {
                    told = box->text();
                    QCOMPARE(box->icon(), QMessageBox::Warning);
                    QCOMPARE(box->windowTitle(), QStringLiteral("Meilleurs Temps"));
                } else if (next) {
                    told = QStringLiteral("another window: ") + next->metaObject()->className();
                }
                watched = true;
            },
            25);
    });
    if (win) {
        QCOMPARE(form.game().setUpFromText("row: 6H 7C\nstock: none"), std::string());
        form.game().repaintTable();
        press(form, 100, 380);
        press(form, 170, 380); // 6 + 7: the win
    } else {
        form.bestTimesAction->trigger();
    }
    QVERIFY(dialogShown);
    QTRY_VERIFY(watched);
    QCOMPARE(told, message);
}

void TestWindow::infoDialogsLeaveTheClockRunning_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("rules") << 0;
    QTest::newRow("game help") << 1;
    QTest::newRow("about") << 2;
}

void TestWindow::infoDialogsLeaveTheClockRunning() {
    QFETCH(int, which);
    MainWindow& form = *form_;
    press(form, 300, 300);
    const std::uint16_t before = form.game().seconds();
    bool rightKind = false;
    whenModalShows([&](QWidget* modal) {
        rightKind = which == 0   ? qobject_cast<RulesDialog*>(modal) != nullptr
                    : which == 1 ? qobject_cast<GameHelpDialog*>(modal) != nullptr
                                 : qobject_cast<AboutDialog*>(modal) != nullptr;
        QVERIFY(form.clockTimer->isActive());
        // Ticks go on while the dialog is open.
        QTRY_VERIFY_WITH_TIMEOUT(form.game().seconds() > before, 3000);
    });
    QAction* commands[] = {form.rulesAction, form.gameHelpAction, form.aboutAction};
    commands[which]->trigger();
    QVERIFY(rightKind);
    QVERIFY(form.clockTimer->isActive());
    QVERIFY(form.game().seconds() > before);
}

void TestWindow::winOpensTheBestTimesRanked() {
    MainWindow& form = *form_;
    // One pair before the end: 6H and 7C in the drawn row.
    QCOMPARE(form.game().setUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().repaintTable();
    form.game().setSeconds(42);
    press(form, 100, 380); // the first card's strip
    QCOMPARE(int(form.game().table().selectionCount), 1);

    bool ranked = false;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<BestTimesDialog*>(modal);
        QVERIFY(dialog);
        ranked = dialog->wonRank() == 1;
        QVERIFY(!form.clockTimer->isActive());
        QVERIFY(!dialog->nameEdits[0]->isReadOnly());
        QVERIFY(dialog->nameEdits[1]->isReadOnly());
        QCOMPARE(dialog->focusWidget(), dialog->nameEdits[0]);
        QTest::keyClicks(dialog->nameEdits[0], QStringLiteral("H"));
        dialog->nameEdits[0]->insert(QStringLiteral("élène")); // QTest types ASCII only
    });
    press(form, 170, 380); // the last card: 6 + 7
    QVERIFY(ranked);
    QCOMPARE(int(form.game().table().removedCount), 52);
    QFile file(QStringLiteral("BestTime"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("         H\xE9l\xE8ne 42\r\n"));
}

void TestWindow::anyButtonPresses() {
    press(*form_, 30, 380, Qt::RightButton);
    QCOMPARE(int(form_->game().table().drawnCount), 1);
    press(*form_, 30, 380, Qt::MiddleButton);
    QCOMPARE(int(form_->game().table().drawnCount), 2);
}

// Presses, the menu's deal and undo and Ctrl+Z each hand their outcome on,
// for the keyboard's focus and whoever else listens.
void TestWindow::everyOperationReportsWhatItDid() {
    MainWindow& form = *form_;
    QStringList heard;
    connect(&form, &MainWindow::played,
            [&](const Outcome& outcome) { heard << outcomeKindName(outcome.kind); });
    press(form, 30, 380); // the stock
    form.undoAction->trigger();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier); // nothing left to undo
    press(form, 300, 200);                                  // a covered card: nothing a press takes
    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(heard, (QStringList{"Drew", "DrawUndone", "Nothing", "Nothing", "Dealt"}));
}

void TestWindow::signatureTakesPressesThere() {
    // The signature lies over the right end of the quit spot (x 608..610) and
    // takes the presses there, which do nothing: the window stays open and
    // the clock stays off.
    press(*form_, 609, 20);
    QTest::qWait(50); // a close would be queued after the press
    QVERIFY(form_->isVisible());
    QVERIFY(!form_->clockTimer->isActive());
    // Just left of it, the quit spot closes the window.
    press(*form_, 607, 20);
    QTRY_VERIFY(!form_->isVisible());
}

void TestWindow::quittingClosesTheWindow() {
    pressOnly(*form_, 580, 30); // the quit spot: the window closes after the press
    QVERIFY(form_->isVisible());
    QTRY_VERIFY(!form_->isVisible());

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->quitAction->trigger();
    QVERIFY(!form_->isVisible());
}

// A draw plays the deal, F2 leaves it lost, a win through the window counts
// with its time, and the menu's dialog shows the figures; a won table dealt
// again counts nothing more.
void TestWindow::statisticsFollowThePlay() {
    MainWindow& form = *form_;
    const auto figures = [] {
        const Statistics s = loadStatisticsFile(StatisticsFileName).statistics;
        return QList<quint64>{s.played, s.won, s.currentStreak, s.longestStreak, s.winSeconds};
    };
    QTest::keyClick(&form, Qt::Key_F2); // dealt again, never played
    QVERIFY(!QFile::exists(QStringLiteral("Statistics")));
    press(form, 30, 380); // a draw
    QCOMPARE(figures(), (QList<quint64>{1, 0, 0, 0, 0}));
    form.undoAction->trigger();
    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(figures(), (QList<quint64>{1, 0, 0, 0, 0}));

    QCOMPARE(form.game().setUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().repaintTable();
    form.game().setSeconds(42);
    press(form, 100, 380);
    whenModalShows([](QWidget* modal) { QVERIFY(qobject_cast<BestTimesDialog*>(modal)); });
    press(form, 170, 380); // the last pair
    QCOMPARE(figures(), (QList<quint64>{2, 1, 1, 1, 42}));
    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(figures(), (QList<quint64>{2, 1, 1, 1, 42}));

    QStringList shown;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<StatisticsDialog*>(modal);
        QVERIFY(dialog);
        for (QLabel* figure : dialog->figureLabels)
            shown << figure->text();
    });
    form.statisticsAction->trigger();
    QCOMPARE(shown, (QStringList{"2", "1", "50 %", "1", "1", "0 : 42"}));
}

void TestWindow::leavingAPlayedDealLosesIt_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("played"); // a draw before leaving
    for (const char* how : {"F2", "quit icon", "Quitter", "close box"}) {
        QTest::addRow("%s after a draw", how) << QString(how) << true;
        QTest::addRow("%s unplayed", how) << QString(how) << false;
    }
}

// Every way of leaving a played deal counts it lost once (the streak ends);
// leaving a deal never played counts nothing and writes nothing.
void TestWindow::leavingAPlayedDealLosesIt() {
    QFETCH(QString, how);
    QFETCH(bool, played);
    MainWindow& form = *form_;
    const Statistics before{5, 3, 2, 3, 300};
    QVERIFY(!saveFile(
        StatisticsFileName, MaxStatisticsFileBytes,
        [&](std::string_view, std::size_t atLeast) { return writeStatistics(before, atLeast); }));
    const QByteArray bytes = [] {
        QFile file(QStringLiteral("Statistics"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (played)
        press(form, 30, 380);
    if (how == "F2") {
        QTest::keyClick(&form, Qt::Key_F2);
    } else if (how == "quit icon") {
        press(form, 580, 30);
        QTRY_VERIFY(!form.isVisible());
    } else if (how == "Quitter") {
        form.quitAction->trigger();
    } else {
        form.close();
    }
    form.close(); // and closed at last, as the program ends
    QVERIFY(!form.isVisible());
    const Statistics after = loadStatisticsFile(StatisticsFileName).statistics;
    const Statistics expected = played ? Statistics{6, 3, 0, 3, 300} : before;
    QCOMPARE(after.played, expected.played);
    QCOMPARE(after.currentStreak, expected.currentStreak);
    QVERIFY(after == expected);
    if (!played) {
        QFile file(QStringLiteral("Statistics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
}

void TestWindow::quitOnAWonTableShowsNoDialog() {
    MainWindow& form = *form_;
    QCOMPARE(form.game().setUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().repaintTable();
    press(form, 100, 380);
    whenModalShows([](QWidget*) {}); // the win's own dialog, closed at once
    press(form, 170, 380);
    QCOMPARE(int(form.game().table().removedCount), 52);

    // Every press on the won table runs the win step again; the one on the
    // quit icon closes the window after it and shows no dialog, not even for
    // an instant.
    struct ShowWatch : QObject {
        QStringList shown;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
                shown << watched->metaObject()->className();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    whenModalShows([](QWidget*) {}); // should one show, the test ends instead of waiting
    pressOnly(form, 580, 30);
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.shown, QStringList());
}

// What the screen shows of the table after an event: the window's backing
// store as the platform hands it out, once the pending repaints are done.
QImage ShownTable(MainWindow& form) {
    QCoreApplication::processEvents();
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    const QRect area(form.tableWidget->mapTo(&form, QPoint(0, 0)), form.tableWidget->size());
    return shot.copy(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel, outside the signature that lies over the table, where the
// screen differs from the table picture; empty when there is none.
QString FirstStalePixel(const QImage& shown, const QImage& table) {
    const QRect signature = toQRect(SignatureArea);
    for (int y = 0; y < table.height(); ++y)
        for (int x = 0; x < table.width(); ++x)
            if (!signature.contains(x, y) && shown.pixel(x, y) != table.pixel(x, y))
                return QStringLiteral("(%1, %2)").arg(x).arg(y);
    return {};
}

// Every change to the table picture reaches the screen: the window repaints
// the region that the painter recorded, so an event whose change was left out
// of it would leave stale pixels on screen.
void TestWindow::tableChangesReachTheScreen_data() {
    QTest::addColumn<int>("event");
    QTest::newRow("clock tick") << 0;
    QTest::newRow("hover caption on") << 1;
    QTest::newRow("hover caption off") << 5;
    QTest::newRow("press on a card") << 2;
    QTest::newRow("draw from the stock") << 3;
    QTest::newRow("undo by menu") << 4;
}

void TestWindow::tableChangesReachTheScreen() {
    QFETCH(int, event);
    MainWindow& form = *form_;
    if (event == 5)
        move(form, 590, 35); // the quit icon's caption shows
    QCOMPARE(FirstStalePixel(ShownTable(form), form.painter().image()), QString());
    const QImage before = form.painter().image().copy();
    switch (event) {
    case 0:
        form.game().setSeconds(599); // "10 : 00", wider than the times before it
        form.tick();
        break;
    case 1:
        move(form, 585, 30); // onto the quit icon: its caption
        break;
    case 5:
        move(form, 301, 201); // off again
        break;
    case 2: {
        const CardPlace& card = form.game().table().playable[0];
        press(form, (card.left + card.right) / 2, (card.top + card.bottom) / 2);
        break;
    }
    case 3:
        press(form, 30, 380);
        break;
    case 4:
        press(form, 30, 380);
        form.undoAction->trigger();
        break;
    }
    QVERIFY(form.painter().image() != before); // the event did change the table
    const QString stale = FirstStalePixel(ShownTable(form), form.painter().image());
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("stale on screen at ") + stale));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
