// The table painter on its image: composing every face from the art sheets,
// and the painting steps of the table, checked pixel by pixel.
#include <QFontInfo>
#include <QPainter>
#include <QTest>
#include <map>

#include "besttable.h"
#include "game.h"
#include "tablepainter.h"

namespace {

constexpr QRgb SeparatorBlue = 0xFF2110FF; // (33, 16, 255)

// The pips of each rank, by name, and where each name lies on a face.
const std::map<int, QStringList> PipsOfRank = {
    {2, {"top centre", "bottom centre"}},
    {3, {"top centre", "centre", "bottom centre"}},
    {4, {"top left", "top right", "bottom left", "bottom right"}},
    {5, {"top left", "top right", "bottom left", "bottom right", "centre"}},
    {6, {"top left", "top right", "bottom left", "bottom right", "top centre", "bottom centre"}},
    {7,
     {"top left", "top right", "bottom left", "bottom right", "centre", "top centre",
      "bottom centre"}},
    {8,
     {"top left", "top right", "bottom left", "bottom right", "upper left", "upper right",
      "lower left", "lower right"}},
    {9,
     {"top left", "top right", "bottom left", "bottom right", "upper left", "upper right",
      "lower left", "lower right", "centre"}},
    {10,
     {"top left", "top right", "bottom left", "bottom right", "upper left", "upper right",
      "lower left", "lower right", "top centre", "bottom centre"}},
};
const std::map<QString, QPoint> PipAt = {
    {"top left", {17, 2}},      {"top right", {45, 2}},      {"bottom left", {17, 65}},
    {"bottom right", {45, 65}}, {"upper left", {17, 23}},    {"upper right", {45, 23}},
    {"lower left", {17, 44}},   {"lower right", {45, 44}},   {"centre", {31, 34}},
    {"top centre", {31, 13}},   {"bottom centre", {31, 54}},
};

// The face of card c as it must look, put together from the sheets by hand.
QImage ExpectedFace(const TablePainter& p, int c) {
    const int suit = (c - 1) / 13 + 1, rank = (c - 1) % 13 + 1;
    QImage face = p.B_vierge.copy();
    QPainter painter(&face);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage pip = p.B_fam.copy(13 * (suit - 1), 0, 13, 13);
    if (rank >= 2 && rank <= 10)
        for (const QString& name : PipsOfRank.at(rank))
            painter.drawImage(PipAt.at(name), pip);
    else {
        const int pictureRow = rank == 1 ? 3 : rank - 11;
        painter.drawImage(2, 29, p.B_habit.copy(60 * suit - 58, 50 * pictureRow, 56, 50));
    }
    painter.drawImage(2, 2, p.B_nom.copy(16 * (rank - 1), suit <= 2 ? 0 : 16, 15, 15));
    painter.drawImage(3, 18, pip);
    return face;
}

bool SameOutside(const QImage& a, const QImage& b, const QRect& inside) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!inside.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

bool AllGreen(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != TableGreen)
                return false;
    return true;
}

bool HasInk(const QImage& image, const QRect& r) {
    return !AllGreen(image, r);
}

// A dealt table on its own painter, from a fixed seed.
struct DealtTable {
    OffscreenTablePainter painter;
    Game game{painter, std::make_unique<ClockSeededRandom>(11)};
    DealtTable() {
        painter.FillTable();
        game.DrawToolbar();
        game.Donne();
    }
    const QImage& image() const { return painter.Image(); }
};

} // namespace

class TestPaint : public QObject {
    Q_OBJECT

  private slots:
    void composesEveryFace_data();
    void composesEveryFace();
    void cardZeroIsTheBack();
    void faceOverAnInvertedFaceLeavesNoTrace();
    void lastRowSlotIsCutAtTheEdge();
    void dealtTable();
    void repaintAfterDealChangesNoPixel();
    void highlightInvertsExactlyItsRectangle();
    void discardPileStaysInItsBoxAndTheDealClearsIt();
    void counterTextKeepsClearOfTheCards_data();
    void counterTextKeepsClearOfTheCards();
    void clearRowAreaFollowsTheWindowSize();
    void clockAreaIsClearedAndWritten();
    void clockLeavesNoTraceAndKeepsOffThePyramid_data();
    void clockLeavesNoTraceAndKeepsOffThePyramid();
    void iconsCoverTheirWholeCell();
};

void TestPaint::composesEveryFace_data() {
    QTest::addColumn<int>("card");
    for (int c = 1; c <= 52; ++c)
        QTest::newRow(qPrintable(QString::fromStdString(CardName(c)))) << c;
}

void TestPaint::composesEveryFace() {
    QFETCH(int, card);
    OffscreenTablePainter p;
    const QImage before = p.Image().copy();
    p.drawcarte(100, 200, static_cast<CardNumber>(card));
    const QRect cardRect(100, 200, 60, 80);
    const QImage drawn = p.Image().copy(cardRect);
    QCOMPARE(drawn, ExpectedFace(p, card));
    QVERIFY(SameOutside(p.Image(), before, cardRect));
    // Neither the glyph sheet's separators nor a picture cell's side margins show.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            QVERIFY(drawn.pixel(x, y) != SeparatorBlue);
}

void TestPaint::cardZeroIsTheBack() {
    OffscreenTablePainter p;
    const QImage before = p.Image().copy();
    p.drawcarte(7, 9, 0);
    QCOMPARE(p.Image().copy(7, 9, 60, 80), p.B_back);
    QVERIFY(SameOutside(p.Image(), before, QRect(7, 9, 60, 80)));
    // No green inside the back, corners included.
    for (int y = 9; y < 89; ++y)
        for (int x = 7; x < 67; ++x)
            QVERIFY(p.Image().pixel(x, y) != TableGreen);
}

void TestPaint::faceOverAnInvertedFaceLeavesNoTrace() {
    OffscreenTablePainter p;
    p.drawcarte(60, 255, 25);
    const QImage once = p.Image().copy();
    CardPlace place = PyramidCell(1, 6, 25);
    p.HighlightPlace(place);
    p.drawcarte(60, 255, 25);
    QCOMPARE(p.Image(), once);
}

void TestPaint::lastRowSlotIsCutAtTheEdge() {
    OffscreenTablePainter p;
    p.drawcarte(SlotLeft(31), RowTop, 52);
    QCOMPARE(p.Image().copy(576, 347, 57, 80), ExpectedFace(p, 52).copy(0, 0, 57, 80));
}

void TestPaint::dealtTable() {
    DealtTable t;
    const QImage& image = t.image();
    for (int row = 1; row <= 5; ++row)
        for (int a = 1; a <= row; ++a) {
            // The top 50 rows of a face-down card show above the row below.
            const CardPlace& cell = t.game.Pyramid[DealColumn(a, row)][row];
            QCOMPARE(image.copy(cell.Left, cell.Top, 60, 50), t.painter.B_back.copy(0, 0, 60, 50));
        }
    for (int a = 1; a <= 6; ++a) {
        const CardPlace& cell = t.game.Pyramid[2 * a - 1][6];
        QCOMPARE(image.copy(cell.Left, 255, 60, 80), ExpectedFace(t.painter, cell.Card));
    }
    QCOMPARE(image.copy(10, 347, 60, 80), t.painter.B_back); // the stock pile
    QCOMPARE(image.copy(8, 345, 60, 2), t.painter.B_back.copy(0, 0, 60, 2));
    QVERIFY(HasInk(image, QRect(10, 326, 45, 12)));    // "31 cartes"
    QVERIFY(AllGreen(image, QRect(75, 347, 558, 86))); // the row area
    QVERIFY(AllGreen(image, QRect(450, 5, 100, 115))); // the discard pile
    QVERIFY(AllGreen(image, QRect(185, 20, 55, 20)));  // the clock
    QCOMPARE(image.copy(5, 5, 85, 60), t.painter.ImageLst.copy(170, 0, 85, 60));
    QCOMPARE(image.copy(90, 5, 85, 60), t.painter.ImageLst.copy(0, 0, 85, 60));
    QCOMPARE(image.copy(560, 5, 73, 60), t.painter.ImageLst.copy(340, 0, 73, 60));
}

void TestPaint::repaintAfterDealChangesNoPixel() {
    DealtTable t;
    const QImage before = t.image().copy();
    t.game.RepaintTable();
    QCOMPARE(t.image(), before);
}

void TestPaint::highlightInvertsExactlyItsRectangle() {
    DealtTable t;
    for (int i = 0; i < 3; ++i)
        t.game.B_backClick(); // a row of three, its first entry narrowed
    const QImage before = t.image().copy();
    for (const CardPlace& place : {t.game.Playable[1], t.game.Playable[7]}) {
        t.painter.HighlightPlace(place);
        const QRect r(place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top);
        QVERIFY(SameOutside(t.image(), before, r));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                QCOMPARE(t.image().pixel(x, y), before.pixel(x, y) ^ 0x00FFFFFFu);
        t.painter.HighlightPlace(place);
        QCOMPARE(t.image(), before);
    }
    QCOMPARE(t.game.Playable[7].Right - t.game.Playable[7].Left, 16);
}

void TestPaint::discardPileStaysInItsBoxAndTheDealClearsIt() {
    DealtTable t;
    const QImage before = t.image().copy();
    for (int i = 0; i < 10; ++i)
        t.game.RemoveCard(EmptyPlace); // only lays a back on the pile
    QVERIFY(SameOutside(t.image(), before, QRect(QPoint(450, 5), QPoint(548, 118))));
    QVERIFY(HasInk(t.image(), QRect(450, 5, 100, 115)));
    t.game.Donne();
    QVERIFY(AllGreen(t.image(), QRect(450, 5, 100, 115)));
}

void TestPaint::counterTextKeepsClearOfTheCards_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("deal") << "31 cartes";
    QTest::newRow("first draw") << "30 cartes  ";
    QTest::newRow("last draw") << "0 cartes  ";
}

void TestPaint::counterTextKeepsClearOfTheCards() {
    QFETCH(QString, text);
    DealtTable t;
    const QImage before = t.image().copy();
    t.painter.ShowStockCount(text.toStdString());
    // The bottom-left corner of the first row-6 card starts at x = 60.
    QCOMPARE(t.image().copy(60, 255, 80, 80), before.copy(60, 255, 80, 80));
    QVERIFY(HasInk(t.image(), QRect(10, 326, 30, 12)));
}

void TestPaint::clearRowAreaFollowsTheWindowSize() {
    OffscreenTablePainter p;
    p.drawcarte(576, 347, 1);
    p.drawcarte(300, 350, 2);
    p.ClearRowArea(); // 640 × 480: past both edges of the table
    QVERIFY(AllGreen(p.Image(), QRect(75, 347, 558, 86)));

    p.drawcarte(340, 350, 3);
    p.SetWindowSizeSource([] { return QSize(400, 480); });
    p.ClearRowArea(); // columns 75 to W - 2 only
    QVERIFY(AllGreen(p.Image(), QRect(75, 347, 324, 86)));
    QVERIFY(HasInk(p.Image(), QRect(399, 350, 1, 80)));
}

void TestPaint::clockAreaIsClearedAndWritten() {
    // The area runs from (185, 20) to the pyramid's edge at x 260, and down to
    // y 50, short of the second row of cards.
    const QRect area(185, 20, 75, 30);
    OffscreenTablePainter p;
    p.ShowClock(605); // "10 : 05"
    QVERIFY(HasInk(p.Image(), area));
    p.drawcarte(200, 50, 0); // something just below the clock area
    p.drawcarte(260, 5, 0);  // and the top card at its right
    const QImage before = p.Image().copy();
    p.ClearClock();
    QVERIFY(AllGreen(p.Image(), area));
    QVERIFY(SameOutside(p.Image(), before, area));
}

void TestPaint::clockLeavesNoTraceAndKeepsOffThePyramid_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("seconds");
    // The designed face and the stand-in where it is missing, which is wider.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        for (int seconds : {7, 607, 6000, 60000, 65535})
            QTest::addRow("%s, %s", family, FormatTime(std::uint16_t(seconds)).c_str())
                << QString(family) << seconds;
}

void TestPaint::clockLeavesNoTraceAndKeepsOffThePyramid() {
    QFETCH(QString, family);
    QFETCH(int, seconds);
    QFont face(family);
    face.setPixelSize(20);
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));

    DealtTable t;
    t.painter.SetClockFont(face);
    const QImage dealt = t.image().copy();
    t.game.Seconds = std::uint16_t(seconds - 1);
    t.game.Timer1Timer();
    // Written between the undo icon and the pyramid, and nowhere at x 260 or
    // beyond, where the top card begins.
    const QRect band(176, 0, 260 - 176, 55);
    QVERIFY(HasInk(t.image(), band));
    QVERIFY(SameOutside(t.image(), dealt, band));

    // The next deal leaves the band all table green.
    t.game.Donne();
    QVERIFY(AllGreen(t.image(), band));
}

void TestPaint::iconsCoverTheirWholeCell() {
    for (auto [first, second] : {std::pair{2, 3}, {3, 2}, {0, 1}, {1, 0}, {4, 5}, {5, 4}}) {
        OffscreenTablePainter a, b;
        a.DrawIcon(first, 5, 5);
        a.DrawIcon(second, 5, 5);
        b.DrawIcon(second, 5, 5);
        QCOMPARE(a.Image(), b.Image());
    }
}

QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
