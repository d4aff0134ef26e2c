// The best-times table without the dialog: the bytes of the file, the reading of
// hand-made files, the ranking of won times, and the text of names and times.

#include <QTest>

#include <algorithm>

#include "game/clock.h"
#include "tests/besttime/bestdescribe.h"

Q_DECLARE_METATYPE(BestTable)

namespace {

// A name right-aligned in its 15-byte field, for building hand-made files.
QByteArray Field(const char* name) {
    return QByteArray(name).rightJustified(15, ' ');
}

// A line as the program writes it.
QByteArray Line(const char* name, std::uint16_t secs) {
    const QByteArray bytes = asBytes(writeBestTable({BestEntry{name, secs}, {}, {}}));
    return bytes.left(bytes.indexOf("\r\n") + 2);
}

// Bytes with NULs in them.
template <std::size_t N> QByteArray raw(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

BestTable Table(BestEntry a, BestEntry b, BestEntry c) {
    return {a, b, c};
}

const BestEntry none{"", 0};

} // namespace

class TestBestTable : public QObject {
    Q_OBJECT
  private slots:
    void defaultsAsStoredBytes();
    void writtenLines_data();
    void writtenLines();
    void handWrittenFiles_data();
    void handWrittenFiles();
    void ranking_data();
    void ranking();
    void timeText_data();
    void timeText();
    void windows1252Names_data();
    void windows1252Names();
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
    QCOMPARE(loadBytes, QByteArray(" Toto Lapinou__600\r\n").repeated(3));
    QCOMPARE(loadBytes.size(), 60);
}

void TestBestTable::writtenLines_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("secs");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty name, 0") << QByteArray() << 0 << QByteArray(15, ' ') + "  0\r\n";
    QTest::newRow("9") << QByteArray("Toto Lapinou") << 9 << QByteArray("   Toto Lapinou  9\r\n");
    QTest::newRow("14 bytes, 75") << QByteArray("Toto Lapinou__") << 75
                                  << QByteArray::fromHex(
                                         "20546F746F204C6170696E6F755F5F2037350D0A");
    QTest::newRow("600") << QByteArray("Toto Lapinou") << 600
                         << QByteArray("   Toto Lapinou600\r\n");
    QTest::newRow("15 bytes, 1000")
        << QByteArray("ABCDEFGHIJKLMNO") << 1000 << QByteArray("ABCDEFGHIJKLMNO1000\r\n");
    QTest::newRow("Windows-1252, 65535")
        << QByteArray("H\xe9l\xe8ne") << 65535 << QByteArray("         H\xe9l\xe8ne65535\r\n");
}

void TestBestTable::writtenLines() {
    QFETCH(QByteArray, name);
    QFETCH(int, secs);
    QFETCH(QByteArray, line);
    const BestEntry entry{name.toStdString(), static_cast<std::uint16_t>(secs)};
    const BestTable table{entry, entry, entry};
    const QByteArray bytes = asBytes(writeBestTable(table));
    QCOMPARE(bytes, line.repeated(3));
    QCOMPARE(describe(readBestTable(View(bytes))), describe(table));
}

void TestBestTable::handWrittenFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BestTable>("expected");
    const QByteArray anne = Line("Anne", 75), bob = Line("Bob", 80), carl = Line("Carl", 90);
    const BestTable abc = Table({"Anne", 75}, {"Bob", 80}, {"Carl", 90});

    QTest::newRow("three lines") << anne + bob + carl << abc;
    QTest::newRow("one line") << anne << Table({"Anne", 75}, none, none);
    QTest::newRow("empty file") << QByteArray() << Table(none, none, none);
    // A lone LF ends a line as CR LF does, as in files edited elsewhere.
    QTest::newRow("LF line ends") << Field("Anne") + " 75\n" + Field("Bob") + " 80\n" +
                                         Field("Carl") + " 90\n"
                                  << abc;
    QTest::newRow("mixed line ends")
        << Field("Anne") + " 75\r\n" + Field("Bob") + " 80\n" + Field("Carl") + " 90\r" << abc;
    QTest::newRow("LF ends a short name") << "Anne\n  75\nBob\n80\n" + carl << abc;
    QTest::newRow("LF CR is two line ends")
        << Field("Anne") + " 75\n\r" + bob + carl << Table({"Anne", 75}, {"", 0}, {"Carl", 90});
    QTest::newRow("no final line end") << anne + bob + carl.chopped(2) << abc;
    QTest::newRow("byte 26 ends the file")
        << anne + "      Bob\x1a 80\r\n" + carl << Table({"Anne", 75}, {"Bob", 0}, none);
    QTest::newRow("NUL bytes in the name")
        << raw("        An\0ne\0\0\0\0 75\r\n") + bob + carl
        << Table({std::string("An\0ne\0\0", 7), 75}, {"Bob", 80}, {"Carl", 90});
    QTest::newRow("control bytes before the time")
        << Field("Anne") + raw("\0\t\x1f 75\r\n") + bob + carl << abc;
    QTest::newRow("very long line")
        << Field("Anne") + " 75 " + QByteArray(100000, 'x') + "\r\n" + bob + carl << abc;
    QTest::newRow("long word in place of the time")
        << Field("Anne") + QByteArray(1000, '7') + "\r\n" + bob + carl
        << Table({"Anne", 0}, {"Bob", 80}, {"Carl", 90});
    QTest::newRow("65536 and 99999 keep their low 16 bits")
        << Field("Anne") + "65536\r\n" + Field("Bob") + "99999\r\n" + carl
        << Table({"Anne", 0}, {"Bob", 34463}, {"Carl", 90});
    QTest::newRow("largest 32-bit time")
        << Field("Anne") + "4294967295\r\n" + Field("Bob") + "4294967297\r\n" + carl
        << Table({"Anne", 65535}, {"Bob", 0}, {"Carl", 90});
    QTest::newRow("32-digit time")
        << Field("Anne") + " " + QByteArray(30, '0') + "75\r\n" + bob + carl << abc;
    QTest::newRow("32 nines") << Field("Anne") + " " + QByteArray(32, '9') + "\r\n" + bob + carl
                              << Table({"Anne", 0}, {"Bob", 80}, {"Carl", 90});
    // Only the first 32 characters form the time; the rest of the line is skipped.
    QTest::newRow("40-digit time")
        << Field("Anne") + " " + QByteArray(38, '0') + "75\r\n" + bob + carl
        << Table({"Anne", 0}, {"Bob", 80}, {"Carl", 90});
    QTest::newRow("signs and letters, then good lines")
        << Field("Anne") + " -5\r\n" + Field("Bob") + "+80\r\n" + Field("Carl") + " 9O\r\n"
        << Table({"Anne", 0}, {"Bob", 0}, {"Carl", 0});
    QTest::newRow("letters, then good lines")
        << Field("Anne") + " abc\r\n" + bob + carl << Table({"Anne", 0}, {"Bob", 80}, {"Carl", 90});
    QTest::newRow("name of spaces only") << QByteArray(15, ' ') + " 75\r\n" + bob + carl
                                         << Table({"", 75}, {"Bob", 80}, {"Carl", 90});
    QTest::newRow("leading tab is kept")
        << "\t          Anne 75\r\n" + bob + carl
        << Table({"\t          Anne", 75}, {"Bob", 80}, {"Carl", 90});
    // A short name stops at CR; the time is then looked for on the next line.
    QTest::newRow("name ended by CR") << "Anne\r\n  75\r\n" + bob + carl << abc;
    QTest::newRow("Windows-1252 name") << Field("H\xe9l\xe8ne") + " 75\r\n" + bob + carl
                                       << Table({"H\xe9l\xe8ne", 75}, {"Bob", 80}, {"Carl", 90});
}

void TestBestTable::handWrittenFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(BestTable, expected);
    QCOMPARE(describe(readBestTable(View(bytes))), describe(expected));
}

void TestBestTable::ranking_data() {
    QTest::addColumn<BestTable>("before");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("rank");
    QTest::addColumn<BestTable>("after");
    const BestEntry a{"Anne", 100}, b{"Bob", 200}, c{"Carl", 300};
    const BestTable abc{a, b, c};
    const BestEntry toto = loadDefaults()[0];

    QTest::newRow("tie with the default table ranks first")
        << loadDefaults() << 600 << 1 << Table({"", 600}, toto, toto);
    QTest::newRow("faster than all") << abc << 0 << 1 << Table({"", 0}, a, b);
    QTest::newRow("tie with entry 1") << abc << 100 << 1 << Table({"", 100}, a, b);
    QTest::newRow("equal to entry 2") << abc << 200 << 2 << Table(a, {"", 200}, b);
    QTest::newRow("between 2 and 3") << abc << 250 << 3 << Table(a, b, {"", 250});
    QTest::newRow("tie with entry 3") << abc << 300 << 3 << Table(a, b, {"", 300});
    QTest::newRow("slower than all") << abc << 301 << 0 << abc;
    QTest::newRow("slowest possible") << loadDefaults() << 65535 << 0 << loadDefaults();
    QTest::newRow("same time again goes above")
        << Table(a, {"Zoe", 150}, b) << 150 << 2 << Table(a, {"", 150}, {"Zoe", 150});
    QTest::newRow("table of an empty file takes only 0")
        << Table(none, none, none) << 1 << 0 << Table(none, none, none);
    QTest::newRow("0 against an empty file")
        << Table(none, none, none) << 0 << 1 << Table(none, none, none);
}

void TestBestTable::ranking() {
    QFETCH(BestTable, before);
    QFETCH(int, seconds);
    QFETCH(int, rank);
    QFETCH(BestTable, after);
    BestTable table = before;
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
    QTest::newRow("euro and ligature") << QStringLiteral("€ Œuvre") << QByteArray("\x80 \x8cuvre");
    QTest::newRow("quotes and dashes") << QStringLiteral("‘a’–“b”—")
                                       << QByteArray("\x91"
                                                     "a\x92\x96\x93"
                                                     "b\x94\x97");
    QTest::newRow("top of Latin-1") << QStringLiteral("ÿ Ÿ") << QByteArray("\xff \x9f");
}

// Names that the code page holds go both ways unchanged.
void TestBestTable::windows1252Names() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(asBytes(nameFromText(text.toStdString())), bytes);
    QCOMPARE(QString::fromStdString(utf8FromCp1252(View(bytes))), text);
}

void TestBestTable::lossyNames_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("CJK") << QStringLiteral("Zoë 中").toUtf8() << QByteArray("Zo\xeb ?");
    QTest::newRow("outside the BMP") << QStringLiteral("a🙂b").toUtf8() << QByteArray("a?b");
    QTest::newRow("combining accent") << QByteArray("e\xcc\x81") << QByteArray("e?");
    QTest::newRow("C1 control U+0080") << QByteArray("\xc2\x80") << QByteArray("?");
    QTest::newRow("malformed UTF-8") << QByteArray("a\xff\xc3") << QByteArray("a??");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("??");
    QTest::newRow("16 characters keep 15")
        << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLMNO");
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
    QTest::newRow("empty") << QByteArray() << 4096 << true;
    QTest::newRow("exactly the bound") << abc << file << true;
    // Nothing after the third line's CR counts, so the bound may stop there.
    QTest::newRow("the bound ends at the last CR") << abc << file - 1 << true;
    QTest::newRow("one byte short") << abc << file - 2 << false;
    QTest::newRow("lines followed by much more") << abc + QByteArray(100000, 'x') << 4096 << true;
    QTest::newRow("a first line longer than the bound")
        << Field("Anne") + " 75 " + QByteArray(5000, 'x') + "\r\n" + Line("Bob", 80) << 4096
        << false;
    QTest::newRow("zeros, as a sparse file holds") << QByteArray(10000, '\0') << 4096 << false;
    QTest::newRow("byte 26 ends it early")
        << Line("Anne", 75) + "\x1a" + QByteArray(10000, 'x') << 4096 << true;
    QTest::newRow("a short file ending without a line end")
        << Line("Anne", 75) + Field("Bob") << 4096 << true;
}

// The stream reader gives what the whole-data reader gives, whatever the sizes
// of the chunks it gets, as long as the lines end within its bound; past it,
// nothing. It never takes more than one byte past its bound.
void TestBestTable::streamReader() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, bound);
    QFETCH(bool, read);
    for (const std::size_t chunk : {std::size_t(1), std::size_t(7), std::size_t(100000)}) {
        std::size_t given = 0;
        const ByteSource source = [&](char* into, std::size_t size) -> std::ptrdiff_t {
            const std::size_t n =
                std::min({size, chunk, static_cast<std::size_t>(bytes.size()) - given});
            std::copy_n(bytes.constData() + given, n, into);
            given += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        const std::optional<BestTable> table =
            readBestTableStream(source, static_cast<std::size_t>(bound));
        QVERIFY(given <= static_cast<std::size_t>(bound) + 1);
        QCOMPARE(table.has_value(), read);
        if (read)
            QCOMPARE(describe(*table), describe(readBestTable(View(bytes))));
    }
}

// A read that fails, before or after some good bytes, gives nothing rather
// than a table of what came before.
void TestBestTable::streamReadFails() {
    const QByteArray abc = Line("Anne", 75) + Line("Bob", 80) + Line("Carl", 90);
    for (const qsizetype goodBytes : {qsizetype(0), qsizetype(25)}) {
        bool given = false;
        const ByteSource source = [&](char* into, std::size_t) -> std::ptrdiff_t {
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
