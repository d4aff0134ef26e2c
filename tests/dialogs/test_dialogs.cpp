// The rules, game-help and about dialogs, driven as real widgets.
#include "dialogs/aboutdialog.h"
#include "dialogs/dealnumberdialog.h"
#include "dialogs/gamehelpdialog.h"
#include "dialogs/rulesdialog.h"
#include "tests/dialogs/dialogface.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

// Any kind other than "regles" and "lejeu" gives the about dialog, so a misspelt kind does not
// fail here. The returned pointer owns the dialog. A caller that passes an owner must declare it
// before the dialog, so that the dialog is destroyed first: a Qt parent deletes the children it
// still has, and the pointer would then delete the dialog a second time.
std::unique_ptr<FixedDialog> makeDialog(const QString& kind, QWidget* owner = nullptr) {
    if (kind == "regles")
        return std::make_unique<RulesDialog>(owner);
    if (kind == "lejeu")
        return std::make_unique<GameHelpDialog>(owner);
    return std::make_unique<AboutDialog>(owner);
}

// The text as it is held: toPlainText() would turn no-break spaces into spaces.
QString memoText(QWidget* dialog) {
    // Raw text separates its blocks with U+2029, turned into '\n' here. The result of findChild is
    // used at once, so the dialog must have a child named "textBox".
    return dialog->findChild<QPlainTextEdit*>("textBox")->document()->toRawText().replace(
        QChar::ParagraphSeparator, '\n');
}

// Gives one entry for each paragraph, empty ones included: a text with 21 line breaks gives 22
// lines. Lines that the box wraps on screen do not count as more.
QStringList memoLines(QWidget* dialog) {
    return memoText(dialog).split('\n');
}

// The rows shared by the tests that hold for all three dialogs. The quoted row name is what the
// test output shows; the value after it is what makeDialog compares.
void addDialogRows() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rules") << "regles";
    QTest::newRow("game help") << "lejeu";
    QTest::newRow("about") << "apropos";
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data runs
// before the test of the same name and gives it its rows, which QFETCH reads by column name, so
// the names and types in both must agree. The class has no fields: each test makes its own dialog,
// and no state passes from one row to the next.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void frameHasCaptionSizeAndOnlyACloseBox_data();
    void frameHasCaptionSizeAndOnlyACloseBox();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void opensCentredWithFocusOnOkAndEnterCloses_data() { addDialogRows(); }
    void opensCentredWithFocusOnOkAndEnterCloses();
    void escapeDoesNotClose_data() { addDialogRows(); }
    void escapeDoesNotClose();
    void textBoxesWrapAndScrollOnlyVertically_data();
    void textBoxesWrapAndScrollOnlyVertically();
    void enterInsideATextBoxDoesNotClose_data();
    void enterInsideATextBoxDoesNotClose();
    void arrowsMoveACaretThroughTheText_data();
    void arrowsMoveACaretThroughTheText();
    void signsKeepToTheirWord_data();
    void signsKeepToTheirWord();
    void everyLineFitsItsBox_data();
    void everyLineFitsItsBox();
    void rulesTextLineForLine();
    void gameHelpTextHasFourBlocksAndTheCommands();
    void rulesTypedTextIsGoneAtNextOpening();
    void aboutLabelsAreSilverOnBlackWithTheirFonts();
    void dealNumberTextsFitTheirPlaces_data();
    void dealNumberTextsFitTheirPlaces();
};

void DialogsTest::frameHasCaptionSizeAndOnlyACloseBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::newRow("rules") << "regles" << QString("Trezelle - règles du jeu...") << QSize(339, 253);
    QTest::newRow("game help") << "lejeu" << QString("Trézelle - Le Jeu...") << QSize(344, 214);
    QTest::newRow("about") << "apropos" << QString("Oxbel - A Propos De Trézelle")
                           << QSize(306, 218);
}

void DialogsTest::frameHasCaptionSizeAndOnlyACloseBox() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    auto dialog = makeDialog(kind);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), client);
    // Equal minimum and maximum sizes leave the window no room to be resized. The dialog is not
    // shown in this test, so its size must be set by the time its constructor returns.
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // One of these three bits is enough to make the mask non-zero and fail the test.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QVERIFY(dialog->isModal());
}

void DialogsTest::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // Places are measured from each control's direct parent, not from the dialog, so a control
    // inside a panel counts from the panel's corner.
    QTest::addColumn<QRect>("place");
    QTest::newRow("rules bevel") << "regles"
                                 << "bevel" << QRect(8, 8, 321, 201);
    QTest::newRow("rules memo") << "regles"
                                << "textBox" << QRect(16, 16, 305, 185);
    QTest::newRow("rules OK") << "regles"
                              << "okButton" << QRect(8, 220, 321, 25);
    QTest::newRow("help bevel") << "lejeu"
                                << "bevel" << QRect(8, 8, 329, 161);
    QTest::newRow("help memo") << "lejeu"
                               << "textBox" << QRect(16, 16, 313, 145);
    QTest::newRow("help OK") << "lejeu"
                             << "okButton" << QRect(7, 180, 330, 25);
    QTest::newRow("about panel") << "apropos"
                                 << "panel" << QRect(8, 8, 289, 169);
    QTest::newRow("about picture") << "apropos"
                                   << "picture" << QRect(2, 2, 200, 100);
    QTest::newRow("about OK") << "apropos"
                              << "okButton" << QRect(8, 188, 289, 25);
}

void DialogsTest::controlsSitAtTheirPlaces() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto dialog = makeDialog(kind);
    // The search goes down through nested widgets as well, so a control inside a panel is found by
    // its name alone.
    const auto* control = dialog->findChild<QWidget*>(name);
    // A renamed control gives null; the test stops here instead of reading the geometry through
    // it.
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
}

void DialogsTest::opensCentredWithFocusOnOkAndEnterCloses() {
    QFETCH(QString, kind);
    // Owned by a window at the screen's corner, as the game's are: centred on
    // the screen all the same, not on the owner, with no window manager here.
    QWidget owner;
    owner.setGeometry(0, 0, 640, 480);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    auto dialog = makeDialog(kind, &owner);
    // With show() instead of exec(), the modal dialog starts no event loop of its own, and the
    // test goes on to send it keys.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

    const QPoint screenCentre = dialog->screen()->geometry().center();
    // The distance is |dx| + |dy|, and the 2 pixels allow for centres rounded to whole pixels. On
    // a 1920 by 1080 screen the centre is (959, 539) while the owner's is about (319, 239), so a
    // dialog centred on its owner would be some 940 away.
    QVERIFY((dialog->frameGeometry().center() - screenCentre).manhattanLength() <= 2);

    // The cast gives null both when nothing has the focus and when something other than a push
    // button has it, so the next check covers both cases.
    auto* ok = qobject_cast<QPushButton*>(dialog->focusWidget());
    QVERIFY(ok);
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->cursor().shape(), Qt::PointingHandCursor);

    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // A dialog's result starts as Rejected, so this tells a press of OK from a window that was
    // merely hidden.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void DialogsTest::escapeDoesNotClose() {
    QFETCH(QString, kind);
    auto dialog = makeDialog(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // QDialog by default rejects and hides itself on Escape. The key goes to the focused widget,
    // and if it comes back up to the dialog, that default must not take effect.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    // The close box still closes it.
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
}

void DialogsTest::textBoxesWrapAndScrollOnlyVertically_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("rules") << "regles" << false;
    QTest::newRow("game help") << "lejeu" << true;
}

void DialogsTest::textBoxesWrapAndScrollOnlyVertically() {
    QFETCH(QString, kind);
    QFETCH(bool, readOnly);
    auto dialog = makeDialog(kind);
    auto* memo = dialog->findChild<QPlainTextEdit*>("textBox");
    QCOMPARE(memo->isReadOnly(), readOnly);
    // Text wraps at the width of the visible area. The vertical bar is always there, so that width
    // does not change with the amount of text, and with no horizontal bar a line that did not wrap
    // would be cut off.
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The text is longer than the box: the scroll bar has somewhere to go.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // The range depends on the laid-out text and the size of the box, which is why it is read
    // after the dialog is shown.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);

    // OK comes first in the tab order, the text box next, and Tab leaves the
    // text box instead of typing into it.
    auto* ok = dialog->findChild<QPushButton*>("okButton");
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(ok));
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(memo));
    QTest::keyClick(memo, Qt::Key_Tab);
    // Two presses of Tab lead back to the start, so OK and the text box are the only stops. The
    // rules box can be edited, and without a setting to the contrary it would take Tab as a
    // character.
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(ok));
}

void DialogsTest::enterInsideATextBoxDoesNotClose_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("linesAfterEnter");
    // The rules have 22 lines, and Return at the start of the text adds one. The help has 38 and
    // keeps them, as its box is read-only.
    QTest::newRow("rules: a line break") << "regles" << 23;
    QTest::newRow("game help: nothing") << "lejeu" << 38;
}

void DialogsTest::enterInsideATextBoxDoesNotClose() {
    QFETCH(QString, kind);
    QFETCH(int, linesAfterEnter);
    auto dialog = makeDialog(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* memo = dialog->findChild<QPlainTextEdit*>("textBox");
    memo->setFocus();
    // The two boxes differ here. An editable box uses up the key, but a read-only one leaves it
    // unhandled, and Qt passes such a key on to the parents, up to a dialog that would press its
    // default button, OK.
    QTest::keyClick(memo, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QCOMPARE(memoLines(dialog.get()).size(), linesAfterEnter);
}

void DialogsTest::arrowsMoveACaretThroughTheText_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rules") << "regles";
    QTest::newRow("game help, read-only") << "lejeu";
}

// A screen reader reads the text line by line as the arrows move the caret,
// in the read-only box too.
void DialogsTest::arrowsMoveACaretThroughTheText() {
    QFETCH(QString, kind);
    auto dialog = makeDialog(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* memo = dialog->findChild<QPlainTextEdit*>("textBox");
    memo->setFocus();
    // The counts below start from the very beginning of the text, so the caret must be there
    // before the first key.
    QCOMPARE(memo->textCursor().position(), 0);
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Right);
    // Block numbers start at 0, so two presses of Down reach the third line. Down moves by lines
    // on screen: if one of the first two lines wrapped, the caret would still be short of block 2.
    // The third line must not be empty either, or Right would go on to the next one.
    QCOMPARE(memo->textCursor().blockNumber(), 2);
    QCOMPARE(memo->textCursor().positionInBlock(), 1);
}

void DialogsTest::signsKeepToTheirWord_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rules") << "regles";
    QTest::newRow("game help") << "lejeu";
}

void DialogsTest::signsKeepToTheirWord() {
    QFETCH(QString, kind);
    auto dialog = makeDialog(kind);
    // A no-break space before each of these signs, never a breaking one.
    const QString text = memoText(dialog.get());
    // The space in the pattern is the ordinary one, U+0020, which a no-break space does not match.
    // A match is two characters long, the space and its sign, and is shown in the failure message.
    const QRegularExpressionMatch plain = QRegularExpression(" [:!?;]").match(text);
    QVERIFY2(!plain.hasMatch(), qPrintable(plain.captured()));
    // The check above would also pass if the signs had lost their spaces altogether, as in "JEU:".
    // At least one no-break space before a sign must therefore be present.
    QVERIFY(text.contains(QRegularExpression("\\x{00A0}[:!?]")));
}

void DialogsTest::everyLineFitsItsBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("family");
    // The designed face, and DejaVu Sans, which stands in where none of the
    // designed faces is installed and is taken narrowed then.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        QTest::addRow("rules, %s", family) << "regles" << QString(family);
        QTest::addRow("game help, %s", family) << "lejeu" << QString(family);
    }
}

void DialogsTest::everyLineFitsItsBox() {
    QFETCH(QString, kind);
    QFETCH(QString, family);
    const QFont face = inDialogFamily(msSansSerif(11), family);
    // Qt silently puts another face in place of one that is not installed. QFontInfo tells which
    // face is really used; without this check the row would measure the wrong letters. Only the
    // current row is skipped.
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));

    auto dialog = makeDialog(kind);
    // The font is set before the dialog is shown, so that the text is laid out in it from the
    // start.
    dialog->setFont(face);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* memo = dialog->findChild<QPlainTextEdit*>("textBox");
    // A child takes its parent's font only where it has not set its own. This makes sure that the
    // box being measured really uses the face of the row.
    QCOMPARE(QFontInfo(memo->font()).family(), family);

    // Each line of the text is one line in the box: the box never breaks one
    // where the text does not, whatever the line ends with.
    QStringList wrapped;
    QTextDocument* document = memo->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The layout works on demand, and a block it has not reached has a line count of 0.
        // Without this call, lines below the visible part would be reported as wrapped.
        document->documentLayout()->blockBoundingRect(block); // lays the line out
        // An empty line counts as one line too, so it passes. In the message the text is filled in
        // last, so a percent sign in it cannot be mistaken for a place still to be filled.
        if (block.layout()->lineCount() != 1)
            wrapped << QStringLiteral("line %1 takes %2 lines: \"%3\"")
                           .arg(block.blockNumber() + 1)
                           .arg(block.layout()->lineCount())
                           .arg(block.text());
    }
    // The wrapped lines are gathered first, so that one failure lists them all.
    QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join('\n')));
}

void DialogsTest::rulesTextLineForLine() {
    // Spaces at the ends of lines are part of the text and are compared too. No-break spaces are
    // written as escapes because they look like ordinary ones in the source.
    const QStringList expected = {
        "TREZELLE\u00A0: REGLES DU JEU",
        "-------------------------------------------------",
        "Il faut faire des paires de cartes dont la somme fait 13 (ex\u00A0: ",
        "As & Dame, 6 & 7, 4 & 9, ...). Le roi ne va pas en paire. ",
        "Quand une paire est formée, chaque carte est retirée du ",
        "jeu. ",
        "",
        "Il y a 2 zones dans le jeux\u00A0: ",
        "- La première est une pyramide de 6 lignes où chaque ",
        "carte n'est utilisable que si aucune autre ne la recouvre.",
        "- La deuxième est une pioche\u00A0: les cartes tirées dans la ",
        "pioche sont alignées horizontalement et les cartes ",
        "utilisables sont la première et le dernière carte de la ",
        "rangée. La derniére carte de la rangée peut également ",
        "être mis en paire avec l'avant-dernière.",
        "",
        "La partie est gagnée lorsque toutes les cartes sont en ",
        "paire.",
        "",
        "Et... Soyez rapides",
        " ",
        "                                                                                Oxbel",
    };
    // These two checks are on the expected text itself, since 49 dashes and 80 leading spaces are
    // hard to count by eye.
    QCOMPARE(expected[1].size(), 49);
    QCOMPARE(expected[21].indexOf("Oxbel"), 80);

    RulesDialog dialog(nullptr);
    const QStringList lines = memoLines(&dialog);
    // The sizes are compared first, so that the loop cannot read past the end of a shorter text.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void DialogsTest::gameHelpTextHasFourBlocksAndTheCommands() {
    GameHelpDialog dialog(nullptr);
    const QStringList lines = memoLines(&dialog);
    // This must come before any use of line(n), which indexes the list without a check of its own.
    QCOMPARE(lines.size(), 38);
    // line(n) counts from 1, as the help is read.
    auto line = [&](int n) { return lines[n - 1]; };

    // Two empty lines between blocks, and no other empty lines than these and
    // the ones each block has by design.
    for (int n = 1; n <= 38; ++n) {
        const bool empty = QList<int>{2, 7, 8, 16, 17, 19, 22, 25, 27, 30, 32, 33, 37}.contains(n);
        QVERIFY2(line(n).isEmpty() == empty, qPrintable(QString("line %1").arg(n)));
    }

    // Block 1: a warning in capitals.
    for (int n : {1, 3, 4, 5, 6})
        QCOMPARE(line(n), line(n).toUpper());

    // Block 2: two lines of text, then a list of five.
    for (int n = 9; n <= 15; ++n)
        QCOMPARE(line(n).startsWith("- "), n >= 11);

    // Block 3: the commands, exactly.
    const QStringList commands = {
        "LE JEU\u00A0:",
        "",
        "NOUVEAU F2\u00A0: Commence une nouvelle partie (équivaut a ",
        "un click sur les 3 petites cartes);",
        "",
        "ANNULER\u00A0: Annule dernier coup (équivaut a un click sur la ",
        "flèche bleue).",
        "",
        "MEILLEURS TEMPS\u00A0: affiche les meilleurs temps réalisés.",
        "",
        "QUITTER\u00A0: Commence une nouvelle partie. NON, je ",
        "déconne...",
        "",
        "AIDE\u00A0: Vous êtes en plein dedans.",
    };
    for (int i = 0; i < commands.size(); ++i)
        QCOMPARE(line(18 + i), commands[i]);

    // Block 4: a line of 63 asterisks with a word in it near its end, and the
    // signature.
    QCOMPARE(line(34).size(), 63);
    QVERIFY(line(34).startsWith(QString(40, '*')));
    QVERIFY(line(34).endsWith('*'));
    QVERIFY(line(34).count('*') < 63);
    QCOMPARE(line(38), QString(77, ' ') + "Oxbel");

    // The other blocks word for word, as the player reads them: a typo in
    // any of them is a change the player sees.
    const QStringList warningAndNote = {
        "ATTENTION\u00A0!!!",
        "",
        "CE LOGICIEL EST UTILISE A VOS RISQUES",
        "ET PERILS. SON AUTEUR DECLINE TOUTE",
        "RESPONSABILITE POUR LES DEGATS CAUSES",
        "PAR SON UTILISATION (OU MAUVAISE...).",
        "",
        "",
        "Ce logiciel est un freeware\u00A0: vous pouvez donc en faire ",
        "tout ce que vous voulez. Par exemple\u00A0: ",
        "- l'effacer,",
        "- le graver puis le brûler,",
        "- le jeter à la poubelle,",
        "- le donner à votre pire ennemi,",
        "- et même y jouer...",
    };
    for (int i = 0; i < warningAndNote.size(); ++i)
        QCOMPARE(line(1 + i), warningAndNote[i]);
    const QStringList bravo = {
        QString(51, '*') + " BRAVO\u00A0! ***",
        "Vous avez tout lu jusqu'ici\u00A0? Alors vous n'avez vraiment ",
        "rien d'autre à faire... Allez, une petite partie\u00A0!",
        "",
    };
    for (int i = 0; i < bravo.size(); ++i)
        QCOMPARE(line(34 + i), bravo[i]);
}

void DialogsTest::rulesTypedTextIsGoneAtNextOpening() {
    QString original;
    {
        // The inner scope destroys the first dialog before the second is made, so typed text could
        // reappear only if it were kept somewhere outside the dialog.
        RulesDialog first(nullptr);
        first.show();
        QVERIFY(QTest::qWaitForWindowActive(&first));
        // Taken before the typing. Both texts compared at the end go through toPlainText(), so its
        // change of no-break spaces makes no difference.
        original = first.textBox->toPlainText();
        first.textBox->setFocus();
        QTest::keyClicks(first.textBox, "Bonjour");
        QVERIFY(first.textBox->toPlainText().contains("Bonjour"));
        QTest::keyClick(first.okButton, Qt::Key_Return);
        QVERIFY(!first.isVisible());
    }
    RulesDialog second(nullptr);
    QCOMPARE(second.textBox->toPlainText(), original);
}

void DialogsTest::aboutLabelsAreSilverOnBlackWithTheirFonts() {
    AboutDialog dialog(nullptr);
    QCOMPARE(dialog.panel->palette().color(QPalette::Window), QColor(Qt::black));
    // A plain child widget does not paint its palette's window colour unless this is set, so the
    // colour alone would not make the panel black.
    QVERIFY(dialog.panel->autoFillBackground());
    QCOMPARE(dialog.picture->pixmap().size(), QSize(200, 100));

    struct Expected {
        QLabel* label;
        const char* caption;
        QPoint place;
        // A font whose size was set in points reports -1 here, so the check also requires sizes in
        // pixels, which do not change with the screen's resolution.
        int pixelSize;
        bool underline;
        bool wrapped;
    };
    const Expected labels[] = {
        {dialog.titleLabel, "Trézelle", {208, 8}, 13, true, false},
        {dialog.authorLabel, "Par Oxbel", {208, 32}, 13, false, false},
        {dialog.dateLabel, "Compilé le 22/9/99", {208, 72}, 13, false, true},
        {dialog.freewareLabel,
         "Ce Programme est compatible an2000, Mais malheureusement quelques problèmes peuvent "
         "survenir au 01/01/10.000.",
         {8, 104},
         11,
         false,
         true},
        {dialog.thanksLabel,
         "Pour plus de renseignements, consultez AIDE/LE JEU...",
         {8, 152},
         11,
         false,
         false},
    };
    for (const Expected& e : labels) {
        // Positions count from the parent, so the places in the table mean something only if the
        // panel is the parent.
        QCOMPARE(e.label->parentWidget(), static_cast<QWidget*>(dialog.panel));
        QCOMPARE(e.label->text(), QString(e.caption));
        QCOMPARE(e.label->pos(), e.place);
        QCOMPARE(e.label->font().pixelSize(), e.pixelSize);
        QCOMPARE(e.label->font().underline(), e.underline);
        QCOMPARE(e.label->wordWrap(), e.wrapped);
        QCOMPARE(e.label->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    }
    // The wrapped labels keep their designed widths.
    QCOMPARE(dialog.dateLabel->width(), 64);
    QCOMPARE(dialog.freewareLabel->width(), 225);
}

void DialogsTest::dealNumberTextsFitTheirPlaces_data() {
    QTest::addColumn<QString>("family");
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        QTest::newRow(family) << QString(family);
}

// The caption and every reason for a refusal stay on one line of their
// labels, in the designed face and in the narrowed stand-in.
void DialogsTest::dealNumberTextsFitTheirPlaces() {
    QFETCH(QString, family);
    const QFont face = inDialogFamily(msSansSerif(11), family);
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));
    DealNumberDialog dialog(nullptr, 1);
    dialog.setFont(face);
    // The widths are worked out from the face itself, so the dialog need not be shown.
    const QFontMetrics metrics(face);
    auto* caption = dialog.findChild<QLabel*>("captionLabel");
    auto* reason = dialog.findChild<QLabel*>("reasonLabel");
    QVERIFY(metrics.horizontalAdvance(caption->text()) <= caption->width());
    QVERIFY(metrics.height() <= reason->height());
    for (const char* typed : {"", "abc", "0"}) {
        const QString why = DealNumberDialog::refusal(typed);
        // An empty reason would be zero pixels wide and pass the width check, so it is ruled out
        // first. This also makes sure that each of the three inputs is refused.
        QVERIFY(!why.isEmpty());
        QVERIFY2(metrics.horizontalAdvance(why) <= reason->width(), qPrintable(why));
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
