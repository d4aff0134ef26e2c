#include "tform1.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

#include "apropos.h"
#include "art/artpicture.h"
#include "besttimedlg.h"
#include "fixeddialog.h"
#include "lejeu.h"
#include "regles.h"
#include "tableimage.h"
#include "tablepainter.h"

namespace {
constexpr int OuterWidth = 640;
constexpr int OuterHeight = 480;
constexpr QRgb Silver = 0xFFC0C0C0;

// The signature is black lettering on silver; only the lettering shows.
QPixmap Signature() {
    QImage picture =
        artPicture(QStringLiteral("Image1"), {16, 83}).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == Silver)
                picture.setPixel(x, y, 0);
    return QPixmap::fromImage(picture);
}
} // namespace

// The table painter, plus what only the window can do for the game.
class TForm1::View : public TablePainter {
  public:
    explicit View(TForm1& form) : form_(form) {}

    void SetClockRunning(bool on) override {
        // QTimer::start() would restart a running second; switch on only when off.
        if (on && !form_.Timer1->isActive())
            form_.Timer1->start();
        else if (!on)
            form_.Timer1->stop();
    }
    void RequestClose() override {
        // The press that asked goes on to its end; the window closes after it
        // (see ImageMouseDown). The close is not queued yet: a dialog that the
        // rest of the press opens would deliver it from its own event loop.
        if (form_.inPress_)
            form_.closeAfterPress_ = true;
        else
            QMetaObject::invokeMethod(&form_, &QWidget::close, Qt::QueuedConnection);
    }
    void ShowBestTimes(bool rankWin, std::uint16_t seconds) override {
        // On a won table every press runs the win step again, the press on the
        // quit icon too: the window is closing, so the times are not shown for
        // nothing. A time to be entered would still be shown.
        if (form_.closeAfterPress_ && !rankWin)
            return;
        form_.ShowBestTimes(rankWin, seconds);
    }

  private:
    TForm1& form_;
};

TForm1::TForm1(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent), view_(std::make_unique<View>(*this)),
      game_(std::make_unique<Game>(*view_, std::move(random))) {
    setWindowTitle(QStringLiteral("Trézelle"));
    // The spade, drawn at each size, so no desktop has to enlarge the small one.
    QIcon icon;
    for (const char* size : {"", "48", "64", "128", "256"})
        icon.addFile(QStringLiteral(":/art/icon%1.png").arg(QLatin1String(size)));
    setWindowIcon(icon);
    setFont(msSansSerif(11));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    Image = new TableImage(view_->Image(), client);
    Image->move(0, 0);
    Image->onPress = [this](int x, int y) { ImageMouseDown(x, y); };
    Image->onMove = [this](int x, int y) { ImageMouseMove(x, y); };

    Image1 = new QLabel(client);
    Image1->setPixmap(Signature());
    Image1->setGeometry(608, 8, 16, 83);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start(); // created enabled; the first deal switches it off

    CreateMenu();
    view_->SetWindowSizeSource([this] { return frameGeometry().size(); });
    FormCreate();
}

TForm1::~TForm1() = default;

TablePainter& TForm1::painter() {
    return *view_;
}

void TForm1::CreateMenu() {
    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    Donne1 = fichier->addAction(QStringLiteral("&Donne"), this, &TForm1::B_DonneClick);
    Donne1->setShortcut(QKeySequence(Qt::Key_F2));
    Annuler1 = fichier->addAction(QStringLiteral("&Annuler"), this, &TForm1::Annuler1Click);
    fichier->addSeparator();
    MeilleursTemps1 = fichier->addAction(QStringLiteral("&Meilleurs Temps..."), this,
                                         &TForm1::MeilleursTemps1Click);
    fichier->addSeparator();
    Quitter1 = fichier->addAction(QStringLiteral("&Quitter"), this, &TForm1::Quitter1Click);

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
    Alaide1 = aide->addAction(QStringLiteral("&Règles..."), this, &TForm1::Alaide1Click);
    LeJeu1 = aide->addAction(QStringLiteral("Le &Jeu..."), this, &TForm1::LeJeu1Click);
    aide->addSeparator();
    APropos1 = aide->addAction(QStringLiteral("A &Propos..."), this, &TForm1::APropos1Click);
}

void TForm1::FormCreate() {
    resize(OuterWidth, OuterHeight);
    move(0, 0);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor::fromRgb(TableGreen));
    centralWidget()->setPalette(green);
    centralWidget()->setAutoFillBackground(true);
    view_->FillTable();
    game_->DrawToolbar();
    B_DonneClick();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    move(0, 0);
    SizeByFrame();
}

// Qt sizes the inside of a window; the outer size, frame included, is what the
// game sets. A window manager frames the window only after its first show, so
// the frame is not known in showEvent: the window is sized again at the first
// move or resize that finds it (the window manager moves the window when it
// frames it). Without a window manager there is no frame and the inside is
// already 640 × 480.
bool TForm1::SizeByFrame() {
    if (sizedByFrame_)
        return true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return false;
    sizedByFrame_ = true;
    resize(OuterWidth - frame.width(), OuterHeight - frame.height());
    move(0, 0);
    return true;
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (placed_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        SizeByFrame();
    return handled;
}

template <class Dialog, class... Args> void TForm1::ShowDialog(Args... args) {
    Dialog dialog(this, args...);
    dialog.exec();
}

void TForm1::B_DonneClick() {
    game_->B_DonneClick();
    Image->update();
}

void TForm1::Annuler1Click() {
    game_->Annuler1Click();
    Image->update();
}

void TForm1::MeilleursTemps1Click() {
    game_->MeilleursTemps1Click();
}

void TForm1::ShowBestTimes(bool rankWin, std::uint16_t seconds) {
    Image->repaint(); // the winning removal shows before the dialog comes up
    ShowDialog<TBestTimeDlg>(rankWin, seconds);
}

void TForm1::Quitter1Click() {
    close();
}
void TForm1::Alaide1Click() {
    ShowDialog<TReglesDlg>();
}
void TForm1::LeJeu1Click() {
    ShowDialog<TLeJeuDlg>();
}
void TForm1::APropos1Click() {
    ShowDialog<TAProposDlg>();
}

void TForm1::Timer1Timer() {
    game_->Timer1Timer();
    Image->update(TablePainter::ClockArea);
}

void TForm1::ImageMouseDown(int x, int y) {
    inPress_ = true;
    game_->ImageMouseDown(x, y);
    inPress_ = false;
    Image->update();
    if (closeAfterPress_) {
        closeAfterPress_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TForm1::ImageMouseMove(int x, int y) {
    game_->ImageMouseMove(x, y);
    Image->update(0, 0, TablePainter::Width, 90);
}
