#pragma once

#include "dialogs/textbox.h"

// The rules of the game, in an editable text box that nobody saves: whatever the
// player types there is gone with the instance.
class RulesDialog : public TextDialog {
    Q_OBJECT
  public:
    explicit RulesDialog(QWidget* owner);
};
