#include "besttime/besttimesdialog.h"
#include "game/clock.h"
#include "paint/textfit.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RankFontPx = 19; // 14 pt
constexpr int NameFontPx = 16; // 12 pt
// The smallest face a long time may take to fit inside the frame.
constexpr int MinTimeFontPx = 11;

QString toQString(const std::string& cp1252) {
    return QString::fromStdString(utf8FromCp1252(cp1252));
}

} // namespace

BestFileRead readBestTableFrom(QIODevice& device) {
    const std::optional<BestTable> table =
        readBestTableStream([&device](char* into, std::size_t size) -> std::ptrdiff_t {
            return device.read(into, static_cast<qint64>(size));
        });
    if (!table)
        return {loadDefaults(), BestFileRead::State::Unreadable};
    return {*table, BestFileRead::State::Whole};
}

BestFileRead loadBestTableFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        // Nothing there, or a link that leads nowhere (then there is something).
        const bool missing = errno == ENOENT && ::lstat(name.constData(), &info) != 0;
        return {loadDefaults(),
                missing ? BestFileRead::State::Missing : BestFileRead::State::Unreadable};
    }
    if (!S_ISREG(info.st_mode))
        return {loadDefaults(), BestFileRead::State::Unreadable};
    // Not blocking, in case a FIFO took the file's place since the look above;
    // what was opened is checked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {loadDefaults(), BestFileRead::State::Unreadable};
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {loadDefaults(), BestFileRead::State::Unreadable};
    }
    return readBestTableFrom(file);
}

bool saveBestTableFile(const BestTable& table, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0) {
        // A link is followed only to a regular file.
        if (S_ISLNK(info.st_mode) && ::stat(name.constData(), &info) != 0)
            return false;
        if (!S_ISREG(info.st_mode))
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    QSaveFile file(path);
    // In a folder that cannot take the temporary file, the file itself may still
    // be writable: a win is then written in place rather than lost.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string bytes = writeBestTable(table);
    // Flushed here because commit() overlooks an error of its own final flush
    // (QTBUG-75077) and would then put a cut-short file in place of the old one.
    // Cancelled, the temporary file is dropped when `file` goes.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

BestTimesDialog::BestTimesDialog(QWidget* owner, bool justWon, std::uint16_t seconds)
    : FixedDialog(owner, QStringLiteral("Meilleurs Temps"), 281, 162), justWon_(justWon),
      seconds_(seconds), timeFace_(msSansSerif(RankFontPx)) {
    // Created in tab order: OK first, then the reset button, then the names.
    okButton = addButton(QStringLiteral("OK"), 128, 128, 103, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    resetButton = addButton(QStringLiteral("Effacer les scores"), 8, 128, 105, 25);
    connect(resetButton, &QPushButton::clicked, this, &BestTimesDialog::resetTimes);

    bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 265, 113);
    bevel->lower();

    const auto makeLabel = [this](const QString& text, int left, int top, int width) {
        auto* label = new QLabel(text, this);
        label->setFont(msSansSerif(RankFontPx));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(left, top, width, 24);
        return label;
    };
    const auto makeEdit = [this](int top) {
        auto* edit = new QLineEdit(this);
        edit->setFont(msSansSerif(NameFontPx));
        edit->setGeometry(40, top, 161, 28);
        // Text at the top of the box, as in a classic edit box, so that the
        // names stand on the same line as the ranks and times beside them.
        edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Windows-1252 stores one byte per character, so 15 characters are 15 bytes.
        edit->setMaxLength(static_cast<int>(MaxNameBytes));
        edit->setReadOnly(true);
        return edit;
    };

    rankLabels[0] = makeLabel(QStringLiteral("1 :"), 16, 24, 20);
    rankLabels[1] = makeLabel(QStringLiteral("2 :"), 16, 56, 20);
    rankLabels[2] = makeLabel(QStringLiteral("3 :"), 16, 88, 20);
    nameEdits[0] = makeEdit(24);
    nameEdits[1] = makeEdit(56);
    nameEdits[2] = makeEdit(88);
    // The times size themselves to their text whenever it is set.
    timeLabels[0] = makeLabel(QString(), 208, 24, 30);
    timeLabels[1] = makeLabel(QString(), 208, 56, 30);
    timeLabels[2] = makeLabel(QString(), 208, 88, 30);

    setTabOrder(okButton, resetButton);
    setTabOrder(resetButton, nameEdits[0]);
    setTabOrder(nameEdits[0], nameEdits[1]);
    setTabOrder(nameEdits[1], nameEdits[2]);

    setUp();
}

void BestTimesDialog::setUp() {
    table_ = loadBestTableFile(QString::fromLatin1(BestTimeFileName)).table;
    if (justWon_)
        wonRank_ = rankTime(table_, seconds_);
    if (wonRank_ != 0) {
        QLineEdit* edit = nameEdits[static_cast<std::size_t>(wonRank_ - 1)];
        edit->setReadOnly(false);
        edit->setFocus();
    } else {
        okButton->setFocus();
    }
    showTable();
}

void BestTimesDialog::showTable() {
    const auto& edits = nameEdits;
    const auto& labels = timeLabels;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        edits[i]->setText(toQString(table_[i].name));
        // A name wider than its box shows its beginning.
        edits[i]->setCursorPosition(0);
        QLabel* label = labels[i];
        label->setText(QString::fromStdString(clockText(table_[i].seconds)));
        // The long times (from "100 : 00" on) would cross the frame line around
        // the lines: they take the largest smaller face that keeps every glyph
        // inside the frame, by the clock's rule. The others keep the designed face.
        const int insideRight = bevel->geometry().left() + bevel->contentsRect().right();
        label->setFont(
            fittedFont(timeFace_, label->text(), insideRight + 1 - label->x(), MinTimeFontPx));
        label->adjustSize();
    }
}

void BestTimesDialog::setTimeFace(const QFont& face) {
    timeFace_ = face;
    showTable();
}

void BestTimesDialog::saveOnClose() {
    const auto& edits = nameEdits;
    const auto typedName = [&edits](std::size_t i) {
        // Composed form first, so that a typed "é" is one character, not two.
        const QString text = edits[i]->text().normalized(QString::NormalizationForm_C);
        return nameFromText(text.toStdString());
    };
    const QString path = QString::fromLatin1(BestTimeFileName);
    if (wasReset_) {
        // The reset table as shown, with the name typed since in the open edit.
        for (std::size_t i = 0; i < table_.size(); ++i)
            table_[i].name = typedName(i);
    } else {
        const BestFileRead now = loadBestTableFile(path);
        if (wonRank_ == 0 && now.state == BestFileRead::State::Unreadable)
            return; // nothing to add, and nothing known to write back
        table_ = now.table;
        if (wonRank_ != 0) {
            const int rank = rankTime(table_, seconds_);
            if (rank != 0)
                table_[static_cast<std::size_t>(rank - 1)].name =
                    typedName(static_cast<std::size_t>(wonRank_ - 1));
        }
    }
    saveBestTableFile(table_, path);
}

void BestTimesDialog::resetTimes() {
    table_ = resetDefaults();
    wasReset_ = true;
    showTable();
}

void BestTimesDialog::done(int result) {
    saveOnClose();
    FixedDialog::done(result);
}
