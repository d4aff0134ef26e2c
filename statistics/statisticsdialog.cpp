#include "statistics/statisticsdialog.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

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
constexpr int LineStep = 24;
constexpr int CaptionLeft = 20;
constexpr int FigureLeft = 214;
constexpr int FigureWidth = 70; // to the frame's inside edge
// The room under the frame for saying that the figures could not be kept.
constexpr int NoteHeight = 40;

// A figure: read-only text that Tab reaches. It keeps its text unselected
// when it takes the focus, so a screen reader reads the caption and the
// figure without "selected" and "unselected" around them, and shows the focus
// with the style's focus rectangle instead of a selection.
class FigureField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        // Taken as a focus that Tab did not bring, it selects nothing and the
        // caret stays at the start, where Orca reads the line (at the end it
        // read the caption alone); moving it once the focus is in would make
        // Orca drop what it was saying of the figure.
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    }
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(QPoint(), QSize(fontMetrics().horizontalAdvance(text()) + 4, height()));
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
};

// What a screen reader finds of a figure: read-only text, named by its
// caption (the buddy), whose attributes run over the whole figure. Qt's own
// line edit gives runs that end a character short, and Orca, which reads the
// text run by run, said "1" of "12" and nothing of "5".
class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit FigureAccessible(QLineEdit* figure)
        : QAccessibleWidget(figure, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? figure()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // Text: the figure, with a caret and no selection.
    QString text(int start, int end) const override {
        return figure()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(figure()->text().size()); }
    int cursorPosition() const override { return figure()->cursorPosition(); }
    void setCursorPosition(int position) override { figure()->setCursorPosition(position); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

  private:
    QLineEdit* figure() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* FigureFactory(const QString&, QObject* object) {
    if (auto* figure = dynamic_cast<FigureField*>(object))
        return new FigureAccessible(figure);
    return nullptr;
}

} // namespace

StatisticsDialog::StatisticsDialog(QWidget* owner, const std::vector<StatisticsChange>& unsaved,
                                   const std::optional<QString>& notKept)
    : FixedDialog(owner, QStringLiteral("Statistiques"), 300, notKept ? 205 + NoteHeight : 205) {
    static const bool figuresAccessible = [] {
        QAccessible::installFactory(FigureFactory);
        return true;
    }();
    Q_UNUSED(figuresAccessible);
    const int buttonTop = notKept ? 172 + NoteHeight : 172;
    okButton = addButton(QStringLiteral("OK"), 189, buttonTop, 103, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    eraseButton = addButton(QStringLiteral("Effacer les statistiques"), 8, buttonTop, 160, 25);
    connect(eraseButton, &QPushButton::clicked, this, &StatisticsDialog::eraseStatistics);

    bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 284, 156);
    bevel->lower();

    for (int i = 0; i < LineCount; ++i) {
        const int top = FirstLineTop + i * LineStep;
        auto* caption = new QLabel(StatisticsDialog::caption(Line(i)), this);
        caption->setFont(msSansSerif(LineFontPx));
        caption->setGeometry(CaptionLeft, top, FigureLeft - 8 - CaptionLeft, 20);
        auto* figure = new FigureField(this);
        figure->setReadOnly(true);
        figure->setFrame(false);
        figure->setFocusPolicy(Qt::TabFocus);
        // Drawn as a label: no ground of its own, the text where a label's
        // starts (a line edit keeps two pixels to the left of its text).
        figure->setTextMargins(-2, 0, 0, 0);
        QPalette bare = figure->palette();
        bare.setColor(QPalette::Base, Qt::transparent);
        figure->setPalette(bare);
        figure->setGeometry(FigureLeft, top, FigureWidth, 20);
        // A screen reader finds each figure named by its caption, its label.
        caption->setBuddy(figure);
        captionLabels[static_cast<std::size_t>(i)] = caption;
        figureLabels[static_cast<std::size_t>(i)] = figure;
    }

    if (notKept) {
        notKeptLabel =
            new QLabel(QStringLiteral("Ces chiffres n'ont pas pu être enregistrés dans %1 : %2.")
                           .arg(QString::fromLatin1(StatisticsFileName), *notKept),
                       this);
        notKeptLabel->setFont(msSansSerif(11));
        notKeptLabel->setWordWrap(true);
        notKeptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        notKeptLabel->setGeometry(8, 166, 284, NoteHeight - 4);
    }

    // Tab goes from OK down the figures, then to the erase button.
    QWidget* previous = okButton;
    for (QLineEdit* figure : figureLabels) {
        setTabOrder(previous, figure);
        previous = figure;
    }
    setTabOrder(previous, eraseButton);

    confirmErase = [this] { return askBeforeErasing(); };
    // What the file holds, with what this session could not add to it.
    statistics_ = loadStatisticsFile(StatisticsFileName).statistics;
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
        QLineEdit* figure = figureLabels[static_cast<std::size_t>(i)];
        const QString text = figureText(statistics_, Line(i));
        figure->setText(text);
        figure->setFont(fittedFont(msSansSerif(LineFontPx), text, FigureWidth, MinFigureFontPx));
        figure->setCursorPosition(0);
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
    return box.clickedButton() == yes;
}

void StatisticsDialog::eraseStatistics() {
    const bool confirmed = confirmErase();
    // Enter then closes the dialog, rather than asking again.
    okButton->setFocus();
    if (!confirmed)
        return;
    failure_ = eraseStatisticsFile(StatisticsFileName);
    if (failure_) {
        qWarning("statistics: not erased in %s: %s", StatisticsFileName,
                 qPrintable(saveFailureReason(*failure_)));
        return;
    }
    erased_ = true;
    statistics_ = Statistics{};
    if (notKeptLabel)
        notKeptLabel->hide();
    showStatistics();
}

std::optional<QString> StatisticsDialog::failureMessage() const {
    if (!failure_)
        return std::nullopt;
    return QStringLiteral("L'effacement des statistiques n'a pas pu être enregistré dans %1 : %2.")
        .arg(QString::fromLatin1(StatisticsFileName), saveFailureReason(*failure_));
}
