#pragma once

#include "dialogs/fixeddialog.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The game help: a disclaimer, the freeware note, the commands and a signature,
// in a read-only text box.
class GameHelpDialog : public FixedDialog {
    Q_OBJECT
  public:
    explicit GameHelpDialog(QWidget* owner);

    QFrame* bevel;
    QPlainTextEdit* textBox;
    QPushButton* okButton;
};
