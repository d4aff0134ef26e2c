// Playing from the keyboard in the real window: the focus among the table's
// items, Space and Enter as presses, the frame over the table picture, Ctrl+Z,
// and what a screen reader is told through Qt's accessibility interface.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <vector>

#include "paint/tablepainter.h"
#include "tests/window/windowfixture.h"
#include "window/mainwindow.h"
#include "window/tableaccessible.h"
#include "window/tablefocus.h"
#include "window/tablewidget.h"

namespace {

constexpr int ToolbarBottom = 82; // below the icons and their captions

// Three pyramid cells gone from the bottom row, so the Queen of spades above
// them is uncovered; three cards in the drawn row, the King last.
//   reading order: Donne Annuler Quitter | QS | 5H 6H 7H | stock 8H 9H KH
const char* const Table = "1: 2S\n"
                          "2: 3S 4S\n"
                          "3: 5S 6S 7S\n"
                          "4: 8S 9S TS JS\n"
                          "5: QS AH 2H 3H 4H\n"
                          "6: -- -- 5H -- 6H 7H\n"
                          "row: 8H 9H KH\n"
                          "removed: 5D 8D KD\n"
                          "stock: JC rest\n";

// What a screen reader would have been told.
struct Heard {
    QAccessible::Event type;
    QString name; // of the child the event is about, or the table's description
};
std::vector<Heard> heard;

// A focus on an item, with its name; a notification shown, with its words.
void Listen(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface)
        return;
    if (event->type() == QAccessible::Focus && iface->role() != QAccessible::Pane)
        heard.push_back({event->type(), iface->text(QAccessible::Name)});
    else if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
        heard.push_back({event->type(), iface->text(QAccessible::Name)});
}

// A name without where the card lies ("Six de cœur, pyramide, rangée 6" is
// "Six de cœur"), for the tests that follow cards rather than places.
QString Short(QString name) {
    static const QRegularExpression where(QStringLiteral(
        ", (pyramide, rangée \\d|rangée, (première|avant-dernière|dernière) carte)"));
    return name.remove(where);
}

QAccessibleInterface* TableInterface(MainWindow& form) {
    return QAccessible::queryAccessibleInterface(form.tableWidget);
}

// The name of the item in the focus frame, without where it lies; "" when no
// frame shows.
QString Focused(MainWindow& form) {
    QAccessibleInterface* focus = TableInterface(form)->focusChild();
    return focus ? Short(focus->text(QAccessible::Name)) : QString();
}

// A key on the table, and the repaint the event loop does after it.
void Key(MainWindow& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form.tableWidget, key, modifiers);
    Settle();
}

// A press or a pointer move at table point `at` through the window, as the
// platform delivers it to the widget under the point, and the repaint after it.
void Press(MainWindow& form, QPoint at) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.tableWidget->mapTo(&form, at));
    Settle();
}
void Move(MainWindow& form, QPoint at) {
    QTest::mouseMove(form.windowHandle(), form.tableWidget->mapTo(&form, at));
    Settle();
}

// Brings the frame to the item with this name, through the reading order.
bool FocusOn(MainWindow& form, const QString& name) {
    if (Focused(form).isEmpty())
        Key(form, Qt::Key_Right);
    for (int i = 0; i < 20 && Focused(form) != name; ++i)
        Key(form, Qt::Key_Right);
    return Focused(form) == name;
}

// How many pixels of the screen's table differ from the table picture with
// `frame` over it (yellow along the inside of its outer edge, black inside
// the yellow, each as wide as its side's lines say), or with no frame when
// `frame.outer` is empty. The signature, which lies over the table, is left
// out; the frame must keep clear of it.
int PixelsOffFrame(MainWindow& form, const FocusFrame& frame) {
    const QImage shown = Shown(form);
    const QImage& picture = form.painter().image();
    const QRect middle = frame.outer - frame.lines, inner = middle - frame.lines;
    const QRect signature = form.signature->geometry();
    if (frame.outer.intersects(signature))
        return -1;
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p(x, y);
            if (signature.contains(p))
                continue;
            QRgb want = picture.pixel(p);
            if (frame.outer.contains(p) && !middle.contains(p))
                want = qRgb(255, 255, 0);
            else if (middle.contains(p) && !inner.contains(p))
                want = qRgb(0, 0, 0);
            differing += (shown.pixel(p) & 0xFFFFFF) != (want & 0xFFFFFF);
        }
    return differing;
}
int PixelsOffFrame(MainWindow& form, const QRect& noFrame) {
    Q_ASSERT(noFrame.isEmpty());
    return PixelsOffFrame(form, FocusFrame{noFrame, {}});
}

// The frame where the focus has it.
FocusFrame FocusedFrame(MainWindow& form) {
    return form.focus()->frame();
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void itemsAreReadTopToBottomLeftToRight();
    void arrowsVisitTheReadingOrderAndSkipCoveredCards();
    void upAndDownGoToTheNearestItemOfTheNextLine();
    void enterActsAsAPressThere_data();
    void enterActsAsAPressThere();
    void removedFocusedCardHandsTheFocusToANeighbour();
    void focusStaysOnACardWhenARowKingLeaves_data();
    void focusStaysOnACardWhenARowKingLeaves();
    void keypadKeysPlayAsTheMainOnes();
    void frameIsPaintedOverThePictureOnly_data();
    void frameIsPaintedOverThePictureOnly();
    void frameFollowsTheTableAfterCtrlZ();
    void frameGoesAtTheNextPointerMoveOrEscape();
    void ctrlZUndoesAsTheMenuDoes();
    void announcesFocusAndWhatEachActionDid();
    void pointerLeavingPutsTheIconsOut();
    void f10OpensTheFirstMenu();
    void keysComeBackToTheTable_data();
    void keysComeBackToTheTable();
    void eSaysTheTableAtAnyTime();
    void aScreenReadersQuestionChangesNothing();

  private:
    std::unique_ptr<MainWindow> form_;
};

void TestKeyboard::init() {
    form_ = OpenWindow();
    QVERIFY(form_);
    SetUp(*form_, Table);
    // Without an assistive technology Qt drops accessibility events, so the
    // test listens where the table hands them to Qt.
    form_->tableWidget->findChild<TableFocus*>()->notify = [](QAccessibleEvent* event) {
        Listen(event);
        QAccessible::updateAccessibility(event);
    };
    heard.clear();
}

void TestKeyboard::cleanup() {
    form_.reset();
}

void TestKeyboard::itemsAreReadTopToBottomLeftToRight() {
    QAccessibleInterface* table = TableInterface(*form_);
    QVERIFY(table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Table de jeu"));
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
        names << table->child(i)->text(QAccessible::Name);
    // The stock says its count as its counter does: 31 cards less 3 drawn.
    // Each card says where it lies; last comes what the last operation did.
    QCOMPARE(names,
             (QStringList{"Donne", "Annuler", "Quitter", "Dame de pique, pyramide, rangée 5",
                          "Cinq de cœur, pyramide, rangée 6", "Six de cœur, pyramide, rangée 6",
                          "Sept de cœur, pyramide, rangée 6", "Pioche, 28 cartes",
                          "Huit de cœur, rangée, première carte",
                          "Neuf de cœur, rangée, avant-dernière carte",
                          "Roi de cœur, rangée, dernière carte", "Nouvelle donne"}));
    QCOMPARE(table->child(11)->role(), QAccessible::Notification);
    QCOMPARE(table->child(3)->role(), QAccessible::ListItem);
    QCOMPARE(table->child(7)->role(), QAccessible::Button);

    // A selected card says so; the other names of each suit read right.
    Press(*form_, {250, 300}); // the 5 of hearts
    QCOMPARE(table->child(4)->text(QAccessible::Name),
             QStringLiteral("Cinq de cœur, pyramide, rangée 6, sélectionnée"));
    QVERIFY(table->child(4)->state().selected);
    QCOMPARE(cardSpokenName(1), QStringLiteral("As de carreau"));
    QCOMPARE(cardSpokenName(24), QStringLiteral("Valet de cœur"));
    QCOMPARE(cardSpokenName(28), QStringLiteral("Deux de pique"));
    QCOMPARE(cardSpokenName(52), QStringLiteral("Roi de trèfle"));
}

void TestKeyboard::arrowsVisitTheReadingOrderAndSkipCoveredCards() {
    MainWindow& form = *form_;
    QCOMPARE(Focused(form), QString());
    Key(form, Qt::Key_Right); // shows the frame where reading starts
    QStringList visited{Focused(form)};
    for (int i = 0; i < 11; ++i) {
        Key(form, Qt::Key_Right);
        visited << Focused(form);
    }
    const QStringList forwards{"Dame de pique", "Cinq de cœur",      "Six de cœur",
                               "Sept de cœur",  "Pioche, 28 cartes", "Huit de cœur",
                               "Neuf de cœur",  "Roi de cœur",       "Donne",
                               "Annuler",       "Quitter",           "Dame de pique"};
    QCOMPARE(visited, forwards);

    QStringList back;
    for (int i = 0; i < 11; ++i) {
        Key(form, Qt::Key_Left);
        back << Focused(form);
    }
    QStringList expected = forwards.mid(0, 11);
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(back, expected);
}

void TestKeyboard::upAndDownGoToTheNearestItemOfTheNextLine() {
    MainWindow& form = *form_;
    Key(form, Qt::Key_Down); // shows the frame on the Queen
    struct Step {
        Qt::Key key;
        const char* focus;
    };
    const Step steps[] = {
        {Qt::Key_Down, "Cinq de cœur"}, // the nearest of the bottom pyramid row
        {Qt::Key_Down, "Roi de cœur"},  // the row card nearest across
        {Qt::Key_Down, "Roi de cœur"},  // nothing below
        {Qt::Key_Up, "Cinq de cœur"},
        {Qt::Key_Up, "Dame de pique"}, // row 5 holds only the Queen
        {Qt::Key_Up, "Annuler"},       // the toolbar, past the covered rows
        {Qt::Key_Up, "Annuler"},       // nothing above
        {Qt::Key_Down, "Dame de pique"},
    };
    for (const Step& step : steps) {
        Key(form, step.key);
        QCOMPARE(Focused(form), QString::fromUtf8(step.focus));
    }
}

void TestKeyboard::enterActsAsAPressThere_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<QPoint>>("presses");
    // The presses are where a player would click each item.
    QTest::newRow("a pair of the pyramid")
        << QStringList{"Six de cœur", "Sept de cœur"} << QList<QPoint>{{400, 290}, {470, 310}};
    QTest::newRow("the first row card, by its strip, with a pyramid card")
        << QStringList{"Huit de cœur", "Cinq de cœur"} << QList<QPoint>{{100, 400}, {240, 280}};
    QTest::newRow("two cards that do not make 13")
        << QStringList{"Dame de pique", "Cinq de cœur"} << QList<QPoint>{{110, 230}, {260, 320}};
    QTest::newRow("a King") << QStringList{"Roi de cœur"} << QList<QPoint>{{150, 380}};
    QTest::newRow("the stock") << QStringList{"Pioche, 28 cartes"} << QList<QPoint>{{30, 380}};
    QTest::newRow("a pair, then undo from the icon")
        << QStringList{"Six de cœur", "Sept de cœur", "Annuler"}
        << QList<QPoint>{{400, 290}, {470, 310}, {130, 30}};
    QTest::newRow("a new deal") << QStringList{"Donne"} << QList<QPoint>{{40, 30}};
}

void TestKeyboard::enterActsAsAPressThere() {
    QFETCH(QStringList, items);
    QFETCH(QList<QPoint>, presses);
    MainWindow& keys = *form_;
    std::unique_ptr<MainWindow> mouse = OpenWindow();
    QVERIFY(mouse);
    SetUp(*mouse, Table);

    for (const QString& item : items) {
        QVERIFY2(FocusOn(keys, item), qPrintable(item));
        Key(keys, Qt::Key_Return);
    }
    for (QPoint at : presses)
        Press(*mouse, at);
    Move(keys, {300, 200});

    // The same table below the toolbar, where a focused icon shows its
    // caption as under the pointer (the pointer has left the mouse's window).
    QCOMPARE(keys.game().tableText(), mouse->game().tableText());
    const QRect table(0, ToolbarBottom, keys.painter().image().width(),
                      keys.painter().image().height() - ToolbarBottom);
    QVERIFY(keys.painter().image().copy(table) == mouse->painter().image().copy(table));
    QCOMPARE(keys.clockTimer->isActive(), mouse->clockTimer->isActive());
}

void TestKeyboard::removedFocusedCardHandsTheFocusToANeighbour() {
    MainWindow& form = *form_;
    QVERIFY(FocusOn(form, "Six de cœur"));
    Key(form, Qt::Key_Space);
    QVERIFY(FocusOn(form, "Sept de cœur"));
    heard.clear();
    Key(form, Qt::Key_Space);
    // The 7 leaves with the 6; their going uncovers 3H and 4H in row 5, and
    // the 4, just above where the 7 lay, is the nearest card.
    QVERIFY(form.game().tableText().find("6: -- -- 5H -- -- --") != std::string::npos);
    QCOMPARE(Focused(form), QStringLiteral("Quatre de cœur"));
    QVERIFY(!heard.empty());
    QCOMPARE(heard.front().type, QAccessible::Focus);
    QCOMPARE(heard.front().name, QStringLiteral("Quatre de cœur, pyramide, rangée 5"));

    // With the King gone by itself, the focus stays in the row, on the 9.
    QVERIFY(FocusOn(form, "Roi de cœur"));
    Key(form, Qt::Key_Return);
    QCOMPARE(Focused(form), QStringLiteral("Neuf de cœur"));
}

// When the focused King leaves the row, the nearest card that can still be
// played takes the focus, even where the stock lies nearer.
void TestKeyboard::focusStaysOnACardWhenARowKingLeaves_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("focus");
    QTest::newRow("the only row card") << "KH"
                                       << "5D 8D KD 8H 9H"
                                       << "Dame de pique";
    QTest::newRow("the first of two") << "KH 9H"
                                      << "5D 8D KD 8H"
                                      << "Neuf de cœur";
    QTest::newRow("the last of three") << "8H 9H KH"
                                       << "5D 8D KD"
                                       << "Neuf de cœur";
}

void TestKeyboard::focusStaysOnACardWhenARowKingLeaves() {
    QFETCH(QString, row);
    QFETCH(QString, removed);
    QFETCH(QString, focus);
    MainWindow& form = *form_;
    const std::string table = "1: 2S\n2: 3S 4S\n3: 5S 6S 7S\n4: 8S 9S TS JS\n"
                              "5: QS AH 2H 3H 4H\n6: -- -- 5H -- 6H 7H\nrow: " +
                              row.toStdString() + "\nremoved: " + removed.toStdString() +
                              "\nstock: rest\n";
    SetUp(form, table.c_str());
    QVERIFY(FocusOn(form, "Roi de cœur"));
    Key(form, Qt::Key_Return);
    QVERIFY(form.game().tableText().find("KH") == std::string::npos);
    QCOMPARE(Focused(form), focus);
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);
}

// The keypad's arrows and Enter come with Qt::KeypadModifier; they play as
// the main keys do.
void TestKeyboard::keypadKeysPlayAsTheMainOnes() {
    MainWindow& form = *form_;
    Key(form, Qt::Key_Right, Qt::KeypadModifier); // shows the frame
    QCOMPARE(Focused(form), QStringLiteral("Dame de pique"));
    Key(form, Qt::Key_Right, Qt::KeypadModifier);
    QCOMPARE(Focused(form), QStringLiteral("Cinq de cœur"));
    Key(form, Qt::Key_Left, Qt::KeypadModifier);
    Key(form, Qt::Key_Down, Qt::KeypadModifier);
    QCOMPARE(Focused(form), QStringLiteral("Cinq de cœur"));
    Key(form, Qt::Key_Up, Qt::KeypadModifier);
    QCOMPARE(Focused(form), QStringLiteral("Dame de pique"));
    Key(form, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(int(form.game().table().selectionCount), 1);
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);
    // With another modifier the keys are not the table's.
    Key(form, Qt::Key_Right, Qt::KeypadModifier | Qt::ShiftModifier);
    QCOMPARE(Focused(form), QStringLiteral("Dame de pique, sélectionnée"));
}

// The frame lies just around the item, two pixels of black inside two of
// yellow; where that would cover a neighbour's index (in the drawn row, or
// the next icon) or the signature, that side lies inside the item, one pixel
// of each. Around an icon the frame takes in its caption.
void TestKeyboard::frameIsPaintedOverThePictureOnly_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QMargins>("lines");
    const QMargins all(2, 2, 2, 2);
    QTest::newRow("a face") << "Dame de pique" << false << QRect(96, 201, 68, 88) << all;
    QTest::newRow("a selected card")
        << "Cinq de cœur, sélectionnée" << true << QRect(216, 251, 68, 88) << all;
    QTest::newRow("the first strip of the row")
        << "Huit de cœur" << false << QRect(92, 343, 20, 88) << QMargins(2, 2, 1, 2);
    QTest::newRow("a strip between two row cards")
        << "Neuf de cœur" << false << QRect(112, 343, 16, 88) << QMargins(1, 2, 1, 2);
    QTest::newRow("the last row card")
        << "Roi de cœur" << false << QRect(128, 343, 64, 88) << QMargins(1, 2, 2, 2);
    QTest::newRow("an icon beside another")
        << "Donne" << false << QRect(1, 1, 89, 74) << QMargins(2, 2, 1, 2);
    QTest::newRow("the icon under the signature")
        << "Quitter" << false << QRect(556, 1, 52, 84) << QMargins(2, 2, 1, 2);
    QTest::newRow("the stock") << "Pioche, 28 cartes" << false << QRect(4, 341, 70, 90) << all;
}

void TestKeyboard::frameIsPaintedOverThePictureOnly() {
    QFETCH(QString, item);
    QFETCH(bool, select);
    QFETCH(QRect, outer);
    QFETCH(QMargins, lines);
    MainWindow& form = *form_;
    if (select)
        Press(form, {250, 300});
    const QImage picture = form.painter().image().copy();
    QVERIFY(FocusOn(form, item));
    const QImage& now = form.painter().image();
    const QRect below(0, ToolbarBottom, now.width(), now.height() - ToolbarBottom);
    QCOMPARE(now.copy(below), picture.copy(below)); // the table picture is untouched
    // A focused icon is lit with its caption, as under the pointer; nothing else is.
    const bool icon = item == "Donne" || item == "Quitter";
    QCOMPARE(now != picture, icon);

    // On the screen: the frame where it belongs, the rest as the picture.
    QCOMPARE(FocusedFrame(form).outer, outer);
    QCOMPARE(FocusedFrame(form).lines, lines);
    QCOMPARE(PixelsOffFrame(form, FocusFrame{outer, lines}), 0);
}

void TestKeyboard::frameFollowsTheTableAfterCtrlZ() {
    MainWindow& form = *form_;
    QVERIFY(FocusOn(form, "Six de cœur"));
    Key(form, Qt::Key_Return);
    QVERIFY(FocusOn(form, "Sept de cœur"));
    Key(form, Qt::Key_Return);
    QCOMPARE(Focused(form), QStringLiteral("Quatre de cœur"));
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);

    // Undo lays the pair back over the 4: the frame goes to the 6, the nearest
    // card left to play, and nothing of it stays around the 4.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Focused(form), QStringLiteral("Six de cœur"));
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);
}

void TestKeyboard::frameGoesAtTheNextPointerMoveOrEscape() {
    MainWindow& form = *form_;
    Move(form, {299, 199}); // the pointer rests on the table: a move there is no move
    Key(form, Qt::Key_Left);
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);
    Move(form, {299, 199});
    QCOMPARE(PixelsOffFrame(form, FocusedFrame(form)), 0);
    Move(form, {300, 200});
    QCOMPARE(PixelsOffFrame(form, QRect()), 0);
    QCOMPARE(Focused(form), QString());

    Key(form, Qt::Key_Up);
    QCOMPARE(Focused(form), QStringLiteral("Dame de pique")); // where it was
    Key(form, Qt::Key_Escape);
    QCOMPARE(PixelsOffFrame(form, QRect()), 0);

    // The first Enter only shows the frame; it takes a second to press.
    Key(form, Qt::Key_Return);
    QCOMPARE(form.game().table().selectionCount, 0);
    Key(form, Qt::Key_Return);
    QCOMPARE(form.game().table().selectionCount, 1);
    // A press of the mouse takes the frame away too, and acts as ever.
    Press(form, {250, 300});
    QCOMPARE(Focused(form), QString());
    QCOMPARE(form.game().table().selectionCount, 0); // the Queen and the 5 do not pair
    QCOMPARE(PixelsOffFrame(form, QRect()), 0);
}

void TestKeyboard::ctrlZUndoesAsTheMenuDoes() {
    MainWindow& keys = *form_;
    std::unique_ptr<MainWindow> menu = OpenWindow();
    QVERIFY(menu);
    SetUp(*menu, Table);
    for (MainWindow* form : {&keys, menu.get()}) {
        Press(*form, {400, 290});
        Press(*form, {470, 310});
    }
    keys.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&keys));
    QTest::keyClick(&keys, Qt::Key_Z, Qt::ControlModifier);
    menu->undoAction->trigger();
    QCOMPARE(keys.game().tableText(), menu->game().tableText());
    QVERIFY(keys.game().tableText().find("6: -- -- 5H -- 6H 7H") != std::string::npos);
    QVERIFY(keys.painter().image() == menu->painter().image());
    // The menu shows the key.
    QCOMPARE(keys.undoAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
}

void TestKeyboard::announcesFocusAndWhatEachActionDid() {
    MainWindow& form = *form_;
    auto said = [&] {
        QStringList alerts;
        for (const Heard& h : heard)
            if (h.type == QAccessible::ObjectShow)
                alerts << h.name;
        heard.clear();
        return alerts;
    };
    Key(form, Qt::Key_Right);
    Key(form, Qt::Key_Right);
    QCOMPARE(heard.size(), std::size_t(2));
    QCOMPARE(heard[0].type, QAccessible::Focus);
    QCOMPARE(heard[0].name, QStringLiteral("Dame de pique, pyramide, rangée 5"));
    QCOMPARE(heard[1].name, QStringLiteral("Cinq de cœur, pyramide, rangée 6"));
    heard.clear();

    Key(form, Qt::Key_Return);
    QCOMPARE(said(), QStringList{"Carte sélectionnée : Cinq de cœur"});
    QVERIFY(FocusOn(form, "Dame de pique"));
    Key(form, Qt::Key_Return);
    QCOMPARE(said(), QStringList{"Pas de paire : sélection annulée"});
    QVERIFY(FocusOn(form, "Six de cœur"));
    Key(form, Qt::Key_Return);
    QVERIFY(FocusOn(form, "Sept de cœur"));
    heard.clear();
    Key(form, Qt::Key_Return);
    // The focus's new card is said after the result, which nothing cuts.
    QCOMPARE(said(), QStringList{"Paire retirée : Six de cœur et Sept de cœur. "
                                 "Quatre de cœur, pyramide, rangée 5"});
    QVERIFY(FocusOn(form, "Roi de cœur"));
    Key(form, Qt::Key_Return);
    QCOMPARE(said(), QStringList{"Roi retiré : Roi de cœur. Neuf de cœur, rangée, dernière carte"});
    QVERIFY(FocusOn(form, "Pioche, 28 cartes"));
    Key(form, Qt::Key_Return);
    QCOMPARE(said(), QStringList{"Carte tirée : Valet de trèfle"}); // the stock's first card
    // What a sighted player sees at a glance, the covered row cards in order,
    // and the deal's number (the window's first deal is number 3).
    QCOMPARE(TableInterface(form)->text(QAccessible::Description),
             QStringLiteral("Donne numéro 3 ; 46 cartes restantes ; Pyramide : 12 cartes face "
                            "cachée ; Dame de pique, rangée 5, couvre une carte avec une carte "
                            "face cachée ; Trois de cœur, rangée 5, couvre une carte avec une "
                            "carte face cachée et une autre avec Quatre de cœur ; Quatre de "
                            "cœur, rangée 5, couvre une carte avec Trois de cœur ; Cinq de cœur, "
                            "rangée 6, découvrirait deux cartes ; rangée : Huit de cœur, Neuf de "
                            "cœur, Valet de trèfle ; pioche : 27 cartes ; Temps : 0 secondes"));
    form.game().setSeconds(125);
    Key(form, Qt::Key_T);
    QCOMPARE(said(), QStringList{"Temps : 2 minutes 5 secondes"});

    // The menu's commands and their keys are said too.
    Key(form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(said(), QStringList{"Coup annulé : Valet de trèfle retourne à la pioche"});
    form.undoAction->trigger(); // after a draw, undo takes back draws
    QCOMPARE(said(), QStringList{"Coup annulé : Neuf de cœur retourne à la pioche"});
    Key(form, Qt::Key_F2);
    QCOMPARE(said(), QStringList{"Nouvelle donne"});
    form.undoAction->trigger();
    QCOMPARE(said(), QStringList{"Rien à annuler"});
    form.replayAction->trigger();
    QCOMPARE(said(), QStringList{"Donne rejouée"});
    QVERIFY(TableInterface(form)->text(QAccessible::Description).startsWith("Donne numéro 4 ; "));
}

void TestKeyboard::pointerLeavingPutsTheIconsOut() {
    MainWindow& form = *form_;
    // The icon as the pointer leaves it for the green.
    Move(form, {40, 30});
    Move(form, {300, 200});
    const QImage unlit = form.painter().image().copy();
    Move(form, {40, 30}); // on the deal icon: lit, with its caption
    QVERIFY(form.painter().image() != unlit);
    QEvent leave(QEvent::Leave); // straight out of the window from the icon
    QApplication::sendEvent(form.tableWidget, &leave);
    Settle();
    QCOMPARE(form.painter().image(), unlit);
    QCOMPARE(PixelsOffFrame(form, QRect()), 0); // and on the screen
}

void TestKeyboard::f10OpensTheFirstMenu() {
    MainWindow& form = *form_;
    QVERIFY(!form.menuBar()->activeAction());
    QTest::keyClick(form.tableWidget, Qt::Key_F10);
    QCOMPARE(form.menuBar()->activeAction(), form.menuBar()->actions().first());
    QTRY_VERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();
}

namespace {

// A key as the keyboard gives it: to the open menu, else to the widget that
// has the focus.
void KeyToFocus(Qt::Key key) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to)
        to = QApplication::focusWidget();
    QVERIFY2(to, "no widget has the keyboard");
    QTest::keyClick(to, key);
    Settle();
}

// Clicks the menu bar's title `title`, then, in its menu, the item `item`.
void ClickMenu(MainWindow& form, const QString& title, const QString& item) {
    QMenuBar* bar = form.menuBar();
    for (QAction* menu : bar->actions())
        if (menu->text() == title) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
            Settle();
            if (item.isEmpty())
                return;
            QTRY_VERIFY(QApplication::activePopupWidget() == menu->menu());
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == item) {
                    QTest::mouseClick(menu->menu(), Qt::LeftButton, {},
                                      menu->menu()->actionGeometry(entry).center());
                    Settle();
                    return;
                }
        }
    QFAIL(qPrintable(title + " › " + item + " is not in the menu"));
}

} // namespace

// However a menu was opened and whatever it led to, the arrows and Space play
// on the table as soon as it has closed. Each step is a key to whatever has
// the keyboard, or a click in the menu ("click Aide" opens the menu,
// "click Aide/A &Propos..." chooses its item); a dialog that opens is closed
// with its OK button.
void TestKeyboard::keysComeBackToTheTable_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("dialog"); // the caption of the dialog met on the way
    QTest::newRow("F10 then Escape") << QStringList{"F10", "Escape"} << QString();
    QTest::newRow("F10 to a dialog") << QStringList{"F10", "Right", "Right", "R"}
                                     << QStringLiteral("Trezelle - règles du jeu...");
    QTest::newRow("F10, a command without a dialog")
        << QStringList{"F10", "Down", "Down", "Down", "Down", "Return"} << QString();
    QTest::newRow("Alt then Escape") << QStringList{"Alt", "Escape"} << QString();
    QTest::newRow("Alt, a menu opened, Escape")
        << QStringList{"Alt", "Down", "Escape"} << QString();
    QTest::newRow("Alt to a dialog") << QStringList{"Alt", "Right", "Right", "Down", "C"}
                                     << QStringLiteral("Trézelle - Clavier...");
    QTest::newRow("the mouse to a dialog")
        << QStringList{"click Aide/A &Propos..."} << QStringLiteral("Oxbel - A Propos De Trézelle");
    QTest::newRow("the mouse opens a menu, Escape")
        << QStringList{"click Fichier", "Escape"} << QString();
    QTest::newRow("the mouse to the statistics")
        << QStringList{"click Fichier/&Statistiques..."} << QStringLiteral("Statistiques");
}

void TestKeyboard::keysComeBackToTheTable() {
    QFETCH(QStringList, steps);
    QFETCH(QString, dialog);
    MainWindow& form = *form_;
    Key(form, Qt::Key_Right); // the frame on the Queen
    QString met;
    QTimer closer; // closes a dialog as soon as it is up, as a player would
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            met = up->windowTitle();
            up->accept();
        }
    });
    closer.start();
    for (const QString& step : steps) {
        if (step.startsWith(QStringLiteral("click "))) {
            const QStringList where = step.mid(6).split(u'/');
            ClickMenu(form, QStringLiteral("&") + where[0], where.value(1));
        } else {
            KeyToFocus(Qt::Key(QKeySequence(step)[0].key()));
        }
        QTest::qWait(30);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(met, dialog);
    // A closed dialog hands the activation back to the window, which the
    // headless platform does not always do by itself.
    if (!dialog.isEmpty()) {
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.tableWidget));
    // The arrows play on the table again.
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    QCOMPARE(Focused(form), QStringLiteral("Six de cœur"));
}

// E says the table's description, whatever has the focus on the table: the
// cards left, and of each face-up pyramid card what taking it would uncover.
void TestKeyboard::eSaysTheTableAtAnyTime() {
    MainWindow& form = *form_;
    const QString table = QStringLiteral(
        "Donne numéro 3 ; 49 cartes restantes ; Pyramide : 14 cartes face cachée ; Dame de pique, "
        "rangée 5, "
        "couvre une carte avec une carte face cachée ; Cinq de cœur, rangée 6, découvrirait "
        "deux cartes ; Six de cœur, rangée 6, découvrirait une carte et couvre une carte avec "
        "Sept de cœur ; Sept de cœur, rangée 6, couvre une carte avec Six de cœur ; rangée : "
        "Huit de cœur, Neuf de cœur, Roi de cœur ; pioche : 28 cartes ; Temps : 0 secondes");
    Key(form, Qt::Key_E); // before any frame shows
    QCOMPARE(form.focus()->announcement(), table);
    QCOMPARE(TableInterface(form)->text(QAccessible::Description), table);
    QVERIFY(FocusOn(form, "Roi de cœur"));
    Key(form, Qt::Key_Return);
    heard.clear();
    Key(form, Qt::Key_E);
    QCOMPARE(heard.size(), std::size_t(1));
    QCOMPARE(heard[0].type, QAccessible::ObjectShow);
    QVERIFY(heard[0].name.startsWith(QStringLiteral("Donne numéro 3 ; 48 cartes restantes ; ")));
    QCOMPARE(Focused(form), QStringLiteral("Neuf de cœur")); // the focus stays
}

// A screen reader asks which item has the focus while the table has changed
// under it (as during the winner's dialog, before the focus follows): the
// answer is where the focus will go, and nothing on the table moves or lights.
void TestKeyboard::aScreenReadersQuestionChangesNothing() {
    MainWindow& form = *form_;
    QVERIFY(FocusOn(form, "Sept de cœur"));
    Settle();
    // The 6 and the 7 leave behind the focus's back, straight through the game.
    form.game().press(400, 290);
    form.game().press(470, 310);
    form.painter().takeChangedRegion();
    const QImage picture = form.painter().image().copy();
    const QImage shown = Shown(form);
    QAccessibleInterface* asked = TableInterface(form)->focusChild();
    QVERIFY(asked);
    QCOMPARE(Short(asked->text(QAccessible::Name)), QStringLiteral("Quatre de cœur"));
    QCOMPARE(form.tableWidget->overlay().takeChangedRegion(), QRegion());
    QCOMPARE(form.painter().takeChangedRegion(), QRegion());
    QCOMPARE(form.painter().image(), picture);
    QCOMPARE(Shown(form), shown);
    QVERIFY(heard.empty() || heard.back().type != QAccessible::Focus ||
            Short(heard.back().name) == QStringLiteral("Sept de cœur"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
