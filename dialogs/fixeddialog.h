#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QString>

class QPushButton;
class QTimer;

// The look shared by every dialog of the game: the old "MS Sans Serif" at a
// fixed pixel size (so nothing changes with the screen's DPI), a frame of fixed
// size with only a close box, and a place at the centre of the screen each time
// the dialog is shown.
QFont msSansSerif(int pixelSize);

// Where none of the designed faces is installed, the system's sans-serif face
// stands in, narrowed to this stretch (in percent of its normal width).
inline constexpr int StandInStretch = 80;

class FixedDialog : public QDialog {
    Q_OBJECT
  public:
    FixedDialog(QWidget* owner, const QString& caption, int clientWidth, int clientHeight);

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // Escape does not close these dialogs: they have no cancel button.
    void keyPressEvent(QKeyEvent* event) override;

    // A push button at a pixel position of the client area, with the hand cursor.
    QPushButton* addButton(const QString& caption, int left, int top, int width, int height);

  private:
    // Puts the centre of the frame at the centre of the screen.
    void centre();
    // Where the frame's top-left corner goes for the frame to be centred.
    QPoint centredCorner() const;
    bool isCentred() const;
    bool hasFrame() const;

    bool centredByFrame_ = false;
    QTimer* frameWatch_ = nullptr;
    int watchTicks_ = 0;   // 20-ms ticks of the watch since the show
    int settledTicks_ = 0; // of those, ticks in a row found centred by the frame
};
