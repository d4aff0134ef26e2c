// The golden check: scripted games of numbered deals, whose cards are written
// out below, drive the real main window offscreen, and after every step the table picture and what
// reached the screen are compared with reference hashes kept in golden.txt. Refactoring must leave
// every hash as it is; a picture that changes on purpose is recorded again with
// TREZELLE_GOLDEN_UPDATE=1.
//
// On a mismatch the step is named and both pictures of that step are written
// to the temporary folder as PNG files.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "game/layout.h"
#include "paint/tablepainter.h"
#include "window/mainwindow.h"
#include "window/tablewidget.h"

namespace {

// ---- How the script reaches the window -------------------------------------
// The only lines here that name the window's and the game's members; the
// script below speaks of deals, presses and ticks.

using Window = MainWindow;

// A window whose first deal is `number`, the next deals the numbers after it.
std::unique_ptr<Window> makeWindow(DealNumber number) {
    return std::make_unique<Window>(number);
}
// The pyramid and the stock of the deal on the table, in the text form.
QString dealtCards(Window& w) {
    const QStringList lines = QString::fromStdString(w.game().tableText()).split('\n');
    return (lines.mid(0, 6) + lines.filter(QRegularExpression("^stock:"))).join('\n');
}
QWidget* tableWidget(Window& w) {
    return w.tableWidget;
}
const QImage& tablePicture(Window& w) {
    return w.painter().image();
}
QTimer* clockTimer(Window& w) {
    return w.clockTimer;
}
void tick(Window& w) {
    w.tick();
}
void dealByMenu(Window& w) {
    w.dealAction->trigger();
}
void undoByMenu(Window& w) {
    w.undoAction->trigger();
}
void replayByMenu(Window& w) {
    w.replayAction->trigger();
}
// Sets a table up from its text form and paints it as an undo would.
bool setUpTable(Window& w, const char* text) {
    if (!w.game().setUpFromText(text).empty())
        return false;
    w.game().repaintTable();
    w.tableWidget->update();
    return true;
}
struct Target {
    int card;
    QRect rect; // bounds included, as a press counts them
};
// The cards a press can take now, in the game's order.
std::vector<Target> pressable(Window& w) {
    std::vector<Target> targets;
    for (int e = 0; e < PlayableEntries; ++e) {
        const CardPlace& p = w.game().table().playable[e];
        if (p.card != 0)
            targets.push_back({p.card, QRect(QPoint(p.left, p.top), QPoint(p.right, p.bottom))});
    }
    return targets;
}
int cardsLeftInStock(Window& w) {
    return w.game().stockCount();
}

// ---- Pictures and hashes ---------------------------------------------------

// The picture with the icons and their captions blacked out: what hovering
// over them leaves there depends on where the pointer has been.
QImage withoutToolbar(const QImage& picture) {
    QImage out = picture.copy();
    QPainter painter(&out);
    for (const HotSpot& s : {DealSpot, UndoSpot, QuitSpot})
        painter.fillRect(QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom)), Qt::black);
    for (const Caption& c : {DealCaption, UndoCaption, QuitCaption})
        painter.fillRect(
            QRect(QPoint(c.clear.left, c.clear.top), QPoint(c.clear.right, c.clear.bottom)),
            Qt::black);
    return out;
}

QString sha256(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return QString::fromLatin1(hash.result().toHex());
}

QString referencePath() {
    return QStringLiteral(TREZELLE_GOLDEN_FILE);
}

// The deals the script plays, with their cards: the pictures follow these
// cards, and a deal that lay otherwise fails here, before any picture.
struct ScriptedDeal {
    DealNumber number;
    const char* cards;
};
constexpr ScriptedDeal ScriptedDeals[] = {
    {1, "1: 7H\n2: 9D 4H\n3: 8S 8H 5C\n4: JH 6H 9C JD\n5: 5H KH 3D 2H JS\n6: 5S 7S 4S 2D AH 6C\n"
        "stock: KD KS TS TC JC TH 8C QD 4C 6D 7D AC 5D AS KC 6S QC QS QH 9H 3H 3C AD 4D 2S 8D TD "
        "3S 2C 9S 7C"},
    {7, "1: 4H\n2: 5D JS\n3: 3C 4S TS\n4: KC 6H 4C 7S\n5: 9H 2D KH JC TD\n6: 2S 7D 4D 7C 2C TC\n"
        "stock: 9C 3D QS 2H 8H 6C AD 9D JH 6S 3H 3S 8S AS KS 6D AC 7H 5S 9S 5C QC AH KD TH 8D JD "
        "5H 8C QH QD"},
    {2024, "1: AD\n2: 7H 5C\n3: JH QS KC\n4: 7S 6H TC 3H\n5: 7D 3S TS 9C 8H\n6: JD KH 8D 6C 4C 6S\n"
           "stock: 3D 5S JS AH 4D KS 8C 5D QH 9S 4H KD QD 2H 2C TH JC 2D 2S TD 3C 5H QC 4S 6D AC "
           "AS 8S 9H 9D 7C"},
};

} // namespace

class TestGolden : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void scriptedGamesLookAsRecorded();

  private:
    // Flushes pending repaints to the screen, then records the step.
    void step(Window& w, const QString& name);
    void play(const ScriptedDeal& deal);

    QTemporaryDir dir_;
    QString prefix_;
    QStringList names_;
    QStringList lines_;
    QList<QImage> tables_, screens_;
};

void TestGolden::initTestCase() {
    // The clock is the one thing on the table drawn from a system font. The
    // hashes were recorded with its face resolved to Liberation Sans; in any
    // other face every step with the clock on it would differ, so the check
    // stops here and says what is missing.
    const QString clockFace = QFontInfo(TablePainter().clockFont()).family();
    if (clockFace != QLatin1String("Liberation Sans"))
        QFAIL(qPrintable(
            QStringLiteral("the golden pictures need the clock's face Liberation Sans (Debian "
                           "package fonts-liberation2), but it resolves to \"%1\" here")
                .arg(clockFace)));
    // The best-times file of the won deal goes to an empty folder.
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestGolden::cleanupTestCase() {
    QDir::setCurrent(QDir::tempPath());
}

void TestGolden::step(Window& w, const QString& name) {
    // Real ticks would make the picture depend on how long a step takes; the
    // script ticks the clock itself.
    clockTimer(w)->stop();
    QCoreApplication::processEvents();
    QWidget* table = tableWidget(w);
    // What the screen shows where the table lies: the window's backing store,
    // as the platform hands it out, signature included.
    const QPixmap shot = w.screen()->grabWindow(w.winId());
    const QRect area(table->mapTo(&w, QPoint(0, 0)) * shot.devicePixelRatio(),
                     table->size() * shot.devicePixelRatio());
    const QImage screen = shot.copy(area).toImage();
    const QImage picture = tablePicture(w).copy();
    const QString full = QStringLiteral("%1/%2 %3")
                             .arg(prefix_)
                             .arg(names_.size(), 3, 10, QLatin1Char('0'))
                             .arg(name);
    names_ << full;
    lines_ << QStringLiteral("%1  %2 %3").arg(full, sha256(picture), sha256(screen));
    tables_ << picture;
    screens_ << screen;
}

void TestGolden::play(const ScriptedDeal& deal) {
    prefix_ = QStringLiteral("deal%1").arg(deal.number);
    names_.clear();
    auto window = makeWindow(deal.number);
    Window& w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(dealtCards(w), QString::fromLatin1(deal.cards));
    QWidget* table = tableWidget(w);
    auto press = [&](QPoint at) { QTest::mouseClick(table, Qt::LeftButton, {}, at); };
    auto move = [&](QPoint to) { QTest::mouseMove(table, to); };
    const QPoint dealIcon(40, 30), undoIcon(130, 30), quitIcon(585, 30), stock(30, 380),
        plainGreen(300, 200);
    auto centre = [](const Target& t) {
        // A row card covered by the next shows only its strip.
        return t.rect.width() <= 17 ? QPoint(t.rect.left() + 8, t.rect.top() + 40)
                                    : t.rect.center();
    };

    step(w, "dealt");
    // The three icons, one after the other and off again.
    move(dealIcon);
    step(w, "hover deal");
    move(undoIcon);
    step(w, "hover undo");
    move(quitIcon);
    step(w, "hover quit");
    move(plainGreen);
    step(w, "hover off");
    press(plainGreen);
    step(w, "press on green");
    tick(w);
    step(w, "tick");
    tick(w);
    step(w, "tick");

    // Greedy play: Kings, then pairs, else a draw; a non-pair now and then,
    // an undo now and then, and the clock ticking along.
    for (int action = 0; action < 70; ++action) {
        const std::vector<Target> targets = pressable(w);
        if (action % 5 == 4) {
            tick(w);
            step(w, "tick");
        }
        if (action % 11 == 10) {
            press(undoIcon);
            step(w, "undo by icon");
            continue;
        }
        if (action % 13 == 12) {
            undoByMenu(w);
            step(w, "undo by menu");
            continue;
        }
        const Target* king = nullptr;
        const Target *first = nullptr, *second = nullptr, *other = nullptr;
        for (const Target& t : targets) {
            if (!king && isKing(t.card))
                king = &t;
            for (const Target& u : targets)
                if (!first && &t != &u && pairs(t.card, u.card)) {
                    first = &t;
                    second = &u;
                }
        }
        for (const Target& t : targets)
            if (first && !other && !pairs(first->card, t.card) && !isKing(t.card) && &t != first)
                other = &t;
        if (king) {
            press(centre(*king));
            step(w, "king");
        } else if (first && other && action % 3 == 0) {
            press(centre(*first));
            step(w, "select");
            press(centre(*other));
            step(w, "not a pair");
        } else if (first) {
            press(centre(*first));
            step(w, "select");
            press(centre(*second));
            step(w, "pair");
        } else if (cardsLeftInStock(w) > 0) {
            press(stock);
            step(w, "draw");
        } else {
            press(stock);
            step(w, "draw from the empty stock");
            break;
        }
    }
    // The deal played again lies as it was dealt; only the toolbar keeps the
    // marks of its hover captions.
    replayByMenu(w);
    step(w, "replay by menu");
    QCOMPARE(withoutToolbar(tables_.back()),
             withoutToolbar(tables_[lines_.size() - names_.size()]));

    // Hovering again on the played table, then a fresh deal both ways.
    move(undoIcon);
    step(w, "hover undo");
    move(dealIcon);
    step(w, "hover deal");
    press(dealIcon);
    step(w, "deal by icon");
    move(plainGreen);
    step(w, "hover off");
    dealByMenu(w);
    step(w, "deal by menu");
    press(stock);
    step(w, "draw");
    press(undoIcon);
    step(w, "undo the draw");

    // A win: the last pair in the drawn row. The best times come up, and
    // the script closes them.
    QVERIFY(setUpTable(w, "row: 6H 7C\nstock: none"));
    step(w, "one pair left");
    tick(w);
    step(w, "tick");
    press(QPoint(100, 380));
    step(w, "select the six");
    bool dialogShown = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    closer.start();
    press(QPoint(170, 380));
    closer.stop();
    QVERIFY(dialogShown);
    step(w, "won");
    // A later press shows the best times again, without ranking.
    dialogShown = false;
    closer.start();
    press(QPoint(300, 300));
    closer.stop();
    QVERIFY(dialogShown);
    step(w, "press on the won table");
}

void TestGolden::scriptedGamesLookAsRecorded() {
    for (const ScriptedDeal& deal : ScriptedDeals) {
        play(deal);
        if (QTest::currentTestFailed())
            return;
    }

    QFile file(referencePath());
    if (qEnvironmentVariableIsSet("TREZELLE_GOLDEN_UPDATE")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write("# step  table-sha256 screen-sha256 (written by tst_golden with "
                   "TREZELLE_GOLDEN_UPDATE=1)\n");
        for (const QString& line : lines_)
            file.write(line.toUtf8() + '\n');
        qInfo("wrote %lld steps to %s", qlonglong(lines_.size()), qPrintable(referencePath()));
        return;
    }

    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text),
             qPrintable(QStringLiteral("no reference file %1; record one with "
                                       "TREZELLE_GOLDEN_UPDATE=1")
                            .arg(referencePath())));
    QStringList expected;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expected << line;
    }
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (i < expected.size() && expected[i] == lines_[i])
            continue;
        const QString base = QDir::temp().filePath(
            QStringLiteral("golden-%1")
                .arg(QString(lines_[i].section(QLatin1String("  "), 0, 0))
                         .replace(QRegularExpression("[^A-Za-z0-9]+"), QStringLiteral("-"))));
        tables_[i].save(base + QStringLiteral("-table.png"));
        screens_[i].save(base + QStringLiteral("-screen.png"));
        QFAIL(qPrintable(QStringLiteral("step %1 differs\n  expected: %2\n  actual:   %3\n"
                                        "  pictures: %4-table.png, %4-screen.png")
                             .arg(i)
                             .arg(i < expected.size() ? expected[i] : QStringLiteral("(none)"),
                                  lines_[i], base)));
    }
    QCOMPARE(lines_.size(), expected.size());
}

QTEST_MAIN(TestGolden)
#include "tst_golden.moc"
