// The best-times dialog driven as a player would: it reads and writes the file
// `BestTime` in the current folder, here a fresh temporary folder per test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

#include "bestdescribe.h"
#include "besttimedlg.h"

namespace {

// Exercises the best-times dialog through its visible widgets and through the exact bytes it
// leaves on disk. A typical test puts known bytes in the file, constructs a dialog, which loads
// them, sends it keys or clicks, closes it and compares the file again. The name is relative, so
// the working folder is the state shared by tests and dialog, and init() must have switched it
// before a dialog is built. ShowActive() has to succeed before a test relies on the focused
// widget. Rows from the _data slots each run with their own folder.
const QString FileName = QStringLiteral("BestTime");

// Pads on the left to the 15 characters of a stored name, so "Bob" gets twelve spaces in front. A
// longer name would come back uncut.
QByteArray Field(const QByteArray& name) {
    return name.rightJustified(15, ' ');
}

// A file that cannot be opened gives an empty array, which compares equal to the content of an
// empty file; tests that care about absence check QFile::exists() instead.
QByteArray ReadFile(const QString& path = FileName) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this helper: on failure the test is marked failed, but its
// caller carries on.
void WriteFile(const QByteArray& bytes) {
    QFile file(FileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Types text as key presses carrying it, one character at a time; works for
// characters that have no key of their own.
void Type(QWidget* widget, const QString& text) {
    // A character outside the basic plane takes two UTF-16 units and must go in a single event, so
    // the index then skips the second unit. Events are sent straight to the widget, whether or not
    // it has the focus.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        i += length - 1;
    }
}

// QApplication::focusWidget() is null while no window of the program is active, so tests wait here
// before sending keys to it. Returns false if activation times out.
bool ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

QStringList Texts(const TBestTimeDlg& d) {
    return {d.Edit1->text(), d.Edit2->text(), d.Edit3->text()};
}
QStringList Times(const TBestTimeDlg& d) {
    return {d.Label4->text(), d.Label5->text(), d.Label6->text()};
}

// Three records of 20 bytes: a 15-byte name, the seconds right-aligned in 3, then CR LF. The
// dialog shows these times as 1 : 15, 1 : 20 and 1 : 30.
const QByteArray AnneBobCarl =
    Field("Anne") + " 75\r\n" + Field("Bob") + " 80\r\n" + Field("Carl") + " 90\r\n";

} // namespace

// Qt Test runs the private slots as tests, calling init() and cleanup() around each one and around
// each data row; a slot ending in _data only supplies the rows of its namesake.
class TestBestTimeDlg : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    QString previousFolder;

  private slots:
    void init();
    void cleanup();
    void designedLayout();
    void firstRunShowsLoadDefaults();
    void waysOfClosing_data();
    void waysOfClosing();
    void rankedWin_data();
    void rankedWin();
    void typedNameStored_data();
    void typedNameStored();
    void resetAfterRankedWin();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
};

void TestBestTimeDlg::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
}

// The order matters: the read-only row of failedSaveKeepsOldFile() takes away the folder's write
// permission, without which its content cannot be deleted, and the process leaves the folder
// before it is removed.
void TestBestTimeDlg::cleanup() {
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(previousFolder);
    folder.reset();
}

void TestBestTimeDlg::designedLayout() {
    TBestTimeDlg dialog(nullptr, false, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Meilleurs Temps"));
    QCOMPARE(dialog.size(), QSize(281, 162));

    struct Placed {
        QWidget* widget;
        QRect rect;
        int fontPx;
    };
    // Rectangles are x, y, width, height within the dialog. The three lines are 32 pixels apart,
    // at 24, 56 and 88.
    const Placed placed[] = {
        {dialog.Bevel1, {8, 8, 265, 113}, 11},   {dialog.Label1, {16, 24, 20, 24}, 19},
        {dialog.Label2, {16, 56, 20, 24}, 19},   {dialog.Label3, {16, 88, 20, 24}, 19},
        {dialog.Edit1, {40, 24, 161, 28}, 16},   {dialog.Edit2, {40, 56, 161, 28}, 16},
        {dialog.Edit3, {40, 88, 161, 28}, 16},   {dialog.Reinit, {8, 128, 105, 25}, 11},
        {dialog.OKBtn, {128, 128, 103, 25}, 11},
    };
    for (const Placed& p : placed) {
        QCOMPARE(p.widget->geometry(), p.rect);
        QCOMPARE(p.widget->font().pixelSize(), p.fontPx);
    }
    // The time labels start at their place and size themselves to their text.
    int top = 24;
    for (QLabel* label : {dialog.Label4, dialog.Label5, dialog.Label6}) {
        QCOMPARE(label->pos(), QPoint(208, top));
        QCOMPARE(label->font().pixelSize(), 19);
        QCOMPARE(label->size(), label->sizeHint());
        top += 32;
    }
    QCOMPARE(dialog.Label1->text(), QStringLiteral("1 :"));
    QCOMPARE(dialog.Reinit->text(), QStringLiteral("Effacer les scores"));
    QCOMPARE(dialog.OKBtn->text(), QStringLiteral("OK"));
    QVERIFY(dialog.OKBtn->isDefault());
    for (QPushButton* button : {dialog.OKBtn, dialog.Reinit})
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    for (QLineEdit* edit : {dialog.Edit1, dialog.Edit2, dialog.Edit3})
        QCOMPARE(edit->maxLength(), 15);

    // Tab goes OK, reset, the three names, and round again.
    QVERIFY(ShowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.OKBtn);
    const QWidget* order[] = {dialog.Reinit, dialog.Edit1, dialog.Edit2, dialog.Edit3,
                              dialog.OKBtn};
    // Each Tab goes to whichever widget the previous one reached, so five presses follow the whole
    // ring and end back on OK.
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    dialog.close();
}

// No file yet: the load defaults are shown, nothing is written until the dialog
// closes, and closing writes them.
void TestBestTimeDlg::firstRunShowsLoadDefaults() {
    {
        // The idle instance made at start-up reads but never writes.
        TBestTimeDlg idle(nullptr, false, 0);
    }
    // Saving is tied to closing: an instance destroyed without ever being shown must not create
    // the file.
    QVERIFY(!QFile::exists(FileName));

    TBestTimeDlg dialog(nullptr, false, 0);
    QCOMPARE(Texts(dialog), QStringList(3, QStringLiteral("Toto Lapinou__")));
    QCOMPARE(Times(dialog), QStringList(3, QStringLiteral("10 : 00")));
    QVERIFY(ShowActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());
    // The default name has 14 characters, so one space pads it to 15, and 10 : 00 is stored as 600
    // seconds.
    QCOMPARE(ReadFile(), QByteArray(" Toto Lapinou__600\r\n").repeated(3));
}

void TestBestTimeDlg::waysOfClosing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK clicked") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("close box") << "closebox" << true;
    QTest::newRow("Escape does nothing") << "escape" << false;
}

// Every closing rewrites the file in the standard layout, changed or not.
void TestBestTimeDlg::waysOfClosing() {
    QFETCH(QString, way);
    QFETCH(bool, closes);
    // Names and times on separate lines, no padding and no final line end: the reader must accept
    // this, and a save must turn it into the 20-byte records of AnneBobCarl.
    const QByteArray untidy = "Anne\r\n75\r\nBob\r\n80\r\nCarl\r\n90";
    WriteFile(untidy);

    TBestTimeDlg dialog(nullptr, false, 0);
    QVERIFY(ShowActive(dialog));
    if (way == "ok")
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    else if (way == "enter")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (way == "closebox")
        dialog.close();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(ReadFile(), closes ? AnneBobCarl : untidy);
}

void TestBestTimeDlg::rankedWin_data() {
    // Null and empty arrays mean different things here: null leaves the file absent, so the load
    // defaults apply, while an empty one creates a file of zero bytes.
    QTest::addColumn<QByteArray>("file"); // a null array: no file
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("times");
    const QString toto = QStringLiteral("Toto Lapinou__");
    // A tie goes to the new time: 600 enters above the three defaults of 600 and the last one
    // drops out, so the times shown look unchanged.
    QTest::newRow("600 ties the defaults and ranks first")
        << QByteArray() << 600 << 1 << QStringList{"", toto, toto}
        << QStringList(3, QStringLiteral("10 : 00"));
    // 80 equals Bob's time and is placed before him; Bob moves to third and Carl, at 90, drops
    // out.
    QTest::newRow("equal to entry 2") << AnneBobCarl << 80 << 2 << QStringList{"Anne", "", "Bob"}
                                      << QStringList{"1 : 15", "1 : 20", "1 : 20"};
    QTest::newRow("third") << AnneBobCarl << 81 << 3 << QStringList{"Anne", "Bob", ""}
                           << QStringList{"1 : 15", "1 : 20", "1 : 21"};
    // 91 is over the slowest time, 90, so the table stays as it was and the rank is 0.
    QTest::newRow("slower than all") << AnneBobCarl << 91 << 0 << QStringList{"Anne", "Bob", "Carl"}
                                     << QStringList{"1 : 15", "1 : 20", "1 : 30"};
    // An empty file loads as three blank entries of 0 seconds, and 5 is slower than all of them.
    QTest::newRow("empty file takes no time but 0")
        << QByteArray("") << 5 << 0 << QStringList(3, QString())
        << QStringList(3, QStringLiteral("0 : 00"));
}

// The won time's edit is the only writable one and has the focus; typing into the
// others changes nothing; Enter from an edit closes and writes.
void TestBestTimeDlg::rankedWin() {
    QFETCH(QByteArray, file);
    QFETCH(int, seconds);
    QFETCH(int, rank);
    QFETCH(QStringList, names);
    QFETCH(QStringList, times);
    if (!file.isNull())
        WriteFile(file);

    TBestTimeDlg dialog(nullptr, true, static_cast<std::uint16_t>(seconds));
    QCOMPARE(dialog.WonRank(), rank);
    QCOMPARE(Texts(dialog), names);
    QCOMPARE(Times(dialog), times);
    QVERIFY(ShowActive(dialog));

    const std::array edits{dialog.Edit1, dialog.Edit2, dialog.Edit3};
    // The rank counts from 1, and 0 means the time did not enter the table; then no edit is open
    // and OK has the focus. The cast gives both branches a common pointer type.
    QWidget* const expectedFocus = rank ? edits[rank - 1] : static_cast<QWidget*>(dialog.OKBtn);
    QCOMPARE(QApplication::focusWidget(), expectedFocus);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(edits[i]->isReadOnly(), i + 1 != rank);

    Type(QApplication::focusWidget(), QStringLiteral("Max"));
    for (int i = 0; i < 3; ++i) {
        if (i + 1 == rank)
            continue;
        QTest::mouseClick(edits[i], Qt::LeftButton);
        Type(edits[i], QStringLiteral("zz"));
        QTest::keyClick(edits[i], Qt::Key_Backspace);
        QCOMPARE(edits[i]->text(), names[i]);
    }
    // From here on, names holds what the file should contain rather than what was first shown.
    if (rank)
        names[rank - 1] = QStringLiteral("Max");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());
    // Rebuilt from the displayed texts, so that the file is checked against what the player saw:
    // "1 : 15" gives 1 * 60 + 15 = 75 seconds.
    BestTable expected;
    for (int i = 0; i < 3; ++i) {
        const QStringList parts = times[i].split(QStringLiteral(" : "));
        expected[i] = {names[i].toStdString(),
                       static_cast<std::uint16_t>(parts[0].toInt() * 60 + parts[1].toInt())};
    }
    QCOMPARE(ReadFile(), Bytes(WriteBestTable(expected)));
}

void TestBestTimeDlg::typedNameStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shownNextTime");
    // Names are stored one byte per character in Windows-1252, where é is E9 and è is E8.
    QTest::newRow("accents") << "Hélène" << QByteArray("H\xe9l\xe8ne") << "Hélène";
    QTest::newRow("sixteenth character refused")
        << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNO") << "ABCDEFGHIJKLMNO";
    // Sixteen are typed and fifteen kept. The limit counts characters and each takes one byte, so
    // the field is filled exactly; in UTF-8 the same name would need 30 bytes.
    QTest::newRow("fifteen accented letters")
        << QString(16, QChar(0xE9)) << QByteArray(15, '\xe9') << QString(15, QChar(0xE9));
    // Once stored, typed leading spaces look the same as the padding, so reading strips both.
    QTest::newRow("leading spaces dropped next time") << "  Bob" << QByteArray("  Bob") << "Bob";
    QTest::newRow("left empty") << "" << QByteArray() << "";
    // A character with no Windows-1252 code is stored as a question mark and stays one when read
    // back; the space inside the name survives.
    QTest::newRow("outside Windows-1252") << "Zoë 中" << QByteArray("Zo\xeb ?") << "Zoë ?";
}

void TestBestTimeDlg::typedNameStored() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shownNextTime);
    {
        // With no file the defaults are all 600, so 42 ranks first and the focus is in Edit1. The
        // block destroys this dialog before the next one loads the file.
        TBestTimeDlg won(nullptr, true, 42);
        QVERIFY(ShowActive(won));
        Type(QApplication::focusWidget(), typed);
        QTest::mouseClick(won.OKBtn, Qt::LeftButton);
        QVERIFY(won.isHidden());
    }
    const QByteArray toto = " Toto Lapinou__600\r\n";
    // The win pushes one default entry off the end, leaving two.
    QCOMPARE(ReadFile(), Field(stored) + " 42\r\n" + toto + toto);

    TBestTimeDlg next(nullptr, false, 0);
    QCOMPARE(next.Edit1->text(), shownNextTime);
    QCOMPARE(next.Edit1->cursorPosition(), 0); // a long name shows its beginning
}

// "Effacer les scores" after a ranked win drops the new time but keeps the name
// field open; closing stores the reset table with what that field holds.
void TestBestTimeDlg::resetAfterRankedWin() {
    WriteFile(AnneBobCarl);
    TBestTimeDlg dialog(nullptr, true, 70);
    QVERIFY(ShowActive(dialog));
    Type(dialog.Edit1, QStringLiteral("Zoé"));

    dialog.Reinit->click();
    // The reset name lacks the two underscores of the load default, which tells a reset table from
    // a missing file. The typed "Zoé" is overwritten as well.
    QCOMPARE(Texts(dialog), QStringList(3, QStringLiteral("Toto Lapinou")));
    QCOMPARE(Times(dialog), QStringList(3, QStringLiteral("10 : 00")));
    QVERIFY(!dialog.Edit1->isReadOnly());
    QVERIFY(dialog.Edit2->isReadOnly() && dialog.Edit3->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), dialog.Edit1);
    QCOMPARE(ReadFile(), AnneBobCarl); // nothing saved before closing

    // Moves the cursor to the end so that the typing appends. The name has 12 characters, so "Max"
    // brings it to the limit of 15 and the X is refused.
    QTest::keyClick(dialog.Edit1, Qt::Key_End);
    Type(dialog.Edit1, QStringLiteral("MaxX"));
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("Toto LapinouMax"));
    dialog.close();
    // The 15-character name fills its field with no padding, while the 12-character ones get three
    // spaces.
    QCOMPARE(ReadFile(),
             "Toto LapinouMax600\r\n" + QByteArray("   Toto Lapinou600\r\n").repeated(2));
}

void TestBestTimeDlg::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("BestTime is a folder") << "folder";
    // A file size limit makes writes fail part-way, as a full disk does, even for root.
    QTest::newRow("disk full part-way") << "full";
}

// A save that cannot complete leaves what was on disk byte for byte, leaves no
// stray file behind and shows nothing.
void TestBestTimeDlg::failedSaveKeepsOldFile() {
    QFETCH(QString, cause);
    QString oldPath = FileName; // the file whose bytes must survive
    std::optional<rlimit> sizeLimit;
    // The limit applies to the whole process, so it is put back however the test ends, including
    // the early return of a failed QVERIFY. Only the disk-full row sets sizeLimit; for the others
    // this does nothing.
    const auto restoreLimit = qScopeGuard([&] {
        if (sizeLimit)
            setrlimit(RLIMIT_FSIZE, &*sizeLimit);
    });
    if (cause == "read-only") {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; the other rows cover a failing save");
        WriteFile(AnneBobCarl);
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        // Confirms that the permission change took effect; otherwise the save could succeed and
        // the row would prove nothing.
        QVERIFY2(!QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly),
                 "the folder is still writable");
    } else if (cause == "folder") {
        // A folder cannot be opened for writing as a file. The file inside it shows whether a save
        // disturbed the content.
        QVERIFY(QDir().mkdir(FileName));
        oldPath = FileName + QStringLiteral("/inside");
        QFile inside(oldPath);
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write(AnneBobCarl);
    } else {
        WriteFile(AnneBobCarl);
        // By default this signal ends the process when a write passes the size limit; ignored, the
        // write fails with an error instead.
        signal(SIGXFSZ, SIG_IGN);
        sizeLimit.emplace();
        QVERIFY(getrlimit(RLIMIT_FSIZE, &*sizeLimit) == 0);
        // 30 bytes is half of the 60-byte table, in the middle of the second record. The hard
        // limit is kept, so the soft one can be raised again afterwards.
        const rlimit tight{30, sizeLimit->rlim_max};
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
    }
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // 10 seconds ranks first in every row: it beats the stored 75, and also the default 600 shown
    // when the file is a folder and cannot be read.
    TBestTimeDlg dialog(nullptr, true, 10);
    QCOMPARE(dialog.WonRank(), 1);
    QVERIFY(ShowActive(dialog));
    Type(QApplication::focusWidget(), QStringLiteral("Max"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());

    QCOMPARE(ReadFile(oldPath), AnneBobCarl);
    // The same listing as before the save means that no temporary file was left behind.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Saves directly while the obstacle is still in place, so the checks above cannot pass merely
    // because the setup failed to block writing.
    QVERIFY(!SaveBestTableFile(BestTimes(), FileName)); // the save really fails
    // Looks for any window still open, such as a message box, and names its class on failure.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->metaObject()->className()));
}

QTEST_MAIN(TestBestTimeDlg)
#include "tst_besttimedlg.moc"
