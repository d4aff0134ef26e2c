#pragma once

#include <QString>
#include <vector>

#include "dialogs/textbox.h"

// One key of the game and what it does, as the keys dialog lists it.
struct GameKey {
    QString keys; // "F2", "Espace ou Entrée"
    QString does; // "nouvelle donne"
};
// Every key of the game, in the order the dialog lists them.
std::vector<GameKey> gameKeys();

// Aide › Clavier...: every key of the game in a read-only text box, in the
// look of the game help.
class KeysDialog : public TextDialog {
    Q_OBJECT
  public:
    explicit KeysDialog(QWidget* owner);
};
