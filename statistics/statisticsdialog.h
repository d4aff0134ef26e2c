#pragma once

// The statistics dialog: the figures of the file Statistics, and a button that
// erases them after asking. Opening it to look writes nothing.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "dialogs/fixeddialog.h"
#include "filestore/filestore.h"
#include "statistics/statstable.h"

class QFrame;
class QLabel;
class QPushButton;

class StatisticsDialog : public FixedDialog {
    Q_OBJECT
  public:
    // `unsaved`: changes of the session that did not reach the file, shown
    // counted; `notKept`: why they did not ("accès refusé"), said under the
    // figures.
    explicit StatisticsDialog(QWidget* owner, const std::vector<StatisticsChange>& unsaved = {},
                              const std::optional<QString>& notKept = std::nullopt);

    // One line per figure, in this order.
    enum Line { Played, Won, Percent, CurrentStreak, LongestStreak, AverageTime, LineCount };
    // "Parties jouées :" and so on, as the lines show them.
    static QString caption(Line line);
    // The figure of a line as shown: "12", "42 %", "1 : 15"; "-" for the
    // average before any win.
    static QString figureText(const Statistics& statistics, Line line);

    // "Effacer les statistiques": asks, then sets the file back to the
    // defaults at once and shows them.
    void eraseStatistics();
    // Asks the player whether to erase; replaced by tests. Asks with a box
    // whose "Non" is the default.
    std::function<bool()> confirmErase;

    // Whether the statistics were erased while the dialog was open.
    bool erased() const { return erased_; }
    // After an erase that did not reach the disk: what to tell the player.
    std::optional<QString> failureMessage() const;
    // The statistics as shown.
    const Statistics& statistics() const { return statistics_; }

    QFrame* bevel;
    // Says that the figures could not be kept, and why; only when they could not.
    QLabel* notKeptLabel = nullptr;
    std::array<QLabel*, LineCount> captionLabels{};
    std::array<QLabel*, LineCount> figureLabels{};
    QPushButton* eraseButton;
    QPushButton* okButton;

  private:
    bool askBeforeErasing();
    void showStatistics();

    Statistics statistics_;
    bool erased_ = false;
    std::optional<SaveFailure> failure_;
};
