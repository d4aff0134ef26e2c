#include "besttime/besttimesdialog.h"
#include "filestore/failurewords.h"
#include "game/clock.h"
#include "paint/textfit.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cerrno>
#include <cstring>

namespace {

constexpr int RankFontPx = 19; // 14 pt
constexpr int NameFontPx = 16; // 12 pt
// The smallest face a long time may take to fit inside the frame.
constexpr int MinTimeFontPx = 11;

QString toQString(const std::string& cp1252) {
    return QString::fromStdString(utf8FromCp1252(cp1252));
}

} // namespace

BestTimesDialog::BestTimesDialog(QWidget* owner, bool justWon, std::uint16_t seconds,
                                 std::vector<BestEntry> unsaved)
    : FixedDialog(owner, QStringLiteral("Meilleurs Temps"), 281, 162), justWon_(justWon),
      seconds_(seconds), unsaved_(std::move(unsaved)), timeFace_(msSansSerif(RankFontPx)) {
    // Created in tab order: OK first, then the reset button, then the names.
    okButton = addButton(QStringLiteral("OK"), 128, 128, 103, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    resetButton = addButton(QStringLiteral("Effacer les scores"), 8, 128, 105, 25);
    connect(resetButton, &QPushButton::clicked, this, &BestTimesDialog::resetTimes);

    bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 265, 113);
    bevel->lower();

    const auto makeLabel = [this](const QString& text, int left, int top, int width) {
        auto* label = new QLabel(text, this);
        label->setFont(msSansSerif(RankFontPx));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(left, top, width, 24);
        return label;
    };
    const auto makeEdit = [this](int top) {
        auto* edit = new QLineEdit(this);
        edit->setFont(msSansSerif(NameFontPx));
        edit->setGeometry(40, top, 161, 28);
        // Text at the top of the box, as in a classic edit box, so that the
        // names stand on the same line as the ranks and times beside them.
        edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Windows-1252 stores one byte per character, so 15 characters are 15 bytes.
        edit->setMaxLength(static_cast<int>(MaxNameBytes));
        edit->setReadOnly(true);
        return edit;
    };

    rankLabels[0] = makeLabel(QStringLiteral("1 :"), 16, 24, 20);
    rankLabels[1] = makeLabel(QStringLiteral("2 :"), 16, 56, 20);
    rankLabels[2] = makeLabel(QStringLiteral("3 :"), 16, 88, 20);
    nameEdits[0] = makeEdit(24);
    nameEdits[1] = makeEdit(56);
    nameEdits[2] = makeEdit(88);
    // The times size themselves to their text whenever it is set.
    timeLabels[0] = makeLabel(QString(), 208, 24, 30);
    timeLabels[1] = makeLabel(QString(), 208, 56, 30);
    timeLabels[2] = makeLabel(QString(), 208, 88, 30);

    setTabOrder(okButton, resetButton);
    setTabOrder(resetButton, nameEdits[0]);
    setTabOrder(nameEdits[0], nameEdits[1]);
    setTabOrder(nameEdits[1], nameEdits[2]);

    setUp();
}

void BestTimesDialog::setUp() {
    table_ = withWonTimes(loadBestTableFile(BestTimeFileName).table, unsaved_);
    if (justWon_)
        wonRank_ = rankTime(table_, seconds_);
    if (wonRank_ != 0) {
        QLineEdit* edit = nameEdits[static_cast<std::size_t>(wonRank_ - 1)];
        edit->setReadOnly(false);
        edit->setFocus();
    } else {
        okButton->setFocus();
    }
    showTable();
}

void BestTimesDialog::showTable() {
    const auto& edits = nameEdits;
    const auto& labels = timeLabels;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        edits[i]->setText(toQString(table_[i].name));
        // A name wider than its box shows its beginning.
        edits[i]->setCursorPosition(0);
        QLabel* label = labels[i];
        label->setText(QString::fromStdString(clockText(table_[i].seconds)));
        // The long times (from "100 : 00" on) would cross the frame line around
        // the lines: they take the largest smaller face that keeps every glyph
        // inside the frame, by the clock's rule. The others keep the designed face.
        const int insideRight = bevel->geometry().left() + bevel->contentsRect().right();
        label->setFont(
            fittedFont(timeFace_, label->text(), insideRight + 1 - label->x(), MinTimeFontPx));
        label->adjustSize();
        // A screen reader says which rank and time a name stands beside.
        edits[i]->setAccessibleName(QStringLiteral("Nom, %1%2, %3")
                                        .arg(i + 1)
                                        .arg(i == 0 ? QStringLiteral("er") : QStringLiteral("e"))
                                        .arg(label->text()));
    }
}

void BestTimesDialog::setTimeFace(const QFont& face) {
    timeFace_ = face;
    showTable();
}

void BestTimesDialog::saveOnClose() {
    saveFailure_.reset();
    if (!wasReset_ && wonRank_ == 0)
        return; // nothing changed: the file is left as it is
    const auto& edits = nameEdits;
    const auto typedName = [&edits](std::size_t i) {
        // Composed form first, so that a typed "é" is one character, not two.
        const QString text = edits[i]->text().normalized(QString::NormalizationForm_C);
        return nameFromText(text.toStdString());
    };
    if (wasReset_) {
        // The reset table as shown, with the name typed since in the open edit.
        for (std::size_t i = 0; i < table_.size(); ++i)
            table_[i].name = typedName(i);
        saveFailure_ = saveBestTableFile(table_, BestTimeFileName);
        // The player erased the times: the unsaved ones go with them.
        if (!saveFailure_)
            unsaved_.clear();
    } else {
        // Ranked again in the file as it is now, with the wins that did not
        // reach it before; a time that another window's wins pushed out is
        // not saved.
        std::vector<BestEntry> wins = unsaved_;
        wins.push_back({typedName(static_cast<std::size_t>(wonRank_ - 1)), seconds_});
        BestTable saved;
        saveFailure_ = saveWonTimes(wins, BestTimeFileName, &saved);
        if (saveFailure_) {
            unsaved_ = wins;
            table_[static_cast<std::size_t>(wonRank_ - 1)].name = wins.back().name;
        } else {
            unsaved_.clear();
            table_ = saved;
        }
    }
    if (saveFailure_) {
        QString detail = QString::fromStdString(saveFailure_->step);
        if (saveFailure_->kind == SaveFailure::Kind::System)
            detail +=
                QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(saveFailure_->error));
        const QString file =
            QDir::current().absoluteFilePath(QFile::decodeName(saveFailure_->file.c_str()));
        qWarning("best times: not saved to %s: %s (%s)", qPrintable(file),
                 qPrintable(saveFailureReason(*saveFailure_)), qPrintable(detail));
    }
}

std::optional<QString> BestTimesDialog::failureMessage() const {
    if (!saveFailure_)
        return std::nullopt;
    const QString file = QString::fromLatin1(BestTimeFileName);
    if (saveFailure_->kind == SaveFailure::Kind::NotOurs)
        return (wasReset_
                    ? QStringLiteral("%1 n'est pas un fichier de Trézelle : les scores n'y ont "
                                     "pas été effacés. Déplacez ce fichier ailleurs.")
                    : QStringLiteral("%1 n'est pas un fichier de Trézelle : le meilleur "
                                     "temps n'y a pas été enregistré. Déplacez ce fichier "
                                     "ailleurs ; le temps est gardé et sera enregistré "
                                     "ensuite."))
            .arg(file);
    const QString text = wasReset_
                             ? QStringLiteral("L'effacement des scores n'a pas pu être enregistré "
                                              "dans %1 : %2.")
                             : QStringLiteral("Le meilleur temps n'a pas pu être enregistré dans "
                                              "%1 : %2.");
    return text.arg(file, saveFailureReason(*saveFailure_));
}

void BestTimesDialog::resetTimes() {
    table_ = resetDefaults();
    wasReset_ = true;
    showTable();
}

void BestTimesDialog::done(int result) {
    saveOnClose();
    FixedDialog::done(result);
}
