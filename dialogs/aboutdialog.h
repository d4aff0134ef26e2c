#pragma once

#include "dialogs/fixeddialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The about box: the about picture and silver labels on a black panel.
class AboutDialog : public FixedDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* owner);

    QFrame* panel;
    QLabel* picture;
    QLabel* titleLabel;
    QLabel* authorLabel;
    QLabel* dateLabel;
    QLabel* freewareLabel;
    QLabel* thanksLabel;
    QPushButton* okButton;
};
