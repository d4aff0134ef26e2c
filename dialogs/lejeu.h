#pragma once

#include "fixeddialog.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The game help: a disclaimer, the freeware note, the commands and a signature,
// in a read-only text box.
class TLeJeuDlg : public FixedDialog {
    Q_OBJECT
  public:
    explicit TLeJeuDlg(QWidget* owner);

    QFrame* Bevel1;
    QPlainTextEdit* Memo1;
    QPushButton* OKBtn;

  public slots:
    void OKBtnClick();
};
