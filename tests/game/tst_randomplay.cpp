// Random play over many seeded deals, checking the table after every action:
// the invariants of the table, and that every card is in exactly one of the
// pyramid, the row, the stock or the removed pile. A failure prints the seed,
// the actions that led there and the table.
#include <QTest>
#include <random>

#include "game.h"

namespace {

// Counts wins and keeps the painting out of the way.
class PlayView : public NullTableView {
  public:
    int wins = 0;
    void ShowBestTimes(bool rankWin, std::uint16_t) override { wins += rankWin; }
};

struct Player {
    Game& game;
    std::mt19937 rng;
    std::vector<std::string> log;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void press(int x, int y, const char* why) {
        log.push_back(std::string(why) + " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        game.ImageMouseDown(x, y);
    }

    // Presses inside one of the playable entries, anywhere in its rectangle.
    bool pressPlayable(const char* why) {
        std::vector<int> present;
        for (int e = 1; e <= 9; ++e)
            if (game.Playable[e].Card != 0)
                present.push_back(e);
        if (present.empty())
            return false;
        const CardPlace& p = game.Playable[present[below(int(present.size()))]];
        press(p.Left + below(p.Right - p.Left + 1), p.Top + below(p.Bottom - p.Top + 1), why);
        return true;
    }

    // Presses two playable entries that make 13, or a lone King, when there are.
    void playAPair() {
        for (int a = 1; a <= 9; ++a)
            for (int b = a; b <= 9; ++b) {
                const CardPlace &p = game.Playable[a], &q = game.Playable[b];
                if (p.Card == 0 || q.Card == 0)
                    continue;
                if (a == b ? IsKing(p.Card) : Pairs(p.Card, q.Card)) {
                    press(p.Left + 1, p.Top + 40, "pair, first");
                    if (a != b)
                        press(q.Left + 1, q.Top + 40, "pair, second");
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
            if (game.RowLast > game.RowFirst)
                press(game.Playable[9].Left, 347 + below(81), "shared column");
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
            game.Annuler1Click();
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
    Game game(view, std::make_unique<ClockSeededRandom>(seed));
    Player player{game, std::mt19937(seed), {}};
    game.Donne();
    const int actions = 6000;
    for (int i = 0; i < actions; ++i) {
        player.act();
        // A won game or a long one is dealt again, so many deals are played.
        if (game.RemovedCount >= DeckSize || player.below(400) == 0) {
            player.log.push_back("deal");
            game.Donne();
        }
        const std::string broken = game.CheckInvariants();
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
                                 .arg(QString::fromStdString(game.TableText()))));
        }
    }
    qInfo("seed %u: %d wins", seed, view.wins);
}

QTEST_APPLESS_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
