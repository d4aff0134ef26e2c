#include "dialogs/fixeddialog.h"

#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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
    // manager that keeps the inside where it was asked), and a window manager
    // that is busy mapping the dialog may still put it where it was first
    // asked after it was centred by its frame. So for a while after each show
    // a watch looks every 20 ms: it centres the dialog by its frame whenever
    // the frame is known and off the centre, and stops once the dialog has
    // stayed centred for a second (a player dragging the dialog away later
    // keeps it where it was dragged), or after five seconds.
    frameWatch_ = new QTimer(this);
    frameWatch_->setInterval(20);
    connect(frameWatch_, &QTimer::timeout, this, [this] {
        constexpr int WatchTicks = 250;  // five seconds
        constexpr int SettledTicks = 50; // one second centred by its frame
        ++watchTicks_;
        if (!isVisible() || watchTicks_ >= WatchTicks || settledTicks_ >= SettledTicks) {
            frameWatch_->stop();
            return;
        }
        if (!hasFrame())
            return;
        centredByFrame_ = true;
        if (isCentred()) {
            ++settledTicks_;
        } else {
            settledTicks_ = 0;
            centre();
        }
    });
}

// The frame is read from the dialog's window, which asks the window system:
// the widget's own idea of its frame can stay at none when the window manager
// framed the dialog without moving it.
QPoint FixedDialog::centredCorner() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QRect frame = windowHandle() ? windowHandle()->frameGeometry() : frameGeometry();
    if (screen)
        frame.moveCenter(screen->geometry().center());
    return frame.topLeft();
}

void FixedDialog::centre() {
    const QPoint corner = centredCorner();
    // A dialog on screen is placed by its frame through its window, where the
    // window manager framed it. Before it is mapped (in showEvent) the widget's
    // geometry is what the window takes when it is mapped, so the widget is
    // placed, by its inside: a place given only to the window would give way
    // to Qt's default one (centred on the owner) with no window manager.
    if (hasFrame() && windowHandle()->isVisible()) {
        windowHandle()->setFramePosition(corner);
        return;
    }
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

bool FixedDialog::isCentred() const {
    return windowHandle() && windowHandle()->frameGeometry().topLeft() == centredCorner();
}

bool FixedDialog::hasFrame() const {
    return windowHandle() && !windowHandle()->frameMargins().isNull();
}

void FixedDialog::showEvent(QShowEvent* event) {
    centre();
    // A window manager frames the dialog only after it is shown; until then
    // the frame is the inside, and the dialog is centred again by its frame at
    // the first move or resize that finds one, and by the watch.
    centredByFrame_ = hasFrame();
    watchTicks_ = 0;
    settledTicks_ = 0;
    frameWatch_->start();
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
