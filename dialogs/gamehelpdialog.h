#pragma once

#include "dialogs/textbox.h"

// The game help: a disclaimer, the freeware note, the commands and a signature,
// in a read-only text box.
class GameHelpDialog : public TextDialog {
    Q_OBJECT
  public:
    explicit GameHelpDialog(QWidget* owner);
};
