#pragma once

// The best-times dialog and the file it loads and saves.

#include <array>
#include <cstdint>

#include <QFont>

#include "besttime/besttable.h"
#include "dialogs/fixeddialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

class QIODevice;

// What reading the best-times file gave: its table when it was read whole,
// otherwise the load defaults, and whether there was a file at all.
struct BestFileRead {
    enum class State {
        Missing,    // no file: a first run
        Whole,      // read whole; `table` is its content
        Unreadable, // there, but not a regular file, not readable, failing or too long
    };
    BestTable table;
    State state = State::Missing;
};

// Reads the table from an opened device as a stream, holding at most a few KiB
// of it. A failing read, or lines that run on past that bound, give the load
// defaults and Unreadable.
BestFileRead readBestTableFrom(QIODevice& device);

// The table from the file at `path`. Only a regular file (or a link to one) is
// read; anything else is not even opened, and opening never waits, so a FIFO,
// a device or a huge file loads at once as Unreadable.
BestFileRead loadBestTableFile(const QString& path);

// Writes the table to `path`, only into a regular file or where nothing is yet:
// a folder, device, FIFO or socket there (or at the end of a link), or a link
// that leads nowhere, are left as they are and the save fails. A link to a
// regular file is written through and stays a link. Where the folder is
// writable the new file replaces the old one only once complete, so a failed
// save leaves the old file as it was; where only the file is writable it is
// rewritten in place. Returns whether it succeeded; the dialog ignores the
// answer, as no error is shown.
bool saveBestTableFile(const BestTable& table, const QString& path);

class BestTimesDialog : public FixedDialog {
    Q_OBJECT
  public:
    // `justWon` and `seconds`: the game just won and its time, which the
    // creation step ranks; both are only read here.
    BestTimesDialog(QWidget* owner, bool justWon, std::uint16_t seconds);

    // Loads the table, ranks a won time and fills the controls. Runs once, from
    // the constructor.
    void setUp();
    // Saves this dialog's change; runs at every closing (OK, Enter, the close
    // box). Another window may have saved since this dialog loaded the file, so
    // the change is applied to the file as it is now: a won time is ranked
    // again, with the name typed for it; a reset replaces the table with the
    // one shown. A dialog that changed nothing writes back what the file holds
    // (in the program's layout), and leaves alone a file it cannot read whole.
    void saveOnClose();
    // "Effacer les scores": the reset defaults, in the table and on screen. The
    // file is written when the dialog closes.
    void resetTimes();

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
    QFont timeFace_;
};
