// The statistics without a window: which deals count, played on the real Game;
// the bytes of the file Statistics; and the file kept as safely as BestTime,
// in a fresh temporary folder per test.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include "game/rules.h"
#include "statistics/playtally.h"
#include "statistics/statsfile.h"
#include "tests/filestore/filefixtures.h"
#include "tests/game/fixture.h"

Q_DECLARE_METATYPE(Statistics)

namespace {

const QString FileName = QStringLiteral("Statistics");

QByteArray readFile(const QString& path = FileName) {
    return fileBytes(path);
}

void writeFile(const QByteArray& bytes, const QString& path = FileName) {
    putFileBytes(path, bytes);
}

QString text(const Statistics& s) {
    return QStringLiteral("played %1 won %2 streak %3 longest %4 seconds %5")
        .arg(s.played)
        .arg(s.won)
        .arg(s.currentStreak)
        .arg(s.longestStreak)
        .arg(s.winSeconds);
}

// A player at the real game, the tally following every operation's outcome
// as the window's `played` signal hands it on, and the statistics as the file
// would count them.
struct Player {
    Table t{7};
    PlayTally tally;
    Statistics statistics;

    void count(const std::vector<StatisticsChange>& changes) {
        for (const StatisticsChange& change : changes)
            statistics = applyChange(statistics, change);
    }
    void follow(const Outcome& outcome) { count(tally.follow(outcome, t.game.seconds())); }
    Outcome pressAt(const CardPlace& p) {
        return t.game.press((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    }

    // One step of a play sequence; false for an unknown word.
    bool step(const QString& word) {
        if (word == "deal") {
            follow(t.game.deal());
        } else if (word == "replay") {
            follow(t.game.replay());
        } else if (word == "play") {
            // A draw from the stock, the first move any deal has.
            const Outcome drew = t.game.drawFromStock();
            if (drew.kind != Outcome::Kind::Drew)
                return false;
            follow(drew);
        } else if (word == "select") {
            // A card selected that cannot leave alone: no move yet.
            t.setUp((std::string(FullPyramid) + "stock: rest").c_str());
            const Outcome selected = pressAt(t.game.table().pyramid[dealColumn(1, 6)][6]);
            if (selected.kind != Outcome::Kind::Selected)
                return false;
            follow(selected);
        } else if (word == "win" || word == "win-while-quitting") {
            // The last pair, 6H and 7C in the row, after 75 seconds on the
            // clock; the table is set up one pair from the end unless an undo
            // has just put that pair back.
            const TableState& table = t.game.table();
            if (table.drawRow[1].card != cardFromName("6H") ||
                table.drawRow[2].card != cardFromName("7C")) {
                t.setUp("row: 6H 7C\nstock: none");
                t.game.setSeconds(75);
            }
            // The strip that shows of the covered 6H, then the whole 7C.
            follow(t.game.press(table.drawRow[1].left + 8, table.drawRow[1].top + 40));
            const Outcome won = pressAt(table.drawRow[2]);
            if (!won.won)
                return false;
            // The program is told to end while the winner's best-times dialog
            // is open: the window closes before the winning press reports.
            if (word == "win-while-quitting")
                count(tally.leave(isWon(t.game.table())));
            follow(won);
        } else if (word == "undo") {
            follow(t.game.undo());
        } else if (word == "quit") {
            // Quitter, the quit icon, the close box, SIGTERM and the end of
            // the session all leave the deal through the window's closing.
            count(tally.leave(isWon(t.game.table())));
        } else if (word == "erase") {
            statistics = Statistics{};
            tally.forgetDeal();
        } else {
            return false;
        }
        return true;
    }
};

Statistics figures(std::uint64_t played, std::uint64_t won, std::uint64_t streak,
                   std::uint64_t longest, std::uint64_t seconds) {
    return {played, won, streak, longest, seconds};
}

const QByteArray Written = "Trezelle statistics\n"
                           "played 12\n"
                           "won 5\n"
                           "current streak 2\n"
                           "longest streak 3\n"
                           "seconds of the wins 1234\n";
const Statistics WrittenFigures = figures(12, 5, 2, 3, 1234);

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
    QTemporaryDir* dir_ = nullptr;
  private slots:
    void init();
    void cleanup();
    void playSequences_data();
    void playSequences();
    void figuresShown_data();
    void figuresShown();
    void writtenBytes();
    void filesRead_data();
    void filesRead();
    void recordOverAFileNotTheGames_data();
    void recordOverAFileNotTheGames();
    void recordRefusesWhatIsNotAFile();
    void failureAtEachStepLeavesOldOrNew_data();
    void failureAtEachStepLeavesOldOrNew();
    void twoFaultsLeaveOldOrNew_data();
    void twoFaultsLeaveOldOrNew();
    void windowsAtOnceKeepEveryGame();
};

void TestStatistics::init() {
    dir_ = new QTemporaryDir;
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestStatistics::cleanup() {
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestStatistics::playSequences_data() {
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<Statistics>("expected");
    QTest::newRow("dealing and dealing again counts nothing")
        << "deal deal deal" << figures(0, 0, 0, 0, 0);
    QTest::newRow("a selection is no move") << "select deal quit" << figures(0, 0, 0, 0, 0);
    QTest::newRow("deal-deal-play-deal: one lost")
        << "deal deal play deal" << figures(1, 0, 0, 0, 0);
    QTest::newRow("play-win-deal") << "play win deal" << figures(1, 1, 1, 1, 75);
    QTest::newRow("a won table dealt again is not counted twice")
        << "win deal deal" << figures(1, 1, 1, 1, 75);
    QTest::newRow("play-quit breaks the streak") << "win deal play quit" << figures(2, 1, 0, 1, 75);
    QTest::newRow("quitting twice loses once")
        << "win deal play quit quit deal" << figures(2, 1, 0, 1, 75);
    QTest::newRow("a deal quit unplayed keeps the streak")
        << "win deal quit" << figures(1, 1, 1, 1, 75);
    QTest::newRow("undo does not unplay") << "play undo deal" << figures(1, 0, 0, 0, 0);
    QTest::newRow("win-undo-win counts one win") << "win undo win deal" << figures(1, 1, 1, 1, 75);
    QTest::newRow("win-undo-quit is no loss") << "win undo quit" << figures(1, 1, 1, 1, 75);
    QTest::newRow("three wins in a row") << "win deal win deal win" << figures(3, 3, 3, 3, 225);
    QTest::newRow("a loss between wins")
        << "win deal win deal play deal win" << figures(4, 3, 1, 2, 225);
    QTest::newRow("quitting while the win is being told")
        << "win deal play win-while-quitting" << figures(2, 2, 2, 2, 150);
    QTest::newRow("a logout that counted the deal lost is cancelled; the win still counts")
        << "play quit win deal" << figures(1, 1, 1, 1, 75);
    QTest::newRow("a deal played again counts as a new deal")
        << "play replay play replay" << figures(2, 0, 0, 0, 0);
    QTest::newRow("a deal played again unplayed counts nothing")
        << "replay replay" << figures(0, 0, 0, 0, 0);
    QTest::newRow("a won deal played again and won counts twice")
        << "win replay win replay" << figures(2, 2, 2, 2, 150);
    QTest::newRow("erased during a deal, it counts again")
        << "play erase play win" << figures(1, 1, 1, 1, 75);
}

// Each sequence of commands played on the real game, a numbered deal, with the
// tally following what each did.
void TestStatistics::playSequences() {
    QFETCH(QString, sequence);
    QFETCH(Statistics, expected);
    Player player;
    player.follow(player.t.game.deal());
    for (const QString& word : sequence.split(' '))
        QVERIFY2(player.step(word), qPrintable(word));
    QCOMPARE(text(player.statistics), text(expected));
}

void TestStatistics::figuresShown_data() {
    QTest::addColumn<Statistics>("statistics");
    QTest::addColumn<unsigned>("percent");
    QTest::addColumn<int>("average"); // -1: none
    QTest::newRow("nothing played") << figures(0, 0, 0, 0, 0) << 0u << -1;
    QTest::newRow("played, never won") << figures(3, 0, 0, 0, 0) << 0u << -1;
    QTest::newRow("one in three, rounded down") << figures(3, 1, 1, 1, 100) << 33u << 100;
    QTest::newRow("two in three, rounded up") << figures(3, 2, 2, 2, 101) << 67u << 51;
    QTest::newRow("every one") << figures(4, 4, 4, 4, 4 * 65535) << 100u << 65535;
    QTest::newRow("one in 200: half a percent rounds up") << figures(200, 1, 0, 1, 9) << 1u << 9;
}

void TestStatistics::figuresShown() {
    QFETCH(Statistics, statistics);
    QFETCH(unsigned, percent);
    QFETCH(int, average);
    QCOMPARE(statistics.winPercent(), percent);
    const std::optional<std::uint16_t> got = statistics.averageWinSeconds();
    QCOMPARE(got ? int(*got) : -1, average);
}

// The file as a person reads it, one figure a line; padded for a write in
// place, it reads back the same.
void TestStatistics::writtenBytes() {
    QCOMPARE(asBytes(writeStatistics(WrittenFigures)), Written);
    QCOMPARE(asBytes(writeStatistics(Statistics{})),
             QByteArray("Trezelle statistics\nplayed 0\nwon 0\ncurrent streak 0\n"
                        "longest streak 0\nseconds of the wins 0\n"));
    const std::string padded = writeStatistics(WrittenFigures, 300);
    QCOMPARE(padded.size(), std::size_t(300));
    QCOMPARE(padded.back(), '\n');
    QVERIFY(readStatistics(padded) == WrittenFigures);
    QCOMPARE(writeStatistics(WrittenFigures, 10), writeStatistics(WrittenFigures));
}

void TestStatistics::filesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QByteArray crlf = Written;
    crlf.replace("\n", "\r\n");
    QTest::newRow("as written") << Written << true;
    QTest::newRow("CR LF line ends") << crlf << true;
    QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + Written << true;
    QTest::newRow("spaces after a number")
        << QByteArray(Written).replace("won 5", "won 5   ") << true;
    QTest::newRow("spaces after the last line (a file written in place grows so)")
        << Written + "    " << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no heading") << Written.mid(Written.indexOf('\n') + 1) << false;
    QTest::newRow("the last line end missing") << Written.chopped(1) << false;
    QTest::newRow("a line more") << Written + "lost 3\n" << false;
    QTest::newRow("a blank line more") << Written + "\n" << false;
    QTest::newRow("a line of spaces more") << Written + "   \n" << false;
    QTest::newRow("lines swapped")
        << QByteArray(Written).replace("played 12\nwon 5", "won 5\nplayed 12") << false;
    QTest::newRow("a negative figure") << QByteArray(Written).replace("won 5", "won -5") << false;
    QTest::newRow("no figure") << QByteArray(Written).replace("won 5", "won ") << false;
    QTest::newRow("two spaces before") << QByteArray(Written).replace("won 5", "won  5") << false;
    QTest::newRow("19 digits") << QByteArray(Written).replace(
                                      "seconds of the wins 1234",
                                      "seconds of the wins 1234567890123456789")
                               << false;
    QTest::newRow("more won than played")
        << QByteArray(Written).replace("played 12", "played 4") << false;
    QTest::newRow("a streak longer than the longest")
        << QByteArray(Written).replace("current streak 2", "current streak 4") << false;
    QTest::newRow("wins longer than the clock counts")
        << QByteArray(Written).replace("1234", "400000") << false;
    QTest::newRow("a NUL in a line")
        << QByteArray(Written).replace("won 5", QByteArray("won 5\0", 6)) << false;
}

// The reader takes what the writer writes and nothing else; the file loaded
// gives the figures or the defaults, and says which.
void TestStatistics::filesRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    const std::optional<Statistics> got =
        readStatistics(std::string_view(bytes.data(), bytes.size()));
    QCOMPARE(got.has_value(), read);
    writeFile(bytes);
    const StatisticsRead loaded = loadStatisticsFile(StatisticsFileName);
    QCOMPARE(loaded.state, read ? FileState::Whole : FileState::Unreadable);
    QCOMPARE(text(loaded.statistics), text(read ? WrittenFigures : Statistics{}));
}

void TestStatistics::recordOverAFileNotTheGames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no file") << QByteArray() << false << true;
    QTest::newRow("an empty file") << QByteArray("") << false << true;
    QTest::newRow("spaces only (an empty file written in place, stopped)")
        << QByteArray(40, ' ') << false << true;
    QTest::newRow("a link to a file of statistics") << Written << true << true;
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\xff\r\n") << false << false;
    QTest::newRow("a link to a notes file") << QByteArray("lait\npain\n") << true << false;
    QTest::newRow("longer than the reader takes") << QByteArray(5000, 'x') << false << false;
    QTest::newRow("figures that disagree")
        << QByteArray(Written).replace("played 12", "played 4") << false << false;
}

// A file of statistics or an empty one takes the changes (through a link, the
// link's end does); any other file is left alone and the save says it is not
// the game's.
void TestStatistics::recordOverAFileNotTheGames() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughLink);
    QFETCH(bool, replaced);
    const QString target = throughLink ? QStringLiteral("kept/Statistics") : FileName;
    if (throughLink) {
        QVERIFY(QDir().mkdir(QStringLiteral("kept")));
        QVERIFY(QFile::link(target, FileName));
    }
    if (!bytes.isNull())
        writeFile(bytes, target);
    const std::vector<StatisticsChange> win = {{StatisticsChange::Kind::Played},
                                               {StatisticsChange::Kind::Won, 90}};
    const std::optional<SaveFailure> failure = recordInStatisticsFile(win, StatisticsFileName);
    QCOMPARE(describe(FileName), throughLink
                                     ? QStringLiteral("link to ") + QDir::current().filePath(target)
                                     : describe(target));
    if (replaced) {
        QVERIFY(!failure);
        const Statistics start = bytes == Written ? WrittenFigures : Statistics{};
        QCOMPARE(readFile(target),
                 asBytes(writeStatistics(applyChange(applyChange(start, win[0]), win[1]))));
    } else {
        QVERIFY(failure && failure->kind == SaveFailure::Kind::NotOurs);
        QCOMPARE(readFile(target), bytes);
    }
    QCOMPARE(entries(), throughLink ? QStringList({"kept", FileName}) : QStringList{FileName});
}

// A folder, a FIFO or a link to nothing where the file goes is left as it is,
// and the failure says why.
void TestStatistics::recordRefusesWhatIsNotAFile() {
    QVERIFY(QDir().mkdir(FileName));
    std::optional<SaveFailure> failure =
        recordInStatisticsFile({StatisticsChange::Kind::Played}, StatisticsFileName);
    QVERIFY(failure && failure->kind == SaveFailure::Kind::NotAFile);
    QCOMPARE(describe(FileName), QStringLiteral("folder"));
    QVERIFY(QDir().rmdir(FileName));

    QCOMPARE(::mkfifo("Statistics", 0600), 0);
    QCOMPARE(loadStatisticsFile(StatisticsFileName).state, FileState::Unreadable);
    failure = recordInStatisticsFile({StatisticsChange::Kind::Played}, StatisticsFileName);
    QVERIFY(failure && failure->kind == SaveFailure::Kind::NotAFile);
    QCOMPARE(describe(FileName), QStringLiteral("FIFO"));
    QVERIFY(QFile::remove(FileName));

    QVERIFY(QFile::link(QStringLiteral("nowhere"), FileName));
    failure = recordInStatisticsFile({StatisticsChange::Kind::Played}, StatisticsFileName);
    QVERIFY(failure && failure->kind == SaveFailure::Kind::BrokenLink);
    QCOMPARE(describe(FileName), QStringLiteral("link to ") + QDir::current().filePath("nowhere"));
}

void TestStatistics::failureAtEachStepLeavesOldOrNew_data() {
    addSaveRoutes();
    QTest::newRow("in place: a hard link, over a longer file") << "hard-link, longer" << EIO;
}

// Each system call of recording a win fails in turn until none does. After
// each, the file holds the old figures or the new ones, never less or a mix;
// a failure is reported exactly when the old ones stayed; nothing is left
// beside the file.
void TestStatistics::failureAtEachStepLeavesOldOrNew() {
    QFETCH(QString, route);
    QFETCH(int, error);
    QByteArray old = route == "new" ? QByteArray() : Written;
    if (route.endsWith("longer"))
        old.replace("\n", "\r\n");
    const Statistics after = applyChange(route == "new" ? Statistics{} : WrittenFigures,
                                         {StatisticsChange::Kind::Won, 60});
    failEachCallInTurn(
        FileName, old, route, error,
        [](FileCalls& calls) {
            return recordInStatisticsFile({StatisticsChange::Kind::Won, 60}, StatisticsFileName,
                                          calls);
        },
        [&](const FailingCalls& calls, const std::optional<SaveFailure>& failure,
            const QByteArray& now) {
            const QString made = calls.made.join(u' ');
            if (failure) {
                // Written back in place, the old figures may be padded.
                QVERIFY2(now == old || (route.endsWith("longer") &&
                                        readStatistics(View(now)) == readStatistics(View(old))),
                         qPrintable(made));
            } else {
                const std::optional<Statistics> read = readStatistics(View(now));
                QVERIFY2(read && *read == after, qPrintable(made + ": " + now));
            }
        });
}

void TestStatistics::twoFaultsLeaveOldOrNew_data() {
    addPairRoutes();
}

// Every pair of system calls of recording a win: the first fails, then the
// second fails too or the program is killed there. The file always reads as
// the old figures or the new ones; over a longer file (CR LF line ends, as an
// editor leaves them) the new, shorter figures are padded to its length, and
// over a shorter one (a win of 9000 seconds adds a digit) the file grows.
void TestStatistics::twoFaultsLeaveOldOrNew() {
    QFETCH(QString, route);
    QFETCH(int, error);
    QFETCH(bool, kill);
    QByteArray old = route == "new" ? QByteArray() : Written;
    if (route.endsWith("longer"))
        old.replace("\n", "\r\n");
    const Statistics before = route == "new" ? Statistics{} : WrittenFigures;
    const StatisticsChange win{StatisticsChange::Kind::Won,
                               std::uint16_t(route.endsWith("shorter") ? 9000 : 60)};
    const Statistics after = applyChange(before, win);
    failEachPairInTurn(
        FileName, old, route, error, kill,
        [&win](FileCalls& calls) { return recordInStatisticsFile(win, StatisticsFileName, calls); },
        [&](const QByteArray& bytes) {
            const std::optional<Statistics> read = readStatistics(View(bytes));
            return !read ? -1 : *read == after ? 1 : *read == before ? 0 : -1;
        });
}

// Several windows playing in the same folder at once, each its own process
// recording its games: every game of every window is in the file afterwards.
void TestStatistics::windowsAtOnceKeepEveryGame() {
    constexpr int Windows = 4;
    constexpr int Games = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < Windows; ++w) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            int failures = 0;
            for (int g = 0; g < Games; ++g) {
                failures +=
                    recordInStatisticsFile({StatisticsChange::Kind::Played}, StatisticsFileName)
                        .has_value();
                failures +=
                    recordInStatisticsFile({StatisticsChange::Kind::Won, 10}, StatisticsFileName)
                        .has_value();
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    const StatisticsRead read = loadStatisticsFile(StatisticsFileName);
    QCOMPARE(read.state, FileState::Whole);
    QCOMPARE(read.statistics.played, std::uint64_t(Windows * Games));
    QCOMPARE(read.statistics.won, std::uint64_t(Windows * Games));
    QCOMPARE(read.statistics.winSeconds, std::uint64_t(Windows * Games * 10));
    QCOMPARE(entries(), QStringList{FileName});
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
