#pragma once

#include "dialogs/fixeddialog.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The rules of the game, in an editable text box that nobody saves: whatever the
// player types there is gone with the instance.
class RulesDialog : public FixedDialog {
    Q_OBJECT
  public:
    explicit RulesDialog(QWidget* owner);

    QFrame* bevel;
    QPlainTextEdit* textBox;
    QPushButton* okButton;
};
