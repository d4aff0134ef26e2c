// The best-times dialog driven as a player would: it reads and writes the file
// `BestTime` in the current folder, here a fresh temporary folder per test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "besttime/besttimesdialog.h"
#include "game/clock.h"
#include "tests/besttime/bestdescribe.h"
#include "tests/dialogs/dialogface.h"
#include "tests/filestore/filefixtures.h"

namespace {

const QString FileName = QStringLiteral("BestTime");

QByteArray Field(const QByteArray& name) {
    return name.rightJustified(15, ' ');
}

QByteArray readFile(const QString& path = FileName) {
    return fileBytes(path);
}

void writeFile(const QByteArray& bytes) {
    putFileBytes(FileName, bytes);
}

// Types text as key presses carrying it, one character at a time; works for
// characters that have no key of their own.
void Type(QWidget* widget, const QString& text) {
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

bool showActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

QStringList texts(const BestTimesDialog& d) {
    return {d.nameEdits[0]->text(), d.nameEdits[1]->text(), d.nameEdits[2]->text()};
}
QStringList Times(const BestTimesDialog& d) {
    return {d.timeLabels[0]->text(), d.timeLabels[1]->text(), d.timeLabels[2]->text()};
}

const QByteArray AnneBobCarl =
    Field("Anne") + " 75\r\n" + Field("Bob") + " 80\r\n" + Field("Carl") + " 90\r\n";

// A won dialog where `name` is typed for the won time, closed with Enter.
void winAs(BestTimesDialog& dialog, const QString& name) {
    QVERIFY(dialog.wonRank() != 0);
    QVERIFY(showActive(dialog));
    Type(QApplication::focusWidget(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());
}

// Peak memory of this process so far, in KiB.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString messageFor(const QString& reason) {
    return QStringLiteral("Le meilleur temps n'a pas pu être enregistré dans BestTime : %1.")
        .arg(reason);
}

} // namespace

class TestBestTimesDialog : public QObject {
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
    void fileSituations_data();
    void fileSituations();
    void failingReadShowsLoadDefaults();
    void lookLeavesTheFileAlone_data();
    void lookLeavesTheFileAlone();
    void winOverAFileNotTheGames_data();
    void winOverAFileNotTheGames();
    void failureAtEachStepLeavesATable_data();
    void failureAtEachStepLeavesATable();
    void twoFaultsLeaveATable_data();
    void twoFaultsLeaveATable();
    void straysOfAKilledSaveRemoved();
    void rootKeepsTheOwner_data();
    void rootKeepsTheOwner();
    void twoDialogsKeepBothChanges_data();
    void twoDialogsKeepBothChanges();
    void savedWhereOnlyTheFileIsWritable();
    void asUnprivilegedUser_data();
    void asUnprivilegedUser();
    void everyTimeFitsInsideTheFrame_data();
    void everyTimeFitsInsideTheFrame();
};

void TestBestTimesDialog::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder->path()));
}

void TestBestTimesDialog::cleanup() {
    QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(previousFolder);
    folder.reset();
}

void TestBestTimesDialog::designedLayout() {
    BestTimesDialog dialog(nullptr, false, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Meilleurs Temps"));
    QCOMPARE(dialog.size(), QSize(281, 162));

    struct Placed {
        QWidget* widget;
        QRect rect;
        int fontPx;
    };
    const Placed placed[] = {
        {dialog.bevel, {8, 8, 265, 113}, 11},         {dialog.rankLabels[0], {16, 24, 20, 24}, 19},
        {dialog.rankLabels[1], {16, 56, 20, 24}, 19}, {dialog.rankLabels[2], {16, 88, 20, 24}, 19},
        {dialog.nameEdits[0], {40, 24, 161, 28}, 16}, {dialog.nameEdits[1], {40, 56, 161, 28}, 16},
        {dialog.nameEdits[2], {40, 88, 161, 28}, 16}, {dialog.resetButton, {8, 128, 105, 25}, 11},
        {dialog.okButton, {128, 128, 103, 25}, 11},
    };
    for (const Placed& p : placed) {
        QCOMPARE(p.widget->geometry(), p.rect);
        QCOMPARE(p.widget->font().pixelSize(), p.fontPx);
    }
    // The time labels start at their place and size themselves to their text.
    int top = 24;
    for (QLabel* label : {dialog.timeLabels[0], dialog.timeLabels[1], dialog.timeLabels[2]}) {
        QCOMPARE(label->pos(), QPoint(208, top));
        QCOMPARE(label->font().pixelSize(), 19);
        QCOMPARE(label->size(), label->sizeHint());
        top += 32;
    }
    QCOMPARE(dialog.rankLabels[0]->text(), QStringLiteral("1 :"));
    QCOMPARE(dialog.resetButton->text(), QStringLiteral("Effacer les scores"));
    QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
    QVERIFY(dialog.okButton->isDefault());
    for (QPushButton* button : {dialog.okButton, dialog.resetButton})
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    for (QLineEdit* edit : {dialog.nameEdits[0], dialog.nameEdits[1], dialog.nameEdits[2]})
        QCOMPARE(edit->maxLength(), 15);

    // Tab goes OK, reset, the three names, and round again.
    QVERIFY(showActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.okButton);
    const QWidget* order[] = {dialog.resetButton, dialog.nameEdits[0], dialog.nameEdits[1],
                              dialog.nameEdits[2], dialog.okButton};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    dialog.close();
}

// No file yet: the load defaults are shown, and a look writes nothing.
void TestBestTimesDialog::firstRunShowsLoadDefaults() {
    {
        // The idle instance made at start-up reads but never writes.
        BestTimesDialog idle(nullptr, false, 0);
    }
    QVERIFY(!QFile::exists(FileName));

    BestTimesDialog dialog(nullptr, false, 0);
    QCOMPARE(texts(dialog), QStringList(3, QStringLiteral("Toto Lapinou__")));
    QCOMPARE(Times(dialog), QStringList(3, QStringLiteral("10 : 00")));
    QVERIFY(showActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());
    QVERIFY(!QFile::exists(FileName));
    QVERIFY(!dialog.failureMessage());
}

void TestBestTimesDialog::waysOfClosing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK clicked") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("close box") << "closebox" << true;
    QTest::newRow("Escape does nothing") << "escape" << false;
}

// Every way of closing a won dialog saves the win with the name typed.
void TestBestTimesDialog::waysOfClosing() {
    QFETCH(QString, way);
    QFETCH(bool, closes);
    writeFile(AnneBobCarl);

    BestTimesDialog dialog(nullptr, true, 10);
    QVERIFY(showActive(dialog));
    Type(QApplication::focusWidget(), QStringLiteral("Max"));
    if (way == "ok")
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    else if (way == "enter")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (way == "closebox")
        dialog.close();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QCOMPARE(dialog.isVisible(), !closes);
    QCOMPARE(readFile(), closes ? Field("Max") + " 10\r\n" + AnneBobCarl.left(40) : AnneBobCarl);
}

void TestBestTimesDialog::rankedWin_data() {
    QTest::addColumn<QByteArray>("file"); // a null array: no file
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("times");
    const QString toto = QStringLiteral("Toto Lapinou__");
    QTest::newRow("600 ties the defaults and ranks first")
        << QByteArray() << 600 << 1 << QStringList{"", toto, toto}
        << QStringList(3, QStringLiteral("10 : 00"));
    QTest::newRow("equal to entry 2") << AnneBobCarl << 80 << 2 << QStringList{"Anne", "", "Bob"}
                                      << QStringList{"1 : 15", "1 : 20", "1 : 20"};
    QTest::newRow("third") << AnneBobCarl << 81 << 3 << QStringList{"Anne", "Bob", ""}
                           << QStringList{"1 : 15", "1 : 20", "1 : 21"};
    QTest::newRow("slower than all") << AnneBobCarl << 91 << 0 << QStringList{"Anne", "Bob", "Carl"}
                                     << QStringList{"1 : 15", "1 : 20", "1 : 30"};
    QTest::newRow("an empty file is no table: the load defaults")
        << QByteArray("") << 5 << 1 << QStringList{"", toto, toto}
        << QStringList{"0 : 05", "10 : 00", "10 : 00"};
}

// The won time's edit is the only writable one and has the focus; typing into the
// others changes nothing; Enter from an edit closes and writes, unless the time
// did not rank.
void TestBestTimesDialog::rankedWin() {
    QFETCH(QByteArray, file);
    QFETCH(int, seconds);
    QFETCH(int, rank);
    QFETCH(QStringList, names);
    QFETCH(QStringList, times);
    if (!file.isNull())
        writeFile(file);

    BestTimesDialog dialog(nullptr, true, static_cast<std::uint16_t>(seconds));
    QCOMPARE(dialog.wonRank(), rank);
    QCOMPARE(texts(dialog), names);
    QCOMPARE(Times(dialog), times);
    QVERIFY(showActive(dialog));

    const std::array edits{dialog.nameEdits[0], dialog.nameEdits[1], dialog.nameEdits[2]};
    QWidget* const expectedFocus = rank ? edits[rank - 1] : static_cast<QWidget*>(dialog.okButton);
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
    if (rank)
        names[rank - 1] = QStringLiteral("Max");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());
    BestTable expected;
    for (int i = 0; i < 3; ++i) {
        const QStringList parts = times[i].split(QStringLiteral(" : "));
        expected[i] = {names[i].toStdString(),
                       static_cast<std::uint16_t>(parts[0].toInt() * 60 + parts[1].toInt())};
    }
    QCOMPARE(readFile(), rank ? asBytes(writeBestTable(expected)) : file);
}

void TestBestTimesDialog::typedNameStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shownNextTime");
    QTest::newRow("accents") << "Hélène" << QByteArray("H\xe9l\xe8ne") << "Hélène";
    QTest::newRow("sixteenth character refused")
        << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNO") << "ABCDEFGHIJKLMNO";
    QTest::newRow("fifteen accented letters")
        << QString(16, QChar(0xE9)) << QByteArray(15, '\xe9') << QString(15, QChar(0xE9));
    QTest::newRow("leading spaces dropped next time") << "  Bob" << QByteArray("  Bob") << "Bob";
    QTest::newRow("left empty") << "" << QByteArray() << "";
    QTest::newRow("outside Windows-1252") << "Zoë 中" << QByteArray("Zo\xeb ?") << "Zoë ?";
}

void TestBestTimesDialog::typedNameStored() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shownNextTime);
    {
        BestTimesDialog won(nullptr, true, 42);
        QVERIFY(showActive(won));
        Type(QApplication::focusWidget(), typed);
        QTest::mouseClick(won.okButton, Qt::LeftButton);
        QVERIFY(won.isHidden());
    }
    const QByteArray toto = " Toto Lapinou__600\r\n";
    QCOMPARE(readFile(), Field(stored) + " 42\r\n" + toto + toto);

    BestTimesDialog next(nullptr, false, 0);
    QCOMPARE(next.nameEdits[0]->text(), shownNextTime);
    QCOMPARE(next.nameEdits[0]->cursorPosition(), 0); // a long name shows its beginning
}

// "Effacer les scores" after a ranked win drops the new time but keeps the name
// field open; closing stores the reset table with what that field holds.
void TestBestTimesDialog::resetAfterRankedWin() {
    writeFile(AnneBobCarl);
    BestTimesDialog dialog(nullptr, true, 70);
    QVERIFY(showActive(dialog));
    Type(dialog.nameEdits[0], QStringLiteral("Zoé"));

    dialog.resetButton->click();
    QCOMPARE(texts(dialog), QStringList(3, QStringLiteral("Toto Lapinou")));
    QCOMPARE(Times(dialog), QStringList(3, QStringLiteral("10 : 00")));
    QVERIFY(!dialog.nameEdits[0]->isReadOnly());
    QVERIFY(dialog.nameEdits[1]->isReadOnly() && dialog.nameEdits[2]->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), dialog.nameEdits[0]);
    QCOMPARE(readFile(), AnneBobCarl); // nothing saved before closing

    QTest::keyClick(dialog.nameEdits[0], Qt::Key_End);
    Type(dialog.nameEdits[0], QStringLiteral("MaxX"));
    QCOMPARE(dialog.nameEdits[0]->text(), QStringLiteral("Toto LapinouMax"));
    dialog.close();
    QCOMPARE(readFile(),
             "Toto LapinouMax600\r\n" + QByteArray("   Toto Lapinou600\r\n").repeated(2));
}

void TestBestTimesDialog::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("reset"); // else a win
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only folder and file")
        << "read-only" << false << messageFor("accès refusé");
    QTest::newRow("BestTime is a folder")
        << "folder" << false << messageFor("ce n'est pas un fichier");
    // A file size limit makes writes fail part-way, as a full disk does, even for root.
    QTest::newRow("disk full part-way") << "full" << false << messageFor("disque plein");
    QTest::newRow("folder deleted") << "deleted" << false << messageFor("dossier introuvable");
    QTest::newRow("reset, disk full")
        << "full" << true
        << QStringLiteral("L'effacement des scores n'a pas pu être enregistré dans BestTime : "
                          "disque plein.");
}

// A save that cannot complete leaves what was on disk byte for byte, leaves no
// stray file behind, and says why: a message for the player to show after the
// dialog, naming the file and the reason, and a warning in the log.
void TestBestTimesDialog::failedSaveKeepsOldFile() {
    QFETCH(QString, cause);
    QFETCH(bool, reset);
    QFETCH(QString, message);
    QString oldPath = FileName; // the file whose bytes must survive
    QByteArray oldBytes = AnneBobCarl;
    std::optional<rlimit> sizeLimit;
    const auto restoreLimit = qScopeGuard([&] {
        if (sizeLimit)
            setrlimit(RLIMIT_FSIZE, &*sizeLimit);
    });
    if (cause == "read-only") {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; asUnprivilegedUser runs this case");
        writeFile(AnneBobCarl);
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY2(!QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly),
                 "the folder is still writable");
    } else if (cause == "folder") {
        QVERIFY(QDir().mkdir(FileName));
        oldPath = FileName + QStringLiteral("/inside");
        QFile inside(oldPath);
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write(AnneBobCarl);
    } else if (cause == "deleted") {
        oldBytes = QByteArray();
        QVERIFY(QDir().rmdir(folder->path()));
    } else {
        writeFile(AnneBobCarl);
        signal(SIGXFSZ, SIG_IGN);
        sizeLimit.emplace();
        QVERIFY(getrlimit(RLIMIT_FSIZE, &*sizeLimit) == 0);
        const rlimit tight{30, sizeLimit->rlim_max};
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
    }
    const QStringList before = entries();

    BestTimesDialog dialog(nullptr, true, 10);
    QCOMPARE(dialog.wonRank(), 1);
    QVERIFY(showActive(dialog));
    Type(QApplication::focusWidget(), QStringLiteral("Max"));
    if (reset)
        dialog.resetButton->click();
    const QString reason = message.section(QStringLiteral(" : "), 1).chopped(1);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^best times: not saved to /.*BestTime: ") +
                                         QRegularExpression::escape(reason) + " \\("));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());

    QCOMPARE(dialog.failureMessage().value_or(QString()), message);
    QCOMPARE(readFile(oldPath), oldBytes);
    QCOMPARE(entries(), before);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->metaObject()->className()));
}

void TestBestTimesDialog::fileSituations_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("won");
    QTest::addColumn<QString>("after"); // BestTime afterwards

    QTest::newRow("link to a regular file") << "link-file" << true << "link to ";
    // These two make device nodes, and are skipped where that is not allowed.
    QTest::newRow("link to a device") << "link-device" << true << "link to ";
    QTest::newRow("a device") << "device" << true << "character device 1,3";
    QTest::newRow("link to a FIFO") << "link-fifo" << true << "link to ";
    QTest::newRow("a FIFO") << "fifo" << true << "FIFO";
    QTest::newRow("dangling link") << "dangling" << true << "link to ";
    QTest::newRow("large sparse file") << "sparse" << false << "file of 3221225472 bytes";
}

// Whatever BestTime is, loading returns at once without holding much memory,
// and closing the dialog writes only into a regular file: what stands at
// BestTime, and at the end of its link, is there afterwards as it was.
void TestBestTimesDialog::fileSituations() {
    QFETCH(QString, situation);
    QFETCH(bool, won);
    QFETCH(QString, after);
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    const QString target = folder->path() + QStringLiteral("/elsewhere/target");
    if (situation == "link-file") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AnneBobCarl);
    } else if (situation == "link-device" || situation == "device") {
        // Copies of /dev/zero (endless to read) and /dev/null.
        const bool link = situation == "link-device";
        const QString node = link ? target : FileName;
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666,
                    makedev(1, link ? 5 : 3)) != 0)
            QSKIP("device nodes cannot be made here (not root)");
    } else if (situation == "link-fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0666) == 0);
    } else if (situation == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(FileName).constData(), 0666) == 0);
    } else if (situation == "sparse") {
        QFile file(FileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(3) << 30));
    }
    if (situation.startsWith(QStringLiteral("link")) || situation == "dangling")
        QVERIFY(QFile::link(target, FileName));
    const QString targetBefore = describe(target);
    const QStringList namesBefore =
        QDir(QStringLiteral("elsewhere"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    // Loading in a worker, so that a load that blocks fails the test instead of
    // hanging it.
    const long peakBefore = peakKiB();
    auto load = std::async(std::launch::async, [] { return loadBestTableFile(BestTimeFileName); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let a reader stuck on a FIFO go, then fail.
        const int fd = ::open(QFile::encodeName(FileName).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QFAIL("loading did not return within 10 s");
    }
    const BestFileRead loaded = load.get();
    QVERIFY2(peakKiB() - peakBefore < 64 * 1024, "loading took more than 64 MiB");
    const bool readable = situation == "link-file";
    QCOMPARE(loaded.state, readable ? BestFileRead::State::Whole : BestFileRead::State::Unreadable);
    QCOMPARE(describe(loaded.table),
             describe(readable ? *readBestTable(View(AnneBobCarl)) : loadDefaults()));

    BestTimesDialog dialog(nullptr, won, 10);
    if (won)
        winAs(dialog, QStringLiteral("Max"));
    else
        dialog.close();

    QCOMPARE(describe(FileName), after == "link to " ? after + target : after);
    QCOMPARE(QDir(QStringLiteral("elsewhere"))
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             namesBefore);
    if (readable) {
        // Written through the link.
        QCOMPARE(readFile(target), Field("Max") + " 10\r\n" + AnneBobCarl.left(40));
    } else {
        QCOMPARE(describe(target), targetBefore);
    }
}

// A file whose reads fail after it opened well shows the load defaults, not a
// table of blank entries at 0 : 00.
void TestBestTimesDialog::failingReadShowsLoadDefaults() {
    writeFile(AnneBobCarl);
    for (int failAt = 1; failAt <= 3; ++failAt) { // open, fstat, the first read
        FailingCalls calls;
        calls.failAt = failAt;
        const BestFileRead read = loadBestTableFile(BestTimeFileName, calls);
        QVERIFY(calls.failed);
        QCOMPARE(read.state, BestFileRead::State::Unreadable);
        QCOMPARE(describe(read.table), describe(loadDefaults()));
    }
}

void TestBestTimesDialog::lookLeavesTheFileAlone_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("shown"); // the names the dialog shows
    const QStringList defaults(3, QStringLiteral("Toto Lapinou__"));
    const QStringList abc{"Anne", "Bob", "Carl"};
    // An editor's byte-order mark: the table is read, and not written back.
    QTest::newRow("byte-order mark") << "bom" << abc;
    QTest::newRow("LF line ends") << "lf" << abc;
    QTest::newRow("garbage") << "garbage" << defaults;
    QTest::newRow("link to a notes file") << "notes" << defaults;
    QTest::newRow("an empty file") << "empty" << defaults;
    // The kernel fails reads of this process's memory at address 0 with EIO,
    // after a good open: a real failing read behind a link.
    QTest::newRow("reads fail (EIO)") << "eio" << defaults;
    QTest::newRow("lines longer than the reader takes") << "long" << defaults;
    QTest::newRow("writable but not readable") << "0200" << defaults;
}

// Opening the best times to look, and closing them, writes nothing: whatever
// BestTime is or holds, it is there afterwards byte for byte, with nothing
// beside it, and nothing is reported.
void TestBestTimesDialog::lookLeavesTheFileAlone() {
    QFETCH(QString, cause);
    QFETCH(QStringList, shown);
    QString path = FileName; // the file whose bytes must stay; empty: none
    QByteArray bytes = "";
    if (cause == "bom") {
        bytes = "\xEF\xBB\xBF" + AnneBobCarl;
    } else if (cause == "lf") {
        bytes = AnneBobCarl;
        bytes.replace("\r\n", "\n");
    } else if (cause == "garbage") {
        for (int i = 0; i < 300; ++i)
            bytes += char((i * 7919 + 13) % 251);
    } else if (cause == "notes") {
        path = QStringLiteral("notes.txt");
        bytes = "Courses :\n- pain\n- 12 oeufs\n- lait\n\nAppeler Anne avant 18 h\n";
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(bytes);
        notes.close();
        QVERIFY(QFile::link(path, FileName));
    } else if (cause == "empty") {
        // Zero bytes, as a save cut short by a kill used to leave.
    } else if (cause == "eio") {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), FileName));
        QFile mem(FileName);
        QVERIFY(mem.open(QIODevice::ReadOnly));
        char byte;
        QVERIFY2(mem.read(&byte, 1) < 0, "reading this process's memory at 0 did not fail");
        path.clear();
    } else if (cause == "long") {
        bytes = Field("Anne") + " 75 " + QByteArray(5000, 'x') + "\r\n" + AnneBobCarl;
    } else {
        if (geteuid() == 0)
            QSKIP("root reads any file; asUnprivilegedUser runs this case");
        bytes = AnneBobCarl;
    }
    if (path == FileName)
        writeFile(bytes);
    if (cause == "0200")
        QVERIFY(QFile::setPermissions(FileName, QFile::WriteOwner));
    const QString before = describe(FileName);
    const QStringList names = entries();

    BestTimesDialog dialog(nullptr, false, 0);
    QCOMPARE(texts(dialog), shown);
    QVERIFY(showActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());

    QVERIFY(!dialog.failureMessage());
    QCOMPARE(describe(FileName), before);
    QCOMPARE(entries(), names);
    if (!path.isEmpty()) {
        QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(path), bytes);
    }
}

void TestBestTimesDialog::winOverAFileNotTheGames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("throughLink"); // BestTime a link to the file
    QTest::addColumn<bool>("replaced");
    const QByteArray notes = "Courses : lait, pain\nAppeler Anne\n";
    QTest::newRow("a notes file") << notes << false << false;
    QTest::newRow("a link to a notes file") << notes << true << false;
    QTest::newRow("a first line over 4 KiB")
        << Field("Anne") + " 75 " + QByteArray(5000, 'x') + "\r\n" + AnneBobCarl << false << false;
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\xff\r\n") << false << false;
    QTest::newRow("an empty file") << QByteArray("") << false << true;
    QTest::newRow("a link to an empty file") << QByteArray("") << true << true;
}

// A win over a file that is not the game's (through a link or not) leaves the
// file as it was and says so, once the dialog closes; the win is kept, shown
// by the next dialog and saved by the next win once the file has gone. An
// empty file is replaced.
void TestBestTimesDialog::winOverAFileNotTheGames() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughLink);
    QFETCH(bool, replaced);
    const QString notes = QStringLiteral("notes.txt");
    putFileBytes(throughLink ? notes : FileName, bytes);
    if (throughLink)
        QVERIFY(QFile::link(notes, FileName));
    const QString before = describe(FileName);

    BestTimesDialog dialog(nullptr, true, 10);
    QCOMPARE(dialog.wonRank(), 1);
    winAs(dialog, QStringLiteral("Max"));
    const QByteArray toto = " Toto Lapinou__600\r\n";
    const QByteArray maxFirst = Field("Max") + " 10\r\n" + toto + toto;
    if (throughLink || !replaced)
        QCOMPARE(describe(FileName), before);
    if (replaced) {
        QVERIFY(!dialog.failureMessage());
        QCOMPARE(readFile(), maxFirst);
        QVERIFY(dialog.unsavedWins().empty());
        return;
    }
    QCOMPARE(readFile(), bytes);
    QCOMPARE(entries(), throughLink ? QStringList({FileName, notes}) : QStringList{FileName});
    QVERIFY(dialog.failureMessage());
    QCOMPARE(*dialog.failureMessage(),
             QStringLiteral("BestTime n'est pas un fichier de Trézelle : le meilleur temps n'y a "
                            "pas été enregistré. Déplacez ce fichier ailleurs ; le temps est gardé "
                            "et sera enregistré ensuite."));
    QCOMPARE(dialog.unsavedWins().size(), std::size_t(1));

    // A look shows the kept win and writes nothing.
    BestTimesDialog look(nullptr, false, 0, dialog.unsavedWins());
    QCOMPARE(look.nameEdits[0]->text(), QStringLiteral("Max"));
    look.close();
    QCOMPARE(readFile(), bytes);
    QCOMPARE(look.unsavedWins().size(), std::size_t(1));

    // Moved away, the next win saves both.
    QVERIFY(QFile::rename(FileName, QStringLiteral("moved away")));
    BestTimesDialog next(nullptr, true, 20, look.unsavedWins());
    QCOMPARE(next.wonRank(), 2);
    winAs(next, QStringLiteral("Zoé"));
    QVERIFY(!next.failureMessage());
    QVERIFY(next.unsavedWins().empty());
    QCOMPARE(readFile(), Field("Max") + " 10\r\n" + Field("Zo\xE9") + " 20\r\n" + toto);
    QCOMPARE(fileBytes(throughLink ? notes : QStringLiteral("moved away")), bytes);
}

void TestBestTimesDialog::failureAtEachStepLeavesATable_data() {
    addSaveRoutes();
    QTest::newRow("in place over a longer file") << "longer" << EIO;
}

// Each system call of a save fails in turn, the first, the second, and so on
// until a save makes none fail. After each, BestTime holds the old table or
// the new one, never less or a mix; the save reports a failure exactly when
// the old one stayed, and does whenever a call before the table was in place
// failed (a sync included); and no temporary file is left beside it. Writing
// in place, a failing write has already written half of its bytes.
void TestBestTimesDialog::failureAtEachStepLeavesATable() {
    QFETCH(QString, route);
    QFETCH(int, error);
    QByteArray old = AnneBobCarl;
    if (route == "new")
        old = QByteArray();
    else if (route == "longer")
        old = Field("Anne") + "1075\r\n" + Field("Bob") + "1080\r\n" + Field("Carl") + "1090\r\n";
    const BestTable table{BestEntry{"Max", 10}, BestEntry{"Anne", 75}, BestEntry{"Bob", 80}};
    // Written in place over a longer file, the table takes its length.
    const QByteArray fresh = asBytes(writeBestTable(table, route == "longer" ? old.size() : 0));
    QVERIFY(route != "longer" || fresh.size() == old.size());
    failEachCallInTurn(
        FileName, old, route, error,
        [&table](FileCalls& calls) { return saveBestTableFile(table, BestTimeFileName, calls); },
        [&](const FailingCalls& calls, const std::optional<SaveFailure>& failure,
            const QByteArray& after) {
            const QString made = calls.made.join(u' ');
            if (!calls.failed) {
                QCOMPARE(after, fresh);
                return;
            }
            QVERIFY2(after == (failure ? old : fresh), qPrintable(made));
            // Only a failure once the table is in place, closing or syncing
            // the folder after the rename, leaves the save a success.
            QVERIFY2(failure || calls.failedCall == "close" ||
                         calls.failedCall == "fdatasync(folder)",
                     qPrintable(made));
            if (failure && failure->kind == SaveFailure::Kind::System)
                QVERIFY2(failure->error == error, qPrintable(made));
        });
}

void TestBestTimesDialog::twoFaultsLeaveATable_data() {
    addPairRoutes();
}

// Every pair of system calls of a save: the first fails, then the second
// fails too or the program is killed there. BestTime always reads as the old
// table or the new one.
void TestBestTimesDialog::twoFaultsLeaveATable() {
    QFETCH(QString, route);
    QFETCH(int, error);
    QFETCH(bool, kill);
    QByteArray old = AnneBobCarl;
    if (route == "new")
        old = QByteArray();
    else if (route.endsWith("longer"))
        old = Field("Anne") + "1075\r\n" + Field("Bob") + "1080\r\n" + Field("Carl") + "1090\r\n";
    else if (route.endsWith("shorter"))
        old.replace("\r\n", "\n"); // as an editor may leave it
    const std::optional<BestTable> before =
        old.isNull() ? std::optional(loadDefaults()) : readBestTable(View(old));
    const std::vector<BestEntry> wins = {{"Max", 10}};
    const BestTable after = withWonTimes(*before, wins);
    failEachPairInTurn(
        FileName, old, route, error, kill,
        [&wins](FileCalls& calls) { return saveWonTimes(wins, BestTimeFileName, nullptr, calls); },
        [&](const QByteArray& bytes) {
            const std::optional<BestTable> read = readBestTable(View(bytes));
            return !read ? -1 : *read == after ? 1 : *read == *before ? 0 : -1;
        });
}

// Temporary files that a killed save left ("BestTime." and six letters or
// digits) go at the next save; files of other names, and what is not a plain
// file, stay.
void TestBestTimesDialog::straysOfAKilledSaveRemoved() {
    writeFile(AnneBobCarl);
    const QStringList strays{"BestTime.a1B2c3", "BestTime.ZZZZZZ"};
    const QStringList others{"BestTime.bak", "BestTime.a1B2c3d", "BestTime.abc-12", "Other.a1B2c3"};
    for (const QString& name : strays + others) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AnneBobCarl.left(30));
    }
    QVERIFY(QDir().mkdir(QStringLiteral("BestTime.folder")));
    QVERIFY(QFile::link(QStringLiteral("Other.a1B2c3"), QStringLiteral("BestTime.link00")));
    {
        // A look writes nothing, and removes nothing.
        BestTimesDialog look(nullptr, false, 0);
        QVERIFY(showActive(look));
        look.close();
    }
    QVERIFY(QFile::exists(strays[0]));

    BestTimesDialog dialog(nullptr, true, 10);
    winAs(dialog, QStringLiteral("Max"));
    QStringList expected = others + QStringList{"BestTime", "BestTime.folder", "BestTime.link00"};
    expected.sort();
    QCOMPARE(entries(), expected);
    QCOMPARE(readFile(), Field("Max") + " 10\r\n" + AnneBobCarl.left(40));
}

void TestBestTimesDialog::rootKeepsTheOwner_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("over a 0444 file of another user") << "0444";
    QTest::newRow("over a 0640 file of another user and group") << "0640";
    QTest::newRow("a new file in another user's folder") << "new";
}

// Run as root, a save keeps the file's owner, group and mode, so that its user
// can still save; a new file goes to the folder's owner.
void TestBestTimesDialog::rootKeepsTheOwner() {
    QFETCH(QString, situation);
    if (geteuid() != 0)
        QSKIP("only root may save over another user's file; CI runs as root");
    // Another user, and a group of its own, not the user's.
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 12345;
    const QByteArray path = QFile::encodeName(FileName);
    mode_t mode = 0;
    if (situation == "new") {
        QVERIFY(::chown(QFile::encodeName(folder->path()).constData(), Nobody, NoGroup) == 0);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        writeFile(AnneBobCarl);
        mode = situation == "0444" ? 0444 : 0640;
        QVERIFY(::chown(path.constData(), Nobody, NoGroup) == 0);
        QVERIFY(::chmod(path.constData(), mode) == 0);
    }

    BestTimesDialog dialog(nullptr, true, 10);
    winAs(dialog, QStringLiteral("Max"));
    QVERIFY(!dialog.failureMessage());
    const QByteArray toto = " Toto Lapinou__600\r\n";
    QCOMPARE(readFile(), situation == "new" ? Field("Max") + " 10\r\n" + toto + toto
                                            : Field("Max") + " 10\r\n" + AnneBobCarl.left(40));
    struct stat info {};
    QVERIFY(::stat(path.constData(), &info) == 0);
    QCOMPARE(info.st_uid, Nobody);
    QCOMPARE(info.st_gid, NoGroup);
    QCOMPARE(info.st_mode & 07777, mode);
    QCOMPARE(entries(), QStringList{FileName});
}

void TestBestTimesDialog::twoDialogsKeepBothChanges_data() {
    QTest::addColumn<QString>("first");  // what the first dialog opened does
    QTest::addColumn<QString>("second"); // and the second
    QTest::addColumn<bool>("firstClosesFirst");
    QTest::addColumn<QByteArray>("file");
    const QByteArray max = Field("Max") + " 70\r\n", zoe = Field("Zoe") + " 72\r\n";
    const QByteArray anne = Field("Anne") + " 75\r\n", bob = Field("Bob") + " 80\r\n";
    const QByteArray reset = QByteArray("   Toto Lapinou600\r\n");
    QTest::newRow("two wins, closed in opening order") << "win"
                                                       << "win" << true << max + zoe + anne;
    QTest::newRow("two wins, closed in reverse order") << "win"
                                                       << "win" << false << max + zoe + anne;
    QTest::newRow("a win, and a look closed after it") << "win"
                                                       << "look" << true << max + anne + bob;
    QTest::newRow("a look, and a win closed before it") << "look"
                                                        << "win" << false << zoe + anne + bob;
    QTest::newRow("a reset, then a win closed after it") << "reset"
                                                         << "win" << true << zoe + reset + reset;
    QTest::newRow("a win, then a reset closed after it") << "win"
                                                         << "reset" << true << reset.repeated(3);
}

// Two windows, each with its best-times dialog open on the same file: each
// closing applies its own change to the file as it is then, so neither loses
// what the other saved.
void TestBestTimesDialog::twoDialogsKeepBothChanges() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, firstClosesFirst);
    QFETCH(QByteArray, file);
    writeFile(AnneBobCarl);
    // The first dialog wins in 70 s as "Max", the second in 72 s as "Zoe".
    BestTimesDialog one(nullptr, first == "win", 70);
    BestTimesDialog two(nullptr, second == "win", 72);
    const auto act = [](BestTimesDialog& dialog, const QString& what, const QString& name) {
        QVERIFY(showActive(dialog));
        if (what == "win")
            Type(QApplication::focusWidget(), name);
        else if (what == "reset")
            dialog.resetButton->click();
        dialog.close();
        QVERIFY(dialog.isHidden());
    };
    if (firstClosesFirst) {
        act(one, first, QStringLiteral("Max"));
        act(two, second, QStringLiteral("Zoe"));
    } else {
        act(two, second, QStringLiteral("Zoe"));
        act(one, first, QStringLiteral("Max"));
    }
    QCOMPARE(readFile(), file);
}

// The folder cannot take a temporary file but BestTime itself is writable:
// the win is written in place rather than lost.
void TestBestTimesDialog::savedWhereOnlyTheFileIsWritable() {
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; asUnprivilegedUser runs this case");
    writeFile(AnneBobCarl);
    QVERIFY(QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY2(!QFile(QStringLiteral("probe")).open(QIODevice::WriteOnly),
             "the folder is still writable");
    BestTimesDialog dialog(nullptr, true, 10);
    winAs(dialog, QStringLiteral("Max"));
    QCOMPARE(readFile(), Field("Max") + " 10\r\n" + AnneBobCarl.left(40));
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{FileName});
}

void TestBestTimesDialog::asUnprivilegedUser_data() {
    QTest::addColumn<QString>("testCase");
    QTest::newRow("read-only folder and file")
        << "failedSaveKeepsOldFile:read-only folder and file";
    QTest::newRow("read-only folder, writable file") << "savedWhereOnlyTheFileIsWritable";
    QTest::newRow("writable but not readable file")
        << "lookLeavesTheFileAlone:writable but not readable";
}

// The cases above that root would pass by its rights alone, run again as the
// user "nobody" in a child process.
void TestBestTimesDialog::asUnprivilegedUser() {
    QFETCH(QString, testCase);
    if (geteuid() != 0)
        QSKIP("not root: these cases ran directly");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534) == 0);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), testCase});
    QVERIFY2(child.waitForFinished(60000), "the child did not finish");
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // The case really ran: it passed and was not skipped.
    QVERIFY2(
        output.contains("PASS   : TestBestTimesDialog::" + testCase.section(':', 0, 0).toUtf8()) &&
            !output.contains("SKIP"),
        output.constData());
}

namespace {

// Where `text` inks in `font`, written with its left edge at x 0: the bounding
// box of the pixels that differ from the ground, read from a drawing with no
// clip, in font pixels from that edge.
QRect drawnInk(const QFont& font, const QString& text) {
    QImage image(600, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(100, 60), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x - 100, y, 1, 1);
    return ink;
}

} // namespace

void TestBestTimesDialog::everyTimeFitsInsideTheFrame_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("seconds");
    // The designed face, and the stand-in where it is missing, which is wider.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        for (int seconds : {7, 607, 6000, 59999, 60000, 65535})
            QTest::addRow("%s, %s", family, clockText(std::uint16_t(seconds)).c_str())
                << QString(family) << seconds;
}

// Every time up to "1092 : 15" shows whole inside the frame around the lines,
// in the designed face where it fits and in the largest smaller face that fits
// otherwise: checked on the dialog's pixels.
void TestBestTimesDialog::everyTimeFitsInsideTheFrame() {
    QFETCH(QString, family);
    QFETCH(int, seconds);
    const QFont face = inDialogFamily(msSansSerif(19), family);
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));

    writeFile(Field("Anne") + QByteArray::number(seconds) + "\r\n" + Field("Bob") + "65535\r\n" +
              Field("Carl") + "65535\r\n");
    BestTimesDialog dialog(nullptr, false, 0);
    dialog.setTimeFace(face);
    const QString text = QString::fromStdString(clockText(std::uint16_t(seconds)));
    QCOMPARE(Times(dialog), (QStringList{text, "1092 : 15", "1092 : 15"}));

    // What the time labels paint: the dialog with them against it without them.
    const QImage shown = dialog.grab().toImage();
    for (QLabel* label : dialog.timeLabels)
        label->hide();
    const QImage bare = dialog.grab().toImage();
    for (QLabel* label : dialog.timeLabels)
        label->show();
    const int insideRight = dialog.bevel->x() + dialog.bevel->contentsRect().right();
    for (QLabel* label : dialog.timeLabels) {
        QRect ink;
        for (int y = label->y(); y < label->y() + 32; ++y)
            for (int x = 0; x < dialog.width(); ++x)
                if (shown.pixel(x, y) != bare.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        // Inside the frame, and the whole text: as wide as it is drawn unclipped.
        const QRect whole = drawnInk(label->font(), label->text());
        QVERIFY2(!ink.isEmpty() && ink.right() <= insideRight,
                 qPrintable(QStringLiteral("%1 inks to x %2, the frame's inside ends at %3")
                                .arg(label->text())
                                .arg(ink.right())
                                .arg(insideRight)));
        QCOMPARE(ink.left() - label->x(), whole.left());
        QCOMPARE(ink.width(), whole.width());
        // The designed 19 px where the time fits it, else the largest size that fits.
        QFont designed = face;
        designed.setPixelSize(19);
        if (label->x() + drawnInk(designed, label->text()).right() <= insideRight) {
            QCOMPARE(label->font().pixelSize(), 19);
        } else {
            QVERIFY(label->font().pixelSize() < 19);
            QFont larger = label->font();
            larger.setPixelSize(larger.pixelSize() + 1);
            QVERIFY(label->x() + drawnInk(larger, label->text()).right() > insideRight);
        }
    }
}

QTEST_MAIN(TestBestTimesDialog)
#include "tst_besttimesdialog.moc"
