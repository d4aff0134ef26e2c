#include "window/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSessionManager>
#include <QShortcut>
#include <QTimer>

#include "art/artpicture.h"
#include "besttime/besttimesdialog.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/fixeddialog.h"
#include "dialogs/gamehelpdialog.h"
#include "dialogs/pixelpicture.h"
#include "dialogs/rulesdialog.h"
#include "game/layout.h"
#include "game/rules.h"
#include "game/solver.h"
#include "paint/tablepainter.h"
#include "statistics/statisticsdialog.h"
#include "statistics/statsfile.h"
#include "window/demonstration.h"
#include "window/hintwords.h"
#include "window/nativeframe.h"
#include "window/tablefocus.h"
#include "window/tableitems.h"
#include "window/tablewidget.h"

namespace {
constexpr QRgb Silver = 0xFFC0C0C0;

// The signature is black lettering on silver; only the lettering shows.
QImage signaturePicture() {
    const QSize size(SignatureArea.width(), SignatureArea.height());
    QImage picture =
        artPicture(QStringLiteral("signature"), size).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == Silver)
                picture.setPixel(x, y, 0);
    return picture;
}
} // namespace

// What only the window can do for the game.
class MainWindow::Services : public WindowServices {
  public:
    explicit Services(MainWindow& window) : window_(window) {}

    void setClockRunning(bool on) override {
        // QTimer::start() would restart a running second; switch on only when off.
        if (on && !window_.clockTimer->isActive())
            window_.clockTimer->start();
        else if (!on)
            window_.clockTimer->stop();
    }
    void requestClose() override {
        // The press that asked goes on to its end; the window closes after it
        // (see press). The close is not queued yet: a dialog that the
        // rest of the press opens would deliver it from its own event loop.
        if (window_.inPress_)
            window_.closeAfterPress_ = true;
        else
            QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
    void showBestTimes(bool rankWin, std::uint16_t seconds) override {
        // On a won table every press runs the win step again, the press on the
        // quit icon too: the window is closing, so the times are not shown for
        // nothing. A time to be entered would still be shown.
        if (window_.closeAfterPress_ && !rankWin)
            return;
        // A deal the game played itself is no time of the player's.
        if (window_.demonstrated_ && !window_.bestTimesAsked_)
            return;
        window_.openBestTimes(rankWin, seconds);
    }

  private:
    MainWindow& window_;
};

MainWindow::MainWindow(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent), painter_(std::make_unique<TablePainter>()),
      services_(std::make_unique<Services>(*this)),
      game_(std::make_unique<Game>(*painter_, *services_, std::move(random))) {
    setWindowTitle(QStringLiteral("Trézelle"));
    // The spade, drawn at each size, so no desktop has to enlarge the small one.
    QIcon icon;
    for (const char* size : {"", "48", "64", "128", "256"})
        icon.addFile(QStringLiteral(":/art/icon%1.png").arg(QLatin1String(size)));
    setWindowIcon(icon);
    setFont(msSansSerif(11));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    tableWidget = new TableWidget(painter_->image(), client);
    tableWidget->move(0, 0);
    tableWidget->onPress = [this](int x, int y) { press(x, y); };
    tableWidget->onMove = [this](int x, int y) { hover(x, y); };

    signature = new PixelPicture(signaturePicture(), client);
    signature->setGeometry(toQRect(SignatureArea));
    signature->setAttribute(Qt::WA_TranslucentBackground);

    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::tick);
    clockTimer->start(); // created enabled; the first deal switches it off

    createMenu();

    // Keyboard play: a focus among the table's items (arrows, Space, Enter,
    // Escape), and Ctrl+Z for the undo command, which the menu does not show.
    focus_ = new TableFocus(tableWidget, *game_);
    focus_->showChanges = [this] { showChanges(); };
    demonstration_ = new Demonstration(*this);
    tableWidget->raiseOverlay(); // the focus frame above the signature
    auto* undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undoKey, &QShortcut::activated, this, &MainWindow::undo);
    // F10 opens the first menu, as Alt does.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) {
            menuBar()->setFocus(Qt::MenuBarFocusReason);
            menuBar()->setActiveAction(menuBar()->actions().first());
        }
    });

    // The statistics count what each operation did; the end of the desktop
    // session leaves the deal as closing the window does, as the program may
    // be ended without closing it.
    // A demonstrated deal counts no more from the demonstration on; the next
    // deal counts again.
    connect(this, &MainWindow::played, this, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Kind::Dealt)
            demonstrated_ = false;
        if (!demonstrated_)
            countStatistics(tally_.follow(outcome, game_->seconds()));
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { countStatistics(tally_.leave(isWon(game_->table()))); });

    painter_->setWindowSizeSource([this] { return frameGeometry().size(); });
    setUp();
}

MainWindow::~MainWindow() = default;

TablePainter& MainWindow::painter() {
    return *painter_;
}

void MainWindow::showChanges() {
    QRegion changed = painter_->takeChangedRegion();
    if (focus_)
        changed += focus_->takeChangedRegion();
    tableWidget->showRegion(changed);
}

void MainWindow::report(const Outcome& outcome) {
    if (focus_)
        focus_->tableChanged(outcome);
    emit played(outcome);
    showChanges();
}

void MainWindow::createMenu() {
    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    dealAction = fichier->addAction(QStringLiteral("&Donne"), this, &MainWindow::deal);
    dealAction->setShortcut(QKeySequence(Qt::Key_F2));
    undoAction = fichier->addAction(QStringLiteral("&Annuler"), this, &MainWindow::undo);
    hintAction = fichier->addAction(QStringLiteral("&Indice"), this, &MainWindow::hint);
    hintAction->setShortcut(QKeySequence(Qt::Key_H));
    demonstrationAction =
        fichier->addAction(QStringLiteral("Dém&onstration"), this, &MainWindow::demonstrate);
    fichier->addSeparator();
    bestTimesAction =
        fichier->addAction(QStringLiteral("&Meilleurs Temps..."), this, &MainWindow::showBestTimes);
    statisticsAction =
        fichier->addAction(QStringLiteral("&Statistiques..."), this, &MainWindow::showStatistics);
    fichier->addSeparator();
    quitAction = fichier->addAction(QStringLiteral("&Quitter"), this, &MainWindow::quit);

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
    rulesAction = aide->addAction(QStringLiteral("&Règles..."), this, &MainWindow::showRules);
    gameHelpAction = aide->addAction(QStringLiteral("Le &Jeu..."), this, &MainWindow::showGameHelp);
    aide->addSeparator();
    aboutAction = aide->addAction(QStringLiteral("A &Propos..."), this, &MainWindow::showAbout);
}

void MainWindow::setUp() {
    resize(WindowOuterWidth, WindowOuterHeight);
    move(0, 0);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor::fromRgb(TableGreen));
    centralWidget()->setPalette(green);
    centralWidget()->setAutoFillBackground(true);
    painter_->fillTable();
    game_->drawToolbar();
    deal();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    move(0, 0);
    sizeByFrame();
}

// Qt sizes the inside of a window; the outer size, frame included, is what the
// game sets. A window manager frames the window only after its first show, so
// the frame is not known in showEvent: the window is sized again at the first
// move or resize that finds it (the window manager moves the window when it
// frames it). Without a window manager there is no frame and the inside is
// already 640 × 480.
bool MainWindow::sizeByFrame() {
    if (sizedByFrame_)
        return true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return false;
    sizedByFrame_ = true;
    resize(WindowOuterWidth - frame.width(), WindowOuterHeight - frame.height());
    move(0, 0);
    // On a scaled screen Qt's frame is the window manager's rounded to scaled
    // pixels, and the inside can only be a multiple of the scale: the outer
    // size is set again in screen pixels where the platform allows it.
    setOuterGeometryInScreenPixels(this, QSize(WindowOuterWidth, WindowOuterHeight) *
                                             devicePixelRatioF());
    return true;
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (placed_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        sizeByFrame();
    return handled;
}

template <class Dialog, class... Args> void MainWindow::showDialog(Args... args) {
    Dialog dialog(this, args...);
    dialog.exec();
}

void MainWindow::deal() {
    report(game_->deal());
}

void MainWindow::undo() {
    const Outcome outcome = game_->undo();
    report(outcome);
    if (outcome.kind == Outcome::Kind::Nothing && focus_)
        focus_->announce(QStringLiteral("Rien à annuler"));
}

// The best move and the chance of winning, shown over the table and spoken;
// the game is only read, so the clock and undo stay as they were.
void MainWindow::hint() {
    const Hint found = findHint(game_->table());
    if (isWon(game_->table()))
        focus_->clearHint();
    else if (!found.hasMove() || found.hopeless())
        focus_->showHint({}, noChanceText(), noChanceText());
    else
        focus_->showHint(moveAreas(game_->table(), found.best), hintChanceText(found),
                         hintSpoken(game_->table(), found));
    showChanges();
}

void MainWindow::demonstrate() {
    if (isWon(game_->table()) || demonstration_->running())
        return;
    // A deal the player had begun counts as given up (lost), once; one not
    // begun never enters the statistics.
    countStatistics(tally_.leave());
    demonstrated_ = true;
    demonstration_->start();
}

void MainWindow::showBestTimes() {
    bestTimesAsked_ = true;
    game_->showBestTimes();
    bestTimesAsked_ = false;
    showChanges();
}

void MainWindow::openBestTimes(bool rankWin, std::uint16_t seconds) {
    // The winning removal shows before the dialog comes up.
    tableWidget->repaint(painter_->takeChangedRegion());
    // The win is said before the dialog takes the focus.
    if (!bestTimesAsked_ && focus_)
        focus_->announce(QStringLiteral("Partie gagnée en ") + durationSpoken(seconds));
    std::optional<QString> failure;
    {
        BestTimesDialog dialog(this, rankWin, seconds);
        dialog.exec();
        failure = dialog.failureMessage();
    }
    // A win or a reset that did not reach the disk: the player must not
    // believe it kept.
    if (failure)
        warnNotSaved(QStringLiteral("Meilleurs Temps"), *failure);
}

void MainWindow::showStatistics() {
    std::optional<QString> failure;
    {
        StatisticsDialog dialog(this);
        dialog.exec();
        failure = dialog.failureMessage();
        // The deal in play was counted in what was erased.
        if (dialog.erased())
            tally_.forgetDeal();
    }
    if (failure)
        warnNotSaved(QStringLiteral("Statistiques"), *failure);
}

void MainWindow::countStatistics(const std::vector<StatisticsChange>& changes) {
    for (const StatisticsChange& change : changes)
        if (const std::optional<SaveFailure> failure =
                recordInStatisticsFile(change, StatisticsFileName))
            qWarning("statistics: not saved to %s: %s (%s)", StatisticsFileName,
                     qPrintable(saveFailureReason(*failure)), failure->step.c_str());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    demonstration_->stop();
    countStatistics(tally_.leave(isWon(game_->table())));
    QMainWindow::closeEvent(event);
}

void MainWindow::warnNotSaved(const QString& caption, const QString& message) {
    QMessageBox box(QMessageBox::Warning, caption, message, QMessageBox::Ok, this);
    // One line where it fits the window: Qt would wrap it at 500 pixels,
    // splitting the reason.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const int oneLine = label->fontMetrics().horizontalAdvance(message) + 2;
        if (oneLine < WindowOuterWidth - 120)
            label->setMinimumWidth(oneLine);
    }
    box.exec();
}

void MainWindow::quit() {
    close();
}
void MainWindow::showRules() {
    showDialog<RulesDialog>();
}
void MainWindow::showGameHelp() {
    showDialog<GameHelpDialog>();
}
void MainWindow::showAbout() {
    showDialog<AboutDialog>();
}

void MainWindow::tick() {
    game_->tick();
    showChanges();
}

void MainWindow::press(int x, int y) {
    inPress_ = true;
    const Outcome outcome = game_->press(x, y);
    inPress_ = false;
    report(outcome);
    if (closeAfterPress_) {
        closeAfterPress_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void MainWindow::hover(int x, int y) {
    game_->hover(x, y);
    showChanges();
}
