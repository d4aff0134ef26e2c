// The kept deal's file Partie: what play leaves reads back exactly and plays
// on alike once restored, files the game did not write are refused and left
// alone, and the store keeps, replaces and removes it.
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include "bench/players.h"
#include "game/game.h"
#include "game/rules.h"
#include "keptdeal/keptdeal.h"
#include "tests/filestore/filefixtures.h"

namespace {

struct Quiet : NullTableView, NullWindowServices {};

// Random play: presses on the playable cards, draws and undo, mostly pairs.
void act(Game& game, std::mt19937& rng) {
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const TableState& t = game.table();
    switch (below(6)) {
    case 0:
        game.press(30, 380); // the stock
        break;
    case 1:
        game.undo();
        break;
    case 2: { // a playable card, through the rectangle a press hits
        const CardPlace& p = t.playable[below(PlayableEntries)];
        if (p.card != 0)
            game.press((p.left + p.right) / 2, (p.top + p.bottom) / 2);
        break;
    }
    default: {
        const std::vector<Move> list = players::forwardMoves(t);
        if (list.empty())
            return;
        players::make(game, list[below(static_cast<int>(list.size()))]);
    }
    }
    game.tick();
}

KeptDeal keptFrom(const Game& game) {
    return {game.dealNumber(), game.table(), game.seconds(), game.discardBacks(), true};
}

// Deal 3 after some play: pairs gone, draws, one taken back.
KeptDeal midGame() {
    Quiet quiet;
    Game game(quiet, quiet);
    game.deal(3);
    std::mt19937 rng(7);
    while (game.table().removedCount < 6 || game.table().drawnCount < 4)
        act(game, rng);
    return keptFrom(game);
}

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = bytes.indexOf(from);
    return at < 0 ? QByteArray() : bytes.replace(at, from.size(), to);
}

// The line of `bytes` that starts with `key`, without its line end.
QByteArray line(const QByteArray& bytes, const QByteArray& key) {
    for (const QByteArray& l : bytes.split('\n'))
        if (l.startsWith(key))
            return l;
    return {};
}

} // namespace

class TestKeptDeal : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void whatPlayLeavesReadsBackAndPlaysOnAlike_data();
    void whatPlayLeavesReadsBackAndPlaysOnAlike();
    void fileNotTheGamesIsRefusedAndLeftAlone_data();
    void fileNotTheGamesIsRefusedAndLeftAlone();
    void storeKeepsReplacesAndRemoves();

  private:
    QTemporaryDir* dir_ = nullptr;
};

void TestKeptDeal::init() {
    dir_ = new QTemporaryDir;
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestKeptDeal::cleanup() {
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestKeptDeal::whatPlayLeavesReadsBackAndPlaysOnAlike_data() {
    QTest::addColumn<DealNumber>("number");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("deal 1") << DealNumber(1) << 1u;
    QTest::newRow("deal 3") << DealNumber(3) << 2u;
    QTest::newRow("deal 12345") << DealNumber(12345) << 3u;
    QTest::newRow("the last deal") << LastDealNumber << 4u;
}

// At every step of random play the table is one a kept deal can hold: its
// file reads back as the same kept deal (padded, and with CR LF line ends
// too), and the game it is restored into is the same game, which goes on
// alike under the same presses, the discard pile's scatter included.
void TestKeptDeal::whatPlayLeavesReadsBackAndPlaysOnAlike() {
    QFETCH(DealNumber, number);
    QFETCH(unsigned, seed);
    Quiet quiet;
    Game game(quiet, quiet);
    game.deal(number);
    std::mt19937 rng(seed);
    int checked = 0;
    for (int step = 0; step < 400 && !isWon(game.table()); ++step) {
        act(game, rng);
        if (isWon(game.table()))
            break;
        const KeptDeal kept = keptFrom(game);
        QCOMPARE(restoreFault(number, kept.table), std::string());
        const std::string bytes = writeKeptDeal(kept);
        const std::optional<KeptDeal> read = readKeptDeal(bytes);
        QVERIFY2(read, bytes.c_str());
        QVERIFY(*read == kept);
        QVERIFY(readKeptDeal(writeKeptDeal(kept, bytes.size() + 40)) == kept);
        QByteArray crlf = asBytes(bytes);
        crlf.replace("\n", "\r\n");
        QVERIFY(readKeptDeal(View(crlf)) == kept);

        if (step % 25 != 0)
            continue;
        ++checked;
        Game restored(quiet, quiet);
        restored.deal(1);
        QCOMPARE(restored.restore(read->number, read->table, read->seconds, read->discardBacks),
                 std::string());
        std::mt19937 same = rng;
        std::mt19937 again = rng;
        Game copy = game;
        for (int i = 0; i < 20; ++i) {
            act(copy, same);
            act(restored, again);
            QVERIFY(restored.table() == copy.table());
            QCOMPARE(restored.discardBacks(), copy.discardBacks());
            QCOMPARE(restored.seconds(), copy.seconds());
        }
    }
    QVERIFY(checked > 0);
}

void TestKeptDeal::fileNotTheGamesIsRefusedAndLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    const KeptDeal kept = midGame();
    const QByteArray good = asBytes(writeKeptDeal(kept));
    const QByteArray removed = line(good, "removed: ").mid(9, 2); // a card out of play
    const QByteArray stocked = line(good, "stock: ").mid(7, 2);   // one still in the stock
    const QByteArray sixth = line(good, "pyramid 6: ");
    QVERIFY(!removed.isEmpty() && !stocked.isEmpty() && !sixth.isEmpty());

    QTest::newRow("garbage") << QByteArray("\x7f"
                                           "ELF\x02\x01\x01\0\0\0",
                                           10);
    QTest::newRow("notes") << QByteArray("Appeler Anne\n");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("no end line") << replaced(good, "end\n", "");
    QTest::newRow("after the end") << good + "deal 4\n";
    QTest::newRow("a card twice") << replaced(good, "stock: " + stocked, "stock: " + removed);
    QTest::newRow("53 cards") << replaced(good, "stock: ", "stock: " + removed + ' ');
    QTest::newRow("a removed card still in the pyramid")
        << replaced(good, "removed: " + removed, "removed: " + sixth.mid(11, 2) + ' ' + removed);
    QTest::newRow("a drawn count beyond 31")
        << replaced(good, line(good, "drawn ") + '\n', "drawn 40\n");
    QTest::newRow("a drawn count that is not the stock's")
        << replaced(good, line(good, "drawn ") + '\n', "drawn 0\n");
    // Two cards of row 6 swapped: no deal 3 lays them so.
    QByteArray swapped = sixth;
    std::swap(swapped[11], swapped[14]);
    std::swap(swapped[12], swapped[15]);
    QTest::newRow("a pyramid the deal did not lay") << replaced(good, sixth, swapped);
    QTest::newRow("another deal's pyramid") << replaced(good, "deal 3\n", "deal 4\n");
    QTest::newRow("deal 0") << replaced(good, "deal 3\n", "deal 0\n");
    QTest::newRow("seconds past the clock")
        << replaced(good, line(good, "seconds "), "seconds 65536");
    QTest::newRow("fewer backs than removals")
        << replaced(good, line(good, "discard backs "), "discard backs 1");
    QTest::newRow("undo of a card still in the stock")
        << replaced(good, line(good, "undo: "), "undo: " + stocked + "@r1");
    // A King's record where no King was removed: it is still in the stock.
    QByteArray stockKing;
    for (const QByteArray& name : line(good, "stock: ").mid(7).split(' '))
        if (name.startsWith('K') && stockKing.isEmpty())
            stockKing = name;
    QVERIFY(!stockKing.isEmpty());
    QTest::newRow("undo of a King still in the stock")
        << replaced(good, line(good, "undo: "), "undo: " + stockKing + "@r31");
    // The first removed pair, put back where no row reaches.
    const QList<QByteArray> gone = line(good, "removed: ").mid(9).split(' ');
    QByteArray pair;
    for (const QByteArray& a : gone)
        for (const QByteArray& b : gone)
            if (pair.isEmpty() &&
                pairs(cardFromName(a.toStdString()), cardFromName(b.toStdString())))
                pair = a + "@r30 " + b + "@r31";
    QVERIFY(!pair.isEmpty());
    QTest::newRow("undo that would break the row")
        << replaced(good, line(good, "undo: "), "undo: " + pair);
    QTest::newRow("a selection no press can take")
        << replaced(good, "selected: none", "selected: " + stocked + "@p1.1");
}

// A Partie the game did not write reads as nothing kept, and the store will
// not write a kept deal over it: its bytes stay, every one.
void TestKeptDeal::fileNotTheGamesIsRefusedAndLeftAlone() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!readKeptDeal(View(bytes)));
    putFileBytes(QStringLiteral("Partie"), bytes);
    const KeptDealRead read = loadKeptDealFile(KeptDealFileName);
    QCOMPARE(read.state, FileState::Unreadable);
    QVERIFY(!read.kept);
    const KeptDealSaved saved = saveKeptDealFile(midGame(), KeptDealFileName);
    QVERIFY(saved.failure);
    QCOMPARE(int(saved.failure->kind), int(SaveFailure::Kind::NotOurs));
    QCOMPARE(fileBytes(QStringLiteral("Partie")), bytes);
}

// A kept deal is written where none is, replaces the one kept before (which
// the save hands back), keeps the file's mode, and goes only when the file
// still holds what was read.
void TestKeptDeal::storeKeepsReplacesAndRemoves() {
    const KeptDeal first = midGame();
    KeptDeal second = first;
    second.seconds = 99;
    QVERIFY(!saveKeptDealFile(first, KeptDealFileName).failure);
    const std::string firstBytes = writeKeptDeal(first);
    QCOMPARE(fileBytes(QStringLiteral("Partie")), asBytes(firstBytes));
    QVERIFY(QFile::setPermissions(QStringLiteral("Partie"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const KeptDealSaved saved = saveKeptDealFile(second, KeptDealFileName);
    QVERIFY(!saved.failure);
    QCOMPARE(saved.replaced, firstBytes);
    struct stat info {};
    QCOMPARE(::stat("Partie", &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
    const KeptDealRead read = loadKeptDealFile(KeptDealFileName);
    QVERIFY(read.kept == second);

    // A file changed since it was read stays.
    const std::optional<SaveFailure> stale = removeFile(KeptDealFileName, firstBytes);
    QVERIFY(stale);
    QCOMPARE(int(stale->kind), int(SaveFailure::Kind::NotOurs));
    QVERIFY(QFile::exists(QStringLiteral("Partie")));
    QVERIFY(!removeFile(KeptDealFileName, read.bytes));
    QVERIFY(!QFile::exists(QStringLiteral("Partie")));
    QVERIFY(!removeFile(KeptDealFileName, read.bytes)); // nothing there: nothing to do
}

QTEST_MAIN(TestKeptDeal)
#include "tst_keptdeal.moc"
