#pragma once

#include "fixeddialog.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The rules of the game, in an editable text box that nobody saves: whatever the
// player types there is gone with the instance.
class TReglesDlg : public FixedDialog {
    Q_OBJECT
  public:
    explicit TReglesDlg(QWidget* owner);

    QFrame* Bevel1;
    QPlainTextEdit* Memo1;
    QPushButton* OKBtn;
};
