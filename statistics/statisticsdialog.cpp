/*
 * Shows the statistics as captioned figures in a fixed layout and lets the player erase them. The
 * constructor builds the labels, loads the file, counts the unsaved changes on top and fills in
 * the figures through showStatistics, which runs again after a successful erase. Captions and
 * figures share the index of their Line, and statistics_ holds what is on display. The result of
 * an erase stays in erased_ and failure_ for the owner to read.
 */
#include "statistics/statisticsdialog.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "filestore/failurewords.h"
#include "game/clock.h"
#include "paint/textfit.h"
#include "statistics/statsfile.h"

namespace {

constexpr int LineFontPx = 13;
// A figure too long for its place (a million games) takes a smaller face, no
// smaller than this.
constexpr int MinFigureFontPx = 8;
constexpr int FirstLineTop = 18;
// Six lines fit the frame: the last starts at 18 + 5 * 24 = 138 and ends at 158, while the frame
// ends at 164. Another line would need a taller frame and dialog.
constexpr int LineStep = 24;
constexpr int CaptionLeft = 20;
constexpr int FigureLeft = 214;
constexpr int FigureWidth = 70; // to the frame's inside edge
// The room under the frame for saying that the figures could not be kept.
constexpr int NoteHeight = 40;

} // namespace

StatisticsDialog::StatisticsDialog(QWidget* owner, const std::vector<StatisticsChange>& unsaved,
                                   const std::optional<QString>& notKept)
    : FixedDialog(owner, QStringLiteral("Statistiques"), 300, notKept ? 205 + NoteHeight : 205) {
    // The buttons move down by as much as the dialog grows, 172 to 212 and 205 to 245, so the note
    // fits between the frame and the buttons.
    const int buttonTop = notKept ? 172 + NoteHeight : 172;
    okButton = addButton(QStringLiteral("OK"), 189, buttonTop, 103, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    eraseButton = addButton(QStringLiteral("Effacer les statistiques"), 8, buttonTop, 160, 25);
    connect(eraseButton, &QPushButton::clicked, this, &StatisticsDialog::eraseStatistics);
    setTabOrder(okButton, eraseButton);

    bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 284, 156);
    bevel->lower();

    for (int i = 0; i < LineCount; ++i) {
        const int top = FirstLineTop + i * LineStep;
        auto* caption = new QLabel(StatisticsDialog::caption(Line(i)), this);
        caption->setFont(msSansSerif(LineFontPx));
        // The width is 214 - 8 - 20 = 186, so a caption ends at 206, 8 pixels before its figure.
        caption->setGeometry(CaptionLeft, top, FigureLeft - 8 - CaptionLeft, 20);
        auto* figure = new QLabel(this);
        figure->setGeometry(FigureLeft, top, FigureWidth, 20);
        // A screen reader finds each figure with its caption: the caption is
        // the figure's label, and the figure's name says both.
        caption->setBuddy(figure);
        captionLabels[static_cast<std::size_t>(i)] = caption;
        figureLabels[static_cast<std::size_t>(i)] = figure;
    }

    if (notKept) {
        // This form of arg fills both places in one pass, so a percent sign followed by a digit in
        // the reason is not taken for a marker.
        notKeptLabel =
            new QLabel(QStringLiteral("Ces chiffres n'ont pas pu être enregistrés dans %1 : %2.")
                           .arg(QString::fromLatin1(StatisticsFileName), *notKept),
                       this);
        notKeptLabel->setFont(msSansSerif(11));
        notKeptLabel->setWordWrap(true);
        notKeptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        notKeptLabel->setGeometry(8, 166, 284, NoteHeight - 4);
    }

    confirmErase = [this] { return askBeforeErasing(); };
    // What the file holds, with what this session could not add to it.
    statistics_ = loadStatisticsFile(StatisticsFileName).statistics;
    // Applied in list order, as recordInStatisticsFile does. A missing or unreadable file gives no
    // error here: the changes are then counted from the figures the load returned.
    for (const StatisticsChange& change : unsaved)
        statistics_ = applyChange(statistics_, change);
    showStatistics();
    okButton->setFocus();
}

QString StatisticsDialog::caption(Line line) {
    switch (line) {
    case Played:
        return QStringLiteral("Parties jouées :");
    case Won:
        return QStringLiteral("Parties gagnées :");
    case Percent:
        return QStringLiteral("Pourcentage de victoires :");
    case CurrentStreak:
        return QStringLiteral("Série de victoires en cours :");
    case LongestStreak:
        return QStringLiteral("Meilleure série :");
    case AverageTime:
        return QStringLiteral("Temps moyen d'une victoire :");
    // LineCount is a count, not a line, and falls through to the empty string. It is listed in
    // place of a default label, so that a compiler can warn when a new Line has no case.
    case LineCount:
        break;
    }
    return {};
}

QString StatisticsDialog::figureText(const Statistics& s, Line line) {
    switch (line) {
    case Played:
        return QString::number(s.played);
    case Won:
        return QString::number(s.won);
    case Percent:
        // Only %1 is replaced; the lone percent sign after it stays, giving "42 %".
        return QStringLiteral("%1 %").arg(s.winPercent());
    case CurrentStreak:
        return QString::number(s.currentStreak);
    case LongestStreak:
        return QString::number(s.longestStreak);
    case AverageTime:
        if (const std::optional<std::uint16_t> average = s.averageWinSeconds())
            return QString::fromStdString(clockText(*average));
        return QStringLiteral("-");
    case LineCount:
        break;
    }
    return {};
}

void StatisticsDialog::showStatistics() {
    for (int i = 0; i < LineCount; ++i) {
        QLabel* figure = figureLabels[static_cast<std::size_t>(i)];
        const QString text = figureText(statistics_, Line(i));
        figure->setText(text);
        // The fit starts from 13 pixels each time, not from the label's present font, so a figure
        // that had been shrunk regains its full size when an erase shortens it. At 8 pixels the
        // search stops, even if the text is still too wide.
        figure->setFont(fittedFont(msSansSerif(LineFontPx), text, FigureWidth, MinFigureFontPx));
        QString name = caption(Line(i));
        figure->setAccessibleName(name + QLatin1Char(' ') + text);
    }
}

bool StatisticsDialog::askBeforeErasing() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Statistiques"),
                    QStringLiteral("Effacer toutes les statistiques ?"), QMessageBox::NoButton,
                    this);
    QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Only a click on "Oui" confirms; Escape counts as "Non" through the escape button set above.
    return box.clickedButton() == yes;
}

void StatisticsDialog::eraseStatistics() {
    const bool confirmed = confirmErase();
    // Enter then closes the dialog, rather than asking again.
    okButton->setFocus();
    if (!confirmed)
        return;
    // The file is erased before anything on display changes, so after a failure the dialog still
    // shows the old figures and erased_ is not set. Each attempt overwrites failure_, so a later
    // success clears an earlier failure.
    failure_ = eraseStatisticsFile(StatisticsFileName);
    if (failure_) {
        qWarning("statistics: not erased in %s: %s", StatisticsFileName,
                 qPrintable(saveFailureReason(*failure_)));
        return;
    }
    erased_ = true;
    // The unsaved changes counted at opening go too, which is why the note about them is hidden.
    statistics_ = Statistics{};
    if (notKeptLabel)
        notKeptLabel->hide();
    showStatistics();
}

// Empty when no erase was confirmed or the last one succeeded.
std::optional<QString> StatisticsDialog::failureMessage() const {
    if (!failure_)
        return std::nullopt;
    return QStringLiteral("L'effacement des statistiques n'a pas pu être enregistré dans %1 : %2.")
        .arg(QString::fromLatin1(StatisticsFileName), saveFailureReason(*failure_));
}
