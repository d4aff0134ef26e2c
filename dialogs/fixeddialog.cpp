#include "fixeddialog.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// The face the game was designed with first, then faces of about its width.
QFont designedFace(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

bool designedFaceInstalled() {
    static const bool installed = [] {
        const QString family = QFontInfo(designedFace(11)).family();
        return family == QLatin1String("MS Sans Serif") ||
               family == QLatin1String("Liberation Sans") || family == QLatin1String("Arial");
    }();
    return installed;
}

} // namespace

QFont msSansSerif(int pixelSize) {
    QFont font = designedFace(pixelSize);
    // Without any of them the system's sans-serif face stands in, usually DejaVu
    // Sans, which is a tenth wider, and wider still in some signs: its asterisk
    // takes half an em. The texts were laid out for the narrower face (each
    // line of the text boxes fits its box, the signatures of the text boxes
    // fill a line, the about labels fill their panel), so the stand-in is taken
    // narrowed: fontconfig picks DejaVu Sans Condensed (87 %) where it is
    // installed and Qt narrows its glyphs the rest of the way, so that the line
    // of asterisks of the game help fits too.
    if (!designedFaceInstalled())
        font.setStretch(StandInStretch);
    return font;
}

FixedDialog::FixedDialog(QWidget* owner, const QString& caption, int clientWidth, int clientHeight)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFont(msSansSerif(11));
    setFixedSize(clientWidth, clientHeight);
    setModal(true);
}

void FixedDialog::showEvent(QShowEvent* event) {
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton* FixedDialog::addButton(const QString& caption, int left, int top, int width,
                                    int height) {
    auto* button = new QPushButton(caption, this);
    button->setGeometry(left, top, width, height);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
