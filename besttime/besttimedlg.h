#pragma once

// The best-times dialog and the file it loads and saves.

#include <cstdint>

#include "besttable.h"
#include "fixeddialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

// The one table of the program, shared by every dialog instance; each instance
// reloads it when created and writes it back when closed.
BestTable& BestTimes();

// The table from the file at `path`, or the load defaults when it cannot be
// opened (missing, unreadable, a folder).
BestTable LoadBestTableFile(const QString& path);

// Writes the table to `path` through a temporary file that replaces the old one
// only once complete, so a failed save leaves the old file as it was. Returns
// whether it succeeded; the dialog ignores the answer, as no error is shown.
bool SaveBestTableFile(const BestTable& table, const QString& path);

class TBestTimeDlg : public FixedDialog {
    Q_OBJECT
  public:
    // `justWon` and `seconds`: the game just won and its time, which the
    // creation step ranks; both are only read here.
    TBestTimeDlg(QWidget* owner, bool justWon, std::uint16_t seconds);

    // Loads the table, ranks a won time and fills the controls. Runs once, from
    // the constructor.
    void FormCreate();
    // Takes the names from the edits and saves the file; runs at every closing
    // (OK, Enter, the close box).
    void FormClose();
    // "Effacer les scores": the reset defaults, in the table and on screen. The
    // file is written when the dialog closes.
    void ReinitClick();

    // The rank the won time got, 1..3, or 0.
    int WonRank() const { return wonRank; }

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* Reinit;
    QPushButton* OKBtn;

    // Every way of closing ends here, so the close step runs exactly then.
    void done(int result) override;

  private:
    void ShowTable();

    bool justWon;
    std::uint16_t seconds;
    int wonRank = 0;
};
