// SIGTERM, SIGHUP and SIGINT with the best-times dialog open: the dialog closes
// through its close step, so what it holds is saved, and the program quits.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "besttime/besttimesdialog.h"
#include "keptdeal/keptdeal.h"
#include "statistics/statsfile.h"
#include "window/mainwindow.h"
#include "window/quitsignals.h"

namespace {

// A test in a folder of its own, where the program keeps its files; the
// folder it was in is the current one again after it.
struct InTemporaryFolder {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    const bool entered = folder.isValid() && QDir::setCurrent(folder.path());
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
};

// How the program's loop ended: with its code, or by the watchdog when the
// signal the test raised in it did not end it within 20 s.
struct LoopEnd {
    int code = 0;
    bool timedOut = false;
};
LoopEnd RunTheLoop() {
    LoopEnd end;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&end] {
        end.timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(20000);
    end.code = QCoreApplication::exec();
    return end;
}

} // namespace

class TestQuitSignals : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void signalSavesOpenDialog_data();
    void signalSavesOpenDialog();
    void signalKeepsThePlayedDeal();
    void signalOverAPartieNotTheGamesAsksNothing();
};

void TestQuitSignals::initTestCase() {
    installQuitHandling(*qApp);
}

void TestQuitSignals::signalSavesOpenDialog_data() {
    QTest::addColumn<int>("signo");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The dialog is open in its own event loop, as a win or the menu opens it; the
// reset it shows is on disk once the program's loop has ended.
void TestQuitSignals::signalSavesOpenDialog() {
    QFETCH(int, signo);
    InTemporaryFolder here;
    QVERIFY(here.entered);
    {
        QFile file(QStringLiteral("BestTime"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("           Anne 75\r\n            Bob 80\r\n           Carl 90\r\n");
    }

    bool dialogReturned = false;
    QTimer::singleShot(0, [&] {
        BestTimesDialog dialog(nullptr, false, 0);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.resetButton->click();
            ::raise(signo);
        });
        dialog.exec();
        dialogReturned = true;
    });
    const LoopEnd end = RunTheLoop();
    QVERIFY(!end.timedOut);
    QCOMPARE(end.code, 0);
    QVERIFY(dialogReturned);

    QFile file(QStringLiteral("BestTime"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("   Toto Lapinou600\r\n").repeated(3));
}

// SIGTERM, as a desktop ending its session sends it, with a played deal on
// the table: the window closes, telling nothing, and the deal is kept in
// Partie: played, not counted lost.
void TestQuitSignals::signalKeepsThePlayedDeal() {
    InTemporaryFolder here;
    QVERIFY(here.entered);
    QVERIFY(!saveFile(StatisticsFileName, statisticsFormat(), [](std::string_view) {
        return writeStatistics({4, 2, 2, 2, 100});
    }));

    MainWindow form(3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.press(30, 380); // a draw: the deal is played
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    const LoopEnd end = RunTheLoop();
    QCOMPARE(end.code, 0);
    QVERIFY(!end.timedOut);
    QVERIFY(!form.isVisible());
    QVERIFY(loadStatisticsFile(StatisticsFileName).statistics == Statistics({5, 2, 2, 2, 100}));
    const KeptDealRead partie = loadKeptDealFile(KeptDealFileName);
    QVERIFY(partie.kept);
    QVERIFY(partie.kept->table == form.game().table());
    QCOMPARE(partie.kept->number, DealNumber(3));
}

// SIGTERM with a played deal and a Partie that is not the game's: nothing is
// asked or told (no one may be there to answer), the program ends, the file
// keeps every byte, and the deal, not kept, counts lost.
void TestQuitSignals::signalOverAPartieNotTheGamesAsksNothing() {
    InTemporaryFolder here;
    QVERIFY(here.entered);
    const QByteArray notes = "Appeler Anne\n";
    {
        QFile file(QStringLiteral("Partie"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notes);
    }
    QVERIFY(!saveFile(StatisticsFileName, statisticsFormat(), [](std::string_view) {
        return writeStatistics({4, 2, 2, 2, 100});
    }));

    MainWindow form(3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.press(30, 380); // a draw: the deal is played
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^kept deal: not saved to Partie: .*"));
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    const LoopEnd end = RunTheLoop();
    QCOMPARE(end.code, 0);
    QVERIFY(!end.timedOut);
    QVERIFY(!form.isVisible());
    QFile file(QStringLiteral("Partie"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), notes);
    QVERIFY(loadStatisticsFile(StatisticsFileName).statistics == Statistics({5, 2, 0, 2, 100}));
}

QTEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
