// The scale settings of the environment as the program passes them on to Qt:
// whole factors, and nothing that makes no sense.
#include <QTest>

#include "window/scalefactors.h"

// Checks the cleaning of Qt's two scale variables, first as plain functions on strings, then on
// the process environment. The rows of cleaned_data() each run through cleaned(), which picks the
// function for one variable or the other and compares both the value kept and the entries dropped.
// environment() sets both variables, runs the cleaning in place and reads back what is left.
class TestScaleFactors : public QObject {
    Q_OBJECT
  private slots:
    void cleaned_data();
    void cleaned();
    void environment();
};

void TestScaleFactors::cleaned_data() {
    QTest::addColumn<bool>("screens"); // QT_SCREEN_SCALE_FACTORS, else QT_SCALE_FACTOR
    QTest::addColumn<QString>("value");
    // An empty string would not do for this: cleaned() tells the two apart with isNull().
    QTest::addColumn<QString>("kept"); // null: the variable is unset
    QTest::addColumn<QStringList>("dropped");
    const QString unset;
    const QStringList none;

    QTest::newRow("2") << false << "2"
                       << "2" << none;
    QTest::newRow("1.5 rounds up") << false << "1.5"
                                   << "2" << none;
    QTest::newRow("1.4 rounds down") << false << "1.4"
                                     << "1" << none;
    // The range is checked before rounding: 0.1 is within it and would round to 0, so the result
    // is raised to 1, while 0.09 below is dropped.
    QTest::newRow("0.1 gives 1") << false << "0.1"
                                 << "1" << none;
    QTest::newRow("16") << false << "16"
                        << "16" << none;
    QTest::newRow("blanks around") << false << " 3 "
                                   << "3" << none;
    // Nothing is reported as dropped here, unlike for the bad values that follow.
    QTest::newRow("empty: as if unset") << false << "" << unset << none;
    for (const char* bad :
         {"-2", "0", "0.09", "16.5", "nan", "inf", "-inf", "1e9", "1e300", "abc", "2x"})
        QTest::addRow("%s", bad) << false << bad << unset << QStringList{bad};

    QTest::newRow("screens by position") << true << "2;1.5"
                                         << "2;2" << none;
    QTest::newRow("screens by name") << true << "DP-1=1.5;HDMI-1=1"
                                     << "DP-1=2;HDMI-1=1" << none;
    // With no usable entry left, the whole variable goes, with no 1 put in its place.
    QTest::newRow("screen 1e9") << true << "1e9" << unset << QStringList{"1e9"};
    QTest::newRow("screen inf") << true << "inf" << unset << QStringList{"inf"};
    QTest::newRow("screen=1e9") << true << "screen=1e9" << unset << QStringList{"screen=1e9"};
    // A named entry can go without a placeholder, as the name, not the place, ties a factor to its
    // screen.
    QTest::newRow("one named screen of two") << true << "DP-1=2;HDMI-1=nan"
                                             << "DP-1=2" << QStringList{"HDMI-1=nan"};
    // The next screen keeps its place in the list.
    QTest::newRow("first by position") << true << "1e9;3"
                                       << "1;3" << QStringList{"1e9"};
    // No screen follows the dropped one, so no 1 has to hold its place.
    QTest::newRow("last by position") << true << "3;-1"
                                      << "3" << QStringList{"-1"};
    QTest::newRow("a name without a factor") << true << "DP-1=" << unset << QStringList{"DP-1="};
}

void TestScaleFactors::cleaned() {
    QFETCH(bool, screens);
    QFETCH(QString, value);
    QFETCH(QString, kept);
    QFETCH(QStringList, dropped);
    const CleanScale clean = screens ? cleanScreenScaleFactors(value) : cleanScaleFactor(value);
    // Compared apart from the text, since QCOMPARE takes a null and an empty QString as equal.
    QCOMPARE(clean.value.has_value(), !kept.isNull());
    QCOMPARE(clean.value.value_or(QString()), kept);
    QCOMPARE(clean.dropped, dropped);
}

// Both variables at once: one warning line names every value dropped.
void TestScaleFactors::environment() {
    qputenv("QT_SCALE_FACTOR", "-2");
    qputenv("QT_SCREEN_SCALE_FACTORS", "DP-1=1.5;screen=1e9");
    // Must come before the call that warns; the test fails if this exact text never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         "scale: ignored QT_SCALE_FACTOR=-2, QT_SCREEN_SCALE_FACTORS=screen=1e9 "
                         "(a scale factor is a number from 0.1 to 16)");
    cleanScaleSettingsOfTheEnvironment();
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    QCOMPARE(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("DP-1=2"));

    // Sensible values pass without a word.
    qputenv("QT_SCALE_FACTOR", "2");
    // The screen variable still holds DP-1=2 from the first call, so an already cleaned value goes
    // through again.
    cleanScaleSettingsOfTheEnvironment();
    QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // The environment belongs to the whole process, so neither variable is left set.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// No application object is made: the functions under test work on strings and the environment
// alone.
QTEST_APPLESS_MAIN(TestScaleFactors)
#include "tst_scalefactors.moc"
