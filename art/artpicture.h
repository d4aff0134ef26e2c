#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A picture of the art, as compiled into the program (:/art/<name>.png), in
// 32-bit RGB. A picture that is missing or not of the size the program is
// laid out for is a fault of the build, never of the player: it is named in a
// warning and stands in as a placeholder of the expected size, white with a
// red border and a red cross, so the fault shows instead of a blank.
QImage artPicture(const QString& name, QSize size);

// The placeholder for a missing picture of the given size.
QImage missingArtPlaceholder(QSize size);
