#include "window/tablesize.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <array>

#include "filestore/filestore.h"
#include "game/layout.h"

namespace {

// A settings file written by the program is a few lines; anything much larger
// is not one, and is not read.
constexpr std::size_t LargestSettingsFile = 64 * 1024;

const QString SizeKey = QStringLiteral("view/tableSize");

struct SizeName {
    TableSize size;
    const char* name;
};
constexpr std::array<SizeName, 4> SizeNames{{
    {TableSize::Normal, "normal"},
    {TableSize::Double, "double"},
    {TableSize::Triple, "triple"},
    {TableSize::FitWindow, "fit"},
}};

// Whether `bytes` read as an INI file: UTF-8 text without control
// characters, each line empty, a [section], a key=value or a comment.
// QSettings reads other bytes without a word and, writing, drops what it
// could not read; such a file is no settings file of ours.
bool looksLikeSettings(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    const QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw)
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t')
            return false;
    for (const QString& line : text.split(u'\n')) {
        const QString t = line.trimmed();
        const bool section = t.startsWith(u'[') && t.endsWith(u']');
        const bool comment = t.startsWith(u';') || t.startsWith(u'#');
        if (!t.isEmpty() && !section && !comment && !t.contains(u'='))
            return false;
    }
    return true;
}

// What is at `file`: missing, a small regular file that reads as settings
// (Whole), or something else.
FileState stateOf(const QString& file) {
    const FileBytesRead read =
        loadFileBytes(QFile::encodeName(file).toStdString(), LargestSettingsFile);
    if (read.state == FileState::Whole && !looksLikeSettings(read.bytes))
        return FileState::Unreadable;
    return read.state;
}

} // namespace

std::optional<int> fixedFactor(TableSize size) {
    switch (size) {
    case TableSize::Normal:
        return 1;
    case TableSize::Double:
        return 2;
    case TableSize::Triple:
        return 3;
    case TableSize::FitWindow:
        break;
    }
    return std::nullopt;
}

TableSize sizeOfFactor(int factor) {
    return factor <= 1 ? TableSize::Normal : factor == 2 ? TableSize::Double : TableSize::Triple;
}

int fittingFactor(int roomWidth, int roomHeight) {
    return std::max(1, std::min(roomWidth / TableWidth, roomHeight / TableHeight));
}

QString settingsFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/trezelle/trezelle.ini");
}

TableSize loadTableSize(const QString& file) {
    if (stateOf(file) != FileState::Whole)
        return TableSize::Normal;
    const QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return TableSize::Normal;
    const QVariant value = settings.value(SizeKey);
    if (value.typeId() != QMetaType::QString)
        return TableSize::Normal;
    const QString name = value.toString();
    for (const SizeName& known : SizeNames)
        if (name == QLatin1String(known.name))
            return known.size;
    return TableSize::Normal;
}

std::optional<QString> saveTableSize(const QString& file, TableSize size) {
    const FileState state = stateOf(file);
    if (state == FileState::Unreadable)
        return QStringLiteral("the file there is not a settings file; it is left as it is");
    if (state == FileState::Missing && !QDir().mkpath(QFileInfo(file).absolutePath()))
        return QStringLiteral("its folder could not be made");
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("the file could not be read as settings");
    const auto known = std::find_if(SizeNames.begin(), SizeNames.end(),
                                    [size](const SizeName& s) { return s.size == size; });
    settings.setValue(SizeKey, QString::fromLatin1(known->name));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("it could not be written");
    return std::nullopt;
}
