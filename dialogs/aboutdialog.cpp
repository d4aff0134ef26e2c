#include "dialogs/aboutdialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "art/artpicture.h"
#include "dialogs/pixelpicture.h"

namespace {

const QColor silver(192, 192, 192);

// A silver label on the black panel. It sizes itself to its text; a wrapped one
// keeps its width and grows downwards.
QLabel* addLabel(QWidget* panel, const QString& caption, int left, int top, int width,
                 int pixelSize, bool wrapped) {
    auto* label = new QLabel(caption, panel);
    label->setFont(msSansSerif(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, silver);
    label->setPalette(palette);
    label->move(left, top);
    if (wrapped) {
        label->setWordWrap(true);
        label->resize(width, label->heightForWidth(width));
    } else {
        label->resize(label->sizeHint());
    }
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : FixedDialog(owner, QStringLiteral("Oxbel - A Propos De Trézelle"), 306, 218) {
    // A black panel whose edge is a lowered bevel with a raised one inside it.
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(8, 8, 289, 169);
    panel->setAutoFillBackground(true);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);

    picture = new PixelPicture(artPicture(QStringLiteral("about"), {200, 100}), panel);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(2, 2, 200, 100);

    titleLabel = addLabel(panel, QStringLiteral("Trézelle"), 208, 8, 53, 13, false);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont underlined = titleLabel->font();
    underlined.setUnderline(true);
    titleLabel->setFont(underlined);
    titleLabel->resize(titleLabel->sizeHint());

    authorLabel = addLabel(panel, QStringLiteral("Par Oxbel"), 208, 32, 57, 13, false);
    authorLabel->setObjectName(QStringLiteral("authorLabel"));
    // A screen reader reading out a dialog as it opens passes over labels
    // of fewer than three words (Orca does): the title's name carries the
    // author's line too, so the box is read from its first line.
    QString author = authorLabel->text();
    author[0] = author[0].toLower(); // "Trézelle, par Oxbel"
    titleLabel->setAccessibleName(titleLabel->text() + QStringLiteral(", ") + author);
    dateLabel = addLabel(panel, QStringLiteral("Compilé le 22/9/99"), 208, 72, 64, 13, true);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    freewareLabel =
        addLabel(panel,
                 QStringLiteral("Ce Programme est compatible an2000, Mais malheureusement "
                                "quelques problèmes peuvent survenir au 01/01/10.000."),
                 8, 104, 225, 11, true);
    freewareLabel->setObjectName(QStringLiteral("freewareLabel"));
    thanksLabel =
        addLabel(panel, QStringLiteral("Pour plus de renseignements, consultez AIDE/LE JEU..."), 8,
                 152, 265, 11, false);
    thanksLabel->setObjectName(QStringLiteral("thanksLabel"));

    okButton = addButton(QStringLiteral("OK"), 8, 188, 289, 25);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    okButton->setFocus();
}
