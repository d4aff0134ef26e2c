// Random play over many numbered deals, checking the table after every action:
// the invariants of the table, and that every card is in exactly one of the
// pyramid, the row, the stock or the removed pile. A failure prints the seed,
// the actions that led there and the table.
#include <QTest>
#include <random>

#include "game/game.h"

namespace {

// Counts wins and keeps the painting out of the way.
class PlayView : public NullTableView, public NullWindowServices {
  public:
    int wins = 0;
    void showBestTimes(bool rankWin, std::uint16_t) override { wins += rankWin; }
};

struct Player {
    Game& game;
    std::mt19937 rng;
    std::vector<std::string> log;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void press(int x, int y, const char* why) {
        log.push_back(std::string(why) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        game.press(x, y);
    }

    // Presses inside one of the playable entries, anywhere in its rectangle.
    bool pressPlayable(const char* why) {
        std::vector<int> present;
        for (int e = 0; e < PlayableEntries; ++e)
            if (game.table().playable[e].card != 0)
                present.push_back(e);
        if (present.empty())
            return false;
        const CardPlace& p = game.table().playable[present[below(int(present.size()))]];
        press(p.left + below(p.right - p.left + 1), p.top + below(p.bottom - p.top + 1), why);
        return true;
    }

    // Presses two playable entries that make 13, or a lone King, when there are.
    void playAPair() {
        for (int a = 0; a < PlayableEntries; ++a)
            for (int b = a; b < PlayableEntries; ++b) {
                const CardPlace &p = game.table().playable[a], &q = game.table().playable[b];
                if (p.card == 0 || q.card == 0)
                    continue;
                if (a == b ? isKing(p.card) : pairs(p.card, q.card)) {
                    press(p.left + 1, p.top + 40, "pair, first");
                    if (a != b)
                        press(q.left + 1, q.top + 40, "pair, second");
                    return;
                }
            }
        press(30, 380, "draw, no pair");
    }

    void act() {
        switch (below(14)) {
        case 0:
            press(below(640), below(440), "anywhere");
            break;
        case 1:
        case 2:
        case 3:
            pressPlayable("playable");
            break;
        case 4: {
            // Where the strips of two row entries meet.
            if (game.table().rowLast > game.table().rowFirst)
                press(game.table().playable[8].left, 347 + below(81), "shared column");
            else
                pressPlayable("playable");
            break;
        }
        case 5:
        case 6:
            press(8 + below(63), 345 + below(83), "stock");
            break;
        case 7:
            log.push_back("undo from the menu");
            game.undo();
            break;
        case 8:
            press(91 + below(85), 5 + below(61), "undo icon");
            break;
        case 9:
            if (below(20) == 0)
                press(5 + below(86), 5 + below(61), "deal icon");
            else
                playAPair();
            break;
        default:
            playAPair();
            break;
        }
    }
};

} // namespace

class TestRandomPlay : public QObject {
    Q_OBJECT

  private slots:
    void tableStaysSound_data();
    void tableStaysSound();
};

void TestRandomPlay::tableStaysSound_data() {
    QTest::addColumn<std::uint32_t>("seed");
    for (std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u})
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
}

void TestRandomPlay::tableStaysSound() {
    QFETCH(std::uint32_t, seed);
    PlayView view;
    Game game(view, view, DealNumbers(seed));
    Player player{game, std::mt19937(seed), {}};
    game.deal();
    // The deal on the table as it was dealt: playing it again gives it back,
    // whatever was played since.
    DealNumber number = game.dealNumber();
    TableState fresh = game.table();
    const int actions = 6000;
    for (int i = 0; i < actions; ++i) {
        player.act();
        // A won game or a long one is dealt again, so many deals are played.
        if (game.table().removedCount >= DeckSize || player.below(400) == 0) {
            player.log.push_back("deal");
            game.deal();
        }
        if (game.dealNumber() != number) {
            number = game.dealNumber();
            fresh = game.table();
        }
        if (player.below(300) == 0) {
            player.log.push_back("replay");
            game.replay();
            QVERIFY2(game.table() == fresh, game.tableText().c_str());
        }
        const std::string broken = game.checkInvariants();
        if (!broken.empty()) {
            std::string history;
            const std::size_t from = player.log.size() > 40 ? player.log.size() - 40 : 0;
            for (std::size_t k = from; k < player.log.size(); ++k)
                history += "  " + player.log[k] + "\n";
            QFAIL(qPrintable(QString("seed %1, action %2: %3\nlast actions:\n%4table:\n%5")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(QString::fromStdString(broken))
                                 .arg(QString::fromStdString(history))
                                 .arg(QString::fromStdString(game.tableText()))));
        }
    }
    qInfo("seed %u: %d wins", seed, view.wins);
}

QTEST_APPLESS_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
