// The main window with real widgets: its frame and menu, the deal and the
// clock by command, the dialogs it opens, the win, and quitting.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "apropos.h"
#include "besttimedlg.h"
#include "lejeu.h"
#include "regles.h"
#include "tableimage.h"
#include "tablepainter.h"
#include "tform1.h"

namespace {

// Runs `check` on the modal dialog once it shows, then closes it with Enter.
void WhenModalShows(std::function<void(QWidget*)> check, int tries = 100) {
    QTimer::singleShot(20, [check, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && tries > 0)
            return WhenModalShows(check, tries - 1);
        check(modal);
        if (modal)
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
}

void Press(TForm1& form, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form.Image, button, {}, QPoint(x, y));
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowAsDesigned();
    void menuAsDesigned();
    void f2DealsAgainAndStopsTheClock();
    void switchingTheClockOnDoesNotRestartItsSecond();
    void bestTimesCommandStopsTheClockAndWritesTheFile();
    void infoDialogsLeaveTheClockRunning_data();
    void infoDialogsLeaveTheClockRunning();
    void winOpensTheBestTimesRanked();
    void anyButtonPresses();
    void signatureTakesPressesThere();
    void quittingClosesTheWindow();
    void quitOnAWonTableShowsNoDialog();

  private:
    QTemporaryDir* dir_ = nullptr;
    TForm1* form_ = nullptr;
};

void TestWindow::init() {
    // Each test in an empty folder, where the best-times file goes.
    dir_ = new QTemporaryDir;
    QVERIFY(QDir::setCurrent(dir_->path()));
    form_ = new TForm1(std::make_unique<ClockSeededRandom>(3));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TestWindow::cleanup() {
    delete form_;
    form_ = nullptr;
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestWindow::windowAsDesigned() {
    TForm1& form = *form_;
    QCOMPARE(form.windowTitle(), QStringLiteral("Trézelle"));
    QCOMPARE(form.frameGeometry(), QRect(0, 0, 640, 480));
    QCOMPARE(form.Image->size(), QSize(633, 433));
    QCOMPARE(form.Image->mapTo(form.centralWidget(), QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(form.Image1->geometry(), QRect(608, 8, 16, 83));
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(!form.Timer1->isActive()); // the first deal switched it off
    QCOMPARE(form.Timer1->interval(), 1000);

    // The table as the deal painted it is what the widget shows.
    const QImage shown = form.Image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, form.painter().Image());
}

void TestWindow::menuAsDesigned() {
    QStringList captions;
    for (QAction* menu : form_->menuBar()->actions()) {
        captions << menu->text();
        for (QAction* item : menu->menu()->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    QCOMPARE(captions,
             (QStringList{"&Fichier", "&Donne", "&Annuler", "-", "&Meilleurs Temps...", "-",
                          "&Quitter", "&Aide", "&Règles...", "Le &Jeu...", "-", "A &Propos..."}));
    QCOMPARE(form_->Donne1->shortcut(), QKeySequence(Qt::Key_F2));
}

void TestWindow::f2DealsAgainAndStopsTheClock() {
    TForm1& form = *form_;
    Press(form, 30, 380); // draw from the stock: the clock starts
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(int(form.game().DrawnCount), 1);
    form.game().Seconds = 99;
    form.Timer1Timer();

    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(int(form.game().DrawnCount), 0);
    QCOMPARE(int(form.game().Seconds), 0);
    QCOMPARE(form.game().CheckInvariants(), std::string());
    // The clock's area is clear again and the row area empty.
    const QImage& table = form.painter().Image();
    for (int y = 20; y < 40; ++y)
        for (int x = 185; x < 240; ++x)
            QCOMPARE(table.pixel(x, y), TableGreen);
    QCOMPARE(table.pixel(120, 380), TableGreen);
}

void TestWindow::switchingTheClockOnDoesNotRestartItsSecond() {
    TForm1& form = *form_;
    Press(form, 300, 300);
    QVERIFY(form.Timer1->isActive());
    QTest::qWait(600);
    const int left = form.Timer1->remainingTime();
    Press(form, 300, 300);
    QVERIFY(form.Timer1->isActive());
    QVERIFY2(form.Timer1->remainingTime() <= left,
             qPrintable(QString::number(form.Timer1->remainingTime())));
}

void TestWindow::bestTimesCommandStopsTheClockAndWritesTheFile() {
    TForm1& form = *form_;
    Press(form, 300, 300);
    form.game().Seconds = 40;
    bool shown = false;
    WhenModalShows([&](QWidget* modal) {
        shown = qobject_cast<TBestTimeDlg*>(modal) != nullptr;
        QVERIFY(!form.Timer1->isActive());
    });
    form.MeilleursTemps1->trigger();
    QVERIFY(shown);
    QVERIFY(!form.Timer1->isActive());
    QFile file(QStringLiteral("BestTime"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(" Toto Lapinou__600\r\n").repeated(3));

    // The next press starts the clock again from where it stood.
    Press(form, 300, 300);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(int(form.game().Seconds), 40);
}

void TestWindow::infoDialogsLeaveTheClockRunning_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("rules") << 0;
    QTest::newRow("game help") << 1;
    QTest::newRow("about") << 2;
}

void TestWindow::infoDialogsLeaveTheClockRunning() {
    QFETCH(int, which);
    TForm1& form = *form_;
    Press(form, 300, 300);
    const std::uint16_t before = form.game().Seconds;
    bool rightKind = false;
    WhenModalShows([&](QWidget* modal) {
        rightKind = which == 0   ? qobject_cast<TReglesDlg*>(modal) != nullptr
                    : which == 1 ? qobject_cast<TLeJeuDlg*>(modal) != nullptr
                                 : qobject_cast<TAProposDlg*>(modal) != nullptr;
        QVERIFY(form.Timer1->isActive());
        // Ticks go on while the dialog is open.
        QTRY_VERIFY_WITH_TIMEOUT(form.game().Seconds > before, 3000);
    });
    QAction* commands[] = {form.Alaide1, form.LeJeu1, form.APropos1};
    commands[which]->trigger();
    QVERIFY(rightKind);
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.game().Seconds > before);
}

void TestWindow::winOpensTheBestTimesRanked() {
    TForm1& form = *form_;
    // One pair before the end: 6H and 7C in the drawn row.
    QCOMPARE(form.game().SetUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().RepaintTable();
    form.game().Seconds = 42;
    Press(form, 100, 380); // the first card's strip
    QCOMPARE(int(form.game().SelCount), 1);

    bool ranked = false;
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<TBestTimeDlg*>(modal);
        QVERIFY(dialog);
        ranked = dialog->WonRank() == 1;
        QVERIFY(form.game().JustWon);
        QVERIFY(!form.Timer1->isActive());
        QVERIFY(!dialog->Edit1->isReadOnly());
        QVERIFY(dialog->Edit2->isReadOnly());
        QCOMPARE(dialog->focusWidget(), dialog->Edit1);
        QTest::keyClicks(dialog->Edit1, QStringLiteral("H"));
        dialog->Edit1->insert(QStringLiteral("élène")); // QTest types ASCII only
    });
    Press(form, 170, 380); // the last card: 6 + 7
    QVERIFY(ranked);
    QCOMPARE(int(form.game().RemovedCount), 52);
    QVERIFY(!form.game().JustWon);
    QFile file(QStringLiteral("BestTime"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("         H\xE9l\xE8ne 42\r\n"));
}

void TestWindow::anyButtonPresses() {
    Press(*form_, 30, 380, Qt::RightButton);
    QCOMPARE(int(form_->game().DrawnCount), 1);
    Press(*form_, 30, 380, Qt::MiddleButton);
    QCOMPARE(int(form_->game().DrawnCount), 2);
}

void TestWindow::signatureTakesPressesThere() {
    // The signature lies over the right end of the quit spot and does nothing.
    QTest::mouseClick(form_->Image1, Qt::LeftButton, {}, QPoint(1, 20));
    QCoreApplication::processEvents();
    QVERIFY(form_->isVisible());
    QVERIFY(!form_->Timer1->isActive());
}

void TestWindow::quittingClosesTheWindow() {
    Press(*form_, 580, 30); // the quit spot: the window closes after the press
    QVERIFY(form_->isVisible());
    QTRY_VERIFY(!form_->isVisible());

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->Quitter1->trigger();
    QVERIFY(!form_->isVisible());
}

void TestWindow::quitOnAWonTableShowsNoDialog() {
    TForm1& form = *form_;
    QCOMPARE(form.game().SetUpFromText("row: 6H 7C\nstock: none"), std::string());
    form.game().RepaintTable();
    Press(form, 100, 380);
    WhenModalShows([](QWidget*) {}); // the win's own dialog, closed at once
    Press(form, 170, 380);
    QCOMPARE(int(form.game().RemovedCount), 52);

    // Every press on the won table runs the win step again; the one on the
    // quit icon closes the window after it and shows no dialog, not even for
    // an instant.
    struct ShowWatch : QObject {
        QStringList shown;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
                shown << watched->metaObject()->className();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    WhenModalShows([](QWidget*) {}); // should one show, the test ends instead of waiting
    Press(form, 580, 30);
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.isVisible());
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.shown, QStringList());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
