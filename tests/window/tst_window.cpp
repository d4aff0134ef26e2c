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
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/players.h"
#include "besttime/bestfile.h"
#include "besttime/besttimesdialog.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/dealnumberdialog.h"
#include "dialogs/gamehelpdialog.h"
#include "dialogs/keysdialog.h"
#include "dialogs/rulesdialog.h"
#include "game/rules.h"
#include "keptdeal/keptdeal.h"
#include "paint/tablepainter.h"
#include "statistics/statisticsdialog.h"
#include "statistics/statsfile.h"
#include "tests/filestore/filefixtures.h"
#include "window/mainwindow.h"
#include "window/tablefocus.h"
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

// What comes up modally while `action` runs: each message box's text, or
// another window's class name, each handed to `inspect` and closed with Enter
// as it shows.
QStringList toldDuring(const std::function<void()>& action,
                       const std::function<void(QWidget*)>& inspect = {}) {
    QStringList told;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            told << box->text();
        else
            told << QString::fromLatin1(modal->metaObject()->className());
        if (inspect)
            inspect(modal);
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    poll.start();
    action();
    settle();
    return told;
}

// The file code's calls, of which every `call` ("open" of the statistics
// file, "pwrite") fails with `error`.
class RefusingCalls : public FileCalls {
  public:
    QString call;
    int error = EIO;
    int open(const char* path, int flags, mode_t mode) override {
        if (call == "open" && QByteArray(path).contains("Statistics")) {
            errno = error;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }
    ssize_t pwrite(int fd, const void* from, size_t size, off_t at) override {
        if (call == "pwrite") {
            errno = error;
            return -1;
        }
        return FileCalls::pwrite(fd, from, size, at);
    }
};

Statistics statisticsOnDisk() {
    return loadStatisticsFile(StatisticsFileName).statistics;
}

} // namespace

Q_DECLARE_METATYPE(Statistics)

class TestWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowAsDesigned();
    void menuAsDesigned();
    void f2DealsAgainAndStopsTheClock();
    void chosenDealIsTheSameDealEachTime();
    void replayGivesTheFreshDealBack();
    void dealNumberDialogAsDesigned();
    void dealNumberDialogRefusesWhatIsNoNumber_data();
    void dealNumberDialogRefusesWhatIsNoNumber();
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
    void winIsOnDiskWhileTheBestTimesAreOpen();
    void aLookAtTheStatisticsCountsNothing();
    void statisticsFailureToldOnceAtTheDealsEnd_data();
    void statisticsFailureToldOnceAtTheDealsEnd();
    void aSlowSaveElsewhereLosesNoDeal();
    void aWinOverAFileNotTheGamesIsKept();
    // Before the test that leaves a watcher of dialogs running after it.
    void resumeGivesTheKeptDealBackExactly();
    void keptDealCountsWhenItEnds_data();
    void keptDealCountsWhenItEnds();
    void keptFileNotTheGamesIsLeftAlone_data();
    void keptFileNotTheGamesIsLeftAlone();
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
    form_ = new MainWindow(3);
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
    QCOMPARE(captions, (QStringList{"&Fichier",
                                    "&Donne",
                                    "&Rejouer la donne",
                                    "Re&prendre la partie",
                                    "&Choisir une donne...",
                                    "&Annuler",
                                    "&Indice",
                                    "Dém&onstration",
                                    "-",
                                    "&Meilleurs Temps...",
                                    "&Statistiques...",
                                    "-",
                                    "&Quitter",
                                    "Affic&hage",
                                    "Taille &normale",
                                    "Taille &double",
                                    "Taille &triple",
                                    "-",
                                    "&Ajuster à la fenêtre",
                                    "&Aide",
                                    "&Règles...",
                                    "Le &Jeu...",
                                    "&Clavier...",
                                    "-",
                                    "A &Propos..."}));
    // The menu shows each command's key, and the keys dialog lists them all.
    QCOMPARE(form_->dealAction->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(form_->undoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(form_->hintAction->shortcut(), QKeySequence(Qt::Key_H));
    QStringList listed;
    for (const GameKey& key : gameKeys())
        listed << key.keys.split(QStringLiteral(", "));
    for (QAction* menu : form_->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (!item->shortcut().isEmpty())
                QVERIFY2(listed.contains(item->shortcut().toString(QKeySequence::NativeText)),
                         qPrintable(item->text() + " is not in the keys dialog"));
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

namespace {
// Deal 12345 as it lies dealt.
constexpr const char* Deal12345 =
    "1: 6S\n2: 9S 6C\n3: 9C AC TD\n4: KH 8C 7H TH\n5: 2H 5D 8H 3H QH\n"
    "6: 7C 8D 3D 9D 9H 4D\n"
    "row: -\n"
    "stock: 4H JD QC TC 3C AH JH 8S 5H JC 4C TS KC AD 3S 7D 6H AS "
    "KD QS 4S 2D 5C KS 5S QD 2S 7S 6D JS 2C\n"
    "drawn 0, removed 0, selected 0\n";

// Types `text` into the dialog of "Choisir une donne..." and confirms it with
// Enter; `check` looks at the dialog first. The dialog is closed with
// Annuler when Enter left it open.
void chooseDeal(MainWindow& form, const QString& text,
                std::function<void(DealNumberDialog*)> check = {}) {
    QTimer::singleShot(20, [&form, text, check] {
        auto* dialog = qobject_cast<DealNumberDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("numberField"));
        field->setText(text);
        if (check)
            check(dialog);
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        (void)form;
    });
    form.chooseDealAction->trigger();
    settle();
}

// Presses the middle of a place, as a player would.
void pressPlace(MainWindow& form, const CardPlace& p) {
    press(form, (p.left + p.right) / 2, (p.top + p.bottom) / 2);
}

// A move of the table made by presses.
void makeMove(MainWindow& form, const Move& m) {
    if (m.kind == Move::Kind::Draw) {
        press(form, 30, 380);
        return;
    }
    // A covered row card shows only its strip.
    auto at = [&](const CardPlace& p) {
        CardPlace strip = p;
        if (p.slot != 0 && p.slot != form.game().table().rowLast)
            strip.right = p.left + RowStrip;
        pressPlace(form, strip);
    };
    at(m.first);
    if (m.kind == Move::Kind::Pair)
        at(m.second);
}

// The cards the stock gave, in order, while `play` made moves of the table.
QStringList drawsWhile(MainWindow& form,
                       const std::function<Move(const std::vector<Move>&)>& choose,
                       int movesToMake) {
    QStringList drawn;
    for (int i = 0; i < movesToMake; ++i) {
        std::vector<Move> list;
        for (const Move& m : moves(form.game().table()))
            if (m.kind != Move::Kind::Undo)
                list.push_back(m);
        if (list.empty())
            break;
        const Move m = choose(list);
        makeMove(form, m);
        if (m.kind == Move::Kind::Draw) {
            const TableState& t = form.game().table();
            drawn << QString::fromStdString(cardName(t.drawRow[t.rowLast].card));
        }
    }
    return drawn;
}

// The greedy player's move: the first pair or King of the table, else a draw.
std::optional<Move> greedyMove(const TableState& table) {
    const std::vector<Move> list = players::forwardMoves(table);
    return list.empty() ? std::nullopt : std::optional<Move>(list.front());
}

// A deal the greedy player wins, from `from` on, and its moves: a line of
// play a kept deal can be won by after resuming.
struct WonLine {
    DealNumber number = 0;
    std::vector<Move> moves;
};
WonLine greedyWin(DealNumber from) {
    for (DealNumber n = from;; ++n) {
        players::Seat seat(n);
        WonLine line{n, {}};
        while (const std::optional<Move> m = greedyMove(seat.game.table())) {
            line.moves.push_back(*m);
            players::make(seat.game, *m);
            if (isWon(seat.game.table()))
                return line;
        }
    }
}

std::unique_ptr<MainWindow> openWindow(DealNumber first) {
    auto form = std::make_unique<MainWindow>(first);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    settle();
    return form;
}

void putStatistics(const Statistics& statistics) {
    QVERIFY(!saveFile(StatisticsFileName, statisticsFormat(),
                      [&](std::string_view) { return writeStatistics(statistics); }));
}
} // namespace

// Deal 12345, chosen twice and played differently, lies the same each time,
// and its stock gives the same cards whatever was removed before.
void TestWindow::chosenDealIsTheSameDealEachTime() {
    MainWindow& form = *form_;
    chooseDeal(form, QStringLiteral("12345"));
    QCOMPARE(form.game().dealNumber(), DealNumber(12345));
    QCOMPARE(form.game().tableText(), std::string(Deal12345));
    const QImage dealt = form.painter().image().copy();
    // Draws only.
    const QStringList drawsFirst = drawsWhile(
        form, [](const std::vector<Move>& list) { return list.back(); }, 8);

    chooseDeal(form, QStringLiteral("12345"));
    QCOMPARE(form.game().tableText(), std::string(Deal12345));
    QCOMPARE(form.painter().image(), dealt);
    // Every King and pair first, a draw only when there is none.
    const QStringList drawsThen = drawsWhile(
        form, [](const std::vector<Move>& list) { return list.front(); }, 40);
    QVERIFY2(form.game().table().removedCount >= 4, "the second play removed cards");
    QCOMPARE(drawsThen.mid(0, drawsFirst.size()), drawsFirst);
    QCOMPARE(drawsFirst, (QStringList{"4H", "JD", "QC", "TC", "3C", "AH", "JH", "8S"}));
}

// "Rejouer la donne" after ten moves: the deal as it was dealt, on the table
// and on the screen, the clock at 0 and stopped, nothing selected or to undo.
void TestWindow::replayGivesTheFreshDealBack() {
    MainWindow& form = *form_;
    chooseDeal(form, QStringLiteral("12345"));
    const TableState fresh = form.game().table();
    const QImage dealt = form.painter().image().copy();
    // Pairs and Kings first; the last move leaves a card selected.
    drawsWhile(
        form, [](const std::vector<Move>& list) { return list.front(); }, 10);
    press(form, 30, 380);
    pressPlace(form, form.game().table().playable[0]);
    form.tick();
    QVERIFY(form.game().table().removedCount > 0);
    QVERIFY(form.clockTimer->isActive());

    form.replayAction->trigger();
    settle();
    QCOMPARE(form.game().dealNumber(), DealNumber(12345));
    QVERIFY(form.game().table() == fresh);
    QCOMPARE(int(form.game().table().selectionCount), 0);
    QVERIFY(!canUndo(form.game().table()));
    QCOMPARE(int(form.game().seconds()), 0);
    QVERIFY(!form.clockTimer->isActive());
    QCOMPARE(form.painter().image(), dealt);
    // The same draws as the fresh deal's.
    QCOMPARE(drawsWhile(
                 form, [](const std::vector<Move>& list) { return list.back(); }, 3),
             (QStringList{"4H", "JD", "QC"}));
}

// Opened from the menu: the current deal's number, selected, so that typing
// replaces it; Escape or Annuler deal nothing.
void TestWindow::dealNumberDialogAsDesigned() {
    MainWindow& form = *form_;
    press(form, 30, 380);
    const TableState before = form.game().table();
    QString caption, label, field, selected, reason;
    bool okOn = false, fieldFocused = false;
    QTimer::singleShot(20, [&] {
        auto* dialog = qobject_cast<DealNumberDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("numberField"));
        caption = dialog->windowTitle();
        label = dialog->findChild<QLabel*>(QStringLiteral("captionLabel"))->text();
        field = edit->text();
        selected = edit->selectedText();
        fieldFocused = dialog->focusWidget() == edit;
        reason = dialog->findChild<QLabel*>(QStringLiteral("reasonLabel"))->text();
        okOn = dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    form.chooseDealAction->trigger();
    settle();
    QCOMPARE(caption, QStringLiteral("Choisir une donne"));
    QCOMPARE(label, QStringLiteral("Numéro de la donne :"));
    QCOMPARE(field, QStringLiteral("3"));
    QCOMPARE(selected, QStringLiteral("3"));
    QVERIFY(fieldFocused);
    QVERIFY(reason.isEmpty());
    QVERIFY(okOn);
    QVERIFY(form.game().table() == before);
}

void TestWindow::dealNumberDialogRefusesWhatIsNoNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("letters") << "abc"
                             << "Un numéro de donne ne s'écrit qu'en chiffres.";
    QTest::newRow("a sign") << "-5"
                            << "Un numéro de donne ne s'écrit qu'en chiffres.";
    QTest::newRow("a blank inside") << "12 345"
                                    << "Un numéro de donne ne s'écrit qu'en chiffres.";
    QTest::newRow("nothing") << ""
                             << "Tapez un numéro de 1 à 2147483647.";
    QTest::newRow("zero") << "0"
                          << "Le numéro va de 1 à 2147483647.";
    QTest::newRow("one past the last") << "2147483648"
                                       << "Le numéro va de 1 à 2147483647.";
    QTest::newRow("eleven digits") << "99999999999"
                                   << "Le numéro va de 1 à 2147483647.";
    QTest::newRow("twenty digits") << "99999999999999999999"
                                   << "Le numéro va de 1 à 2147483647.";
}

// What is not a deal's number cannot be confirmed: OK is off, one line says
// why, Enter does nothing, and nothing is dealt.
void TestWindow::dealNumberDialogRefusesWhatIsNoNumber() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    MainWindow& form = *form_;
    press(form, 30, 380);
    const TableState before = form.game().table();
    const DealNumber number = form.game().dealNumber();
    QString shown;
    bool okOn = true;
    int lines = 0;
    chooseDeal(form, typed, [&](DealNumberDialog* dialog) {
        auto* why = dialog->findChild<QLabel*>(QStringLiteral("reasonLabel"));
        shown = why->text();
        lines = why->height() / why->fontMetrics().lineSpacing();
        okOn = dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled();
        QVERIFY2(why->fontMetrics().horizontalAdvance(shown) <= why->width(), "on one line");
        QCOMPARE(
            dialog->findChild<QLineEdit*>(QStringLiteral("numberField"))->accessibleDescription(),
            shown);
    });
    QCOMPARE(shown, reason);
    QCOMPARE(lines, 1);
    QVERIFY(!okOn);
    QCOMPARE(form.game().dealNumber(), number);
    QVERIFY(form.game().table() == before);
    // The largest number is one.
    chooseDeal(form, QStringLiteral("2147483647"));
    QCOMPARE(form.game().dealNumber(), LastDealNumber);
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
    form.replayAction->trigger();
    QCOMPARE(heard, (QStringList{"Drew", "DrawUndone", "Nothing", "Nothing", "Dealt", "Replayed"}));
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
        for (QLineEdit* figure : dialog->figureLabels)
            shown << figure->text();
    });
    form.statisticsAction->trigger();
    QCOMPARE(shown, (QStringList{"2", "1", "50 %", "1", "1", "0 : 42"}));
}

void TestWindow::leavingAPlayedDealLosesIt_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("played"); // a draw before leaving
    for (const char* how : {"F2", "Rejouer la donne", "quit icon", "Quitter", "close box"}) {
        QTest::addRow("%s after a draw", how) << QString(how) << true;
        QTest::addRow("%s unplayed", how) << QString(how) << false;
    }
}

// Dealing over a played deal counts it lost once (the streak ends); every way
// of closing the window keeps it in Partie instead, uncounted; a deal never
// played counts nothing and writes nothing.
void TestWindow::leavingAPlayedDealLosesIt() {
    QFETCH(QString, how);
    QFETCH(bool, played);
    MainWindow& form = *form_;
    const Statistics before{5, 3, 2, 3, 300};
    QVERIFY(!saveFile(StatisticsFileName, statisticsFormat(),
                      [&](std::string_view) { return writeStatistics(before); }));
    const QByteArray bytes = [] {
        QFile file(QStringLiteral("Statistics"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (played)
        press(form, 30, 380);
    if (how == "F2") {
        QTest::keyClick(&form, Qt::Key_F2);
    } else if (how == "Rejouer la donne") {
        form.replayAction->trigger();
    } else if (how == "quit icon") {
        press(form, 580, 30);
        QTRY_VERIFY(!form.isVisible());
    } else if (how == "Quitter") {
        form.quitAction->trigger();
    } else {
        form.close();
    }
    const bool closed = !form.isVisible();
    const TableState left = form.game().table();
    form.close(); // and closed at last, as the program ends
    QVERIFY(!form.isVisible());
    const Statistics after = loadStatisticsFile(StatisticsFileName).statistics;
    const bool kept = played && closed;
    const KeptDealRead partie = loadKeptDealFile(KeptDealFileName);
    QCOMPARE(partie.kept.has_value(), kept);
    if (kept) {
        QVERIFY(partie.kept->table == left);
        QCOMPARE(partie.kept->number, DealNumber(3));
    }
    const Statistics expected = kept     ? Statistics{6, 3, 2, 3, 300}
                                : played ? Statistics{6, 3, 0, 3, 300}
                                         : before;
    QCOMPARE(after.played, expected.played);
    QCOMPARE(after.currentStreak, expected.currentStreak);
    QVERIFY(after == expected);
    if (!played) {
        QFile file(QStringLiteral("Statistics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
}

// A win over a BestTime that is not the game's leaves the file alone and is
// told once; the wins are kept and, once the file is moved away, written as
// the window closes.
void TestWindow::aWinOverAFileNotTheGamesIsKept() {
    MainWindow& form = *form_;
    const QByteArray notes = "Appeler Anne\n";
    putFileBytes(QStringLiteral("BestTime"), notes);
    const auto win = [&](std::uint16_t seconds, const QString& name) -> QStringList {
        if (!form.game().setUpFromText("row: 6H 7C\nstock: none").empty())
            return {QStringLiteral("the table was not set up")};
        form.game().repaintTable();
        form.game().setSeconds(seconds);
        press(form, 100, 380);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^best times: not saved to .*"));
        return toldDuring([&] { press(form, 170, 380); },
                          [&](QWidget* modal) {
                              if (auto* dialog = qobject_cast<BestTimesDialog*>(modal))
                                  QTest::keyClicks(dialog->focusWidget(), name);
                          });
    };
    const QStringList first = win(42, QStringLiteral("Anne"));
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0], QStringLiteral("BestTimesDialog"));
    QVERIFY(first[1].startsWith(QStringLiteral("BestTime n'est pas un fichier de Trézelle")));
    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(win(50, QStringLiteral("Bob")), QStringList{"BestTimesDialog"}); // told once
    QCOMPARE(fileBytes(QStringLiteral("BestTime")), notes);

    QVERIFY(QFile::rename(QStringLiteral("BestTime"), QStringLiteral("notes.txt")));
    form.close();
    const BestFileRead read = loadBestTableFile(BestTimeFileName);
    QCOMPARE(read.state, FileState::Whole);
    QCOMPARE(QString::fromStdString(read.table[0].name), QStringLiteral("Anne"));
    QCOMPARE(int(read.table[0].seconds), 42);
    QCOMPARE(QString::fromStdString(read.table[1].name), QStringLiteral("Bob"));
    QCOMPARE(int(read.table[1].seconds), 50);
    QCOMPARE(fileBytes(QStringLiteral("notes.txt")), notes);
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

// A played deal closed with the close box comes back through "Reprendre la
// partie" in a window started on another deal: the same table (stock order,
// selection and undo record), the same picture (the discard pile's backs
// too), the clock at its seconds and stopped, undo as it was; and the file
// goes.
void TestWindow::resumeGivesTheKeptDealBackExactly() {
    MainWindow& form = *form_;
    QVERIFY(!form.resumeAction->isEnabled());
    for (int i = 0; i < 14; ++i)
        makeMove(form, *greedyMove(form.game().table()));
    form.undo(); // a draw taken back lays one more back on the discard pile
    for (int i = 0; i < 61; ++i)
        form.tick();
    const TableState& t = form.game().table();
    pressPlace(form, t.playable[6].card != 0 ? t.playable[6] : t.playable[0]); // waits
    QVERIFY(form.game().discardBacks() > form.game().table().removedCount);
    const TableState left = form.game().table();
    const QImage picture = form.painter().image();
    form.close();
    QVERIFY(statisticsOnDisk() == (Statistics{1, 0, 0, 0, 0})); // played, not lost

    std::unique_ptr<MainWindow> again = openWindow(7);
    QVERIFY(again);
    QCOMPARE(again->game().dealNumber(), DealNumber(7)); // the start is a new deal
    QVERIFY(again->game().table() != left);
    QVERIFY(again->resumeAction->isEnabled());
    again->resumeAction->trigger();
    settle();
    QCOMPARE(again->game().dealNumber(), DealNumber(3));
    QVERIFY(again->game().table() == left);
    QCOMPARE(int(again->game().seconds()), 61);
    QVERIFY(!again->clockTimer->isActive());
    QCOMPARE(again->painter().image(), picture);
    QVERIFY(!QFile::exists(QStringLiteral("Partie")));
    QVERIFY(!again->resumeAction->isEnabled());
    QVERIFY2(again->focus()->announcement().startsWith(QStringLiteral(
                 "Partie reprise. Donne numéro 3 ; 45 cartes restantes ; Pyramide : ")),
             qPrintable(again->focus()->announcement()));

    // Play goes on as it would have: undo, then the next moves.
    for (int i = 0; i < 3; ++i) {
        form.undo();
        again->undo();
        QVERIFY(again->game().table() == form.game().table());
    }
    for (int i = 0; i < 4; ++i) {
        const std::optional<Move> m = greedyMove(form.game().table());
        QVERIFY(m);
        makeMove(form, *m);
        makeMove(*again, *m);
        QVERIFY(again->game().table() == form.game().table());
    }
    QCOMPARE(again->painter().image(), form.painter().image());
    QVERIFY(again->clockTimer->isActive()); // the next press started it
    QVERIFY(statisticsOnDisk() == (Statistics{1, 0, 0, 0, 0}));
}

void TestWindow::keptDealCountsWhenItEnds_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<Statistics>("expected");
    // Before: 5 played, 3 won, a streak of 2. The kept deal counted played.
    QTest::newRow("won after resuming") << "won" << Statistics{6, 4, 3, 3, 300 + 25};
    QTest::newRow("dealt over after resuming") << "F2" << Statistics{6, 3, 0, 3, 300};
    QTest::newRow("closed again after resuming") << "close" << Statistics{6, 3, 2, 3, 300};
    QTest::newRow("replaced by a newer kept deal") << "replaced" << Statistics{7, 3, 0, 3, 300};
    QTest::newRow("resumed over a played deal") << "over played" << Statistics{7, 3, 0, 3, 300};
    QTest::newRow("resumed over an unplayed deal")
        << "over unplayed" << Statistics{6, 3, 2, 3, 300};
}

// A deal kept at close counts when it ends: won after resuming (with every
// second, before and after), lost when dealt over, kept again when closed
// again, lost when a newer kept deal replaces it; resuming over a played
// deal loses that one as a new deal would.
void TestWindow::keptDealCountsWhenItEnds() {
    QFETCH(QString, path);
    QFETCH(Statistics, expected);
    putStatistics({5, 3, 2, 3, 300});
    const WonLine line = greedyWin(20);
    QVERIFY(line.moves.size() > 3);
    {
        std::unique_ptr<MainWindow> first = openWindow(line.number);
        QVERIFY(first);
        for (std::size_t i = 0; i + 3 < line.moves.size(); ++i)
            makeMove(*first, line.moves[i]);
        for (int i = 0; i < 20; ++i)
            first->tick();
        first->close();
    }
    QVERIFY(statisticsOnDisk() == (Statistics{6, 3, 2, 3, 300}));
    std::unique_ptr<MainWindow> second = openWindow(line.number + 1);
    QVERIFY(second);
    if (path == "replaced" || path == "over played")
        makeMove(*second, *greedyMove(second->game().table()));
    if (path == "replaced") {
        second->close();
        QCOMPARE(loadKeptDealFile(KeptDealFileName).kept->number, line.number + 1);
    } else {
        second->resume();
        QCOMPARE(second->game().dealNumber(), line.number);
    }
    if (path == "won") {
        for (int i = 0; i < 5; ++i)
            second->tick();
        makeMove(*second, line.moves[line.moves.size() - 3]);
        makeMove(*second, line.moves[line.moves.size() - 2]);
        toldDuring([&] { makeMove(*second, line.moves.back()); }); // the best times open
        QVERIFY(isWon(second->game().table()));
        const BestFileRead best = loadBestTableFile(BestTimeFileName);
        QCOMPARE(int(best.table[0].seconds), 25);
    } else if (path == "F2") {
        QTest::keyClick(second.get(), Qt::Key_F2);
    } else if (path == "close") {
        second->close();
        QVERIFY(loadKeptDealFile(KeptDealFileName).kept);
    }
    settle();
    const Statistics after = statisticsOnDisk();
    QCOMPARE(after.played, expected.played);
    QCOMPARE(after.won, expected.won);
    QCOMPARE(after.currentStreak, expected.currentStreak);
    QCOMPARE(after.winSeconds, expected.winSeconds);
    QVERIFY(after == expected);
}

void TestWindow::keptFileNotTheGamesIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("notes") << QByteArray("Appeler Anne\n");
    QTest::newRow("a card twice") << QByteArray("Trezelle kept deal\ndeal 3\nseconds 5\n"
                                                "discard backs 0\ncounted played yes\n"
                                                "pyramid 1: KS\npyramid 2: KS KS\n");
}

// A Partie the game did not write: the item stays greyed, resuming changes
// nothing, and closing on a played deal does not write over it but says so;
// the deal counts lost, as it could not be kept.
void TestWindow::keptFileNotTheGamesIsLeftAlone() {
    QFETCH(QByteArray, bytes);
    putFileBytes(QStringLiteral("Partie"), bytes);
    std::unique_ptr<MainWindow> form = openWindow(7);
    QVERIFY(form);
    QVERIFY(!form->resumeAction->isEnabled());
    const TableState fresh = form->game().table();
    form->resume();
    QVERIFY(form->game().table() == fresh);
    press(*form, 30, 380); // a draw
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^kept deal: not saved to Partie: .*"));
    const QStringList told = toldDuring([&] { form->close(); });
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(QStringLiteral("Partie n'est pas un fichier de Trézelle")),
             qPrintable(told[0]));
    QCOMPARE(fileBytes(QStringLiteral("Partie")), bytes);
    QVERIFY(statisticsOnDisk() == (Statistics{1, 0, 0, 0, 0}));
}

// The statistics' win is in the file at the winning move: while the winner
// types a name, a kill (a power cut, the desktop crashing) leaves it counted.
void TestWindow::winIsOnDiskWhileTheBestTimesAreOpen() {
    MainWindow& form = *form_;
    press(form, 30, 380); // a draw: played
    QCOMPARE(form.game().setUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().repaintTable();
    form.game().setSeconds(42);
    press(form, 100, 380);
    std::optional<Statistics> whileOpen;
    const QStringList shown = toldDuring([&] { press(form, 170, 380); }, // the last pair
                                         [&](QWidget*) { whileOpen = statisticsOnDisk(); });
    QCOMPARE(shown, QStringList{"BestTimesDialog"});
    QVERIFY(whileOpen);
    QVERIFY(*whileOpen == (Statistics{1, 1, 1, 1, 42}));
    QVERIFY(statisticsOnDisk() == (Statistics{1, 1, 1, 1, 42}));
}

// Opening Statistiques in the middle of a deal, and closing it without
// erasing, changes nothing of how the deal counts.
void TestWindow::aLookAtTheStatisticsCountsNothing() {
    MainWindow& form = *form_;
    press(form, 30, 380); // a draw: played
    QCOMPARE(toldDuring([&] { form.statisticsAction->trigger(); }),
             QStringList{"StatisticsDialog"});
    press(form, 30, 380); // another draw of the same deal
    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(statisticsOnDisk() == (Statistics{1, 0, 0, 0, 0}));
}

void TestWindow::statisticsFailureToldOnceAtTheDealsEnd_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason"); // as the Statistiques dialog says it
    QTest::addColumn<QString>("message");
    const QString notSaved =
        QStringLiteral("Les statistiques n'ont pas pu être enregistrées dans Statistics : %1.");
    QTest::newRow("a folder in the way")
        << "folder"
        << "ce n'est pas un fichier" << notSaved.arg("ce n'est pas un fichier");
    QTest::newRow("access refused") << "refused"
                                    << "accès refusé" << notSaved.arg("accès refusé");
    QTest::newRow("disk full") << "full"
                               << "disque plein" << notSaved.arg("disque plein");
    QTest::newRow("a notes file")
        << "notes"
        << "ce n'est pas un fichier de Trézelle"
        << "Statistics n'est pas un fichier de Trézelle : la partie n'y a pas été comptée. "
           "Déplacez ce fichier ailleurs ; les parties sont gardées et seront comptées ensuite.";
}

// A statistics save that fails is told once in the session, in a message at
// the end of the deal whose change it could not write, never during a move or
// after a look; the Statistiques dialog shows the figures with what was not
// kept, and says why. Once the file can be written, nothing is lost.
void TestWindow::statisticsFailureToldOnceAtTheDealsEnd() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    MainWindow& form = *form_;
    RefusingCalls calls;
    form.setFileCalls(calls);
    const QByteArray notes = "lait\npain\n";
    if (what == "folder") {
        QVERIFY(QDir().mkdir(QStringLiteral("Statistics")));
    } else if (what == "notes") {
        QFile file(QStringLiteral("Statistics"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notes);
    } else {
        QVERIFY(!recordInStatisticsFile(std::vector<StatisticsChange>{}, StatisticsFileName));
        calls.call = what == "refused" ? "open" : "pwrite";
        calls.error = what == "refused" ? EACCES : ENOSPC;
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^statistics: not saved to Statistics"));
    QCOMPARE(toldDuring([&] { press(form, 30, 380); }), QStringList()); // in the middle of a deal
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^statistics: not saved to Statistics"));
    QCOMPARE(toldDuring([&] { QTest::keyClick(&form, Qt::Key_F2); }), QStringList{message});

    // The next deal fails too, and is not told again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^statistics: not saved to Statistics"));
    press(form, 30, 380);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^statistics: not saved to Statistics"));
    QCOMPARE(toldDuring([&] { form.dealAction->trigger(); }), QStringList());

    // A look: the dialog, and nothing told after it.
    QStringList shown;
    QString note;
    const QStringList looked = toldDuring([&] { form.statisticsAction->trigger(); },
                                          [&](QWidget* modal) {
                                              auto* dialog = qobject_cast<StatisticsDialog*>(modal);
                                              if (!dialog || !dialog->notKeptLabel)
                                                  return;
                                              for (QLineEdit* figure : dialog->figureLabels)
                                                  shown << figure->text();
                                              note = dialog->notKeptLabel->text();
                                          });
    QCOMPARE(looked, QStringList{"StatisticsDialog"});
    QCOMPARE(shown, (QStringList{"2", "0", "0 %", "0", "0", "-"}));
    QVERIFY(!form.game().table().drawnCount); // the deal dealt last, not played
    QCOMPARE(note,
             QStringLiteral("Ces chiffres n'ont pas pu être enregistrés dans Statistics : %1.")
                 .arg(reason));
    if (what == "notes")
        QCOMPARE(fileBytes(QStringLiteral("Statistics")), notes);

    // The file put right, the next save writes every deal kept in memory.
    if (what == "folder")
        QVERIFY(QDir().rmdir(QStringLiteral("Statistics")));
    else if (what == "notes")
        QVERIFY(QFile::remove(QStringLiteral("Statistics")));
    calls.call.clear();
    const int drawn = form.game().table().drawnCount;
    press(form, 30, 380);
    QCOMPARE(int(form.game().table().drawnCount), drawn + 1);
    QCOMPARE(fileBytes(QStringLiteral("Statistics")),
             asBytes(writeStatistics(Statistics{3, 0, 0, 0, 0})));
}

// Another window's save held inside the folder's lock longer than this
// window waits (a slow disk): this window's deal is kept, not written without
// the lock, and goes into the file with its next save, beside the other's.
void TestWindow::aSlowSaveElsewhereLosesNoDeal() {
    MainWindow& form = *form_;
    FileCalls calls;
    calls.setLockPatience(std::chrono::milliseconds(200));
    form.setFileCalls(calls);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t other = ::fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        // The other window: its save syncs for a second, inside the lock.
        struct SlowSync : FileCalls {
            int ready = -1;
            int fdatasync(int fd) override {
                if (ready >= 0) {
                    char byte = 1;
                    (void)!::write(ready, &byte, 1);
                    ready = -1;
                    ::usleep(1000 * 1000);
                }
                return FileCalls::fdatasync(fd);
            }
        } slow;
        slow.ready = ready[1];
        const bool failed =
            recordInStatisticsFile({StatisticsChange::Kind::Played}, StatisticsFileName, slow)
                .has_value();
        ::_exit(failed ? 1 : 0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1)); // the other is inside the lock
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^statistics: not saved to Statistics: "
                                                          "une autre fenêtre du jeu écrit"));
    QCOMPARE(toldDuring([&] { press(form, 30, 380); }), QStringList());
    int status = 0;
    QCOMPARE(::waitpid(other, &status, 0), other);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
    QVERIFY(statisticsOnDisk() == (Statistics{1, 0, 0, 0, 0})); // the other's deal only
    // The next save, the deal's end: this window's deal and its loss go in, and
    // nothing is told, as nothing was lost.
    QCOMPARE(toldDuring([&] { QTest::keyClick(&form, Qt::Key_F2); }), QStringList());
    QVERIFY(statisticsOnDisk() == (Statistics{2, 0, 0, 0, 0}));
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
