#include <QtTest>

#include <string>
#include <vector>

#include "paint/tablefont.h"

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Green = 0xFF008000;
const char* const Unknown = "\xEF\xBF\xBD"; // U+FFFD, which the font has no glyph for

QImage filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// The text's characters, each as its own UTF-8 string.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> chars;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80 && !chars.empty())
            chars.back() += static_cast<char>(c);
        else
            chars.emplace_back(1, static_cast<char>(c));
    }
    return chars;
}

// Black on green, alone on a green image with a margin of ground around it.
QImage rendered(const std::string& text) {
    QImage image = filled(tableTextWidth(text) + 4, TableTextHeight + 4, Green);
    drawTableText(image, 2, 2, text, Black, Green);
    return image;
}

int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == Black;
    return n;
}

} // namespace

class TestTableFont : public QObject {
    Q_OBJECT

  private slots:
    void fontPictureHoldsEveryGlyph();
    void stockCounterFitsBeforeThePyramid_data();
    void stockCounterFitsBeforeThePyramid();
    void digitsAndBlanksHaveFixedWidths();
    void widthIsTheSumOfAdvances_data();
    void widthIsTheSumOfAdvances();
    void paintsExactlyItsCells_data();
    void paintsExactlyItsCells();
    void laterCounterCoversEarlierOne_data();
    void laterCounterCoversEarlierOne();
    void captionInkStaysInItsClearedRectangle_data();
    void captionInkStaysInItsClearedRectangle();
    void everyFrenchAndAsciiCharacterHasItsGlyph();
    void unknownCharacterDrawsABoxAndAdvances_data();
    void unknownCharacterDrawsABoxAndAdvances();
};

// The glyphs come from the font's picture among the art; a line of it with a
// glyph too many or too few, or a stray colour, is reported.
void TestTableFont::fontPictureHoldsEveryGlyph() {
    QCOMPARE(tableFontFault(), QString());
}

// The counter is written at x = 10 and the first card of the pyramid's bottom
// row starts at x = 60: its green ground must end by x = 59.
void TestTableFont::stockCounterFitsBeforeThePyramid_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("deal") << "31 cartes";
    QTest::newRow("widest digits") << "30 cartes  ";
    QTest::newRow("31 with blanks") << "31 cartes  ";
    QTest::newRow("one digit") << "8 cartes  ";
}

void TestTableFont::stockCounterFitsBeforeThePyramid() {
    QFETCH(QString, text);
    QVERIFY2(tableTextWidth(text.toStdString()) <= 50,
             qPrintable(QString::number(tableTextWidth(text.toStdString()))));
}

void TestTableFont::digitsAndBlanksHaveFixedWidths() {
    for (char d = '0'; d <= '9'; ++d)
        QCOMPARE(tableTextWidth(std::string(1, d)), 6);
    QCOMPARE(tableTextWidth(" "), 3);
    QCOMPARE(tableTextWidth(""), 0);
}

void TestTableFont::widthIsTheSumOfAdvances_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("counter") << "31 cartes  ";
    QTest::newRow("accents") << QString::fromUtf8("Trézelle à Çà et là, ÉÈÀ");
    QTest::newRow("punctuation") << "(1+2)*3 = 9 !";
}

void TestTableFont::widthIsTheSumOfAdvances() {
    QFETCH(QString, text);
    const std::string utf8 = text.toStdString();
    int sum = 0;
    for (const std::string& c : characters(utf8)) {
        QVERIFY2(tableTextWidth(c) > 1, c.c_str());
        sum += tableTextWidth(c);
    }
    QCOMPARE(tableTextWidth(utf8), sum);
    QImage image = filled(sum + 10, TableTextHeight, Green);
    QCOMPARE(drawTableText(image, 0, 0, utf8, Black, Green), sum);
}

// Every pixel of the text's cells that lies on the image is ink or ground, and
// nothing outside them changes, wherever the image edge cuts the text.
void TestTableFont::paintsExactlyItsCells_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("format");
    const QString all = QString::fromUtf8("Qjé 9{É}");
    QTest::newRow("inside") << all << 5 << 3 << int(QImage::Format_RGB32);
    QTest::newRow("blanks only") << "   " << 5 << 3 << int(QImage::Format_RGB32);
    QTest::newRow("left and top cut") << all << -7 << -4 << int(QImage::Format_RGB32);
    QTest::newRow("right and bottom cut") << all << 45 << 12 << int(QImage::Format_RGB32);
    QTest::newRow("wholly outside") << all << -200 << 40 << int(QImage::Format_RGB32);
    QTest::newRow("far beyond") << all << 100000 << -100000 << int(QImage::Format_RGB32);
    QTest::newRow("24-bit image, cut") << all << 40 << -2 << int(QImage::Format_RGB888);
}

void TestTableFont::paintsExactlyItsCells() {
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, format);
    const std::string utf8 = text.toStdString();
    QImage image = filled(60, 20, Red, QImage::Format(format));
    const int width = drawTableText(image, x, y, utf8, Black, Green);
    QCOMPARE(width, tableTextWidth(utf8));
    const QRect cells(x, y, width, TableTextHeight);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const QRgb p = image.pixel(px, py);
            if (cells.contains(px, py))
                QVERIFY2(p == Black || p == Green, qPrintable(QString("(%1, %2)").arg(px).arg(py)));
            else
                QVERIFY2(p == Red, qPrintable(QString("(%1, %2)").arg(px).arg(py)));
        }
    if (text.trimmed().isEmpty() || !cells.intersects(image.rect()))
        return;
    QVERIFY(inkCount(image) > 0);
}

// A draw writes the count over the previous one without clearing first: the
// trailing blanks of the new text must cover whatever the old text inked.
void TestTableFont::laterCounterCoversEarlierOne_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("10 to 9") << "10 cartes  "
                             << "9 cartes  ";
    QTest::newRow("deal to first draw") << "31 cartes"
                                        << "30 cartes  ";
    QTest::newRow("1 to 0") << "1 cartes  "
                            << "0 cartes  ";
    QTest::newRow("undo 9 to 10") << "9 cartes  "
                                  << "10 cartes  ";
}

void TestTableFont::laterCounterCoversEarlierOne() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QImage table = filled(70, 20, Green);
    drawTableText(table, 3, 4, before.toStdString(), Black, Green);
    drawTableText(table, 3, 4, after.toStdString(), Black, Green);
    QImage fresh = filled(70, 20, Green);
    drawTableText(fresh, 3, 4, after.toStdString(), Black, Green);
    QCOMPARE(table, fresh);
}

// Leaving an icon clears its caption by filling a rectangle narrower and
// shorter than the caption's cells; every pixel of ink must lie within it.
void TestTableFont::captionInkStaysInItsClearedRectangle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("clearedWidth");
    QTest::addColumn<int>("clearedHeight");
    QTest::newRow("new deal") << "Donne" << 33 << 11;
    QTest::newRow("undo") << "Annuler" << 50 << 11;
    QTest::newRow("quit") << "Quitter" << 40 << 11;
}

void TestTableFont::captionInkStaysInItsClearedRectangle() {
    QFETCH(QString, caption);
    QFETCH(int, clearedWidth);
    QFETCH(int, clearedHeight);
    QImage image = filled(80, 20, Green);
    drawTableText(image, 0, 0, caption.toStdString(), Black, Green);
    QVERIFY(inkCount(image) > 0);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if (px >= clearedWidth || py >= clearedHeight)
                QVERIFY2(image.pixel(px, py) == Green,
                         qPrintable(QString("ink at (%1, %2)").arg(px).arg(py)));
}

void TestTableFont::everyFrenchAndAsciiCharacterHasItsGlyph() {
    std::string chars;
    for (char c = 32; c < 127; ++c)
        chars += c;
    chars += "éèêàâçôùûîïëÉÈÀÇ";
    const QImage box = rendered(Unknown);
    for (const std::string& c : characters(chars)) {
        const QImage glyph = rendered(c);
        QVERIFY2(glyph != box, c.c_str());
        QVERIFY2((c == " ") == (inkCount(glyph) == 0), c.c_str());
    }
}

void TestTableFont::unknownCharacterDrawsABoxAndAdvances_data() {
    QTest::addColumn<QByteArray>("character");
    QTest::newRow("euro sign") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("emoji") << QByteArray("\xF0\x9F\x82\xA1");
    QTest::newRow("stray continuation byte") << QByteArray("\x80");
    QTest::newRow("cut-off sequence") << QByteArray("\xC3");
    QTest::newRow("invalid lead byte") << QByteArray("\xFF");
}

void TestTableFont::unknownCharacterDrawsABoxAndAdvances() {
    QFETCH(QByteArray, character);
    const std::string c = character.toStdString();
    QCOMPARE(rendered(c), rendered(Unknown));
    QVERIFY(inkCount(rendered(c)) > 0);
    const int advance = tableTextWidth(c);
    QVERIFY(advance > 1);
    // The letters after it keep their own glyphs, one advance further on.
    QCOMPARE(tableTextWidth("a" + c + "b"), tableTextWidth("ab") + advance);
    QImage image = filled(40, TableTextHeight, Green);
    drawTableText(image, 0, 0, "a" + c + "b", Black, Green);
    QImage expected = filled(40, TableTextHeight, Green);
    int pen = drawTableText(expected, 0, 0, "a", Black, Green);
    pen += drawTableText(expected, pen, 0, Unknown, Black, Green);
    drawTableText(expected, pen, 0, "b", Black, Green);
    QCOMPARE(image, expected);
}

QTEST_APPLESS_MAIN(TestTableFont)
#include "tst_tablefont.moc"
