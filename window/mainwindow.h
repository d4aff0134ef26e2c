#pragma once

#include <QMainWindow>
#include <memory>

#include "game/game.h"
#include "statistics/playtally.h"

class Demonstration;
class QAction;
class QLabel;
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
    // A random source may be given for reproducible deals (tests).
    explicit MainWindow(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    Game& game() { return *game_; }
    TablePainter& painter();

    TableWidget* tableWidget = nullptr;
    QLabel* signature = nullptr;
    QTimer* clockTimer = nullptr;
    QAction* dealAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* hintAction = nullptr;
    QAction* demonstrationAction = nullptr;
    QAction* bestTimesAction = nullptr;
    QAction* statisticsAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* rulesAction = nullptr;
    QAction* gameHelpAction = nullptr;
    QAction* aboutAction = nullptr;

    TableFocus* focus() const { return focus_; }
    Demonstration* demonstration() const { return demonstration_; }
    // The deal on the table has been played by the demonstration: it counts
    // in neither the statistics nor the best times.
    bool dealDemonstrated() const { return demonstrated_; }

    // The commands and events, each handed to the game.
    void deal();
    void undo();
    void hint();
    // The game plays the deal itself by the hint's moves (demonstration.h).
    void demonstrate();
    void showBestTimes();
    void showStatistics();
    void quit();
    void showRules();
    void showGameHelp();
    void showAbout();
    void tick();
    void press(int x, int y);
    void hover(int x, int y);
    // Repaints on screen the part of the table that the game changed, with
    // where the keyboard's focus frame and the hint were and are.
    void showTableChanges() { showChanges(); }

  signals:
    // What each operation on the table did, after the keyboard's focus has
    // followed it and before the window shows the change.
    void played(const Outcome& outcome);

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Closing the window (Quitter, the quit icon, the close box, the end of
    // the program on a signal) leaves the deal on the table.
    void closeEvent(QCloseEvent* event) override;

  private:
    class Services;
    friend class Services;

    void setUp();
    // Sizes the window so that its outer size, frame included, is 640 × 480,
    // once a window manager has framed it; true when done.
    bool sizeByFrame();
    void createMenu();
    // Repaints on screen the part of the table that the game changed, with
    // where the keyboard's focus frame was and is.
    void showChanges();
    // Hands an operation's outcome to the focus and to whoever listens, then
    // shows the changes.
    void report(const Outcome& outcome);
    void openBestTimes(bool rankWin, std::uint16_t seconds);
    // Counts in the file Statistics what an operation, or leaving the deal,
    // changed; a failure is logged, as play goes on.
    void countStatistics(const std::vector<StatisticsChange>& changes);
    // A message that a save failed.
    void warnNotSaved(const QString& caption, const QString& message);
    // Every dialog is a fresh instance owned by the window, shown modally and
    // freed when it closes, whatever happens.
    template <class Dialog, class... Args> void showDialog(Args... args);

    std::unique_ptr<TablePainter> painter_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Game> game_;
    TableFocus* focus_ = nullptr;
    Demonstration* demonstration_ = nullptr;
    bool demonstrated_ = false;
    PlayTally tally_;
    bool placed_ = false;
    bool sizedByFrame_ = false;
    bool inPress_ = false;
    bool bestTimesAsked_ = false; // the menu, not a win, opens the best times
    bool closeAfterPress_ = false;
};
