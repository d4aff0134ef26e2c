// The table at twice and three times its size, and fitted to the window: the
// picture and everything over it enlarged block by block, presses that land
// where they do at the normal size, the window's size for each choice, the
// keys, and the choice kept in the settings file, whatever that file holds.
// Run as it is and on a desktop scaled by 2 (QT_SCALE_FACTOR).
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

#include "game/layout.h"
#include "game/rules.h"
#include "tests/window/blocks.h"
#include "tests/window/windowfixture.h"
#include "window/tablefocus.h"
#include "window/tableitems.h"
#include "window/tablesize.h"

namespace {

constexpr int TableItems = 11;

// The table as the window paints it, what lies over it included, in device
// pixels.
QImage PaintedTable(MainWindow& form) {
    Settle();
    const qreal ratio = form.devicePixelRatio();
    const QImage client =
        form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect table = form.tableWidget->geometry();
    return client.copy(QRect(table.topLeft() * ratio, table.size() * ratio));
}

// A press at widget point `at` of the table, through the window as the
// platform delivers it (to the signature where it lies over the table).
void PressInTable(MainWindow& form, QPoint at) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.tableWidget->mapTo(&form, at));
    Settle();
}

TableFocus& Focus(MainWindow& form) {
    return *form.tableWidget->findChild<TableFocus*>();
}

std::unique_ptr<MainWindow> OpenWindowOn(const char* text) {
    std::unique_ptr<MainWindow> form = OpenWindow();
    if (form)
        SetUp(*form, text);
    return QTest::currentTestFailed() ? nullptr : std::move(form);
}

// The window's inside at the normal size: 640 × 480 with the frame, if any.
QSize NormalInside(const QWidget& window) {
    return QSize(WindowOuterWidth, WindowOuterHeight) -
           (window.frameGeometry().size() - window.size());
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestTableSize : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void tableIsTheNormalOneEnlarged_data();
    void tableIsTheNormalOneEnlarged();
    void pressAtTheScaledCentreActsAsAtNormalSize_data();
    void pressAtTheScaledCentreActsAsAtNormalSize();
    void pointerLightsAnIconAsAtNormalSize_data();
    void pointerLightsAnIconAsAtNormalSize();
    void changesReachTheScreenEnlarged_data();
    void changesReachTheScreenEnlarged();
    void windowTakesTheSizeOfEachChoice_data();
    void windowTakesTheSizeOfEachChoice();
    void fitTakesTheLargestWholeFactorCentred_data();
    void fitTakesTheLargestWholeFactorCentred();
    void keysStepThroughTheSizes();
    void screenReaderFindsTheScaledItems();
    void choiceIsReadBackAfterARestart();
    void hostileSettingsGiveTheNormalSizeAndStay_data();
    void hostileSettingsGiveTheNormalSizeAndStay();
    void failedSaveIsLoggedAndPlayGoesOn();
    void aDealIsWonAtTripleSize_data();
    void aDealIsWonAtTripleSize();

  private:
    std::unique_ptr<QTemporaryDir> config_;
};

void TestTableSize::init() {
    // Each test with a configuration folder of its own, read as the program
    // reads the user's.
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
    QCOMPARE(settingsFileName(), config_->path() + QStringLiteral("/trezelle/trezelle.ini"));
}

void TestTableSize::cleanup() {
    config_.reset();
}

// Room for the window, inside: a size chosen in the menu, or a window
// enlarged by the player with the table fitted to it.
void TestTableSize::tableIsTheNormalOneEnlarged_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("inside"); // to fit: the window's inside
    QTest::addColumn<int>("factor");
    QTest::newRow("double") << int(TableSize::Double) << QSize() << 2;
    QTest::newRow("triple") << int(TableSize::Triple) << QSize() << 3;
    QTest::newRow("fit 1920 x 1080") << int(TableSize::FitWindow) << QSize(1920, 1080) << 2;
    QTest::newRow("fit 2000 x 1500") << int(TableSize::FitWindow) << QSize(2000, 1500) << 3;
}

// The table, the signature on it, the focus frame and the hint's frames and
// box at a factor: the normal table's pixels, each a block. Only the hint's
// words are drawn in the font at its enlarged size, not in blocks.
void TestTableSize::tableIsTheNormalOneEnlarged() {
    QFETCH(int, size);
    QFETCH(QSize, inside);
    QFETCH(int, factor);
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    MainWindow& w = *form;
    QTest::keyClick(w.tableWidget, Qt::Key_Right); // the focus frame on the Donne icon
    QTest::keyClick(w.tableWidget, Qt::Key_Right);
    QTest::keyClick(w.tableWidget,
                    Qt::Key_Right); // ... and on the Quitter icon, under the signature
    w.hintAction->trigger();
    const QImage normal = PaintedTable(w);
    const int desktop = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR")
                            : 1;
    QCOMPARE(w.devicePixelRatio(), qreal(desktop)); // the run on a scaled desktop is one
    QCOMPARE(normal.size(), QSize(TableWidth, TableHeight) * desktop);
    QVERIFY(Focus(w).frameShown());
    QVERIFY(w.tableWidget->overlay().hintShown());

    w.chooseTableSize(static_cast<TableSize>(size));
    if (inside.isValid())
        w.resize(inside);
    const QImage enlarged = PaintedTable(w);
    QCOMPARE(w.tableWidget->factor(), factor);
    QVERIFY(Focus(w).frameShown());
    QVERIFY(w.tableWidget->overlay().hintShown());

    // The box's words, inside its two-pixel ring, in device pixels.
    const int device = factor * int(w.devicePixelRatio());
    const QRect box = w.tableWidget->overlay().hintTextArea();
    const QRect words(box.topLeft() * device + QPoint(2, 2) * device,
                      (box.size() - QSize(4, 4)) * device);
    const QString difference = Difference(enlarged, Blocks(normal, factor), words);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The words are there, yellow on black.
    bool yellow = false;
    for (int y = words.top(); y <= words.bottom() && !yellow; ++y)
        for (int x = words.left(); x <= words.right() && !yellow; ++x)
            yellow = enlarged.pixel(x, y) == qRgb(255, 255, 0);
    QVERIFY(yellow);
}

void TestTableSize::pressAtTheScaledCentreActsAsAtNormalSize_data() {
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("item"); // in reading order
    const char* const names[TableItems] = {
        "Donne",        "Annuler", "Quitter",      "Dame de pique", "Cinq de cœur", "Six de cœur",
        "Sept de cœur", "Pioche",  "Huit de cœur", "Neuf de cœur",  "Roi de cœur"};
    for (int factor : {2, 3})
        for (int item = 0; item < TableItems; ++item)
            QTest::addRow("x%d %s", factor, names[item]) << factor << item;
}

// Each card and icon pressed at its centre at the normal size, and at the
// centre of where it shows at twice or three times: the same table after it,
// the same window.
void TestTableSize::pressAtTheScaledCentreActsAsAtNormalSize() {
    QFETCH(int, factor);
    QFETCH(int, item);
    std::unique_ptr<MainWindow> normal = OpenWindowOn(PlayTable);
    std::unique_ptr<MainWindow> large = OpenWindowOn(PlayTable);
    QVERIFY(normal && large);
    large->chooseTableSize(sizeOfFactor(factor));
    Settle();
    QCOMPARE(large->tableWidget->factor(), factor);
    const std::vector<TableItem> items = Focus(*normal).items();
    QCOMPARE(int(items.size()), TableItems);
    const QRect area = items[item].area;

    normal->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(normal.get()));
    PressInTable(*normal, area.center());
    large->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(large.get()));
    PressInTable(*large, large->tableWidget->toWidget(area).center());

    QCOMPARE(large->game().tableText(), normal->game().tableText());
    QCOMPARE(large->game().table().selectionCount, normal->game().table().selectionCount);
    QTest::qWait(20); // the quit spot closes the window after the press
    QCOMPARE(large->isVisible(), normal->isVisible());
}

void TestTableSize::pointerLightsAnIconAsAtNormalSize_data() {
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("icon"); // in reading order
    for (int factor : {2, 3}) {
        QTest::addRow("x%d Donne", factor) << factor << 0;
        QTest::addRow("x%d Annuler", factor) << factor << 1;
        QTest::addRow("x%d Quitter", factor) << factor << 2;
    }
}

// The pointer at the centre of an icon lights it and writes its caption, at
// the normal size and at the centre of where the icon shows when enlarged.
void TestTableSize::pointerLightsAnIconAsAtNormalSize() {
    QFETCH(int, factor);
    QFETCH(int, icon);
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    MainWindow& w = *form;
    const QImage calm = PaintedTable(w);
    const QRect area = Focus(w).items().at(icon).area;
    auto pointAt = [&w](QPoint inTable) {
        QTest::mouseMove(w.windowHandle(), w.tableWidget->mapTo(&w, inTable));
        Settle();
    };
    pointAt(area.center());
    const QImage lit = PaintedTable(w);
    QVERIFY(lit != calm);
    pointAt(QPoint(300, 200)); // the green: the icon goes out
    w.chooseTableSize(sizeOfFactor(factor));
    pointAt(w.tableWidget->toWidget(area).center());
    const QString difference = Difference(PaintedTable(w), Blocks(lit, factor));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTableSize::changesReachTheScreenEnlarged_data() {
    QTest::addColumn<int>("factor");
    QTest::newRow("double") << 2;
    QTest::newRow("triple") << 3;
}

// At a factor, each change repaints the part of the screen it touched,
// enlarged: after every event the window's picture on the screen is what a
// whole repaint gives, so a region left at table size would leave stale
// pixels behind.
void TestTableSize::changesReachTheScreenEnlarged() {
    QFETCH(int, factor);
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    MainWindow& w = *form;
    w.chooseTableSize(sizeOfFactor(factor));
    Settle();
    // The headless platform's screen grab gives a window's backing store at
    // its size in scaled pixels, not in the screen's own: only the run on an
    // unscaled desktop can read what reached the screen pixel by pixel.
    if (w.devicePixelRatio() != 1)
        QSKIP("the screen grab of the headless platform does not give device pixels");
    auto onScreen = [&w] {
        QCoreApplication::processEvents();
        const QRect table(w.tableWidget->mapTo(&w, QPoint(0, 0)), w.tableWidget->size());
        return w.screen()
            ->grabWindow(w.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(table);
    };
    const std::vector<TableItem> items = Focus(w).items();
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"a card selected",
         [&] { PressInTable(w, w.tableWidget->toWidget(items[4].area).center()); }},
        {"a pair removed",
         [&] { PressInTable(w, w.tableWidget->toWidget(items[10].area).center()); }},
        {"a draw", [&] { PressInTable(w, w.tableWidget->toWidget(items[7].area).center()); }},
        {"the focus frame", [&] { QTest::keyClick(w.tableWidget, Qt::Key_Left); }},
        {"the frame moved", [&] { QTest::keyClick(w.tableWidget, Qt::Key_Up); }},
        {"a hint", [&] { w.hintAction->trigger(); }},
        {"the hint gone", [&] { QTest::keyClick(w.tableWidget, Qt::Key_Escape); }},
        {"a clock tick",
         [&] {
             w.game().setSeconds(599);
             w.tick();
         }},
    };
    for (const auto& [name, event] : events) {
        const QImage before = onScreen();
        event();
        Settle();
        const QImage shown = onScreen();
        QVERIFY2(shown != before, name);
        const QString difference = Difference(shown, PaintedTable(w));
        QVERIFY2(difference.isEmpty(), qPrintable(QString::fromUtf8(name) + ": " + difference));
    }
}

void TestTableSize::windowTakesTheSizeOfEachChoice_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("inside"); // times the normal inside
    QTest::addColumn<int>("factor");
    QTest::newRow("normal") << int(TableSize::Normal) << 1 << 1;
    QTest::newRow("double") << int(TableSize::Double) << 2 << 2;
    QTest::newRow("triple") << int(TableSize::Triple) << 3 << 3;
    // Fitting keeps the window as it is: here the triple window.
    QTest::newRow("fit") << int(TableSize::FitWindow) << 3 << 3;
}

// The window's inside, menu included, is the normal inside times the factor;
// the table lies at the top-left corner with the signature at its place.
void TestTableSize::windowTakesTheSizeOfEachChoice() {
    QFETCH(int, size);
    QFETCH(int, inside);
    QFETCH(int, factor);
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    MainWindow& w = *form;
    QCOMPARE(w.frameGeometry().size(), QSize(640, 480));
    const QSize normal = NormalInside(w);
    w.chooseTableSize(TableSize::Triple);
    w.chooseTableSize(static_cast<TableSize>(size));
    Settle();
    QCOMPARE(w.size(), normal * inside);
    QCOMPARE(w.menuBar()->height() + w.centralWidget()->height(), normal.height() * inside);
    QCOMPARE(w.tableWidget->factor(), factor);
    QCOMPARE(w.tableWidget->size(), QSize(TableWidth, TableHeight) * factor);
    if (size != int(TableSize::FitWindow))
        QCOMPARE(w.tableWidget->pos(), QPoint(0, 0));
    QCOMPARE(w.signature->geometry(),
             QRect(w.tableWidget->pos() + QPoint(SignatureArea.left, SignatureArea.top) * factor,
                   QSize(SignatureArea.width(), SignatureArea.height()) * factor));
    for (QAction* action :
         {w.normalSizeAction, w.doubleSizeAction, w.tripleSizeAction, w.fitWindowAction})
        QCOMPARE(action->isChecked(), action->data().toInt() == size);
}

void TestTableSize::fitTakesTheLargestWholeFactorCentred_data() {
    QTest::addColumn<QSize>("inside");
    QTest::addColumn<int>("factor");
    // A screen of 1920 × 1080 or 1280 × 1024 fills with the window maximised,
    // less a few pixels of frame and title.
    QTest::newRow("maximised on 1920 x 1080") << QSize(1920, 1050) << 2;
    QTest::newRow("maximised on 1280 x 1024") << QSize(1280, 994) << 2;
    QTest::newRow("just too narrow for 3") << QSize(1898, 1400) << 2;
    QTest::newRow("room for 3") << QSize(1899, 1400) << 3;
    QTest::newRow("too small even for 1") << QSize(500, 300) << 1;
}

void TestTableSize::fitTakesTheLargestWholeFactorCentred() {
    QFETCH(QSize, inside);
    QFETCH(int, factor);
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    MainWindow& w = *form;
    w.fitWindowAction->trigger();
    w.resize(inside);
    Settle();
    const QSize room = w.centralWidget()->size();
    QCOMPARE(w.tableWidget->factor(), factor);
    const QSize table = QSize(TableWidth, TableHeight) * factor;
    const QPoint corner(std::max(0, (room.width() - table.width()) / 2),
                        std::max(0, (room.height() - table.height()) / 2));
    QCOMPARE(w.tableWidget->geometry(), QRect(corner, table));
    // The green all around.
    const QImage client = w.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(client.pixel(0, client.height() - 1), TableGreen);
    QCOMPARE(client.pixel(client.width() - 1, 0), TableGreen);
}

// Ctrl++ and Ctrl+- step through the sizes and stop at either end; Ctrl+0
// goes back to normal; from a fitted table the step starts at its factor.
void TestTableSize::keysStepThroughTheSizes() {
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    MainWindow& w = *form;
    auto key = [&w](Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
        QTest::keyClick(w.tableWidget, k, m);
        Settle();
        return w.tableSize();
    };
    const QSize normal = NormalInside(w);
    QCOMPARE(key(Qt::Key_Plus), TableSize::Double);
    QCOMPARE(w.size(), normal * 2);
    QCOMPARE(key(Qt::Key_Equal), TableSize::Triple); // the key of + without Shift
    QCOMPARE(key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier), TableSize::Triple);
    QCOMPARE(key(Qt::Key_Minus), TableSize::Double);
    QCOMPARE(key(Qt::Key_0), TableSize::Normal);
    QCOMPARE(w.size(), normal);
    QCOMPARE(key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier), TableSize::Normal);

    w.fitWindowAction->trigger();
    w.resize(1400, 1000); // room for 2
    Settle();
    QCOMPARE(w.tableWidget->factor(), 2);
    QCOMPARE(key(Qt::Key_Plus), TableSize::Triple);
    w.fitWindowAction->trigger();
    w.resize(1400, 1000);
    Settle();
    QCOMPARE(key(Qt::Key_Minus), TableSize::Normal);
    QCOMPARE(w.normalSizeAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

// What a screen reader's flat review and a magnifier follow: each item where
// and as large as it shows.
void TestTableSize::screenReaderFindsTheScaledItems() {
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    MainWindow& w = *form;
    w.chooseTableSize(TableSize::Triple);
    Settle();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.tableWidget);
    QVERIFY(table);
    const std::vector<TableItem> items = Focus(w).items();
    QCOMPARE(int(items.size()), TableItems);
    for (int i = 0; i < TableItems; ++i) {
        const QRect want(w.tableWidget->mapToGlobal(items[i].area.topLeft() * 3),
                         items[i].area.size() * 3);
        QCOMPARE(table->child(i)->rect(), want);
        QCOMPARE(table->childAt(want.center().x(), want.center().y()), table->child(i));
    }
}

void TestTableSize::choiceIsReadBackAfterARestart() {
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    form->tripleSizeAction->trigger();
    form.reset();
    QVERIFY(QFile::exists(settingsFileName()));

    form = OpenWindow();
    QVERIFY(form);
    QCOMPARE(form->tableSize(), TableSize::Triple);
    QVERIFY(form->tripleSizeAction->isChecked());
    QCOMPARE(form->tableWidget->factor(), 3);
    QCOMPARE(form->size(), NormalInside(*form) * 3);

    form->fitWindowAction->trigger();
    form.reset();
    QCOMPARE(loadTableSize(settingsFileName()), TableSize::FitWindow);
}

void TestTableSize::hostileSettingsGiveTheNormalSizeAndStay_data() {
    QTest::addColumn<QString>("kind"); // file, directory, fifo, link
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("replaced"); // whether a later choice writes over it
    QTest::newRow("empty") << "file" << QByteArray() << true;
    QTest::newRow("an unknown size")
        << "file" << QByteArray("[view]\ntableSize=quadruple\n") << true;
    QTest::newRow("a factor") << "file" << QByteArray("[view]\ntableSize=3\n") << true;
    QTest::newRow("a list") << "file" << QByteArray("[view]\ntableSize=triple, double\n") << true;
    QTest::newRow("a size elsewhere")
        << "file" << QByteArray("[other]\ntableSize=triple\n") << true;
    QByteArray junk;
    for (int i = 0; i < 256; ++i)
        junk += char(i);
    QTest::newRow("binary") << "file" << junk + "\n[view]\ntableSize=triple\n" << false;
    QTest::newRow("not UTF-8") << "file" << QByteArray("[view]\ntableSize=triple\n\xff\xfe\n")
                               << false;
    QTest::newRow("too long") << "file"
                              << QByteArray("[view]\ntableSize=triple\n") + QByteArray(100000, ';')
                              << false;
    QTest::newRow("a directory") << "directory" << QByteArray() << false;
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << false;
    QTest::newRow("a link to a device") << "link" << QByteArray("/dev/zero") << false;
}

// A settings file that is not one the program writes gives the normal size,
// and is left as it is when read; a choice made then is written only over a
// plain settings file.
void TestTableSize::hostileSettingsGiveTheNormalSizeAndStay() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, replaced);
    const QString file = settingsFileName();
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (kind == "file") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        QVERIFY(QFile::link(QString::fromLatin1(bytes), file));
    }
    const QFileInfo before(file);

    QCOMPARE(loadTableSize(file), TableSize::Normal);
    std::unique_ptr<MainWindow> form = OpenWindow();
    QVERIFY(form);
    QCOMPARE(form->tableSize(), TableSize::Normal);
    QCOMPARE(form->frameGeometry().size(), QSize(640, 480));
    const QFileInfo read(file);
    QCOMPARE(read.isDir(), before.isDir());
    QCOMPARE(read.isSymLink(), before.isSymLink());
    if (kind == "file")
        QCOMPARE(Bytes(file), bytes);

    if (!replaced)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^settings: .* not saved to "));
    form->doubleSizeAction->trigger();
    QCOMPARE(form->tableSize(), TableSize::Double); // a failed save is no failed choice
    QCOMPARE(form->size(), NormalInside(*form) * 2);
    if (replaced)
        QCOMPARE(loadTableSize(file), TableSize::Double);
    else if (kind == "file")
        QCOMPARE(Bytes(file), bytes);
    QCOMPARE(QFileInfo(file).isSymLink(), before.isSymLink());
}

void TestTableSize::failedSaveIsLoggedAndPlayGoesOn() {
    // Where the settings' folder should be lies a file: nothing can be saved.
    const QString folder = QFileInfo(settingsFileName()).absolutePath();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::unique_ptr<MainWindow> form = OpenWindowOn(PlayTable);
    QVERIFY(form);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^settings: the table's size not saved to .*"));
    form->tripleSizeAction->trigger();
    QCOMPARE(form->tableWidget->factor(), 3);
    QVERIFY(QFileInfo(folder).isFile());
    // Play goes on at the new size: the Queen of spades takes a press.
    const QRect queen = Focus(*form).items().at(3).area;
    PressInTable(*form, form->tableWidget->toWidget(queen).center());
    QCOMPARE(form->game().table().selectionCount, 1);
}

void TestTableSize::aDealIsWonAtTripleSize_data() {
    QTest::addColumn<bool>("keys");
    QTest::newRow("with the mouse") << false;
    QTest::newRow("with the keyboard") << true;
}

// Whole deals at Taille triple, each move made by presses at the centres of
// where the cards show, or by the arrows and Enter: a King when one can go,
// else the first pair, else a draw. Deals the plan loses are dealt again
// until one is won; the win opens the best times.
void TestTableSize::aDealIsWonAtTripleSize() {
    QFETCH(bool, keys);
    QVERIFY(QDir::setCurrent(config_->path())); // where the best times go
    bool won = false;
    int winsShown = 0;
    QTimer closer; // closes the best times once the win opens them
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&winsShown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++winsShown;
            modal->close();
        }
    });
    closer.start();
    for (DealNumber deal = 1; deal <= 60 && !won; ++deal) {
        MainWindow w(deal);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.tripleSizeAction->trigger();
        Settle();
        QCOMPARE(w.tableWidget->factor(), 3);
        TableFocus& focus = Focus(w);
        for (int move = 0; move < 200 && !isWon(w.game().table()); ++move) {
            const std::vector<Move> all = moves(w.game().table());
            const auto king = std::find_if(
                all.begin(), all.end(), [](const Move& m) { return m.kind == Move::Kind::King; });
            const auto pair = std::find_if(
                all.begin(), all.end(), [](const Move& m) { return m.kind == Move::Kind::Pair; });
            const auto draw = std::find_if(
                all.begin(), all.end(), [](const Move& m) { return m.kind == Move::Kind::Draw; });
            const auto chosen = king != all.end() ? king : pair != all.end() ? pair : draw;
            if (chosen == all.end())
                break; // lost
            std::vector<TableItem> targets;
            for (const TableItem& item : focus.items()) {
                const bool first =
                    item.kind == TableItem::Kind::Card &&
                    (item.card == chosen->first.card ||
                     (chosen->kind == Move::Kind::Pair && item.card == chosen->second.card));
                if (chosen->kind == Move::Kind::Draw ? item.kind == TableItem::Kind::Stock : first)
                    targets.push_back(item);
            }
            QCOMPARE(int(targets.size()), chosen->kind == Move::Kind::Pair ? 2 : 1);
            const std::string before = w.game().tableText();
            for (const TableItem& target : targets) {
                if (!keys) {
                    PressInTable(w, w.tableWidget->toWidget(target.area).center());
                    continue;
                }
                if (!focus.frameShown())
                    QTest::keyClick(w.tableWidget, Qt::Key_Right); // shows the frame
                for (int step = 0; step < 40 && !focus.hasFocusOn(target); ++step)
                    QTest::keyClick(w.tableWidget, Qt::Key_Right);
                QVERIFY(focus.hasFocusOn(target));
                QTest::keyClick(w.tableWidget, Qt::Key_Return);
                Settle();
            }
            QVERIFY2(w.game().tableText() != before, "the move changed nothing");
        }
        won = isWon(w.game().table());
    }
    closer.stop();
    QVERIFY(won);
    QCOMPARE(winsShown, 1);
}

QTEST_MAIN(TestTableSize)
#include "tst_tablesize.moc"
