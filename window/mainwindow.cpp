#include "window/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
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
#include "besttime/bestfile.h"
#include "besttime/besttimesdialog.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/dealnumberdialog.h"
#include "dialogs/fixeddialog.h"
#include "dialogs/gamehelpdialog.h"
#include "dialogs/keysdialog.h"
#include "dialogs/pixelpicture.h"
#include "dialogs/rulesdialog.h"
#include "filestore/failurewords.h"
#include "game/layout.h"
#include "game/rules.h"
#include "game/solver.h"
#include "paint/tablepainter.h"
#include "statistics/statisticsdialog.h"
#include "statistics/statsfile.h"
#include "window/demonstration.h"
#include "window/hintwords.h"
#include "window/nativeframe.h"
#include "window/quitsignals.h"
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
        // The win step: the statistics' win is on disk before the dialog
        // opens, where the player may be some time typing a name. A deal the
        // game played itself is no win of the player's.
        if (!window_.bestTimesAsked_ && !window_.demonstrated_)
            window_.countStatistics(window_.tally_.win(seconds));
        // On a won table every press runs the win step again, the press on the
        // quit icon too: the window is closing, so the times are not shown for
        // nothing. A time to be entered would still be shown.
        if (window_.closeAfterPress_ && !rankWin)
            return;
        // Nor is it a time of the player's.
        if (window_.demonstrated_ && !window_.bestTimesAsked_)
            return;
        window_.openBestTimes(rankWin, seconds);
    }

  private:
    MainWindow& window_;
};

MainWindow::MainWindow(std::optional<DealNumber> firstDeal, QWidget* parent)
    : QMainWindow(parent), painter_(std::make_unique<TablePainter>()),
      services_(std::make_unique<Services>(*this)),
      game_(std::make_unique<Game>(*painter_, *services_, DealNumbers(firstDeal))) {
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
    signature->setAttribute(Qt::WA_TranslucentBackground);
    client->installEventFilter(this); // its resizes lay the table out

    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::tick);
    clockTimer->start(); // created enabled; the first deal switches it off

    createMenu();
    settingsFile_ = settingsFileName();

    // Keyboard play: a focus among the table's items (arrows, Space, Enter,
    // Escape, T, E).
    focus_ = new TableFocus(tableWidget, *game_);
    focus_->showChanges = [this] { showChanges(); };
    demonstration_ = new Demonstration(*this);
    tableWidget->raiseOverlay(); // the focus frame above the signature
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
    // deal counts again, as does the same deal replayed or a kept one resumed.
    connect(this, &MainWindow::played, this, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Kind::Dealt || outcome.kind == Outcome::Kind::Replayed ||
            outcome.kind == Outcome::Kind::Resumed)
            demonstrated_ = false;
        if (!demonstrated_)
            countStatistics(tally_.follow(outcome, game_->seconds()));
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            leaveDeal(false);
            saveWhatIsLeft();
        });

    painter_->setWindowSizeSource([this] { return frameGeometry().size(); });
    setUp();
    updateResumeAction();
    setTableSize(loadTableSize(settingsFile_));
}

MainWindow::~MainWindow() = default;

TablePainter& MainWindow::painter() {
    return *painter_;
}

void MainWindow::showChanges() {
    QRegion changed = painter_->takeChangedRegion();
    changed += tableWidget->overlay().takeChangedRegion();
    tableWidget->showRegion(changed);
}

void MainWindow::report(const Outcome& outcome) {
    if (focus_)
        focus_->tableChanged(outcome);
    emit played(outcome);
    showChanges();
    // A deal ends with its win or with the next deal.
    if (outcome.won || outcome.kind == Outcome::Kind::Dealt)
        tellStatisticsFailure();
    if (outcome.won || outcome.kind == Outcome::Kind::Dealt ||
        outcome.kind == Outcome::Kind::Replayed)
        dropOwnKeptDeal();
}

void MainWindow::createMenu() {
    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    dealAction = fichier->addAction(QStringLiteral("&Donne"), this, &MainWindow::deal);
    dealAction->setShortcut(QKeySequence(Qt::Key_F2));
    replayAction =
        fichier->addAction(QStringLiteral("&Rejouer la donne"), this, &MainWindow::replay);
    replayAction->setObjectName(QStringLiteral("replayAction"));
    resumeAction =
        fichier->addAction(QStringLiteral("Re&prendre la partie"), this, &MainWindow::resume);
    resumeAction->setObjectName(QStringLiteral("resumeAction"));
    // Another window may keep a deal, or a file be moved away, at any time.
    connect(fichier, &QMenu::aboutToShow, this, &MainWindow::updateResumeAction);
    chooseDealAction =
        fichier->addAction(QStringLiteral("&Choisir une donne..."), this, &MainWindow::chooseDeal);
    chooseDealAction->setObjectName(QStringLiteral("chooseDealAction"));
    undoAction = fichier->addAction(QStringLiteral("&Annuler"), this, &MainWindow::undo);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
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

    createViewMenu();

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
    rulesAction = aide->addAction(QStringLiteral("&Règles..."), this, &MainWindow::showRules);
    gameHelpAction = aide->addAction(QStringLiteral("Le &Jeu..."), this, &MainWindow::showGameHelp);
    keysAction = aide->addAction(QStringLiteral("&Clavier..."), this, &MainWindow::showKeys);
    aide->addSeparator();
    aboutAction = aide->addAction(QStringLiteral("A &Propos..."), this, &MainWindow::showAbout);

    // Qt leaves the keys on the menu bar after F10, and after Escape in an
    // open menu: once a menu has closed they go back to the table. The check
    // waits for the event loop to turn: by then a menu the player moved to
    // is open (and keeps them), or the dialog of a chosen command is up, and
    // the table has them when it closes.
    for (QAction* title : menuBar()->actions())
        if (QMenu* menu = title->menu())
            connect(menu, &QMenu::aboutToHide, this,
                    [this] { QTimer::singleShot(0, this, &MainWindow::keysBackToTable); });
}

void MainWindow::keysBackToTable() {
    if (QApplication::activePopupWidget())
        return;
    tableWidget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::createViewMenu() {
    // "Affic&hage": the A is Aide's.
    QMenu* view = menuBar()->addMenu(QStringLiteral("Affic&hage"));
    sizeGroup_ = new QActionGroup(this);
    auto add = [&](const QString& caption, TableSize size) {
        QAction* action = view->addAction(caption, this, [this, size] { chooseTableSize(size); });
        action->setCheckable(true);
        action->setData(static_cast<int>(size));
        sizeGroup_->addAction(action);
        return action;
    };
    normalSizeAction = add(QStringLiteral("Taille &normale"), TableSize::Normal);
    doubleSizeAction = add(QStringLiteral("Taille &double"), TableSize::Double);
    tripleSizeAction = add(QStringLiteral("Taille &triple"), TableSize::Triple);
    view->addSeparator();
    fitWindowAction = add(QStringLiteral("&Ajuster à la fenêtre"), TableSize::FitWindow);
    normalSizeAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_0),
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)});

    // Ctrl++ (on most keyboards Ctrl and the key of = and +) and Ctrl+-,
    // the keypad's too, step through the sizes.
    auto* larger = new QAction(this);
    larger->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus),
                          QKeySequence(Qt::CTRL | Qt::Key_Equal),
                          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
    connect(larger, &QAction::triggered, this, [this] { stepTableSize(1); });
    addAction(larger);
    auto* smaller = new QAction(this);
    smaller->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                           QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)});
    connect(smaller, &QAction::triggered, this, [this] { stepTableSize(-1); });
    addAction(smaller);
}

void MainWindow::chooseTableSize(TableSize size) {
    setTableSize(size);
    if (const std::optional<QString> failure = saveTableSize(settingsFile_, size))
        qWarning("settings: the table's size not saved to %s: %s", qPrintable(settingsFile_),
                 qPrintable(*failure));
}

void MainWindow::stepTableSize(int step) {
    const int factor = std::clamp(tableWidget->factor() + step, 1, 3);
    if (tableSize_ != TableSize::FitWindow && factor == tableWidget->factor())
        return;
    chooseTableSize(sizeOfFactor(factor));
}

void MainWindow::setTableSize(TableSize size) {
    tableSize_ = size;
    for (QAction* action : sizeGroup_->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(size));
    sizeWindow();
    layOutTable();
}

void MainWindow::sizeWindow() {
    const std::optional<int> factor = fixedFactor(tableSize_);
    if (!factor)
        return;
    if (isMaximized() || isFullScreen())
        showNormal();
    resize(normalInside_ * *factor);
    // On a scaled screen the inside is set again in screen pixels (see
    // sizeByFrame), where the window stands.
    if (sizedByFrame_)
        setOuterGeometryInScreenPixels(
            this, QSize(WindowOuterWidth, WindowOuterHeight) * devicePixelRatioF(), *factor, false);
}

void MainWindow::layOutTable() {
    const QSize room = centralWidget()->size();
    const std::optional<int> fixed = fixedFactor(tableSize_);
    const int factor = fixed ? *fixed : fittingFactor(room.width(), room.height());
    tableWidget->setFactor(factor);
    QPoint corner(0, 0);
    if (!fixed) // centred on the green, the top-left corner kept in view
        corner = QPoint(std::max(0, (room.width() - tableWidget->width()) / 2),
                        std::max(0, (room.height() - tableWidget->height()) / 2));
    tableWidget->move(corner);
    signature->setZoom(factor);
    signature->setGeometry(tableWidget->toWidget(toQRect(SignatureArea)).translated(corner));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOutTable();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setUp() {
    normalInside_ = QSize(WindowOuterWidth, WindowOuterHeight);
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
    normalInside_ = QSize(WindowOuterWidth - frame.width(), WindowOuterHeight - frame.height());
    // To fit the window it starts at the normal size, for the player to enlarge.
    const int factor = fixedFactor(tableSize_).value_or(1);
    resize(normalInside_ * factor);
    move(0, 0);
    // On a scaled screen Qt's frame is the window manager's rounded to scaled
    // pixels, and the inside can only be a multiple of the scale: the outer
    // size is set again in screen pixels where the platform allows it.
    setOuterGeometryInScreenPixels(
        this, QSize(WindowOuterWidth, WindowOuterHeight) * devicePixelRatioF(), factor);
    return true;
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (placed_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        sizeByFrame();
    return handled;
}

template <class Dialog, class... Args> void MainWindow::showDialog(Args... args) {
    {
        Dialog dialog(this, args...);
        dialog.exec();
    }
    keysBackToTable();
}

void MainWindow::deal() {
    report(game_->deal());
}

void MainWindow::replay() {
    report(game_->replay());
}

// Nothing is dealt unless the player confirms a deal's number.
void MainWindow::chooseDeal() {
    std::optional<DealNumber> chosen;
    {
        DealNumberDialog dialog(this, game_->dealNumber());
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.number();
    }
    if (chosen)
        report(game_->deal(*chosen));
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
    tableWidget->repaint(tableWidget->toWidget(painter_->takeChangedRegion()));
    // The win is said before the dialog takes the focus.
    if (!bestTimesAsked_ && focus_)
        focus_->announce(QStringLiteral("Partie gagnée en ") + durationSpoken(seconds));
    std::optional<QString> failure;
    {
        BestTimesDialog dialog(this, rankWin, seconds, unsavedWins_);
        dialog.exec();
        failure = dialog.failureMessage();
        unsavedWins_ = dialog.unsavedWins();
        // A file that is not the game's is said once: the next wins are kept
        // in memory as this one is.
        if (dialog.saveFailure() && dialog.saveFailure()->kind == SaveFailure::Kind::NotOurs) {
            if (bestTimesNotOursTold_)
                failure.reset();
            bestTimesNotOursTold_ = true;
        }
    }
    // A win or a reset that did not reach the disk: the player must not
    // believe it kept.
    if (failure)
        warnNotSaved(QStringLiteral("Meilleurs Temps"), *failure);
    keysBackToTable();
}

void MainWindow::showStatistics() {
    std::optional<QString> failure;
    {
        std::optional<QString> notKept;
        if (statisticsFailure_)
            notKept = saveFailureReason(*statisticsFailure_);
        StatisticsDialog dialog(this, unsavedStatistics_, notKept);
        dialog.exec();
        failure = dialog.failureMessage();
        // The deal in play was counted in what was erased, and so was what
        // had not reached the file.
        if (dialog.erased()) {
            tally_.forgetDeal();
            unsavedStatistics_.clear();
            statisticsFailure_.reset();
            statisticsFailureDue_ = false;
        }
    }
    if (failure)
        warnNotSaved(QStringLiteral("Statistiques"), *failure);
    keysBackToTable();
}

void MainWindow::countStatistics(const std::vector<StatisticsChange>& changes) {
    // Most operations change nothing here; only a change is worth a save.
    if (changes.empty())
        return;
    unsavedStatistics_.insert(unsavedStatistics_.end(), changes.begin(), changes.end());
    writeUnsavedStatistics();
}

void MainWindow::writeUnsavedStatistics() {
    statisticsFailure_ =
        recordInStatisticsFile(unsavedStatistics_, StatisticsFileName, *fileCalls_);
    if (!statisticsFailure_) {
        unsavedStatistics_.clear();
        return;
    }
    statisticsFailureDue_ = true;
    qWarning("statistics: not saved to %s: %s (%s); kept for the next save", StatisticsFileName,
             qPrintable(saveFailureReason(*statisticsFailure_)), statisticsFailure_->step.c_str());
}

void MainWindow::tellStatisticsFailure() {
    if (!statisticsFailureDue_ || !statisticsFailure_ || statisticsFailureTold_)
        return;
    statisticsFailureDue_ = false;
    statisticsFailureTold_ = true;
    const QString file = QString::fromLatin1(StatisticsFileName);
    const QString message =
        statisticsFailure_->kind == SaveFailure::Kind::NotOurs
            ? QStringLiteral("%1 n'est pas un fichier de Trézelle : la partie n'y a pas été "
                             "comptée. Déplacez ce fichier ailleurs ; les parties sont gardées "
                             "et seront comptées ensuite.")
                  .arg(file)
            : QStringLiteral("Les statistiques n'ont pas pu être enregistrées dans %1 : %2.")
                  .arg(file, saveFailureReason(*statisticsFailure_));
    warnNotSaved(QStringLiteral("Statistiques"), message);
}

void MainWindow::saveWhatIsLeft() {
    if (unsavedStatistics_.empty() && unsavedWins_.empty())
        return;
    // At the end a save waits longer for another window's save (a slow disk):
    // there is no later save to leave the change to.
    FileCalls& calls = *fileCalls_;
    const std::chrono::milliseconds patience = calls.lockPatience();
    calls.setLockPatience(std::max(patience, std::chrono::milliseconds(15000)));
    if (!unsavedStatistics_.empty())
        writeUnsavedStatistics();
    if (!unsavedWins_.empty()) {
        const std::optional<SaveFailure> failure =
            saveWonTimes(unsavedWins_, BestTimeFileName, nullptr, calls);
        if (failure)
            qWarning("best times: %zu won times not saved to %s: %s", unsavedWins_.size(),
                     BestTimeFileName, qPrintable(saveFailureReason(*failure)));
        else
            unsavedWins_.clear();
    }
    calls.setLockPatience(patience);
}

void MainWindow::updateResumeAction() {
    resumeAction->setEnabled(loadKeptDealFile(KeptDealFileName, *fileCalls_).kept.has_value());
}

void MainWindow::resume() {
    const KeptDealRead read = loadKeptDealFile(KeptDealFileName, *fileCalls_);
    if (!read.kept) {
        updateResumeAction();
        return;
    }
    // Gone from the file before it is on the table, so that no deal is
    // resumed twice; a file that another window changed meanwhile stays.
    if (const std::optional<SaveFailure> failure =
            removeFile(KeptDealFileName, read.bytes, *fileCalls_)) {
        qWarning("kept deal: %s not removed: %s (%s); not resumed", KeptDealFileName,
                 qPrintable(saveFailureReason(*failure)), failure->step.c_str());
        warnNotSaved(QStringLiteral("Partie"),
                     QStringLiteral("La partie gardée dans %1 n'a pas pu être reprise : %2.")
                         .arg(QString::fromLatin1(KeptDealFileName), saveFailureReason(*failure)));
        updateResumeAction();
        return;
    }
    const KeptDeal& kept = *read.kept;
    const std::string fault =
        game_->restore(kept.number, kept.table, kept.seconds, kept.discardBacks);
    if (!fault.empty()) // the reader takes only what restore takes
        qWarning("kept deal: not resumed: %s", fault.c_str());
    // The deal that was on the table counts as a new deal would count it,
    // unless it is the one this window kept (the session's end cancelled).
    const bool ownKept = keptHere_ && *keptHere_ == kept;
    keptHere_.reset();
    if (ownKept)
        tally_.forgetDeal();
    std::vector<StatisticsChange> changes = tally_.resume(kept.countedPlayed);
    if (ownKept)
        changes.clear();
    countStatistics(changes);
    updateResumeAction();
    report({Outcome::Kind::Resumed});
}

bool MainWindow::keepDeal(bool tell) {
    const TableState& table = game_->table();
    const bool played = tally_.dealPlayed() || table.drawnCount > 0 || table.removedCount > 0;
    // Only what the reader takes back is kept: a table no play of the deal
    // leaves (one a test set up) is left as before.
    // Nor is a deal the game demonstrated: it is no game of the player's.
    if (!played || isWon(table) || demonstrated_ ||
        !restoreFault(game_->dealNumber(), table).empty())
        return false;
    const KeptDeal kept{game_->dealNumber(), table, game_->seconds(), game_->discardBacks(),
                        tally_.dealPlayed()};
    // The last save of the session: it waits longer for another window's.
    FileCalls& calls = *fileCalls_;
    const std::chrono::milliseconds patience = calls.lockPatience();
    calls.setLockPatience(std::max(patience, std::chrono::milliseconds(15000)));
    const KeptDealSaved saved = saveKeptDealFile(kept, KeptDealFileName, calls);
    calls.setLockPatience(patience);
    if (saved.failure) {
        qWarning("kept deal: not saved to %s: %s (%s); the deal is left", KeptDealFileName,
                 qPrintable(saveFailureReason(*saved.failure)), saved.failure->step.c_str());
        if (tell) {
            const QString file = QString::fromLatin1(KeptDealFileName);
            warnNotSaved(QStringLiteral("Partie"),
                         saved.failure->kind == SaveFailure::Kind::NotOurs
                             ? QStringLiteral("%1 n'est pas un fichier de Trézelle : la partie "
                                              "n'y a pas été gardée. Déplacez ce fichier "
                                              "ailleurs pour garder vos parties.")
                                   .arg(file)
                             : QStringLiteral("La partie n'a pas pu être gardée dans %1 : %2.")
                                   .arg(file, saveFailureReason(*saved.failure)));
        }
        return false;
    }
    // A deal kept earlier and never resumed has been replaced: it ends here,
    // lost, unless it is this one as this window kept it before.
    if (!saved.replaced.empty()) {
        const std::optional<KeptDeal> replaced = readKeptDeal(saved.replaced);
        if (replaced && replaced->countedPlayed && (!keptHere_ || *replaced != *keptHere_))
            countStatistics({{StatisticsChange::Kind::Lost}});
    }
    keptHere_ = kept;
    return true;
}

void MainWindow::leaveDeal(bool tell) {
    if (!keepDeal(tell))
        countStatistics(tally_.leave(isWon(game_->table())));
}

void MainWindow::dropOwnKeptDeal() {
    if (!keptHere_)
        return;
    const KeptDealRead read = loadKeptDealFile(KeptDealFileName, *fileCalls_);
    if (read.kept && *read.kept == *keptHere_)
        removeFile(KeptDealFileName, read.bytes, *fileCalls_);
    keptHere_.reset();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    demonstration_->stop();
    leaveDeal(!quitAskedBySignal());
    saveWhatIsLeft();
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
void MainWindow::showKeys() {
    showDialog<KeysDialog>();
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
