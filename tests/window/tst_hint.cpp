// The hint in the real window: the menu command and the H key, the frames and
// the chance over the table picture (never in it), the words a screen reader
// hears, and that a hint is no move: the table, undo and the clock stay.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "game/cardplace.h"
#include "game/layout.h"
#include "game/rules.h"
#include "game/solver.h"
#include "paint/tablepainter.h"
#include "tests/window/windowfixture.h"
#include "window/demonstration.h"
#include "window/hintwords.h"
#include "window/mainwindow.h"
#include "window/tablefocus.h"
#include "window/tableitems.h"
#include "window/tableoverlay.h"
#include "window/tablewidget.h"

namespace {

// A window showing the table of this text; null when it could not be set up.
std::unique_ptr<MainWindow> OpenWindowOn(const char* text) {
    std::unique_ptr<MainWindow> form = OpenWindow();
    if (form)
        SetUp(*form, text);
    return QTest::currentTestFailed() ? nullptr : std::move(form);
}

TableFocus& Focus(MainWindow& form) {
    return *form.tableWidget->findChild<TableFocus*>();
}
const TableOverlay& Overlay(MainWindow& form) {
    return form.tableWidget->overlay();
}

// What a screen reader hears, into `heard`: the notification as it shows,
// with its words.
void ListenAsAScreenReader(MainWindow& form, std::vector<QString>& heard) {
    Focus(form).notify = [&heard](QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && iface &&
            iface->role() == QAccessible::Notification)
            heard.push_back(iface->text(QAccessible::Name));
    };
}

// Pixels of the screen's table that differ from the picture outside `except`
// (the signature, which lies over the table, left out).
int PixelsOffPicture(MainWindow& form, const QRegion& except = {}) {
    const QImage shown = Shown(form);
    const QImage& picture = form.painter().image();
    const QRect signature = form.signature->geometry();
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p(x, y);
            if (signature.contains(p) || except.contains(p))
                continue;
            differing += (shown.pixel(p) & 0xFFFFFF) != (picture.pixel(p) & 0xFFFFFF);
        }
    return differing;
}

// A pyramid card's whole face, in table pixels: row j, position a from the left.
QRect Cell(int a, int j) {
    return QRect(cellLeft(dealColumn(a, j)), cellTop(j), CardWidth, CardHeight);
}
// The last card of a drawn row whose last card lies in slot `slot`.
QRect RowLastCard(int slot) {
    return QRect(slotLeft(slot), RowTop, CardWidth, CardHeight);
}
QRect Stock() {
    return QRect(StockSpot.left, StockSpot.top, StockSpot.right - StockSpot.left,
                 StockSpot.bottom - StockSpot.top);
}

// The hint's frames on screen: the focus frame's yellow just outside each of
// `areas`, black just around it.
void CheckFramedOnScreen(MainWindow& form, const std::vector<QRect>& areas) {
    const QImage shown = Shown(form);
    for (const QRect& area : areas) {
        const QRect yellow = focusFrameBounds(area);
        for (const QPoint p :
             {yellow.topLeft(), yellow.bottomRight(), yellow.topRight(), yellow.bottomLeft()})
            QCOMPARE(shown.pixel(p) & 0xFFFFFF, 0xFFFF00u);
        QCOMPARE(shown.pixel(area.topLeft() - QPoint(1, 1)) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(area.bottomRight() + QPoint(1, 1)) & 0xFFFFFF, 0u);
    }
}

// The text box over the table shows on screen, lies inside the table, and
// under it the table picture is bare green but where the hint's own frames
// are: it hides no card, pile or word that it does not name.
void CheckBoxOnBareTable(MainWindow& form) {
    const TableOverlay& focus = form.tableWidget->overlay();
    const QRect box = focus.hintTextArea();
    QVERIFY(!box.isEmpty());
    QVERIFY2(QRect(0, 0, TableWidth, TableHeight).contains(box),
             qPrintable(QStringLiteral("box %1,%2 %3x%4")
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())));
    QRegion named;
    for (const QRect& area : focus.hintAreas())
        named += focusFrameBounds(area);
    const QImage& picture = form.painter().image();
    int hidden = 0;
    QPoint first;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (!named.contains(QPoint(x, y)) && picture.pixel(x, y) != TableGreen) {
                if (hidden++ == 0)
                    first = QPoint(x, y);
            }
    QVERIFY2(hidden == 0, qPrintable(QStringLiteral("%1 pixels hidden, the first at %2,%3")
                                         .arg(hidden)
                                         .arg(first.x())
                                         .arg(first.y())));
    // The box's yellow border and black inside are on screen.
    const QImage shown = Shown(form);
    QCOMPARE(shown.pixel(box.topLeft()) & 0xFFFFFF, 0xFFFF00u);
    QCOMPARE(shown.pixel(box.topLeft() + QPoint(3, 3)) & 0xFFFFFF, 0u);
}

} // namespace

class TestHint : public QObject {
    Q_OBJECT
  private slots:
    void menuAndKeyGiveTheSameHintAndChangeNothing();
    void framesAndChanceLieOverThePicture();
    void spokenAsItIsWritten_data();
    void spokenAsItIsWritten();
    void chanceIsWrittenInWholePercent_data();
    void chanceIsWrittenInWholePercent();
    void chanceTooSmallToMeasureIsSaidSo();
    void hintGoesAtTheNextKeyPressOrMove_data();
    void hintGoesAtTheNextKeyPressOrMove();
    void framesSurroundTheHintedCards_data();
    void framesSurroundTheHintedCards();
    void chanceBoxLiesOnBareTable_data();
    void chanceBoxLiesOnBareTable();
    void demonstrationPlaysTheDealToTheEnd();
    void demonstrationStopsAtOnce_data();
    void demonstrationStopsAtOnce();
    void aDemonstratedDealIsNotKeptNorCounted();

  private:
    QTemporaryDir* dir_ = nullptr;
  private slots:
    void initTestCase();
    void cleanupTestCase();
};

// The tests run in a folder of their own: a deal played would be counted in
// its Statistics file.
void TestHint::initTestCase() {
    dir_ = new QTemporaryDir;
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestHint::cleanupTestCase() {
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestHint::menuAndKeyGiveTheSameHintAndChangeNothing() {
    std::unique_ptr<MainWindow> keys = OpenWindowOn(PlayTable);
    std::unique_ptr<MainWindow> menu = OpenWindowOn(PlayTable);
    QVERIFY(keys && menu);
    const std::string before = keys->game().tableText();
    const bool clockBefore = keys->clockTimer->isActive();
    const bool undoBefore = canUndo(keys->game().table());

    keys->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keys.get()));
    QTest::keyClick(keys.get(), Qt::Key_H);
    Settle();
    menu->hintAction->trigger();
    Settle();

    TableFocus& k = Focus(*keys);
    TableFocus& m = Focus(*menu);
    const TableOverlay& ko = Overlay(*keys);
    const TableOverlay& mo = Overlay(*menu);
    QVERIFY(ko.hintShown());
    QCOMPARE(ko.hintText(), mo.hintText());
    QCOMPARE(k.announcement(), m.announcement());
    QVERIFY(ko.hintAreas() == mo.hintAreas());
    QVERIFY(!ko.hintAreas().empty());
    const QRegularExpression written(QStringLiteral("^Chance de gagner : (\\d+) %$"));
    const auto match = written.match(ko.hintText());
    QVERIFY2(match.hasMatch(), qPrintable(ko.hintText()));
    QVERIFY2(k.announcement().startsWith(QStringLiteral("Indice : ")) &&
                 k.announcement().endsWith(QStringLiteral(", chance de gagner ") +
                                           match.captured(1) + QStringLiteral(" %")),
             qPrintable(k.announcement()));
    // The chance written is that of a player who follows the hint, not the
    // share of games the rollout player won, which this table tells apart.
    const Hint expected = findHint(keys->game().table());
    QVERIFY(chancePercent(expected.chance) != chancePercent(expected.share));
    QCOMPARE(match.captured(1).toInt(), chancePercent(expected.chance));

    // A hint is no move.
    QCOMPARE(keys->game().tableText(), before);
    QCOMPARE(keys->clockTimer->isActive(), clockBefore);
    QCOMPARE(canUndo(keys->game().table()), undoBefore);
    QCOMPARE(keys->game().seconds(), std::uint16_t(0));
    QCOMPARE(keys->hintAction->shortcut(), QKeySequence(Qt::Key_H));
}

void TestHint::framesAndChanceLieOverThePicture() {
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    const QImage picture = form->painter().image().copy();
    form->hintAction->trigger();
    Settle();
    QCOMPARE(form->painter().image(), picture);
    const TableOverlay& focus = Overlay(*form);
    QRegion hint = focus.hintTextArea();
    const QImage shown = Shown(*form);
    for (const QRect& area : focus.hintAreas()) {
        // The focus frame's look: black just around the cards, yellow outside.
        const QRect yellow = focusFrameBounds(area);
        QCOMPARE(shown.pixel(yellow.topLeft()) & 0xFFFFFF, 0xFFFF00u);
        QCOMPARE(shown.pixel(yellow.bottomRight()) & 0xFFFFFF, 0xFFFF00u);
        QCOMPARE(shown.pixel(area.topLeft() - QPoint(1, 1)) & 0xFFFFFF, 0u);
        hint += yellow;
    }
    QVERIFY(PixelsOffPicture(*form, hint) == 0);
    QVERIFY(PixelsOffPicture(*form) > 0);
}

void TestHint::spokenAsItIsWritten_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("frames");
    QTest::newRow("one pair left") << "1: 7D\nrow: 6S\nstock: none\n"
                                   << "Chance de gagner : 100 %"
                                   << "Indice : Sept de carreau, pyramide, rangée 1, avec Six de "
                                      "pique, rangée, dernière carte, chance de gagner 100 %"
                                   << 2;
    QTest::newRow("a draw") << "1: 7D\nrow: -\nstock: 6S\n"
                            << "Chance de gagner : 100 %"
                            << "Indice : tirer une carte, chance de gagner 100 %" << 1;
    // Worked out by hand: one of 6S and 5C lies under 7D, the other is the
    // stock's; a 6 drawn pairs with 7D and uncovers the 5 for 8H, a 5 drawn
    // leaves 7D over the 6. Half and half, whatever goes first.
    QTest::newRow("half and half") << "1: 6S\n2: 7D KH\nrow: 8H\nstock: 5C\n"
                                   << "Chance de gagner : 50 %"
                                   << "Indice : Roi de cœur, pyramide, rangée 2, chance de "
                                      "gagner 50 %"
                                   << 1;
    // A game of deal 3,000,145 in which every game played out from here is
    // lost, and the best play wins one in twelve by drawing.
    QTest::newRow("one in twelve")
        << "1: JS\n2: 6C 7C\n3: -- -- --\n4: -- -- -- --\n5: -- -- -- -- --\n"
           "6: -- -- -- -- -- --\nrow@3: 8S 6D 4D JH 7S AH 3H 2H QC\nstock: 5H 9H KH 2S TC\n"
        << "Chance de gagner : 8 %"
        << "Indice : tirer une carte, chance de gagner 8 %" << 1;
    // The King may go, and the row is stuck behind it.
    QTest::newRow("no chance") << "1: KD\nrow: 6S 5C 7D 8H\nstock: none\n"
                               << "Plus aucune chance de gagner"
                               << "Plus aucune chance de gagner" << 0;
}

void TestHint::spokenAsItIsWritten() {
    QFETCH(QString, table);
    QFETCH(QString, written);
    QFETCH(QString, spoken);
    QFETCH(int, frames);
    std::unique_ptr<MainWindow> form = OpenWindowOn(table.toUtf8().constData());
    QVERIFY(form);
    std::vector<QString> heard;
    ListenAsAScreenReader(*form, heard);
    // Nothing is said of the chances until the player asks.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                      form->tableWidget->mapTo(form.get(), QPoint(300, 200)));
    Settle();
    QVERIFY(heard.empty());
    form->hintAction->trigger();
    Settle();
    QCOMPARE(Overlay(*form).hintText(), written);
    QCOMPARE(heard, std::vector<QString>{spoken});
    QCOMPARE(int(Overlay(*form).hintAreas().size()), frames);
}

void TestHint::chanceIsWrittenInWholePercent_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("written");
    QTest::newRow("nil") << 0.0 << "Chance de gagner : 0 %";
    QTest::newRow("rounded") << 0.234 << "Chance de gagner : 23 %";
    QTest::newRow("half up") << 0.235 << "Chance de gagner : 24 %";
    // A chance that is there, or a loss that is possible, is never hidden by rounding.
    QTest::newRow("small") << 0.001 << "Chance de gagner : 1 %";
    QTest::newRow("almost sure") << 0.999 << "Chance de gagner : 99 %";
    QTest::newRow("sure") << 1.0 << "Chance de gagner : 100 %";
}

void TestHint::chanceIsWrittenInWholePercent() {
    QFETCH(double, chance);
    QFETCH(QString, written);
    QCOMPARE(hintChanceText(chance), written);
}

// Every game played out lost, and no search finished: neither 0 % nor "no
// chance", but less than 1 %, written and spoken.
void TestHint::chanceTooSmallToMeasureIsSaidSo() {
    Hint hint;
    hint.best.kind = Move::Kind::Draw;
    hint.moves.push_back({hint.best, 0, 0});
    QVERIFY(hint.belowOnePercent() && !hint.hopeless());
    QCOMPARE(hintChanceText(hint), QStringLiteral("Chance de gagner : moins de 1 %"));
    QCOMPARE(hintSpoken(TableState{}, hint),
             QStringLiteral("Indice : tirer une carte, chance de gagner moins de 1 %"));
    // Decided by the search, a small chance is a number.
    hint.exact = true;
    hint.chance = hint.share = 0.004;
    QCOMPARE(hintChanceText(hint), QStringLiteral("Chance de gagner : 1 %"));
}

void TestHint::hintGoesAtTheNextKeyPressOrMove_data() {
    // 0 a key, 1 a press on the green, 2 a pointer move
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift") << 0 << int(Qt::Key_Shift) << int(Qt::NoModifier);
    QTest::newRow("a letter") << 0 << int(Qt::Key_A) << int(Qt::NoModifier);
    // The commands' keys go to their shortcuts, not to the table.
    QTest::newRow("F2, a new deal") << 0 << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Z, nothing to undo") << 0 << int(Qt::Key_Z) << int(Qt::ControlModifier);
    // H again: the old hint goes, the new one alone shows.
    QTest::newRow("H") << 0 << int(Qt::Key_H) << int(Qt::NoModifier);
    QTest::newRow("press") << 1 << 0 << 0;
    QTest::newRow("move") << 2 << 0 << 0;
}

void TestHint::hintGoesAtTheNextKeyPressOrMove() {
    QFETCH(int, how);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    const QPoint green = form->tableWidget->mapTo(form.get(), QPoint(300, 200));
    // The pointer comes to rest on the table; the hint comes after.
    QTest::mouseMove(form->windowHandle(), green - QPoint(3, 3));
    Settle();
    QTest::mouseMove(form->windowHandle(), green);
    Settle();
    form->hintAction->trigger();
    Settle();
    QVERIFY(Overlay(*form).hintShown());
    QVERIFY(PixelsOffPicture(*form) > 0);
    if (how == 0)
        QTest::keyClick(form->tableWidget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else if (how == 1)
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, green);
    else
        QTest::mouseMove(form->windowHandle(), green + QPoint(1, 1));
    Settle();
    if (key == Qt::Key_H) {
        const TableOverlay& focus = Overlay(*form);
        QVERIFY(focus.hintShown());
        QRegion hint = focus.hintTextArea();
        for (const QRect& area : focus.hintAreas())
            hint += focusFrameBounds(area);
        QCOMPARE(PixelsOffPicture(*form, hint), 0);
        return;
    }
    QVERIFY(!Overlay(*form).hintShown());
    QCOMPARE(PixelsOffPicture(*form), 0);
}

void TestHint::framesSurroundTheHintedCards_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<std::vector<QRect>>("cards");
    QTest::newRow("pyramid and row") << "1: 7D\nrow: 6S\nstock: none\n"
                                     << std::vector<QRect>{Cell(1, 1), RowLastCard(1)};
    QTest::newRow("two pyramid cards") << "1: 2S\n2: 7D 6S\nrow: -\nstock: JC\n"
                                       << std::vector<QRect>{Cell(1, 2), Cell(2, 2)};
    QTest::newRow("the stock") << "1: 7D\nrow: -\nstock: 6S\n" << std::vector<QRect>{Stock()};
}

// Each card of the hinted move is framed, on screen, and nothing else is.
void TestHint::framesSurroundTheHintedCards() {
    QFETCH(QString, table);
    QFETCH(std::vector<QRect>, cards);
    std::unique_ptr<MainWindow> form = OpenWindowOn(table.toUtf8().constData());
    QVERIFY(form);
    form->hintAction->trigger();
    Settle();
    QVERIFY(Overlay(*form).hintAreas() == cards);
    CheckFramedOnScreen(*form, cards);
    QRegion hint = Overlay(*form).hintTextArea();
    for (const QRect& card : cards)
        hint += focusFrameBounds(card);
    QCOMPARE(PixelsOffPicture(*form, hint), 0);
}

void TestHint::chanceBoxLiesOnBareTable_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("fresh deal") << QString();
    // The left and the right end of the bottom row, each with the row's card.
    QTest::newRow("left edge") << "1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n"
                                  "5: QS AH 2H 3H 4H\n6: 7D -- -- -- -- --\nrow: 6D\n"
                                  "removed: 5D 8D KD 9D 4D\nstock: rest\n";
    QTest::newRow("right edge") << "1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n"
                                   "5: QS AH 2H 3H 4H\n6: -- -- -- -- -- 7D\nrow: 6D\n"
                                   "removed: 5D 8D KD 9D 4D\nstock: rest\n";
    // A pair of the drawn row, first and last card, under a full pyramid.
    QTest::newRow("drawn row") << "1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n"
                                  "5: QS AH 2H 3H 4H\n6: 5H 6H 7H 8H 9H TH\nrow: 9D 2C 4D\n"
                                  "stock: rest\n";
    QTest::newRow("the stock") << "1: 7D\nrow: 2C 3C 4C\nstock: 6S JD TD 9D\n";
}

// Wherever the hinted cards lie, the chance's box hides nothing it does not name.
void TestHint::chanceBoxLiesOnBareTable() {
    QFETCH(QString, table);
    std::unique_ptr<MainWindow> form =
        table.isEmpty() ? OpenWindow() : OpenWindowOn(table.toUtf8().constData());
    QVERIFY(form);
    form->hintAction->trigger();
    Settle();
    QVERIFY(Overlay(*form).hintShown());
    QVERIFY(!Overlay(*form).hintAreas().empty());
    CheckBoxOnBareTable(*form);
}

// On a deal it can win, the demonstration frames each move before it makes
// it, a move a second, says each move as it is made, and stops at the win;
// the deal enters neither the statistics nor the best times.
void TestHint::demonstrationPlaysTheDealToTheEnd() {
    std::unique_ptr<MainWindow> form = OpenWindowOn("1: 7D\nrow: 2C\nstock: 6S JH\n");
    QVERIFY(form);
    std::vector<QString> heard;
    ListenAsAScreenReader(*form, heard);
    Demonstration& demo = *form->demonstration();
    form->demonstrationAction->trigger();
    QVERIFY(demo.running());
    // The first move, a draw, is framed and not yet made.
    QVERIFY(Overlay(*form).hintAreas() == std::vector<QRect>{Stock()});
    QCOMPARE(form->game().stockCount(), 2);
    Settle();
    CheckFramedOnScreen(*form, {Stock()});
    QTRY_COMPARE_WITH_TIMEOUT(form->game().stockCount(), 1, Demonstration::FramedMs + 300);
    QVERIFY(!Overlay(*form).hintShown());
    QTRY_VERIFY_WITH_TIMEOUT(!demo.running(), 8 * Demonstration::MoveMs);
    QVERIFY(isWon(form->game().table()));
    // Draw, pair, draw, pair: each heard as it was made, and the win.
    QVERIFY2(heard.size() >= 4, qPrintable(QString::number(heard.size())));
    QVERIFY2(heard.front().startsWith(QStringLiteral("Carte tirée : ")), qPrintable(heard.front()));
    int pairs = 0;
    for (const QString& said : heard)
        pairs += said.startsWith(QStringLiteral("Paire retirée : "));
    QCOMPARE(pairs, 2);
    QVERIFY2(heard.back().contains(QStringLiteral("Partie gagnée")), qPrintable(heard.back()));
    // No best-times dialog came up, and nothing was counted.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!QFile::exists(QStringLiteral("BestTime")));
    QVERIFY(!QFile::exists(QStringLiteral("Statistics")));
    QVERIFY(form->dealDemonstrated());
}

void TestHint::demonstrationStopsAtOnce_data() {
    QTest::addColumn<int>("key"); // 0 for a mouse press on the green
    QTest::newRow("a letter") << int(Qt::Key_A);
    QTest::newRow("Space, which would press the focused card") << int(Qt::Key_Space);
    QTest::newRow("F2, which would deal anew") << int(Qt::Key_F2);
    QTest::newRow("mouse press") << 0;
}

// A key or a press stops the demonstration at once, does nothing else, and
// the table stays as it stood, the player's to go on.
void TestHint::demonstrationStopsAtOnce() {
    QFETCH(int, key);
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    Demonstration& demo = *form->demonstration();
    const std::string start = form->game().tableText();
    form->demonstrationAction->trigger();
    QVERIFY(demo.running());
    // One move made, the next framed.
    QTRY_VERIFY_WITH_TIMEOUT(form->game().tableText() != start, 2 * Demonstration::MoveMs);
    QTRY_VERIFY_WITH_TIMEOUT(Overlay(*form).hintShown(), 2 * Demonstration::MoveMs);
    const std::string standing = form->game().tableText();
    if (key == 0)
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->tableWidget->mapTo(form.get(), QPoint(300, 200)));
    else
        QTest::keyClick(form->tableWidget, Qt::Key(key));
    QVERIFY(!demo.running());
    QVERIFY(!Overlay(*form).hintShown());
    QTest::qWait(2 * Demonstration::MoveMs);
    QCOMPARE(form->game().tableText(), standing);
    QCOMPARE(PixelsOffPicture(*form), 0);
    // The player goes on: a key works again.
    form->hintAction->trigger();
    Settle();
    QVERIFY(Overlay(*form).hintShown());
}

// Closed after a demonstration, the deal is not kept for later (it is no game
// of the player's) and counts nothing; the same deal replayed counts again.
void TestHint::aDemonstratedDealIsNotKeptNorCounted() {
    QFile::remove(QStringLiteral("Statistics"));
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    const std::string start = form->game().tableText();
    form->demonstrationAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->game().tableText() != start, 2 * Demonstration::MoveMs);
    QTest::keyClick(form->tableWidget, Qt::Key_A); // stops it
    QVERIFY(!form->demonstration()->running());
    form->close();
    QVERIFY(!QFile::exists(QStringLiteral("Partie")));
    QVERIFY(!QFile::exists(QStringLiteral("Statistics")));

    form = OpenWindow();
    QVERIFY(form);
    form->demonstrationAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->game().tableText() != start, 2 * Demonstration::MoveMs);
    QTest::keyClick(form->tableWidget, Qt::Key_A);
    form->replayAction->trigger();
    const QPoint stock = toQRect(StockArea).center();
    form->press(stock.x(), stock.y()); // the player draws
    QCOMPARE(int(form->game().table().drawnCount), 1);
    form->close();
    QVERIFY(QFile::exists(QStringLiteral("Partie"))); // a game of the player's again
    QFile::remove(QStringLiteral("Partie"));
    QFile::remove(QStringLiteral("Statistics"));
}

QTEST_MAIN(TestHint)
#include "tst_hint.moc"
