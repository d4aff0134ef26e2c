// Reading the text sources of the pixel art: picture parts (*.txt grids with a
// palette) and sheets (*.sheet files that place parts on a filled picture).
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace artsource {

// Thrown for any fault in a source; the message names the file and the line.
class ArtError : public std::runtime_error {
  public:
    explicit ArtError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Reads one grid part and returns it as an opaque picture of its declared size.
QImage renderPart(const QString& path);

// Renders a sheet: fills it, then copies every placed part in order. Part paths in
// the sheet are relative to the sheet's own folder.
QImage renderSheet(const QString& path);

// The parts that a sheet places but that do not exist on disk (paths as written in
// the sheet). Errors in the sheet's own syntax throw.
QStringList missingParts(const QString& sheetPath);

} // namespace artsource
