// The hint in the real window: the menu command and the H key, the frames and
// the chance over the table picture (never in it), the words a screen reader
// hears, and that a hint is no move: the table, undo and the clock stay.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "game/rules.h"
#include "game/solver.h"
#include "paint/tablepainter.h"
#include "tests/window/windowfixture.h"
#include "window/hintwords.h"
#include "window/mainwindow.h"
#include "window/tablefocus.h"
#include "window/tableitems.h"
#include "window/tableoverlay.h"
#include "window/tablewidget.h"

namespace {

// The Queen of spades uncovered, 5H 6H 7H in the bottom row, 8H 9H KH in the
// drawn row: 5H + 8H, 6H + 7H and the King can all go.
const char* const Table = "1: 2S\n"
                          "2: 3S 4S\n"
                          "3: 5S 6S 7S\n"
                          "4: 8S 9S TS JS\n"
                          "5: QS AH 2H 3H 4H\n"
                          "6: -- -- 5H -- 6H 7H\n"
                          "row: 8H 9H KH\n"
                          "removed: 5D 8D KD\n"
                          "stock: rest\n";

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
    void hintGoesAtTheNextKeyPressOrMove_data();
    void hintGoesAtTheNextKeyPressOrMove();
};

void TestHint::menuAndKeyGiveTheSameHintAndChangeNothing() {
    std::unique_ptr<MainWindow> keys = OpenWindowOn(Table);
    std::unique_ptr<MainWindow> menu = OpenWindowOn(Table);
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
    std::unique_ptr<MainWindow> form = OpenWindowOn(Table);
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
                                   << "Indice : Sept de carreau avec Six de pique, chance de "
                                      "gagner 100 %"
                                   << 2;
    QTest::newRow("a draw") << "1: 7D\nrow: -\nstock: 6S\n"
                            << "Chance de gagner : 100 %"
                            << "Indice : tirer une carte, chance de gagner 100 %" << 1;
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
    // What a screen reader hears: the notification as it shows, with its words.
    Focus(*form).notify = [&](QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && iface &&
            iface->role() == QAccessible::Notification)
            heard.push_back(iface->text(QAccessible::Name));
    };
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

void TestHint::hintGoesAtTheNextKeyPressOrMove_data() {
    QTest::addColumn<int>("how"); // 0 a key, 1 a press on the green, 2 a pointer move
    QTest::newRow("key") << 0;
    QTest::newRow("press") << 1;
    QTest::newRow("move") << 2;
}

void TestHint::hintGoesAtTheNextKeyPressOrMove() {
    QFETCH(int, how);
    std::unique_ptr<MainWindow> form = OpenWindowOn(Table);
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
        QTest::keyClick(form->tableWidget, Qt::Key_Shift);
    else if (how == 1)
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, green);
    else
        QTest::mouseMove(form->windowHandle(), green + QPoint(1, 1));
    Settle();
    QVERIFY(!Overlay(*form).hintShown());
    QCOMPARE(PixelsOffPicture(*form), 0);
}

QTEST_MAIN(TestHint)
#include "tst_hint.moc"
