// The table painter on its image: composing every face from the art sheets,
// and the painting steps of the table, checked pixel by pixel.
#include <QFontInfo>
#include <QPainter>
#include <QTest>
#include <map>

#include "game/clock.h"
#include "game/game.h"
#include "paint/tablefont.h"
#include "paint/tablepainter.h"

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
QImage expectedFace(const TablePainter& p, int c) {
    const int suit = (c - 1) / 13 + 1, rank = (c - 1) % 13 + 1;
    QImage face = p.blankFace.copy();
    QPainter painter(&face);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage pip = p.suitSymbols.copy(13 * (suit - 1), 0, 13, 13);
    if (rank >= 2 && rank <= 10)
        for (const QString& name : PipsOfRank.at(rank))
            painter.drawImage(PipAt.at(name), pip);
    else {
        const int pictureRow = rank == 1 ? 3 : rank - 11;
        painter.drawImage(2, 29, p.pictures.copy(60 * suit - 58, 50 * pictureRow, 56, 50));
    }
    painter.drawImage(2, 2, p.rankGlyphs.copy(16 * (rank - 1), suit <= 2 ? 0 : 16, 15, 15));
    painter.drawImage(3, 18, pip);
    return face;
}

bool sameOutside(const QImage& a, const QImage& b, const QRect& inside) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!inside.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

bool allGreen(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != TableGreen)
                return false;
    return true;
}

bool hasInk(const QImage& image, const QRect& r) {
    return !allGreen(image, r);
}

// A dealt table on its own painter: deal 11 first.
struct DealtTable {
    TablePainter painter;
    NullWindowServices services;
    Game game{painter, services, DealNumbers(11)};
    DealtTable() {
        painter.fillTable();
        game.drawToolbar();
        game.deal();
    }
    const QImage& image() const { return painter.image(); }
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
    void restoredGameLooksAsItWasLeft();
    void counterTextKeepsClearOfTheCards_data();
    void counterTextKeepsClearOfTheCards();
    void clearRowAreaFollowsTheWindowSize();
    void clockAreaIsClearedAndWritten();
    void clockShowsEveryTimeWhole_data();
    void clockShowsEveryTimeWhole();
    void iconsCoverTheirWholeCell();
    void changedRegionIsWhatTheStepsTouched();
};

void TestPaint::composesEveryFace_data() {
    QTest::addColumn<int>("card");
    for (int c = 1; c <= 52; ++c)
        QTest::newRow(qPrintable(QString::fromStdString(cardName(c)))) << c;
}

void TestPaint::composesEveryFace() {
    QFETCH(int, card);
    TablePainter p;
    const QImage before = p.image().copy();
    p.drawCard(100, 200, static_cast<CardNumber>(card));
    const QRect cardRect(100, 200, 60, 80);
    const QImage drawn = p.image().copy(cardRect);
    QCOMPARE(drawn, expectedFace(p, card));
    QVERIFY(sameOutside(p.image(), before, cardRect));
    // Neither the glyph sheet's separators nor a picture cell's side margins show.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            QVERIFY(drawn.pixel(x, y) != SeparatorBlue);
}

void TestPaint::cardZeroIsTheBack() {
    TablePainter p;
    const QImage before = p.image().copy();
    p.drawCard(7, 9, 0);
    QCOMPARE(p.image().copy(7, 9, 60, 80), p.cardBack);
    QVERIFY(sameOutside(p.image(), before, QRect(7, 9, 60, 80)));
    // No green inside the back, corners included.
    for (int y = 9; y < 89; ++y)
        for (int x = 7; x < 67; ++x)
            QVERIFY(p.image().pixel(x, y) != TableGreen);
}

void TestPaint::faceOverAnInvertedFaceLeavesNoTrace() {
    TablePainter p;
    p.drawCard(60, 255, 25);
    const QImage once = p.image().copy();
    CardPlace place = pyramidCell(1, 6, 25);
    p.highlightPlace(place);
    p.drawCard(60, 255, 25);
    QCOMPARE(p.image(), once);
}

void TestPaint::lastRowSlotIsCutAtTheEdge() {
    TablePainter p;
    p.drawCard(slotLeft(31), RowTop, 52);
    QCOMPARE(p.image().copy(576, 347, 57, 80), expectedFace(p, 52).copy(0, 0, 57, 80));
}

void TestPaint::dealtTable() {
    DealtTable t;
    const QImage& image = t.image();
    for (int row = 1; row <= 5; ++row)
        for (int a = 1; a <= row; ++a) {
            // The top 50 rows of a face-down card show above the row below.
            const CardPlace& cell = t.game.table().pyramid[dealColumn(a, row)][row];
            QCOMPARE(image.copy(cell.left, cell.top, 60, 50),
                     t.painter.cardBack.copy(0, 0, 60, 50));
        }
    for (int a = 1; a <= 6; ++a) {
        const CardPlace& cell = t.game.table().pyramid[2 * a - 1][6];
        QCOMPARE(image.copy(cell.left, 255, 60, 80), expectedFace(t.painter, cell.card));
    }
    QCOMPARE(image.copy(10, 347, 60, 80), t.painter.cardBack); // the stock pile
    QCOMPARE(image.copy(8, 345, 60, 2), t.painter.cardBack.copy(0, 0, 60, 2));
    QVERIFY(hasInk(image, QRect(10, 326, 45, 12)));    // "31 cartes"
    QVERIFY(allGreen(image, QRect(75, 347, 558, 86))); // the row area
    QVERIFY(allGreen(image, QRect(450, 5, 100, 115))); // the discard pile
    QVERIFY(allGreen(image, QRect(185, 20, 55, 20)));  // the clock
    QCOMPARE(image.copy(5, 5, 85, 60), t.painter.toolbarIcons.copy(170, 0, 85, 60));
    QCOMPARE(image.copy(90, 5, 85, 60), t.painter.toolbarIcons.copy(0, 0, 85, 60));
    QCOMPARE(image.copy(560, 5, 73, 60), t.painter.toolbarIcons.copy(340, 0, 73, 60));
}

void TestPaint::repaintAfterDealChangesNoPixel() {
    DealtTable t;
    const QImage before = t.image().copy();
    t.game.repaintTable();
    QCOMPARE(t.image(), before);
}

void TestPaint::highlightInvertsExactlyItsRectangle() {
    DealtTable t;
    for (int i = 0; i < 3; ++i)
        t.game.drawFromStock(); // a row of three, its first entry narrowed
    const QImage before = t.image().copy();
    for (const CardPlace& place : {t.game.table().playable[0], t.game.table().playable[6]}) {
        t.painter.highlightPlace(place);
        const QRect r(place.left, place.top, place.right - place.left, place.bottom - place.top);
        QVERIFY(sameOutside(t.image(), before, r));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                QCOMPARE(t.image().pixel(x, y), before.pixel(x, y) ^ 0x00FFFFFFu);
        t.painter.highlightPlace(place);
        QCOMPARE(t.image(), before);
    }
    QCOMPARE(t.game.table().playable[6].right - t.game.table().playable[6].left, 16);
}

void TestPaint::discardPileStaysInItsBoxAndTheDealClearsIt() {
    DealtTable t;
    const QImage before = t.image().copy();
    // The scatter's offsets run 0..DiscardSpreadX-1 and 0..DiscardSpreadY-1.
    for (int dx : {0, 17, DiscardSpreadX - 1})
        for (int dy : {0, 11, DiscardSpreadY - 1})
            t.painter.markDiscard(dx, dy);
    QVERIFY(sameOutside(t.image(), before, QRect(QPoint(450, 5), QPoint(548, 118))));
    QVERIFY(hasInk(t.image(), QRect(450, 5, 100, 115)));
    t.game.deal();
    QVERIFY(allGreen(t.image(), QRect(450, 5, 100, 115)));
}

// A kept game put back on a fresh table is painted as the table it was kept
// from: pyramid, row, selection, stock, counter and clock; the discard pile
// holds backs, scattered anew.
void TestPaint::restoredGameLooksAsItWasLeft() {
    DealtTable played;
    played.game.deal(12345);
    for (int i = 0; i < 6; ++i)
        played.game.drawFromStock();
    // 9D with 4D, 4H from the row with 9H, and 7C selected.
    const TableState& t = played.game.table();
    for (const CardPlace& p :
         {t.pyramid[7][6], t.pyramid[11][6], t.drawRow[1], t.pyramid[9][6], t.pyramid[1][6]})
        played.game.press(p.slot != 0 ? p.left + 8 : (p.left + p.right) / 2,
                          (p.top + p.bottom) / 2);
    QCOMPARE(int(t.removedCount), 4);
    QCOMPARE(int(t.selectionCount), 1);
    played.game.tick();

    DealtTable kept;
    QCOMPARE(kept.game.restore(12345, t, played.game.seconds()), std::string());
    QVERIFY(kept.game.table() == t);
    const QRect discard(450, 5, 100, 115);
    QVERIFY(sameOutside(kept.image(), played.image(), discard));
    QVERIFY(hasInk(kept.image(), discard));
}

void TestPaint::counterTextKeepsClearOfTheCards_data() {
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("overOldCount");
    QTest::newRow("deal") << 31 << false;
    QTest::newRow("first draw") << 30 << true;
    QTest::newRow("last draw") << 0 << true;
}

void TestPaint::counterTextKeepsClearOfTheCards() {
    QFETCH(int, cards);
    QFETCH(bool, overOldCount);
    DealtTable t;
    const QImage before = t.image().copy();
    t.painter.showStockCount(cards, overOldCount);
    // The bottom-left corner of the first row-6 card starts at x = 60.
    QCOMPARE(t.image().copy(60, 255, 80, 80), before.copy(60, 255, 80, 80));
    QVERIFY(hasInk(t.image(), QRect(10, 326, 30, 12)));
}

void TestPaint::clearRowAreaFollowsTheWindowSize() {
    TablePainter p;
    p.drawCard(576, 347, 1);
    p.drawCard(300, 350, 2);
    p.clearRowArea(); // 640 × 480: past both edges of the table
    QVERIFY(allGreen(p.image(), QRect(75, 347, 558, 86)));

    p.drawCard(340, 350, 3);
    p.setWindowSizeSource([] { return QSize(400, 480); });
    p.clearRowArea(); // columns 75 to W - 2 only
    QVERIFY(allGreen(p.image(), QRect(75, 347, 324, 86)));
    QVERIFY(hasInk(p.image(), QRect(399, 350, 1, 80)));
}

void TestPaint::clockAreaIsClearedAndWritten() {
    // The area runs from (185, 20) to the pyramid's edge at x 260, and down to
    // y 50, short of the second row of cards.
    const QRect area(185, 20, 75, 30);
    TablePainter p;
    p.showClock(605); // "10 : 05"
    QVERIFY(hasInk(p.image(), area));
    p.drawCard(200, 50, 0); // something just below the clock area
    p.drawCard(260, 5, 0);  // and the top card at its right
    const QImage before = p.image().copy();
    p.clearClock();
    QVERIFY(allGreen(p.image(), area));
    QVERIFY(sameOutside(p.image(), before, area));
}

namespace {

// The pixels a time inks when written in `font` at the clock's corner with
// no clip, on a green table: the bounding box of what is not green.
QRect unclippedClockInk(const QFont& font, const QString& text) {
    QImage image(TableWidth + 200, TableHeight, QImage::Format_RGB32);
    image.fill(TableGreen);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(ClockArea.left, ClockArea.top + QFontMetrics(font).ascent()), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != TableGreen)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QRect inkOf(const QImage& image, const QImage& before) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != before.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

void TestPaint::clockShowsEveryTimeWhole_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("seconds");
    // The designed face and the stand-in where it is missing, which is wider.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"})
        for (int seconds : {7, 607, 6000, 59999, 60000, 65535})
            QTest::addRow("%s, %s", family, clockText(std::uint16_t(seconds)).c_str())
                << QString(family) << seconds;
}

// Every time shows whole inside the clock's area, never on the pyramid: in
// the designed 20 px where it fits, otherwise in the largest size that fits.
// And the next deal leaves no trace of it.
void TestPaint::clockShowsEveryTimeWhole() {
    QFETCH(QString, family);
    QFETCH(int, seconds);
    QFont face(family);
    face.setPixelSize(20);
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));
    const QString text = QString::fromStdString(clockText(std::uint16_t(seconds)));
    const QRect area = toQRect(ClockArea);

    DealtTable t;
    t.painter.setClockFont(face);
    const QImage dealt = t.image().copy();
    t.game.setSeconds(std::uint16_t(seconds - 1));
    t.game.tick();

    // What the table shows is the whole time as written with no clip, all of
    // it inside the area, left of the pyramid's top card at x 260.
    const QRect shown = inkOf(t.image(), dealt);
    const QFont used = t.painter.clockFont(std::uint16_t(seconds));
    const QRect whole = unclippedClockInk(used, text);
    QVERIFY2(area.contains(whole), qPrintable(QStringLiteral("%1 at %2 px inks x %3..%4")
                                                  .arg(text)
                                                  .arg(used.pixelSize())
                                                  .arg(whole.left())
                                                  .arg(whole.right())));
    QCOMPARE(shown, whole);
    QCOMPARE(QFontInfo(used).family(), family);

    // The designed size wherever the time fits it.
    if (area.contains(unclippedClockInk(face, text))) {
        QCOMPARE(used.pixelSize(), 20);
    } else {
        QVERIFY(used.pixelSize() < 20);
        QFont larger = used;
        larger.setPixelSize(used.pixelSize() + 1);
        QVERIFY(!area.contains(unclippedClockInk(larger, text)));
    }

    // The next deal leaves the area all table green.
    t.game.deal();
    QVERIFY(allGreen(t.image(), area));
}

void TestPaint::iconsCoverTheirWholeCell() {
    for (auto [first, second] : {std::pair{2, 3}, {3, 2}, {0, 1}, {1, 0}, {4, 5}, {5, 4}}) {
        TablePainter a, b;
        a.drawIcon(first, 5, 5);
        a.drawIcon(second, 5, 5);
        b.drawIcon(second, 5, 5);
        QCOMPARE(a.image(), b.image());
    }
}

// The region the window repaints: every pixel a step wrote, clipped to the
// table, each rectangle once however often it was painted, and nothing twice.
void TestPaint::changedRegionIsWhatTheStepsTouched() {
    TablePainter p;
    p.takeChangedRegion();
    const QImage before = p.image().copy();
    p.drawCard(100, 205, 0);
    p.drawCard(120, 230, 12);                     // overlapping the first
    p.drawCard(slotLeft(LastRowSlot), RowTop, 5); // cut at the table's edge
    p.highlightPlace(pyramidCell(dealColumn(1, 6), 6, 1));
    p.writeCaption(UndoCaption.at.x, UndoCaption.at.y, "Annuler");
    p.drawCard(120, 230, 12); // again: the region does not grow
    const QRegion changed = p.takeChangedRegion();

    QRegion expected;
    expected += QRect(100, 205, CardWidth, CardHeight);
    expected += QRect(120, 230, CardWidth, CardHeight);
    expected +=
        QRect(slotLeft(LastRowSlot), RowTop, CardWidth, CardHeight).intersected(p.image().rect());
    expected += QRect(cellLeft(dealColumn(1, 6)), cellTop(6), CardWidth, CardHeight);
    expected +=
        QRect(UndoCaption.at.x, UndoCaption.at.y, tableTextWidth("Annuler"), TableTextHeight);
    QCOMPARE(changed, expected);
    // Every pixel that differs lies in it.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != p.image().pixel(x, y))
                QVERIFY2(changed.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    QVERIFY(p.takeChangedRegion().isEmpty()); // taken once
}

QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
