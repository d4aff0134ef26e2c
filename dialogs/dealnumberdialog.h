#pragma once

#include <optional>

#include "dialogs/fixeddialog.h"
#include "game/random.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Choisir une donne...": the number of the deal to play, the current one
// filled in and selected. OK takes only a whole number in 1..LastDealNumber;
// while the field holds anything else, OK is off and one line says why.
class DealNumberDialog : public FixedDialog {
    Q_OBJECT
  public:
    DealNumberDialog(QWidget* owner, DealNumber current);

    // The number typed, when the field holds a deal's number.
    std::optional<DealNumber> number() const;
    // Why the field's text is no deal's number; empty when it is one.
    static QString refusal(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void check();

    QLabel* caption_;
    QLineEdit* field_;
    QLabel* reason_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
