#pragma once

// The best-times dialog: it loads the table, ranks a won time, and saves a
// ranked win or a reset when it closes (besttime/bestfile.h).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "besttime/bestfile.h"
#include "besttime/besttable.h"
#include "dialogs/fixeddialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class BestTimesDialog : public FixedDialog {
    Q_OBJECT
  public:
    // `justWon` and `seconds`: the game just won and its time, which the
    // creation step ranks; both are only read here. `unsaved`: earlier wins of
    // the session that did not reach the file, shown ranked and saved with
    // this dialog's change.
    BestTimesDialog(QWidget* owner, bool justWon, std::uint16_t seconds,
                    std::vector<BestEntry> unsaved = {});

    // Loads the table, ranks a won time and fills the controls. Runs once, from
    // the constructor.
    void setUp();
    // Saves this dialog's change; runs at every closing (OK, Enter, the close
    // box). Another window may have saved since this dialog loaded the file, so
    // the change is applied to the file as it is now, under the folder's lock:
    // a won time is ranked again, with the name typed for it, and so are the
    // unsaved ones; a reset replaces the table with the one shown. A dialog
    // that neither ranked a win nor was reset writes nothing. A failed save is logged with qWarning
    // and kept for failureMessage().
    void saveOnClose();
    // "Effacer les scores": the reset defaults, in the table and on screen. The
    // file is written when the dialog closes.
    void resetTimes();

    // After closing: what to tell the player when the save failed ("Le meilleur
    // temps n'a pas pu être enregistré dans BestTime : disque plein."), else
    // nothing.
    std::optional<QString> failureMessage() const;
    // After closing: why the save failed, if it did.
    const std::optional<SaveFailure>& saveFailure() const { return saveFailure_; }
    // After closing: the won times, named, that are not in the file yet (the
    // ones given and this dialog's, when its save failed), for a later save.
    const std::vector<BestEntry>& unsavedWins() const { return unsaved_; }

    // The face the times are written in before they are fitted to the frame:
    // the designed one unless set here (tests try each stand-in).
    void setTimeFace(const QFont& face);

    // The rank the won time got, 1..3, or 0.
    int wonRank() const { return wonRank_; }
    // The table as this dialog shows it; after closing, the one its close step
    // saved (or would have saved, when the save failed or was not due).
    const BestTable& table() const { return table_; }

    QFrame* bevel;
    // One line per rank: "1 :", the name and the time.
    std::array<QLabel*, 3> rankLabels{};
    std::array<QLineEdit*, 3> nameEdits{};
    std::array<QLabel*, 3> timeLabels{};
    QPushButton* resetButton;
    QPushButton* okButton;

    // Every way of closing ends here, so the close step runs exactly then.
    void done(int result) override;

  private:
    void showTable();

    bool justWon_;
    std::uint16_t seconds_;
    int wonRank_ = 0;
    bool wasReset_ = false;
    BestTable table_;
    std::vector<BestEntry> unsaved_;
    std::optional<SaveFailure> saveFailure_;
    QFont timeFace_;
};
