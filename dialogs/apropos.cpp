/*
 * Lays out a fixed-size about box once, in the constructor: a black framed panel with a picture
 * and silver text, and an OK button below it. One helper gives each text its font, colour and
 * size. The panel is the parent of the picture and the labels, so their coordinates count from its
 * corner, not the dialog's, and Qt deletes them with it. Clicking OK closes the dialog as
 * accepted.
 */
#include "apropos.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "art/artpicture.h"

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
        // The height depends on the font and on wrapping, so both must be set before this.
        label->resize(width, label->heightForWidth(width));
    } else {
        // `width` is not used here: a one-line label is as wide as its text needs.
        label->resize(label->sizeHint());
    }
    return label;
}

} // namespace

TAProposDlg::TAProposDlg(QWidget* owner)
    : FixedDialog(owner, QStringLiteral("Oxbel - A Propos De Trézelle"), 306, 218) {
    // A black panel whose edge is a lowered bevel with a raised one inside it.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    // A sunken box frame is twice the line width plus the mid-line width: 2 * 1 + 0 = 2 pixels,
    // which is why the picture starts at (2, 2).
    Panel1->setMidLineWidth(0);
    Panel1->setGeometry(8, 8, 289, 169);
    // Without this the child frame would not paint its black Window colour.
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 200, 100);
    Image1->setPixmap(QPixmap::fromImage(artPicture(QStringLiteral("about"), {200, 100})));

    Label1 = addLabel(Panel1, QStringLiteral("Trézelle"), 208, 8, 53, 13, false);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    // The helper sized the label for the plain font, so it is measured again with the underlined
    // one.
    Label1->resize(Label1->sizeHint());

    Label2 = addLabel(Panel1, QStringLiteral("Par Oxbel"), 208, 32, 57, 13, false);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = addLabel(Panel1, QStringLiteral("Compilé le 22/9/99"), 208, 72, 64, 13, true);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = addLabel(Panel1,
                      QStringLiteral("Ce Programme est compatible an2000, Mais malheureusement "
                                     "quelques problèmes peuvent survenir au 01/01/10.000."),
                      8, 104, 225, 11, true);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 =
        addLabel(Panel1, QStringLiteral("Pour plus de renseignements, consultez AIDE/LE JEU..."), 8,
                 152, 265, 11, false);
    Label5->setObjectName(QStringLiteral("Label5"));

    OKButton = addButton(QStringLiteral("OK"), 8, 188, 289, 25);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAProposDlg::OKButtonClick);

    OKButton->setFocus();
}

void TAProposDlg::OKButtonClick() {
    accept();
}
