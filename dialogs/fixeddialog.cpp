#include "dialogs/fixeddialog.h"

#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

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

    // The frame may come without any move or resize of the dialog (a window
    // manager that keeps the inside where it was asked): look for it every
    // 20 ms for five seconds after each show.
    frameWatch_ = new QTimer(this);
    frameWatch_->setInterval(20);
    connect(frameWatch_, &QTimer::timeout, this, [this] {
        if (centredByFrame_ || !isVisible() || frameWatch_->property("ticks").toInt() >= 250) {
            frameWatch_->stop();
            return;
        }
        frameWatch_->setProperty("ticks", frameWatch_->property("ticks").toInt() + 1);
        if (hasFrame()) {
            centredByFrame_ = true;
            frameWatch_->stop();
            centre();
        }
    });
}

void FixedDialog::centre() {
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft()); // a window moves by its frame's corner
    }
}

bool FixedDialog::hasFrame() const {
    const QSize frame = frameGeometry().size() - geometry().size();
    return frame.width() > 0 || frame.height() > 0;
}

void FixedDialog::showEvent(QShowEvent* event) {
    centre();
    // A window manager frames the dialog only after it is shown; until then
    // the frame is the inside, and the dialog is centred again by its frame at
    // the first move or resize that finds one, or when the watch finds it.
    centredByFrame_ = hasFrame();
    if (!centredByFrame_) {
        frameWatch_->setProperty("ticks", 0);
        frameWatch_->start();
    }
    QDialog::showEvent(event);
}

bool FixedDialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (!centredByFrame_ && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && hasFrame()) {
        centredByFrame_ = true;
        centre();
    }
    return handled;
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
