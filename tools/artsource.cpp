/*
 * Turns text descriptions of pixel art into 32-bit images. A part file gives a size, a palette of
 * one-character keys and a grid with one character per pixel; a sheet file gives a size, a
 * background colour and a list of parts to place. Both kinds are read as numbered lines, so that
 * an error in the text can be thrown as an ArtError naming path and line. A sheet is parsed
 * completely before its first part is opened, and then each part is rendered on its own and copied
 * in. Nothing is cached: a part placed twice is read and rendered twice.
 */
#include "tools/artsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRegularExpression>

namespace artsource {
namespace {

// A line of a source file without its line ending; number counts from 1, as editors do.
struct Line {
    int number;
    QString text;
};

// Blank lines and comments are kept, because inside a grid a blank line has a meaning and the
// callers decide what to skip. An empty file gives an empty list.
QList<Line> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ArtError(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    }
    const QString text = QString::fromUtf8(file.readAll());
    QList<Line> lines;
    int number = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++number;
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        lines.append({number, line});
    }
    // A final newline does not make an extra line.
    if (!lines.isEmpty() && lines.last().text.isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Being noreturn, it lets the callers go on after a failed check without a return or an else.
[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    throw ArtError(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what));
}

// Must not be asked about grid rows, where the text is pixels and not directives.
bool isSkippable(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'));
}

// Splits a directive into words; a word starting with '#' after the expected
// words begins a trailing comment.
QStringList words(const QString& text, int expected) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList all = text.trimmed().split(space, Qt::SkipEmptyParts);
    // The search starts after the expected words because a colour starts with '#' too: with
    // expected 2, "fill #102030 # sea" keeps "fill" and "#102030" and drops the rest. Extra words
    // that are no comment stay in the list, so the callers can reject them by its size.
    for (int i = expected; i < all.size(); ++i) {
        if (all[i].startsWith(QLatin1Char('#'))) {
            all = all.mid(0, i);
            break;
        }
    }
    return all;
}

// Negative numbers pass here, and the callers check the range; a value too large for an int is
// refused like any other bad word.
int parseNumber(const QString& word, const QString& path, int line, const QString& what) {
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok) {
        fail(path, line, QStringLiteral("%1 is not a whole number: '%2'").arg(what, word));
    }
    return value;
}

// The pattern is checked first, so the three conversions below cannot fail and need no ok flag.
// "#1A2B3C" gives red 26, green 43 and blue 60, with full opacity.
QRgb parseColour(const QString& word, const QString& path, int line) {
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(word).hasMatch()) {
        fail(path, line, QStringLiteral("colour must be #RRGGBB, not '%1'").arg(word));
    }
    return qRgb(word.mid(1, 2).toInt(nullptr, 16), word.mid(3, 2).toInt(nullptr, 16),
                word.mid(5, 2).toInt(nullptr, 16));
}

void parseSize(const QStringList& w, const QString& path, int line, int& width, int& height) {
    if (w.size() != 3) {
        fail(path, line, QStringLiteral("expected 'size WIDTH HEIGHT'"));
    }
    width = parseNumber(w[1], path, line, QStringLiteral("width"));
    height = parseNumber(w[2], path, line, QStringLiteral("height"));
    // Both limits are inclusive: 1 and 4096 are accepted.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        fail(path, line, QStringLiteral("size %1 x %2 is out of range").arg(width).arg(height));
    }
}

// A 'place' line. Its line number is kept because a missing or ill-fitting part is found only at
// rendering, long after the line was read.
struct Placement {
    int line;
    QString part;
    int x;
    int y;
    bool flipX;
    bool flipY;
};

// The fill stays white unless the sheet names another. Placements keep file order, which is also
// the drawing order.
struct Sheet {
    int width = 0;
    int height = 0;
    QRgb fill = qRgb(255, 255, 255);
    QList<Placement> placements;
};

Sheet parseSheet(const QString& path) {
    Sheet sheet;
    bool haveSize = false;
    for (const Line& l : readLines(path)) {
        if (isSkippable(l.text)) {
            continue;
        }
        const QString keyword = words(l.text, 1).value(0);
        if (keyword == QLatin1String("size")) {
            if (haveSize) {
                fail(path, l.number, QStringLiteral("second 'size' line"));
            }
            parseSize(words(l.text, 3), path, l.number, sheet.width, sheet.height);
            haveSize = true;
        } else if (keyword == QLatin1String("fill")) {
            const QStringList w = words(l.text, 2);
            if (w.size() != 2) {
                fail(path, l.number, QStringLiteral("expected 'fill #RRGGBB'"));
            }
            // May stand anywhere in the file, even after 'place' lines, since nothing is drawn
            // yet; the last one given wins.
            sheet.fill = parseColour(w[1], path, l.number);
        } else if (keyword == QLatin1String("place")) {
            if (!haveSize) {
                fail(path, l.number, QStringLiteral("'place' before 'size'"));
            }
            QStringList w = words(l.text, 4);
            // value(1) gives an empty string when the word is missing, so the placement can be
            // built before the word count is checked.
            Placement p{l.number, w.value(1), 0, 0, false, false};
            if (w.size() < 4) {
                fail(path, l.number, QStringLiteral("expected 'place PART X Y [flipx] [flipy]'"));
            }
            p.x = parseNumber(w[2], path, l.number, QStringLiteral("x"));
            p.y = parseNumber(w[3], path, l.number, QStringLiteral("y"));
            for (int i = 4; i < w.size(); ++i) {
                if (w[i] == QLatin1String("flipx")) {
                    p.flipX = true;
                } else if (w[i] == QLatin1String("flipy")) {
                    p.flipY = true;
                } else {
                    fail(path, l.number, QStringLiteral("unknown option '%1'").arg(w[i]));
                }
            }
            sheet.placements.append(p);
        } else {
            fail(path, l.number, QStringLiteral("unknown directive '%1'").arg(keyword));
        }
    }
    if (!haveSize) {
        fail(path, 1, QStringLiteral("no 'size' line"));
    }
    return sheet;
}

} // namespace

// Sections run in one direction, Header to Palette to Grid. A 'size' line after 'palette' is taken
// as a palette entry and refused, so the size has to come first.
QImage renderPart(const QString& path) {
    const QList<Line> lines = readLines(path);
    enum class Section { Header, Palette, Grid } section = Section::Header;
    int width = 0;
    int height = 0;
    bool haveSize = false;
    QHash<QChar, QRgb> palette;
    QImage image;
    int row = 0;
    int lastLine = lines.isEmpty() ? 1 : lines.last().number;

    for (const Line& l : lines) {
        // Grid rows are handled before the skipping of comments and blank lines, so once the grid
        // has begun each line up to its height must be a full row.
        if (section == Section::Grid) {
            QString text = l.text;
            // Trailing blanks are no pixels, while leading ones count and fail the palette lookup.
            // A space can never be a key.
            while (!text.isEmpty() && text.back().isSpace()) {
                text.chop(1);
            }
            if (row >= height) {
                if (text.isEmpty()) {
                    continue;
                }
                fail(path, l.number,
                     QStringLiteral("grid has more than the %1 rows of its size").arg(height));
            }
            if (text.size() != width) {
                fail(path, l.number,
                     QStringLiteral("grid row %1 has %2 pixels, the size says %3")
                         .arg(row)
                         .arg(text.size())
                         .arg(width));
            }
            // The cast relies on the image being Format_RGB32, where each pixel is one QRgb.
            auto* scan = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < width; ++x) {
                const auto found = palette.constFind(text[x]);
                if (found == palette.constEnd()) {
                    fail(path, l.number,
                         QStringLiteral("column %1: '%2' is not in the palette")
                             .arg(x)
                             .arg(text[x]));
                }
                scan[x] = *found;
            }
            ++row;
            continue;
        }
        if (isSkippable(l.text)) {
            continue;
        }
        const QString keyword = words(l.text, 1).value(0);
        if (keyword == QLatin1String("size") && section == Section::Header) {
            if (haveSize) {
                fail(path, l.number, QStringLiteral("second 'size' line"));
            }
            parseSize(words(l.text, 3), path, l.number, width, height);
            haveSize = true;
        } else if (keyword == QLatin1String("palette") && section == Section::Header) {
            section = Section::Palette;
        } else if (keyword == QLatin1String("grid")) {
            if (!haveSize) {
                fail(path, l.number, QStringLiteral("'grid' before 'size'"));
            }
            if (palette.isEmpty()) {
                fail(path, l.number, QStringLiteral("'grid' without a palette"));
            }
            section = Section::Grid;
            // The pixels start uninitialised. Each row read fills its full width, and the row
            // count is checked at the end, so no unset pixel is returned.
            image = QImage(width, height, QImage::Format_RGB32);
        } else if (section == Section::Palette) {
            const QStringList w = words(l.text, 2);
            if (w.size() != 2 || w[0].size() != 1) {
                fail(path, l.number, QStringLiteral("expected a palette entry 'KEY #RRGGBB'"));
            }
            const QChar key = w[0][0];
            // Codes 33 to 126 are allowed. '#' is within that range, but a line starting with it
            // has already been skipped as a comment, so it cannot become a key.
            if (key.unicode() <= 32 || key.unicode() >= 127) {
                fail(path, l.number, QStringLiteral("palette key must be printable ASCII"));
            }
            if (palette.contains(key)) {
                fail(path, l.number, QStringLiteral("palette key '%1' given twice").arg(key));
            }
            palette.insert(key, parseColour(w[1], path, l.number));
        } else {
            fail(path, l.number, QStringLiteral("unknown directive '%1'").arg(keyword));
        }
    }
    if (section != Section::Grid) {
        fail(path, lastLine, QStringLiteral("no 'grid' section"));
    }
    if (row != height) {
        fail(path, lastLine,
             QStringLiteral("grid has %1 rows, the size says %2").arg(row).arg(height));
    }
    return image;
}

// Part paths are relative to the directory of the sheet, not to the working directory. Where parts
// overlap, the later placement covers the earlier one.
QImage renderSheet(const QString& path) {
    const Sheet sheet = parseSheet(path);
    const QDir base = QFileInfo(path).absoluteDir();
    QImage image(sheet.width, sheet.height, QImage::Format_RGB32);
    image.fill(sheet.fill);
    for (const Placement& p : sheet.placements) {
        const QString partPath = base.filePath(p.part);
        if (!QFileInfo::exists(partPath)) {
            fail(path, p.line, QStringLiteral("part '%1' does not exist").arg(p.part));
        }
        QImage part = renderPart(partPath);
        // A part must lie wholly inside, though it may touch the edge: 16 pixels wide at x 48 fits
        // a sheet of 64, at x 49 it does not.
        if (p.x < 0 || p.y < 0 || p.x + part.width() > sheet.width ||
            p.y + part.height() > sheet.height) {
            fail(path, p.line,
                 QStringLiteral("part '%1' (%2 x %3) at (%4, %5) does not fit in the %6 x %7 sheet")
                     .arg(p.part)
                     .arg(part.width())
                     .arg(part.height())
                     .arg(p.x)
                     .arg(p.y)
                     .arg(sheet.width)
                     .arg(sheet.height));
        }
        // Mirroring keeps width and height, so the check above still holds for the flipped part.
        if (p.flipX || p.flipY) {
            part = part.mirrored(p.flipX, p.flipY);
        }
        // Part and sheet share one pixel format, so rows are copied without conversion.
        for (int y = 0; y < part.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(part.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(p.y + y)) + p.x;
            std::copy(src, src + part.width(), dst);
        }
    }
    return image;
}

// Only looks whether the files exist and does not open them. A part placed twice is listed twice,
// in sheet order, and a malformed sheet throws just as in rendering.
QStringList missingParts(const QString& sheetPath) {
    const Sheet sheet = parseSheet(sheetPath);
    const QDir base = QFileInfo(sheetPath).absoluteDir();
    QStringList missing;
    for (const Placement& p : sheet.placements) {
        if (!QFileInfo::exists(base.filePath(p.part))) {
            missing.append(p.part);
        }
    }
    return missing;
}

} // namespace artsource
