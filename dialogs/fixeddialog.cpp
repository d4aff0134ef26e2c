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
    // Sans, which is a tenth wider. The texts were laid out for the narrower
    // face (the signatures of the text boxes fill a line, the about labels fill
    // their panel), so take the stand-in semi-condensed: fontconfig picks DejaVu
    // Sans Condensed where it is installed, elsewhere the glyphs are narrowed.
    if (!designedFaceInstalled())
        font.setStretch(QFont::SemiCondensed);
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
