// The best-times table without the dialog: the bytes of the file, the reading of
// hand-made files, the ranking of won times, and the text of names and times.

#include <QTest>

#include <algorithm>
#include <iconv.h>

#include "game/clock.h"
#include "tests/besttime/bestdescribe.h"

// Lets a whole table be a column of test data, for addColumn and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(BestTable)

namespace {

// A name right-aligned in its 15-byte field, for building hand-made files.
QByteArray Field(const char* name) {
    // A name longer than 15 bytes stays whole here, since rightJustified cuts only when asked to.
    // Unlike Line, this does not go through the program's writer, so a row can put anything after
    // the field.
    return QByteArray(name).rightJustified(15, ' ');
}

// A line as the program writes it.
QByteArray Line(const char* name, std::uint16_t secs) {
    // The entry is written as the first of three and everything after its line end is dropped.
    // "Anne" with 75 gives 11 spaces, the name, " 75" and CR LF: 20 bytes.
    const QByteArray bytes = asBytes(writeBestTable({BestEntry{name, secs}, {}, {}}));
    return bytes.left(bytes.indexOf("\r\n") + 2);
}

// A braced list cannot follow << in a row of test data, so this call builds the table there.
BestTable Table(BestEntry a, BestEntry b, BestEntry c) {
    return {a, b, c};
}

// An empty name at 0 seconds. No time is faster than it, and 0 is the one time that ties with it.
const BestEntry none{"", 0};

} // namespace

// Files are compared byte for byte, while tables go through describe(), so that a failure prints
// names and times in readable form. Most tests are pairs: the _data slot fills the rows and the
// slot of the same name runs once for each.
class TestBestTable : public QObject {
    Q_OBJECT
  private slots:
    void defaultsAsStoredBytes();
    void writtenLines_data();
    void writtenLines();
    void firstNameLikeAByteOrderMarkReadsBack();
    void paddedTable_data();
    void paddedTable();
    void filesRead_data();
    void filesRead();
    void ranking_data();
    void ranking();
    void timeText_data();
    void timeText();
    void windows1252Names_data();
    void windows1252Names();
    void windows1252AsIconvHasIt();
    void lossyNames_data();
    void lossyNames();
    void everyByteSurvivesTheEditBox();
    void streamReader_data();
    void streamReader();
    void streamReadFails();
};

void TestBestTable::defaultsAsStoredBytes() {
    // The table after "Effacer les scores", byte for byte.
    const QByteArray resetLine =
        QByteArray::fromHex("2020 20 546F746F204C6170696E6F75 363030 0D0A");
    QCOMPARE(asBytes(writeBestTable(resetDefaults())), resetLine.repeated(3));
    // What the first closing without a file writes: 60 bytes.
    const QByteArray loadBytes = asBytes(writeBestTable(loadDefaults()));
    // These defaults differ from the reset ones: the name has two underscores after it and so
    // takes 14 bytes, with one space before it. Each line is still 15 + 3 + 2 = 20 bytes.
    QCOMPARE(loadBytes, QByteArray(" Toto Lapinou__600\r\n").repeated(3));
    QCOMPARE(loadBytes.size(), 60);
}

void TestBestTable::writtenLines_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("secs");
    QTest::addColumn<QByteArray>("line");
    // The time is right-aligned in three places, so 0 takes two spaces before it, after the 15 of
    // the empty name.
    QTest::newRow("empty name, 0") << QByteArray() << 0 << QByteArray(15, ' ') + "  0\r\n";
    QTest::newRow("9") << QByteArray("Toto Lapinou") << 9 << QByteArray("   Toto Lapinou  9\r\n");
    QTest::newRow("14 bytes, 75") << QByteArray("Toto Lapinou__") << 75
                                  << QByteArray::fromHex(
                                         "20546F746F204C6170696E6F755F5F2037350D0A");
    QTest::newRow("600") << QByteArray("Toto Lapinou") << 600
                         << QByteArray("   Toto Lapinou600\r\n");
    // A time of more than three digits makes the line longer and is not cut. With a name that
    // fills its field nothing separates the two, so the reader has to split the line by position.
    QTest::newRow("15 bytes, 1000")
        << QByteArray("ABCDEFGHIJKLMNO") << 1000 << QByteArray("ABCDEFGHIJKLMNO1000\r\n");
    QTest::newRow("Windows-1252, 65535")
        << QByteArray("H\xe9l\xe8ne") << 65535 << QByteArray("         H\xe9l\xe8ne65535\r\n");
}

// A first name of 15 bytes starting "ï»¿" (the UTF-8 byte-order mark's bytes
// in Windows-1252) is written behind a mark of its own, so the reader, which
// skips one mark, still finds the name whole.
void TestBestTable::firstNameLikeAByteOrderMarkReadsBack() {
    // The literal is split because A to F are hex digits: written in one piece, the escape \xBF
    // would take in the letters after it. The name has 3 + 12 = 15 bytes, so no space stands
    // before it and its own first bytes open the line.
    const BestTable table{BestEntry{"\xEF\xBB\xBF"
                                    "ABCDEFGHIJKL",
                                    75},
                          BestEntry{"Bob", 80}, BestEntry{"\xEF\xBB\xBF", 90}};
    const QByteArray bytes = asBytes(writeBestTable(table));
    // The extra mark goes before the first name alone. The third name holds the same three bytes,
    // but in the middle of the file they cannot be taken for a mark, so they are written as they
    // are.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                               "ABCDEFGHIJKL 75\r\n"
                               "            Bob 80\r\n"
                               "            \xEF\xBB\xBF 90\r\n"));
    const std::optional<BestTable> read = readBestTable(View(bytes));
    QVERIFY(read);
    QCOMPARE(describe(*read), describe(table));
}

void TestBestTable::writtenLines() {
    QFETCH(QByteArray, name);
    QFETCH(int, secs);
    QFETCH(QByteArray, line);
    const BestEntry entry{name.toStdString(), static_cast<std::uint16_t>(secs)};
    // The same entry stands in all three places, so the expected file is one line three times over
    // and the format is checked for each rank.
    const BestTable table{entry, entry, entry};
    const QByteArray bytes = asBytes(writeBestTable(table));
    QCOMPARE(bytes, line.repeated(3));
    // Reading the bytes back shows that the padding is not taken into the name: the empty name,
    // written as 15 spaces, has to come back empty.
    const std::optional<BestTable> read = readBestTable(View(bytes));
    QVERIFY(read);
    QCOMPARE(describe(*read), describe(table));
}

void TestBestTable::paddedTable_data() {
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray anne = Line("Anne", 75), bob = Line("Bob", 80);
    QTest::newRow("shorter than the table") << 10 << anne + bob + Line("Carl", 90);
    // Three lines of 20 bytes are exactly 60, so nothing is added, just as for a smaller
    // `atLeast`.
    QTest::newRow("as long as the table") << 60 << anne + bob + Line("Carl", 90);
    // The three extra bytes are spaces before the last time: " 90" becomes four spaces and 90, and
    // the file is 20 + 20 + 23 = 63 bytes long.
    QTest::newRow("three bytes more") << 63 << anne + bob + Field("Carl") + "    90\r\n";
    // The first two lines take 40 bytes, and the last one needs 19 for its name field, the two
    // digits and CR LF. The remaining 965 are spaces.
    QTest::newRow("a kilobyte") << 1024
                                << anne + bob + Field("Carl") + QByteArray(1024 - 40 - 19, ' ') +
                                       "90\r\n";
}

// A table written over a longer file in place takes its length, with spaces
// before the last time, and reads back the same.
void TestBestTable::paddedTable() {
    QFETCH(int, atLeast);
    QFETCH(QByteArray, bytes);
    const BestTable table = Table({"Anne", 75}, {"Bob", 80}, {"Carl", 90});
    const QByteArray written = asBytes(writeBestTable(table, static_cast<std::size_t>(atLeast)));
    QCOMPARE(written, bytes);
    // The padding has to lie where the reader accepts any number of spaces, between the name field
    // and the time. Otherwise the table could be written but not read again.
    const std::optional<BestTable> read = readBestTable(View(written));
    QVERIFY(read);
    QCOMPARE(describe(*read), describe(table));
}

void TestBestTable::filesRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read"); // false: not a table the program wrote
    QTest::addColumn<BestTable>("expected");
    const QByteArray anne = Line("Anne", 75), bob = Line("Bob", 80), carl = Line("Carl", 90);
    const BestTable abc = Table({"Anne", 75}, {"Bob", 80}, {"Carl", 90});
    const BestTable nothing = loadDefaults(); // not compared when not read

    QTest::newRow("three lines") << anne + bob + carl << true << abc;
    QTest::newRow("byte-order mark first") << "\xEF\xBB\xBF" + anne + bob + carl << true << abc;
    // A file that went through a tool turning CR LF into LF holds the same lines.
    QTest::newRow("LF line ends") << Field("Anne") + " 75\n" + Field("Bob") + " 80\r\n" +
                                         Field("Carl") + " 90\n"
                                  << true << abc;
    QTest::newRow("more spaces before a time")
        << Field("Anne") + "      75\r\n" + bob + carl << true << abc;
    // With no space between them, the first 15 bytes are the name and the rest is the time.
    QTest::newRow("15-byte name and 5-digit time")
        << "ABCDEFGHIJKLMNO65535\r\n" + bob + carl << true
        << Table({"ABCDEFGHIJKLMNO", 65535}, {"Bob", 80}, {"Carl", 90});
    // The spaces that fill the field are not part of the name, so a field of nothing else is an
    // empty name and not an error.
    QTest::newRow("name of spaces only") << QByteArray(15, ' ') + " 75\r\n" + bob + carl << true
                                         << Table({"", 75}, {"Bob", 80}, {"Carl", 90});
    // The tab belongs to the name and is kept. Only spaces are dropped in front of a name.
    QTest::newRow("Windows-1252 name and a tab")
        << Field("H\xe9l\xe8ne\t") + " 75\r\n" + bob + carl << true
        << Table({"H\xe9l\xe8ne\t", 75}, {"Bob", 80}, {"Carl", 90});

    // How a file written in place grows before the table goes in.
    QTest::newRow("spaces after the last line") << anne + bob + carl + "   " << true << abc;
    QTest::newRow("empty file") << QByteArray() << false << nothing;
    QTest::newRow("one line") << anne << false << nothing;
    // The last line needs its end as well. Without one, a time that lost its last digits could not
    // be told from a whole one.
    QTest::newRow("no final line end") << anne + bob + carl.chopped(2) << false << nothing;
    // Thirty bytes are the first line and half of the second. The good first line is not kept by
    // itself.
    QTest::newRow("cut in the middle") << (anne + bob + carl).left(30) << false << nothing;
    QTest::newRow("a fourth line") << anne + bob + carl + anne << false << nothing;
    QTest::newRow("an empty line after") << anne + bob + carl + "\r\n" << false << nothing;
    QTest::newRow("byte 26 after") << anne + bob + carl + "\x1a" << false << nothing;
    // One mark is skipped and the second stays in the name field. That moves the text by three
    // bytes, so "nne 75" stands where the time should be.
    QTest::newRow("byte-order mark twice")
        << "\xEF\xBB\xBF\xEF\xBB\xBF" + anne + bob + carl << false << nothing;
    QTest::newRow("byte-order mark on the second line")
        << anne + "\xEF\xBB\xBF" + bob + carl << false << nothing;
    // This line has only seven bytes before its end, fewer than the name field alone.
    QTest::newRow("name not in its 15-byte field")
        << "Anne 75\r\n" + bob + carl << false << nothing;
    // Split by position alone, the first 15 bytes would take in the line end and the 7, leaving a
    // time of 5. A line break inside the field has to make the file unreadable instead.
    QTest::newRow("CR in the name field")
        << "Anne\r\n        75\r\n" + bob + carl << false << nothing;
    QTest::newRow("lone CR line ends")
        << Field("Anne") + " 75\r" + Field("Bob") + " 80\r" + Field("Carl") + " 90\r" << false
        << nothing;
    QTest::newRow("no time") << Field("Anne") + "\r\n" + bob + carl << false << nothing;
    QTest::newRow("spaces only after the name")
        << Field("Anne") + "   \r\n" + bob + carl << false << nothing;
    QTest::newRow("a space after the time")
        << Field("Anne") + " 75 \r\n" + bob + carl << false << nothing;
    QTest::newRow("a word after the time")
        << Field("Anne") + " 75 min\r\n" + bob + carl << false << nothing;
    QTest::newRow("a tab before the time")
        << Field("Anne") + "\t75\r\n" + bob + carl << false << nothing;
    QTest::newRow("a sign") << Field("Anne") + " -5\r\n" + bob + carl << false << nothing;
    QTest::newRow("letters for the time")
        << Field("Anne") + " abc\r\n" + bob + carl << false << nothing;
    // One more than 16 bits can hold. Cut down to that size it would become 0, a time that ranks
    // before all others.
    QTest::newRow("65536 seconds") << Field("Anne") + "65536\r\n" + bob + carl << false << nothing;
    // A number this long must be refused without the sum of its digits wrapping round to some time
    // that looks possible.
    QTest::newRow("a time of 1000 digits")
        << Field("Anne") + QByteArray(1000, '7') + "\r\n" + bob + carl << false << nothing;
    // As long as a real table of three lines, so the length alone must not be enough.
    QTest::newRow("NUL bytes") << QByteArray(60, '\0') << false << nothing;
    QTest::newRow("notes") << QByteArray("Shopping:\n- bread\n- eggs\n- milk\n") << false
                           << nothing;
}

// Only what the program writes reads as a table; anything else is refused
// whole, not read as blank entries at 0 : 00.
void TestBestTable::filesRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(BestTable, expected);
    const std::optional<BestTable> table = readBestTable(View(bytes));
    // Whether there is a table is checked first. QCOMPARE leaves the test on a mismatch, so the
    // table below is there when it is used.
    QCOMPARE(table.has_value(), read);
    if (read)
        QCOMPARE(describe(*table), describe(expected));
}

void TestBestTable::ranking_data() {
    QTest::addColumn<BestTable>("before");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("rank");
    QTest::addColumn<BestTable>("after");
    const BestEntry a{"Anne", 100}, b{"Bob", 200}, c{"Carl", 300};
    const BestTable abc{a, b, c};
    const BestEntry toto = loadDefaults()[0];

    // A new time goes above an equal one, so 600 takes rank 1 from the default entries. It enters
    // with an empty name.
    QTest::newRow("tie with the default table ranks first")
        << loadDefaults() << 600 << 1 << Table({"", 600}, toto, toto);
    // The entries below move down by one and the last, Carl, drops out.
    QTest::newRow("faster than all") << abc << 0 << 1 << Table({"", 0}, a, b);
    QTest::newRow("tie with entry 1") << abc << 100 << 1 << Table({"", 100}, a, b);
    QTest::newRow("equal to entry 2") << abc << 200 << 2 << Table(a, {"", 200}, b);
    QTest::newRow("between 2 and 3") << abc << 250 << 3 << Table(a, b, {"", 250});
    QTest::newRow("tie with entry 3") << abc << 300 << 3 << Table(a, b, {"", 300});
    // Rank 0 means that the time is slower than all three, and the table stays as it was.
    QTest::newRow("slower than all") << abc << 301 << 0 << abc;
    QTest::newRow("slowest possible") << loadDefaults() << 65535 << 0 << loadDefaults();
    // The new 150 takes rank 2, Zoe with the same time moves to rank 3, and Bob drops out.
    QTest::newRow("same time again goes above")
        << Table(a, {"Zoe", 150}, b) << 150 << 2 << Table(a, {"", 150}, {"Zoe", 150});
    QTest::newRow("table of an empty file takes only 0")
        << Table(none, none, none) << 1 << 0 << Table(none, none, none);
    // The 0 ties with the first entry and gets rank 1. The table looks unchanged because the new
    // entry, too, has an empty name and 0 seconds, so the rank is what tells this row from the one
    // above.
    QTest::newRow("0 against an empty file")
        << Table(none, none, none) << 0 << 1 << Table(none, none, none);
}

void TestBestTable::ranking() {
    QFETCH(BestTable, before);
    QFETCH(int, seconds);
    QFETCH(int, rank);
    QFETCH(BestTable, after);
    BestTable table = before;
    // rankTime puts the new entry into the table it is given, and its result is the rank, from 1
    // to 3, or 0 for none. Both are compared, as either could be wrong alone.
    QCOMPARE(rankTime(table, static_cast<std::uint16_t>(seconds)), rank);
    QCOMPARE(describe(table), describe(after));
}

void TestBestTable::timeText_data() {
    QTest::addColumn<int>("secs");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0 : 00";
    QTest::newRow("5") << 5 << "0 : 05";
    QTest::newRow("7") << 7 << "0 : 07";
    QTest::newRow("59") << 59 << "0 : 59";
    QTest::newRow("75") << 75 << "1 : 15";
    QTest::newRow("600") << 600 << "10 : 00";
    QTest::newRow("605") << 605 << "10 : 05";
    QTest::newRow("3600") << 3600 << "60 : 00";
    // Minutes are not turned into hours: 1092 * 60 + 15 = 65535.
    QTest::newRow("65535") << 65535 << "1092 : 15";
}

void TestBestTable::timeText() {
    QFETCH(int, secs);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(clockText(static_cast<std::uint16_t>(secs))), text);
}

void TestBestTable::windows1252Names_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("accents") << QStringLiteral("Hélène") << QByteArray("H\xe9l\xe8ne");
    // The euro sign and the ligature lie between 0x80 and 0x9F, where the code page differs from
    // Latin-1, so copying the low byte of the character would not do.
    QTest::newRow("euro and ligature") << QStringLiteral("€ Œuvre") << QByteArray("\x80 \x8cuvre");
    // The pieces are split before "a" and "b", which are hex digits and would otherwise become
    // part of the escape in front of them.
    QTest::newRow("quotes and dashes") << QStringLiteral("‘a’–“b”—")
                                       << QByteArray("\x91"
                                                     "a\x92\x96\x93"
                                                     "b\x94\x97");
    // The small letter has the same value, 0xFF, in Unicode, while the capital is U+0178 and has
    // to be looked up to become 0x9F.
    QTest::newRow("top of Latin-1") << QStringLiteral("ÿ Ÿ") << QByteArray("\xff \x9f");
}

// Names that the code page holds go both ways unchanged.
void TestBestTable::windows1252Names() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(asBytes(nameFromText(text.toStdString())), bytes);
    QCOMPARE(QString::fromStdString(utf8FromCp1252(View(bytes))), text);
}

// The code page's table against glibc's own: every byte both ways. The five
// bytes the code page leaves undefined, which iconv refuses, stand for the C1
// controls of the same value.
void TestBestTable::windows1252AsIconvHasIt() {
    const iconv_t decoder = iconv_open("UTF-8", "WINDOWS-1252");
    // iconv_open reports failure with the value -1 and not with a null pointer.
    if (decoder == reinterpret_cast<iconv_t>(-1))
        QFAIL("iconv has no WINDOWS-1252 here (glibc's gconv modules, package libc6)");
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        // iconv moves these pointers and lowers the counts as it works, so they are set up again
        // for each byte.
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        // A call without input puts the decoder back into its first state, so a byte it refused
        // does not affect the next one.
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        const bool known = iconv(decoder, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
        // The length is how far iconv moved the output pointer. For a refused byte the expected
        // text is the character of the same number, for example U+0081 for 0x81.
        const QByteArray utf8 =
            known ? QByteArray(out, static_cast<qsizetype>(outPtr - out))
                  : QString(QChar(static_cast<char16_t>(b))).toUtf8(); // a C1 control
        const std::string byte(1, in);
        // iconv may refuse bytes from 0x80 to 0x9F and no others. Without this check a decoder
        // that refused ordinary letters would go unnoticed until the count at the end.
        QVERIFY2(known || (b >= 0x80 && b < 0xA0), qPrintable(QString::number(b, 16)));
        defined += known;
        QCOMPARE(asBytes(utf8FromCp1252(byte)), utf8);
        QCOMPARE(asBytes(cp1252FromUtf8(View(utf8))), asBytes(byte));
    }
    iconv_close(decoder);
    // 256 bytes less the five undefined ones. Another number means that iconv has a different
    // table from the one expected here.
    QCOMPARE(defined, 251);
}

void TestBestTable::lossyNames_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("CJK") << QStringLiteral("Zoë 中").toUtf8() << QByteArray("Zo\xeb ?");
    // The face is one character, four bytes long in UTF-8, and becomes a single question mark.
    QTest::newRow("outside the BMP") << QStringLiteral("a🙂b").toUtf8() << QByteArray("a?b");
    // The accent is a character of its own and is not joined with the e before it, so the result
    // is "e?" and not the byte 0xE9.
    QTest::newRow("combining accent") << QByteArray("e\xcc\x81") << QByteArray("e?");
    // 0x80 is the euro sign in the code page, so U+0080 has no byte. The control characters whose
    // bytes are undefined there do go through, as windows1252AsIconvHasIt checks.
    QTest::newRow("C1 control U+0080") << QByteArray("\xc2\x80") << QByteArray("?");
    // A byte that cannot occur in UTF-8 and a first byte with nothing after it each give their own
    // question mark.
    QTest::newRow("malformed UTF-8") << QByteArray("a\xff\xc3") << QByteArray("a??");
    // Two bytes that would spell "/" in a form longer than UTF-8 allows. They are refused one by
    // one and not read as a slash.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("??");
    QTest::newRow("16 characters keep 15")
        << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLMNO");
    // The limit of 15 counts the bytes stored, not those of the UTF-8 text, where each é takes
    // two.
    QTest::newRow("15 accented keep 15 bytes")
        << QStringLiteral("éééééééééééééééé").toUtf8() << QByteArray(15, '\xe9');
    QTest::newRow("CR, LF and Ctrl-Z would cut the file")
        << QByteArray("a\rb\x1a\nc") << QByteArray("a?b??c");
}

void TestBestTable::lossyNames() {
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, stored);
    QCOMPARE(asBytes(nameFromText(View(utf8))), stored);
}

// What an edit box shows of a name must give back the same bytes, whatever
// byte a hand-made file put there.
void TestBestTable::everyByteSurvivesTheEditBox() {
    for (int b = 0; b < 256; ++b) {
        // These are the three characters that lossyNames expects to be replaced by a question mark
        // when a name is stored.
        if (b == '\r' || b == '\n' || b == 26)
            continue;
        const std::string byte(1, static_cast<char>(b));
        QCOMPARE(asBytes(cp1252FromUtf8(utf8FromCp1252(byte))), asBytes(byte));
    }
}

void TestBestTable::streamReader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bound");
    QTest::addColumn<bool>("read"); // false: the reader gives nothing
    const QByteArray abc = Line("Anne", 75) + Line("Bob", 80) + Line("Carl", 90);
    const int file = static_cast<int>(abc.size());

    QTest::newRow("program's file") << abc << 4096 << true;
    // The reader has to find the end of the data right at the bound, without taking a full buffer
    // for a file that is too long.
    QTest::newRow("exactly the bound") << abc << file << true;
    // Here the 60 bytes are a good table, but the bound is 59, so nothing is given.
    QTest::newRow("one byte over the bound") << abc << file - 1 << false;
    // The last line is filled with spaces until the file is 4096 bytes long, so the table is
    // complete only with the very last byte allowed.
    QTest::newRow("padded to the bound")
        << asBytes(writeBestTable(readBestTable(View(abc)).value(), 4096)) << 4096 << true;
    // The three good lines at the start do not count, because the data goes on past the bound.
    QTest::newRow("lines followed by much more") << abc + QByteArray(100000, 'x') << 4096 << false;
    QTest::newRow("a first line longer than the bound")
        << Field("Anne") + " 75 " + QByteArray(5000, 'x') + "\r\n" + Line("Bob", 80) << 4096
        << false;
    QTest::newRow("zeros, as a sparse file holds") << QByteArray(10000, '\0') << 4096 << false;
    QTest::newRow("not a table") << QByteArray("notes\n") << 4096 << false;
}

// The stream reader gives what the whole-data reader gives, whatever the sizes
// of the chunks it gets, as long as the data ends within its bound; past it,
// nothing. It never takes more than one byte past its bound.
void TestBestTable::streamReader() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, bound);
    QFETCH(bool, read);
    // One byte at a time, seven, which does not divide the 20-byte lines and so breaks them at
    // changing places, and more than any row needs at once.
    for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(100000)}) {
        std::size_t given = 0;
        // The source writes at most `size` bytes and returns how many. `given` lives outside it,
        // so each call goes on where the last one stopped.
        const ByteSource source = [&](char* into, std::size_t size) -> std::ptrdiff_t {
            // The smallest of the room offered, the chunk and what is left. When nothing is left
            // this is 0, which tells the reader that the data has ended.
            const std::size_t n =
                std::min({size, chunk, static_cast<std::size_t>(bytes.size()) - given});
            std::copy_n(bytes.constData() + given, n, into);
            given += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        const std::optional<BestTable> table =
            readBestTableStream(source, static_cast<std::size_t>(bound));
        // The one byte past the bound is what tells a file of exactly that length from a longer
        // one. The row with 100000 extra bytes would show a reader that goes on to the end.
        QVERIFY(given <= static_cast<std::size_t>(bound) + 1);
        QCOMPARE(table.has_value(), read);
        if (read)
            QCOMPARE(describe(*table), describe(*readBestTable(View(bytes))));
    }
}

// A read that fails, before or after some good bytes, gives nothing rather
// than a table of what came before.
void TestBestTable::streamReadFails() {
    const QByteArray abc = Line("Anne", 75) + Line("Bob", 80) + Line("Carl", 90);
    // With 0 the very first read fails. With 25 the reader first gets the whole first line and
    // five bytes of the second.
    for (const qsizetype goodBytes : {qsizetype(0), qsizetype(25)}) {
        bool given = false;
        const ByteSource source = [&](char* into, std::size_t) -> std::ptrdiff_t {
            // A negative count reports an error, as opposed to the 0 that stands for the end of
            // the data. The two must not be mixed up, or a table cut short by an error would be
            // judged as a finished file.
            if (given || goodBytes == 0)
                return -1;
            given = true;
            std::copy_n(abc.constData(), goodBytes, into);
            return goodBytes;
        };
        QVERIFY(!readBestTableStream(source).has_value());
    }
}

QTEST_APPLESS_MAIN(TestBestTable)
#include "tst_besttable.moc"
