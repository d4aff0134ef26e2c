// The pixel art on a scaled screen: every picture is the 1:1 picture enlarged
// by the whole factor, each of its pixels a square block of screen pixels,
// with no smoothing. The program runs at QT_SCALE_FACTOR 2 here (or at the
// factor in TREZELLE_TEST_SCALE), as on a high-density screen.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "art/artpicture.h"
#include "dialogs/aboutdialog.h"
#include "paint/tablepainter.h"
#include "tests/window/blocks.h"
#include "window/mainwindow.h"
#include "window/tablewidget.h"

namespace {

int scale = 2;

// What `widget` paints, children included, in device pixels: the same paint
// events as on the screen, rendered at the widget's device pixel ratio.
QImage painted(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPixelArt : public QObject {
    Q_OBJECT

  private slots:
    void screenIsScaled();
    void tableAndSignatureInWholeBlocks();
    void aboutPictureInWholeBlocks();
};

void TestPixelArt::screenIsScaled() {
    QWidget probe;
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QCOMPARE(probe.devicePixelRatio(), qreal(scale));
}

// The table and the signature over its corner: the table picture with the
// signature's lettering on it, enlarged block by block.
void TestPixelArt::tableAndSignatureInWholeBlocks() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QImage want = form.painter().image().convertToFormat(QImage::Format_RGB32);
    const QImage signature = artPicture(QStringLiteral("signature"), toQRect(SignatureArea).size());
    for (int y = 0; y < signature.height(); ++y)
        for (int x = 0; x < signature.width(); ++x)
            if (signature.pixel(x, y) != qRgb(192, 192, 192)) // the silver ground does not show
                want.setPixel(SignatureArea.left + x, SignatureArea.top + y, signature.pixel(x, y));

    const QPoint corner = form.tableWidget->mapTo(form.centralWidget(), QPoint(0, 0)) * scale;
    const QImage shown = painted(form.centralWidget()).copy(QRect(corner, want.size() * scale));
    const QString difference = Difference(shown, Blocks(want, scale));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPixelArt::aboutPictureInWholeBlocks() {
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage want = artPicture(QStringLiteral("about"), {200, 100});
    const QImage shown = painted(dialog.picture);
    const QString difference = Difference(shown, Blocks(want, scale));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

int main(int argc, char* argv[]) {
    // Before the application exists, as Qt reads the factor once.
    bool given = false;
    const int factor = qEnvironmentVariable("TREZELLE_TEST_SCALE").toInt(&given);
    if (given && factor >= 1)
        scale = factor;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);
    TestPixelArt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pixelart.moc"
