// The statistics dialog as a player and a screen reader meet it: its texts,
// its lines fitting in both faces, each figure tied to its caption, the erase
// that asks first, and a look that leaves the file alone. It reads the file
// `Statistics` of the current folder, a fresh temporary folder per test.

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "statistics/statisticsdialog.h"
#include "statistics/statsfile.h"
#include "tests/dialogs/dialogface.h"
#include "tests/filestore/filefixtures.h"

namespace {

const QString FileName = QStringLiteral("Statistics");

QByteArray readFile() {
    return fileBytes(FileName);
}

void writeFile(const QByteArray& bytes) {
    putFileBytes(FileName, bytes);
}

QByteArray bytesOf(const Statistics& s) {
    return asBytes(writeStatistics(s));
}

QStringList figures(const StatisticsDialog& dialog) {
    QStringList shown;
    for (const QLabel* figure : dialog.figureLabels)
        shown << figure->text();
    return shown;
}

bool showActive(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

} // namespace

class TestStatisticsDialog : public QObject {
    Q_OBJECT
    QTemporaryDir* dir_ = nullptr;
  private slots:
    void init();
    void cleanup();
    void linesAsWritten_data();
    void linesAsWritten();
    void everyLineFitsInsideTheFrame_data();
    void everyLineFitsInsideTheFrame();
    void eachFigureIsTiedToItsCaption();
    void lookLeavesTheFileAlone_data();
    void lookLeavesTheFileAlone();
    void eraseAsksFirst_data();
    void eraseAsksFirst();
    void failedEraseIsTold();
};

void TestStatisticsDialog::init() {
    dir_ = new QTemporaryDir;
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestStatisticsDialog::cleanup() {
    QDir::setCurrent(QDir::tempPath());
    delete dir_;
}

void TestStatisticsDialog::linesAsWritten_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("first run") << QByteArray() << QStringList{"0", "0", "0 %", "0", "0", "-"};
    QTest::newRow("played, never won")
        << bytesOf({5, 0, 0, 0, 0}) << QStringList{"5", "0", "0 %", "0", "0", "-"};
    QTest::newRow("some won") << bytesOf({12, 5, 2, 3, 1234})
                              << QStringList{"12", "5", "42 %", "2", "3", "4 : 07"};
    QTest::newRow("quick wins") << bytesOf({2, 2, 2, 2, 9})
                                << QStringList{"2", "2", "100 %", "2", "2", "0 : 05"};
    QTest::newRow("slow wins") << bytesOf({1, 1, 0, 1, 4000})
                               << QStringList{"1", "1", "100 %", "0", "1", "66 : 40"};
}

// The caption, title and buttons word for word, and each line's figure as the
// file gives it: the percentage rounded, the average time as the clock writes
// it.
void TestStatisticsDialog::linesAsWritten() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    if (!file.isEmpty())
        writeFile(file);
    StatisticsDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistiques"));
    QStringList captions;
    for (const QLabel* caption : dialog.captionLabels)
        captions << caption->text();
    QCOMPARE(captions, (QStringList{"Parties jouées :", "Parties gagnées :",
                                    "Pourcentage de victoires :", "Série de victoires en cours :",
                                    "Meilleure série :", "Temps moyen d'une victoire :"}));
    QCOMPARE(dialog.eraseButton->text(), QStringLiteral("Effacer les statistiques"));
    QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
    QCOMPARE(figures(dialog), shown);
}

void TestStatisticsDialog::everyLineFitsInsideTheFrame_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("file");
    // The designed face, and DejaVu Sans, which stands in narrowed where none
    // of the designed faces is installed.
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        QTest::addRow("small figures, %s", family) << QString(family) << bytesOf({3, 1, 1, 1, 61});
        QTest::addRow("large figures, %s", family)
            << QString(family)
            << bytesOf({987654321, 987654320, 987654320, 987654320, 987654320ull * 65535});
    }
}

// In either face, every caption is whole in its label, every figure inside
// the frame, no line meets the next or its figure, and the buttons show their
// captions whole.
void TestStatisticsDialog::everyLineFitsInsideTheFrame() {
    QFETCH(QString, family);
    QFETCH(QByteArray, file);
    const QFont face = inDialogFamily(msSansSerif(11), family);
    if (QFontInfo(face).family() != family)
        QSKIP(qPrintable(family + " is not installed"));
    writeFile(file);

    StatisticsDialog dialog(nullptr);
    const auto inFace = [&](QWidget* widget) {
        widget->setFont(inDialogFamily(widget->font(), family));
    };
    for (QLabel* label : dialog.captionLabels)
        inFace(label);
    inFace(dialog.eraseButton);
    inFace(dialog.okButton);
    const QRect inside = dialog.bevel->contentsRect().translated(dialog.bevel->pos());
    QRect previous;
    for (int i = 0; i < StatisticsDialog::LineCount; ++i) {
        QLabel* caption = dialog.captionLabels[std::size_t(i)];
        QLabel* figure = dialog.figureLabels[std::size_t(i)];
        QCOMPARE(QFontInfo(caption->font()).family(), family);
        const QFontMetrics metrics(caption->font());
        const QRect ink = metrics.boundingRect(caption->text());
        QVERIFY2(metrics.horizontalAdvance(caption->text()) <= caption->width() &&
                     ink.height() <= caption->height(),
                 qPrintable(caption->text()));
        QVERIFY2(inside.contains(caption->geometry()), qPrintable(caption->text()));
        // The figure keeps its designed face unless it must shrink to fit.
        inFace(figure);
        QVERIFY2(QFontMetrics(figure->font()).horizontalAdvance(figure->text()) <= figure->width(),
                 qPrintable(figure->text()));
        QVERIFY2(inside.contains(figure->geometry()), qPrintable(figure->text()));
        QVERIFY(!caption->geometry().intersects(figure->geometry()));
        QVERIFY(!previous.intersects(caption->geometry().united(figure->geometry())));
        previous = caption->geometry().united(figure->geometry());
    }
    for (QPushButton* button : {dialog.eraseButton, dialog.okButton}) {
        const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
        QVERIFY2(text + 8 <= button->width(), qPrintable(button->text()));
        QVERIFY(dialog.rect().contains(button->geometry()));
        QVERIFY(!button->geometry().intersects(dialog.bevel->geometry()));
    }
    QVERIFY(!dialog.eraseButton->geometry().intersects(dialog.okButton->geometry()));
}

// A screen reader finds each figure labelled by its caption, and names it
// with both; focus starts on OK.
void TestStatisticsDialog::eachFigureIsTiedToItsCaption() {
    writeFile(bytesOf({12, 5, 2, 3, 1234}));
    StatisticsDialog dialog(nullptr);
    QVERIFY(showActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.okButton);
    const QStringList names{"Parties jouées : 12",
                            "Parties gagnées : 5",
                            "Pourcentage de victoires : 42 %",
                            "Série de victoires en cours : 2",
                            "Meilleure série : 3",
                            "Temps moyen d'une victoire : 4 : 07"};
    for (int i = 0; i < StatisticsDialog::LineCount; ++i) {
        QLabel* figure = dialog.figureLabels[std::size_t(i)];
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(figure);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), names[i]);
        QObject* labelledBy = nullptr;
        for (const auto& [other, relation] : reader->relations(QAccessible::Label))
            labelledBy = other->object();
        QCOMPARE(labelledBy, dialog.captionLabels[std::size_t(i)]);
    }
}

void TestStatisticsDialog::lookLeavesTheFileAlone_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("played"); // what the first line shows
    QTest::newRow("byte-order mark") << "bom"
                                     << "12";
    QTest::newRow("garbage") << "garbage"
                             << "0";
    QTest::newRow("link to a notes file") << "notes"
                                          << "0";
    QTest::newRow("an empty file") << "empty"
                                   << "0";
    QTest::newRow("reads fail (EIO)") << "eio"
                                      << "0";
    QTest::newRow("longer than the reader takes") << "long"
                                                  << "0";
    QTest::newRow("a FIFO") << "fifo"
                            << "0";
}

// Opening the statistics to look, and closing them, writes nothing: whatever
// Statistics is or holds, it is there afterwards byte for byte, with nothing
// beside it.
void TestStatisticsDialog::lookLeavesTheFileAlone() {
    QFETCH(QString, cause);
    QFETCH(QString, played);
    QString path = FileName; // the file whose bytes must stay; empty: none
    QByteArray bytes;
    if (cause == "bom") {
        bytes = "\xEF\xBB\xBF" + bytesOf({12, 5, 2, 3, 1234});
    } else if (cause == "garbage") {
        for (int i = 0; i < 300; ++i)
            bytes += char((i * 7919 + 13) % 251);
    } else if (cause == "notes") {
        path = QStringLiteral("notes.txt");
        bytes = "Courses :\n- pain\n- lait\n";
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(bytes);
        notes.close();
        QVERIFY(QFile::link(path, FileName));
    } else if (cause == "eio") {
        // Reads of this process's memory at address 0 fail with EIO.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), FileName));
        path.clear();
    } else if (cause == "long") {
        bytes = bytesOf({12, 5, 2, 3, 1234}) + QByteArray(5000, ' ');
    } else if (cause == "fifo") {
        QCOMPARE(::mkfifo("Statistics", 0600), 0);
        path.clear();
    }
    if (path == FileName)
        writeFile(bytes);
    const QString before = describe(FileName);
    const QStringList names = entries();

    StatisticsDialog dialog(nullptr);
    QCOMPARE(dialog.figureLabels[0]->text(), played);
    QVERIFY(showActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isHidden());

    QVERIFY(!dialog.erased());
    QVERIFY(!dialog.failureMessage());
    QCOMPARE(describe(FileName), before);
    QCOMPARE(entries(), names);
    if (!path.isEmpty())
        QCOMPARE(readFile(), bytes);
}

void TestStatisticsDialog::eraseAsksFirst_data() {
    QTest::addColumn<QString>("answer"); // the button pressed in the question
    QTest::newRow("Oui erases") << "Oui";
    QTest::newRow("Non keeps") << "Non";
    QTest::newRow("Enter keeps: Non is the default") << "Enter";
}

// "Effacer les statistiques" asks with "Oui" and "Non"; only "Oui" sets the
// file back to zero, at once, and shows it.
void TestStatisticsDialog::eraseAsksFirst() {
    QFETCH(QString, answer);
    const QByteArray old = bytesOf({12, 5, 2, 3, 1234});
    writeFile(old);
    StatisticsDialog dialog(nullptr);
    QVERIFY(showActive(dialog));

    QString question;
    QStringList buttons;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        question = box->windowTitle() + " | " + box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        if (answer == "Enter") {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    // Pressed as a player does, which gives the button the focus.
    dialog.eraseButton->setFocus();
    dialog.eraseButton->click();
    QCOMPARE(question, QStringLiteral("Statistiques | Effacer toutes les statistiques ?"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Non", "Oui"}));

    const bool erased = answer == "Oui";
    QCOMPARE(dialog.erased(), erased);
    QCOMPARE(readFile(), erased ? bytesOf({}) : old);
    QCOMPARE(figures(dialog), erased ? (QStringList{"0", "0", "0 %", "0", "0", "-"})
                                     : (QStringList{"12", "5", "42 %", "2", "3", "4 : 07"}));
    QVERIFY(!dialog.failureMessage());
    // Enter, once answered, closes the dialog.
    QCOMPARE(dialog.focusWidget(), dialog.okButton);
}

// An erase that cannot be written leaves the figures and the file, and the
// dialog says why for the window to tell.
void TestStatisticsDialog::failedEraseIsTold() {
    QVERIFY(QDir().mkdir(FileName));
    StatisticsDialog dialog(nullptr);
    dialog.confirmErase = [] { return true; };
    QTest::ignoreMessage(QtWarningMsg,
                         "statistics: not erased in Statistics: ce n'est pas un fichier");
    dialog.eraseStatistics();
    QVERIFY(!dialog.erased());
    QCOMPARE(dialog.failureMessage().value_or(QString()),
             QStringLiteral("L'effacement des statistiques n'a pas pu être enregistré dans "
                            "Statistics : ce n'est pas un fichier."));
    QCOMPARE(describe(FileName), QStringLiteral("folder"));
}

QTEST_MAIN(TestStatisticsDialog)
#include "tst_statisticsdialog.moc"
