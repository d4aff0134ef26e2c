// The pictures compiled into the program: each is exactly what its text source
// renders to, has the size the painting code relies on, and keeps the fixed colours
// that the card composition depends on.
#include "art/artpicture.h"
#include "tools/artsource.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// TREZELLE_SOURCE_DIR has to be a string literal, since it is joined to "/art/src" at compile
// time. The sheets are read from that folder while the test runs, so the source tree must still be
// there.
const QString sourceDir = QStringLiteral(TREZELLE_SOURCE_DIR "/art/src");

// A picture that is not compiled in comes back null, which callers test with isNull(). The others
// are turned into ARGB32, so that pixel values can be compared whatever format the PNG was stored
// in.
QImage resource(const QString& name) {
    QImage image(QStringLiteral(":/art/%1.png").arg(name));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Describes the first pixel where two pictures differ, or returns an empty string.
QString firstDifference(const QImage& a, const QImage& b) {
    // The sizes have to agree first, because the loops below take their bounds from `a` alone and
    // would ask for pixels outside a smaller `b`.
    if (a.size() != b.size()) {
        return QStringLiteral("size %1 x %2 against %3 x %4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // Colours are shown as eight hex digits, alpha first and padded with zeros, so
                // opaque red reads ffff0000.
                return QStringLiteral("pixel (%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

void writeFile(const QString& path, const QByteArray& text) {
    // A failed open is recorded by QVERIFY, which returns from this helper and not from the test
    // that called it. The file is flushed and closed when `file` goes out of scope, so the
    // renderer can read it as soon as the helper returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Qt Test runs the private slots in their declared order. A slot ending in _data fills a table,
// and the slot of the same name then runs once per row, taking its values with QFETCH. The column
// names and types in the two must therefore match exactly.
class TestArt : public QObject {
    Q_OBJECT

  private slots:
    void committedPngMatchesSource_data();
    void committedPngMatchesSource();
    void resourceHasItsSize_data();
    void resourceHasItsSize();
    void blankFaceIsExact();
    void opaquePictures_data();
    void opaquePictures();
    void rankGlyphSeparatorsAreTheBlue();
    void aceSymbolsSpanTheirColumns_data();
    void aceSymbolsSpanTheirColumns();
    void sheetMirrorsPlacedParts();
    void faultySourceNamesFileAndLine_data();
    void faultySourceNamesFileAndLine();
    void faultyPictureWarnsAndShowsAPlaceholder_data();
    void faultyPictureWarnsAndShowsAPlaceholder();
};

void TestArt::committedPngMatchesSource_data() {
    QTest::addColumn<QString>("name");
    // The rows come from the folder itself, so a new sheet is tested without being listed here,
    // and it needs a resource of the same name to pass.
    const QStringList sheets =
        QDir(sourceDir).entryList({QStringLiteral("*.sheet")}, QDir::Files, QDir::Name);
    // The lower bound catches a wrong or half-empty folder, which would otherwise leave few rows
    // or none to fail. Removing sheets may mean lowering it.
    QVERIFY(sheets.size() >= 9);
    for (const QString& sheet : sheets) {
        // ".sheet" is six characters, so "icon.sheet" gives "icon", the name resource() looks up.
        const QString name = sheet.chopped(6);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestArt::committedPngMatchesSource() {
    QFETCH(QString, name);
    const QString sheet = sourceDir + QLatin1Char('/') + name + QStringLiteral(".sheet");
    // Asked before rendering, because renderSheet throws an ArtError for a part that does not
    // exist. Here the failure names the parts in one message instead.
    const QStringList missing = artsource::missingParts(sheet);
    QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": missing parts: ") +
                                           missing.join(QLatin1String(", "))));
    const QImage embedded = resource(name);
    QVERIFY2(!embedded.isNull(), qPrintable(name + QStringLiteral(".png is not a resource")));
    // Both sides are in ARGB32 by now, so a difference in the stored format alone does not fail
    // the comparison.
    const QImage rendered = artsource::renderSheet(sheet).convertToFormat(QImage::Format_ARGB32);
    const QString difference = firstDifference(rendered, embedded);
    QVERIFY2(difference.isEmpty(),
             qPrintable(name + QStringLiteral(": run tools/render-art.sh; ") + difference));
}

void TestArt::resourceHasItsSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("card_back") << "card_back" << QSize(60, 80);
    QTest::newRow("blank_face") << "blank_face" << QSize(60, 80);
    QTest::newRow("suits") << "suits" << QSize(52, 13);
    // Thirteen glyph columns of 15 pixels with 12 separators between them make 13 * 15 + 12 = 207,
    // and two rows of 15 with one separator make 31. rankGlyphSeparatorsAreTheBlue relies on this
    // layout.
    QTest::newRow("ranks") << "ranks" << QSize(207, 31);
    // The width is four cells of 60 pixels. aceSymbolsSpanTheirColumns reads the band that starts
    // at y = 150 and is 50 pixels tall, which ends exactly at the bottom edge.
    QTest::newRow("pictures") << "pictures" << QSize(240, 200);
    QTest::newRow("toolbar") << "toolbar" << QSize(510, 60);
    QTest::newRow("signature") << "signature" << QSize(16, 83);
    QTest::newRow("icon") << "icon" << QSize(32, 32);
    QTest::newRow("about") << "about" << QSize(200, 100);
    QTest::newRow("tablefont") << "tablefont" << QSize(103, 91);
}

void TestArt::resourceHasItsSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = resource(name);
    QVERIFY2(!image.isNull(), qPrintable(name + QStringLiteral(".png is not a resource")));
    QCOMPARE(image.size(), size);
}

void TestArt::blankFaceIsExact() {
    // The blank face as its rules describe it, built independently of the grid.
    QImage expected(60, 80, QImage::Format_ARGB32);
    expected.fill(qRgb(255, 255, 255));
    const QRgb black = qRgb(0, 0, 0), dark = qRgb(57, 57, 57), light = qRgb(156, 156, 156),
               mid = qRgb(99, 99, 99), darker = qRgb(33, 33, 33);
    // The left and right edges: a black outer column and a grey one inside it. The four corners
    // are left for later, since they have colours of their own.
    for (int y = 1; y <= 78; ++y) {
        expected.setPixel(0, y, black);
        expected.setPixel(59, y, black);
        expected.setPixel(1, y, mid);
        expected.setPixel(58, y, mid);
    }
    for (int x = 1; x <= 58; ++x) {
        expected.setPixel(x, 0, black);
        expected.setPixel(x, 79, black);
    }
    // The inner line is lighter at the top than at the bottom. It runs from 2 to 57 because
    // columns 1 and 58 already belong to the side lines.
    for (int x = 2; x <= 57; ++x) {
        expected.setPixel(x, 1, light);
        expected.setPixel(x, 78, mid);
    }
    // These come after the loops because (1, 1) and (58, 1) were painted `mid` by the first one
    // and must be overwritten. The four outer corners were still white.
    for (const QPoint p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 79), QPoint(59, 79), QPoint(1, 1),
                           QPoint(58, 1)}) {
        expected.setPixel(p, dark);
    }
    // The lower inner corners also replace the `mid` of the side lines, with a darker grey than
    // the upper ones.
    expected.setPixel(1, 78, darker);
    expected.setPixel(58, 78, darker);

    const QString difference = firstDifference(resource(QStringLiteral("blank_face")), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestArt::opaquePictures_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("card_back") << "card_back";
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("icon") << "icon";
}

void TestArt::opaquePictures() {
    QFETCH(QString, name);
    const QImage image = resource(name);
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The conversion in resource() gives alpha 255 to a picture stored without an alpha
            // channel, so such a picture passes as well.
            if (qAlpha(image.pixel(x, y)) != 255) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not opaque").arg(x).arg(y)));
            }
        }
    }
}

void TestArt::rankGlyphSeparatorsAreTheBlue() {
    // The separators are never copied to a card, so a glyph must not share their blue.
    const QImage nom = resource(QStringLiteral("ranks"));
    QCOMPARE(nom.size(), QSize(207, 31));
    const QRgb blue = qRgb(33, 16, 255);
    for (int y = 0; y < nom.height(); ++y) {
        for (int x = 0; x < nom.width(); ++x) {
            // The separators are row 15 and columns 15, 31 and so on up to 191. The last glyph
            // column, 192 to 206, has none after it.
            const bool separator = y == 15 || (x % 16 == 15);
            const bool isBlue = nom.pixel(x, y) == blue;
            // This fails in both directions: a separator pixel of another colour, and a glyph
            // pixel that has the blue. The comparison includes alpha, so a see-through pixel of
            // the same blue does not count as a separator.
            if (separator != isBlue) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) %3 the separator blue")
                                     .arg(x)
                                     .arg(y)
                                     .arg(separator ? "lacks" : "has")));
            }
        }
    }
}

void TestArt::aceSymbolsSpanTheirColumns_data() {
    QTest::addColumn<int>("suit");
    // `left` is the first column of the cell that the symbol touches. As the symbol ends at column
    // 58, diamonds are 58 - 19 + 1 = 40 pixels wide and clubs 51.
    QTest::addColumn<int>("left");
    QTest::newRow("diamonds") << 1 << 19;
    QTest::newRow("hearts") << 2 << 13;
    QTest::newRow("spades") << 3 << 14;
    QTest::newRow("clubs") << 4 << 8;
}

void TestArt::aceSymbolsSpanTheirColumns() {
    // The big symbol stands against the cell's right side, as tall as the cell, so
    // that on a card it keeps clear of the corner index.
    QFETCH(int, suit);
    QFETCH(int, left);
    const QImage habit = resource(QStringLiteral("pictures"));
    QVERIFY(!habit.isNull());
    // Suits count from 1, so spades, suit 3, start at x = 120.
    const QRect cell(60 * (suit - 1), 150, 60, 50);
    // The bounds start beyond the opposite ends of the cell, so the first coloured pixel sets all
    // four. A cell that is entirely white keeps 60 and -1 and fails below.
    int minX = 60, maxX = -1, minY = 50, maxY = -1;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (habit.pixel(cell.left() + x, cell.top() + y) != qRgb(255, 255, 255)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    QCOMPARE(minX, left);
    // Column 59, the last of the cell, stays white.
    QCOMPARE(maxX, 58);
    QCOMPARE(minY, 0);
    QCOMPARE(maxY, 49);
}

void TestArt::sheetMirrorsPlacedParts() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The sign # begins a comment here and a colour in the palette, and the sheet below has a
    // comment at the end of a line. The parser has to tell these uses apart for the pixels to come
    // out right.
    writeFile(dir.filePath("p.txt"), "# two pixels\nsize 2 1\npalette\na #FF0000\nb #0000FF\n"
                                     "grid\nab\n");
    writeFile(dir.filePath("s.sheet"), "size 3 2\nfill #00FF00\nplace p.txt 0 0\n"
                                       "place p.txt 1 1 flipx   # mirrored\n");
    // The green fill shows wherever no part lies. Row 0 is red, blue, green. In row 1 the part
    // starts at x = 1 and is mirrored in place, which gives green, blue, red.
    const QImage image = artsource::renderSheet(dir.filePath("s.sheet"));
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(2, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(0, 1), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(2, 1), qRgb(255, 0, 0));
}

void TestArt::faultySourceNamesFileAndLine_data() {
    QTest::addColumn<QByteArray>("part");
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("expected");
    const QByteArray good = "size 2 2\npalette\na #FF0000\ngrid\naa\naa\n";
    const QByteArray sheet = "size 4 4\nplace p.txt 0 0\n";
    QTest::newRow("missing part") << good << QByteArray("size 4 4\n\nplace q.txt 0 0\n")
                                  << "s.sheet:3: part 'q.txt' does not exist";
    QTest::newRow("short grid row") << QByteArray("size 2 2\npalette\na #FF0000\ngrid\naa\na\n")
                                    << sheet << "p.txt:6: grid row 1 has 1 pixels";
    // A missing row has no line of its own, so the error names the last line of the file.
    QTest::newRow("too few rows") << QByteArray("size 2 3\npalette\na #FF0000\ngrid\naa\naa\n")
                                  << sheet << "p.txt:6: grid has 2 rows, the size says 3";
    QTest::newRow("unknown key") << QByteArray("size 2 2\npalette\na #FF0000\ngrid\naa\nab\n")
                                 << sheet << "p.txt:6: column 1: 'b' is not in the palette";
    QTest::newRow("bad colour") << QByteArray("size 2 2\npalette\na #FF00\ngrid\naa\naa\n") << sheet
                                << "p.txt:3: colour must be #RRGGBB";
    // The part is 2 pixels wide, so placed at x = 3 it would reach column 4 of a sheet whose last
    // column is 3.
    QTest::newRow("part outside the sheet")
        << good << QByteArray("size 4 4\nplace p.txt 3 0\n") << "s.sheet:2: part 'p.txt'";
}

void TestArt::faultySourceNamesFileAndLine() {
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, sheet);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("p.txt"), part);
    writeFile(dir.filePath("s.sheet"), sheet);
    try {
        artsource::renderSheet(dir.filePath("s.sheet"));
        QFAIL("no error reported");
    } catch (const artsource::ArtError& e) {
        const QString message = QString::fromUtf8(e.what());
        // Searching within the message leaves room for a folder before the file name and for more
        // words after the expected ones.
        QVERIFY2(message.contains(expected), qPrintable(message));
    }
}

// A picture that is missing, or not of the size the program is laid out for,
// is named in a warning and shows as a red cross on white, never as a blank.
void TestArt::faultyPictureWarnsAndShowsAPlaceholder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("warning");
    QTest::newRow("missing") << "no-such-picture" << QSize(60, 80)
                             << "art: :/art/no-such-picture.png is missing";
    QTest::newRow("wrong size") << "card_back" << QSize(61, 80)
                                << "art: :/art/card_back.png is 60 x 80 pixels, not 61 x 80";
}

void TestArt::faultyPictureWarnsAndShowsAPlaceholder() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, warning);
    // This has to be set up before the call that warns. It also makes the test fail if a warning
    // with exactly this text does not arrive.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const QImage picture = artPicture(name, size);
    QCOMPARE(picture.size(), size);
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    QCOMPARE(picture.pixel(0, 0), red);
    // This point is halfway down the right edge and on neither diagonal, so the placeholder needs
    // red there besides its cross.
    QCOMPARE(picture.pixel(size.width() - 1, size.height() / 2), red);
    QCOMPARE(picture.pixel(size.width() / 2, 1), white);
    // The cross: both diagonals run through the middle.
    int redInMiddleRow = 0;
    // The first and last columns are left out, so that red on the edge is not counted as part of
    // the cross.
    for (int x = 1; x < size.width() - 1; ++x)
        redInMiddleRow += picture.pixel(x, size.height() / 2) == red;
    QVERIFY(redInMiddleRow >= 2);
    QCOMPARE(artPicture(QStringLiteral("card_back"), {60, 80}).size(), QSize(60, 80));
}

QTEST_APPLESS_MAIN(TestArt)
#include "tst_art.moc"
