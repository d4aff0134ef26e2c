#pragma once

#include "fixeddialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The about box: the about picture and silver labels on a black panel.
class TAProposDlg : public FixedDialog {
    Q_OBJECT
  public:
    explicit TAProposDlg(QWidget* owner);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* OKButton;

  public slots:
    void OKButtonClick();
};
