#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <vector>

#include "besttime/besttable.h"
#include "dialogs/pixelpicture.h"
#include "filestore/filestore.h"
#include "game/game.h"
#include "keptdeal/keptdeal.h"
#include "statistics/playtally.h"
#include "window/tablesize.h"

class Demonstration;
class QAction;
class QActionGroup;
class QTimer;

class TableFocus;
class TableWidget;
class TablePainter;

// The main window: the painted table under a menu bar. It owns the game and
// hands the table's presses, moves, the menu's commands and the clock's ticks
// to it; the game paints back through the window's TablePainter, and after
// each event the window repaints on screen what the painter changed.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Without a first deal's number the deals take theirs from the clock;
    // with one, the first deal is that one and each new deal the next number.
    explicit MainWindow(std::optional<DealNumber> firstDeal = std::nullopt,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& game() { return *game_; }
    TablePainter& painter();

    TableWidget* tableWidget = nullptr;
    PixelPicture* signature = nullptr;
    QTimer* clockTimer = nullptr;
    QAction* dealAction = nullptr;
    QAction* replayAction = nullptr;
    QAction* resumeAction = nullptr;
    QAction* chooseDealAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* hintAction = nullptr;
    QAction* demonstrationAction = nullptr;
    QAction* bestTimesAction = nullptr;
    QAction* statisticsAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* rulesAction = nullptr;
    QAction* gameHelpAction = nullptr;
    QAction* keysAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* normalSizeAction = nullptr;
    QAction* doubleSizeAction = nullptr;
    QAction* tripleSizeAction = nullptr;
    QAction* fitWindowAction = nullptr;

    TableFocus* focus() const { return focus_; }
    // The system calls the statistics are saved with; tests make them fail.
    void setFileCalls(FileCalls& calls) { fileCalls_ = &calls; }
    Demonstration* demonstration() const { return demonstration_; }
    // The deal on the table has been played by the demonstration: it counts
    // in neither the statistics nor the best times.
    bool dealDemonstrated() const { return demonstrated_; }

    // The commands and events, each handed to the game.
    void deal();
    void replay();
    // "Reprendre la partie": the deal kept in Partie takes the table's place
    // exactly as it was left, and the file is removed.
    void resume();
    void chooseDeal();
    void undo();
    void hint();
    // The game plays the deal itself by the hint's moves (demonstration.h).
    void demonstrate();
    void showBestTimes();
    void showStatistics();
    void quit();
    void showRules();
    void showGameHelp();
    void showKeys();
    void showAbout();
    void tick();
    void press(int x, int y);
    void hover(int x, int y);
    // Repaints on screen the part of the table that the game changed, with
    // where the keyboard's focus frame and the hint were and are.
    void showTableChanges() { showChanges(); }

    // How large the table is shown (the menu Affichage): the window takes
    // the size's inside, or, to fit, the table takes the largest whole factor
    // that the window's room allows. The choice is kept in the settings file.
    TableSize tableSize() const { return tableSize_; }
    void chooseTableSize(TableSize size);
    // Ctrl++ and Ctrl+-: the next fixed size up or down from the factor shown.
    void stepTableSize(int step);
    // Where the choice is kept (settingsFileName() unless a test says).
    void setSettingsFile(const QString& file) { settingsFile_ = file; }

  signals:
    // What each operation on the table did, after the keyboard's focus has
    // followed it and before the window shows the change.
    void played(const Outcome& outcome);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Closing the window (Quitter, the quit icon, the close box, the end of
    // the program on a signal) keeps the deal on the table for later, or
    // leaves it.
    void closeEvent(QCloseEvent* event) override;

  private:
    class Services;
    friend class Services;

    void setUp();
    // Sizes the window so that its outer size, frame included, is 640 × 480,
    // once a window manager has framed it; true when done.
    bool sizeByFrame();
    // Gives the window the inside of a fixed table size (nothing to fit the
    // window): the inside at the normal size times its factor, menu included.
    void sizeWindow();
    // Puts the table, the signature on it and the overlay at the factor and
    // place the size asks for in the room the window gives.
    void layOutTable();
    void setTableSize(TableSize size);
    void createMenu();
    void createViewMenu();
    // Repaints on screen the part of the table that the game changed, with
    // where the keyboard's focus frame was and is.
    void showChanges();
    // Hands an operation's outcome to the focus and to whoever listens, then
    // shows the changes.
    void report(const Outcome& outcome);
    void openBestTimes(bool rankWin, std::uint16_t seconds);
    // Counts in the file Statistics what an operation, or leaving the deal,
    // changed, after the changes an earlier save could not write; a failure is
    // logged, the changes are kept for the next save, and the player is told
    // at the end of the deal (tellStatisticsFailure).
    void countStatistics(const std::vector<StatisticsChange>& changes);
    // Tries to write every change not in the file yet.
    void writeUnsavedStatistics();
    // Once a session, after a deal whose statistics could not be saved.
    void tellStatisticsFailure();
    // At the end: what is still unsaved gets a last, patient try.
    void saveWhatIsLeft();
    // The window closes or the session ends: a played, unfinished deal is
    // kept in Partie, else left (lost when played). `tell`: a failure to keep
    // it is told, not only logged.
    void leaveDeal(bool tell);
    bool keepDeal(bool tell);
    // The deal this window kept has ended after all (won, dealt over): its
    // file goes, if it still holds it.
    void dropOwnKeptDeal();
    // "Reprendre la partie" is there only when Partie holds a kept deal.
    void updateResumeAction();
    // A message that a save failed.
    void warnNotSaved(const QString& caption, const QString& message);
    // Every dialog is a fresh instance owned by the window, shown modally and
    // freed when it closes, whatever happens.
    template <class Dialog, class... Args> void showDialog(Args... args);
    // Gives the keyboard back to the table once no menu is open: after a menu
    // closes, however it was opened (F10, Alt, the mouse), and after a dialog.
    void keysBackToTable();

    std::unique_ptr<TablePainter> painter_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Game> game_;
    TableFocus* focus_ = nullptr;
    Demonstration* demonstration_ = nullptr;
    bool demonstrated_ = false;
    PlayTally tally_;
    TableSize tableSize_ = TableSize::Normal;
    QString settingsFile_;
    QActionGroup* sizeGroup_ = nullptr;
    // The window's inside at the normal size: 640 × 480 less the frame once
    // a window manager has framed it.
    QSize normalInside_;
    // Statistics changes and won times that did not reach their file yet,
    // written first by the next save of that file and at the end.
    FileCalls* fileCalls_ = &systemFileCalls();
    std::vector<StatisticsChange> unsavedStatistics_;
    std::optional<SaveFailure> statisticsFailure_; // why, while some are unsaved
    bool statisticsFailureDue_ = false;            // to be told at the deal's end
    bool statisticsFailureTold_ = false;
    std::vector<BestEntry> unsavedWins_;
    bool bestTimesNotOursTold_ = false;
    // The deal on the table as this window last kept it in Partie (the
    // session's end may be cancelled and play go on).
    std::optional<KeptDeal> keptHere_;
    bool placed_ = false;
    bool sizedByFrame_ = false;
    bool inPress_ = false;
    bool bestTimesAsked_ = false; // the menu, not a win, opens the best times
    bool closeAfterPress_ = false;
};
