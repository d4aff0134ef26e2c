#pragma once

#include <QMainWindow>
#include <memory>

#include "game.h"

class QAction;
class QLabel;
class QTimer;
class TableImage;
class TablePainter;

// The main window: the painted table under a menu bar. It owns the game and
// hands the table's presses, moves and the clock's ticks to it; the game
// paints back through the window's TablePainter.
class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // A random source may be given for reproducible deals (tests).
    explicit TForm1(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    Game& game() { return *game_; }
    TablePainter& painter();

    TableImage* Image = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* Donne1 = nullptr;
    QAction* Annuler1 = nullptr;
    QAction* MeilleursTemps1 = nullptr;
    QAction* Quitter1 = nullptr;
    QAction* Alaide1 = nullptr;
    QAction* LeJeu1 = nullptr;
    QAction* APropos1 = nullptr;

    void B_DonneClick();
    void Annuler1Click();
    void MeilleursTemps1Click();
    void Quitter1Click();
    void Alaide1Click();
    void LeJeu1Click();
    void APropos1Click();
    void Timer1Timer();
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    class View;
    friend class View;

    void FormCreate();
    // Sizes the window so that its outer size, frame included, is 640 × 480,
    // once a window manager has framed it; true when done.
    bool SizeByFrame();
    void CreateMenu();
    void ShowBestTimes(bool rankWin, std::uint16_t seconds);
    // Every dialog is a fresh instance owned by the window, shown modally and
    // freed when it closes, whatever happens.
    template <class Dialog, class... Args> void ShowDialog(Args... args);

    std::unique_ptr<View> view_;
    std::unique_ptr<Game> game_;
    bool placed_ = false;
    bool sizedByFrame_ = false;
    bool inPress_ = false;
    bool closeAfterPress_ = false;
};
