#include "paint/tablefont.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Rows = TableTextHeight;
constexpr const char* FontPicture = ":/art/tablefont.png";
constexpr QRgb Ink = 0xFF000000, Ground = 0xFFFFFFFF, Separator = 0xFF0000FF;

// The characters of the font picture (art/src/tablefont.txt), one string per
// line of glyphs, left to right. U+0000 stands for the hollow box drawn for a
// character without a glyph.
constexpr std::u32string_view PictureLines[] = {
    U" !\"#$%&'()*+,-./",
    U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO",
    U"PQRSTUVWXYZ[\\]^_",
    U"`abcdefghijklmno",
    std::u32string_view(U"pqrstuvwxyz{|}~\0", 16),
    U"\u00E9\u00E8\u00EA\u00EB\u00E0\u00E2\u00E7\u00F4\u00F9\u00FB\u00EE\u00EF\u00C9\u00C8\u00C0"
    U"\u00C7",
};

// One glyph: its character, its width and its ink, one bit per column in each
// row from the top of the line. The advance adds one column of spacing.
struct Glyph {
    char32_t code = 0;
    int width = 0;
    std::array<std::uint32_t, Rows> ink{};

    int advance() const { return width + 1; }
    bool inkAt(int row, int column) const { return (ink[row] >> column) & 1u; }
};

struct Font {
    std::vector<Glyph> glyphs;
    Glyph unknown;
    QString fault; // empty when the picture held every glyph
};

// Reads the glyphs of one line of the picture, each ended by a blue column.
// Returns an error message, empty on success.
QString readLine(const QImage& picture, int line, std::u32string_view codes,
                 std::vector<Glyph>& glyphs, Glyph& unknown) {
    const int top = line * Rows;
    int x = 0;
    for (char32_t code : codes) {
        Glyph g;
        g.code = code;
        while (x + g.width < picture.width() && picture.pixel(x + g.width, top) != Separator)
            ++g.width;
        if (g.width == 0 || g.width > 31 || x + g.width >= picture.width())
            return QStringLiteral("line %1 has fewer glyphs than its %2 characters")
                .arg(line)
                .arg(codes.size());
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < g.width; ++c) {
                const QRgb colour = picture.pixel(x + c, top + r);
                if (colour == Ink)
                    g.ink[r] |= 1u << c;
                else if (colour != Ground)
                    return QStringLiteral("line %1, glyph %2: pixel (%3, %4) is neither ink "
                                          "nor ground")
                        .arg(line)
                        .arg(glyphs.size())
                        .arg(x + c)
                        .arg(top + r);
            }
        if (code == 0)
            unknown = g;
        else
            glyphs.push_back(g);
        x += g.width + 1;
    }
    for (; x < picture.width(); ++x)
        if (picture.pixel(x, top) != Separator)
            return QStringLiteral("line %1 has more glyphs than its %2 characters")
                .arg(line)
                .arg(codes.size());
    return {};
}

Font loadFont() {
    Font font;
    // Until the picture is read, and when it cannot be, every character is a
    // solid block: text that cannot be read, but never text that vanishes.
    font.unknown.width = 5;
    font.unknown.ink.fill(0x1F);
    const QImage picture =
        QImage(QString::fromLatin1(FontPicture)).convertToFormat(QImage::Format_RGB32);
    constexpr int Lines = static_cast<int>(std::size(PictureLines));
    if (picture.isNull() || picture.height() != Lines * Rows) {
        font.fault = picture.isNull()
                         ? QStringLiteral("%1 is missing").arg(QLatin1String(FontPicture))
                         : QStringLiteral("%1 is %2 pixels high, not %3")
                               .arg(QLatin1String(FontPicture))
                               .arg(picture.height())
                               .arg(Lines * Rows);
    } else {
        std::vector<Glyph> glyphs;
        Glyph unknown = font.unknown;
        for (int line = 0; line < Lines && font.fault.isEmpty(); ++line)
            font.fault = readLine(picture, line, PictureLines[line], glyphs, unknown);
        if (font.fault.isEmpty()) {
            font.glyphs = std::move(glyphs);
            font.unknown = unknown;
        } else {
            font.fault = QLatin1String(FontPicture) + QStringLiteral(": ") + font.fault;
        }
    }
    if (!font.fault.isEmpty())
        qWarning("table font: %s", qPrintable(font.fault));
    return font;
}

const Font& theFont() {
    static const Font font = loadFont();
    return font;
}

const Glyph& findGlyph(char32_t code) {
    const Font& font = theFont();
    for (const Glyph& g : font.glyphs)
        if (g.code == code)
            return g;
    return font.unknown;
}

// Reads one UTF-8 character at text[pos] and moves pos past it. A malformed
// sequence yields a character without a glyph and moves on by one byte.
char32_t nextChar(std::string_view text, std::size_t& pos) {
    constexpr char32_t Invalid = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++pos;
        return Invalid;
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return Invalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto cont = static_cast<unsigned char>(text[pos + i]);
        if ((cont & 0xC0) != 0x80) {
            ++pos;
            return Invalid;
        }
        code = (code << 6) | (cont & 0x3F);
    }
    pos += extra + 1;
    return code;
}

// Paints one character cell, ink and ground, clipped to the image.
void drawGlyph(QImage& image, int x, int y, const Glyph& g, QRgb ink, QRgb ground) {
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int r = 0; r < Rows; ++r) {
        const int py = y + r;
        if (py < 0 || py >= image.height())
            continue;
        auto* line = direct ? reinterpret_cast<QRgb*>(image.scanLine(py)) : nullptr;
        for (int c = 0; c < g.advance(); ++c) {
            const int px = x + c;
            if (px < 0 || px >= image.width())
                continue;
            const QRgb colour = c < g.width && g.inkAt(r, c) ? ink : ground;
            if (line)
                line[px] = colour;
            else
                image.setPixelColor(px, py, QColor::fromRgba(colour));
        }
    }
}

} // namespace

int tableTextWidth(std::string_view text) {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();)
        width += findGlyph(nextChar(text, pos)).advance();
    return width;
}

int drawTableText(QImage& image, int x, int y, std::string_view text, QRgb ink, QRgb ground) {
    int pen = x;
    for (std::size_t pos = 0; pos < text.size();) {
        const Glyph& g = findGlyph(nextChar(text, pos));
        drawGlyph(image, pen, y, g, ink, ground);
        pen += g.advance();
    }
    return pen - x;
}

QString tableFontFault() {
    return theFont().fault;
}
