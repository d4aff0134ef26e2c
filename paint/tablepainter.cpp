#include "tablepainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "art/artpicture.h"
#include "besttable.h"
#include "tablefont.h"

namespace {

// Pip rectangles on a face, by their left and top edge; each is 13 × 13.
struct Pip {
    int x, y;
};
constexpr Pip TopLeft{17, 2}, TopRight{45, 2}, BottomLeft{17, 65}, BottomRight{45, 65};
constexpr Pip UpperLeft{17, 23}, UpperRight{45, 23}, LowerLeft{17, 44}, LowerRight{45, 44};
constexpr Pip Centre{31, 34}, TopCentre{31, 13}, BottomCentre{31, 54};

} // namespace

TablePainter::TablePainter()
    : B_back(artPicture(QStringLiteral("B_back"), {CardWidth, CardHeight})),
      B_vierge(artPicture(QStringLiteral("B_vierge"), {CardWidth, CardHeight})),
      B_fam(artPicture(QStringLiteral("B_fam"), {52, 13})),
      B_nom(artPicture(QStringLiteral("B_nom"), {207, 31})),
      B_habit(artPicture(QStringLiteral("B_habit"), {240, 200})),
      ImageLst(artPicture(QStringLiteral("ImageLst"), {510, 60})),
      table_(Width, Height, QImage::Format_RGB32), windowSize_([] { return QSize(640, 480); }) {
    table_.fill(TableGreen);
}

void TablePainter::FillTable() {
    table_.fill(TableGreen);
}

void TablePainter::Copy(const QImage& sheet, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip to the table; the last row slot runs three columns past its edge.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, Width - dx, sheet.width() - sx});
    h = std::min({h, Height - dy, sheet.height() - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0)
        return;
    // Both images are 32-bit: one row of the rectangle is one plain copy. The
    // line addresses are taken once; scanLine() checks for sharing at every call.
    const auto bytes = static_cast<std::size_t>(w) * sizeof(QRgb);
    const qsizetype toStride = table_.bytesPerLine(), fromStride = sheet.bytesPerLine();
    uchar* to = table_.bits() + dy * toStride + dx * sizeof(QRgb);
    const uchar* from = sheet.constBits() + sy * fromStride + sx * sizeof(QRgb);
    for (int row = 0; row < h; ++row, to += toStride, from += fromStride)
        std::memcpy(to, from, bytes);
}

void TablePainter::drawcarte(int x, int y, CardNumber c) {
    Q_ASSERT(c <= DeckSize);
    if (c == 0) {
        Copy(B_back, 0, 0, CardWidth, CardHeight, x, y);
        return;
    }
    const int rank = RankOf(c);
    const int suit = SuitOf(c);
    const int glyphRow = suit <= 2 ? 0 : 1; // red glyphs for diamonds and hearts
    Copy(B_vierge, 0, 0, CardWidth, CardHeight, x, y);

    const int pipX = 13 * (suit - 1);
    auto pip = [&](Pip p) { Copy(B_fam, pipX, 0, 13, 13, x + p.x, y + p.y); };
    if (rank >= 2 && rank <= 10) {
        if (rank >= 4) {
            pip(TopLeft);
            pip(TopRight);
            pip(BottomLeft);
            pip(BottomRight);
        }
        if (rank >= 8) {
            pip(UpperLeft);
            pip(UpperRight);
            pip(LowerLeft);
            pip(LowerRight);
        }
        if (rank % 2 == 1)
            pip(Centre);
        if (rank == 2 || rank == 3 || rank == 6 || rank == 7 || rank == 10) {
            pip(TopCentre);
            pip(BottomCentre);
        }
    } else {
        // Aces take the picture row 3; Jacks, Queens and Kings rows 0..2.
        const int pictureRow = rank == 1 ? 3 : rank - 11;
        Copy(B_habit, 60 * suit - 58, 50 * pictureRow, 56, 50, x + 2, y + 29);
    }
    Copy(B_nom, 16 * (rank - 1), 16 * glyphRow, 15, 15, x + 2, y + 2);
    Copy(B_fam, pipX, 0, 13, 13, x + 3, y + 18);
}

void TablePainter::HighlightPlace(const CardPlace& place) {
    const QRect r = QRect(QPoint(place.Left, place.Top), QPoint(place.Right - 1, place.Bottom - 1))
                        .intersected(table_.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(table_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] ^= 0x00FFFFFF; // each component v becomes 255 - v
    }
}

void TablePainter::FillGreen(int left, int top, int right, int bottom) {
    const QRect r =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(table_.rect());
    if (r.isEmpty())
        return;
    const qsizetype stride = table_.bytesPerLine();
    uchar* line = table_.bits() + r.top() * stride;
    for (int y = r.top(); y <= r.bottom(); ++y, line += stride)
        std::fill_n(reinterpret_cast<QRgb*>(line) + r.left(), r.width(), TableGreen);
}

void TablePainter::ErasePlace(const CardPlace& place) {
    FillGreen(place.Left, place.Top, place.Right, place.Bottom);
}

void TablePainter::MarkDiscard(int dx, int dy) {
    Copy(B_back, 0, 0, CardWidth, CardHeight, 450 + dx, 5 + dy);
}

void TablePainter::ClearDiscardPile() {
    FillGreen(450, 5, 550, 120);
}

void TablePainter::DrawStockPile() {
    Copy(B_back, 0, 0, CardWidth, CardHeight, 8, 345);
    Copy(B_back, 0, 0, CardWidth, CardHeight, 10, 347);
}

void TablePainter::EraseStockPile() {
    FillGreen(8, 345, 70, 427);
}

void TablePainter::ClearRowArea() {
    // To the window's width - 1 and height - 1, whatever the table's size.
    const QSize window = windowSize_();
    FillGreen(75, 347, window.width() - 1, window.height() - 1);
}

void TablePainter::ClearClock() {
    // The whole area the clock text can reach, not only the width of the
    // shortest times: a deal after "10 : 07" leaves no trace of its last digit.
    FillGreen(ClockArea.left(), ClockArea.top(), ClockArea.right() + 1, ClockArea.bottom() + 1);
}

// The counter and the captions are in the table's small pixel font, on an
// opaque green ground.
void TablePainter::ShowStockCount(std::string_view text) {
    DrawTableText(table_, 10, 326, text, qRgb(0, 0, 0), TableGreen);
}

void TablePainter::WriteCaption(int x, int y, std::string_view text) {
    DrawTableText(table_, x, y, text, qRgb(0, 0, 0), TableGreen);
}

QFont TablePainter::ClockFont() const {
    if (clockFont_)
        return *clockFont_;
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(20);
    return font;
}

void TablePainter::ShowClock(std::uint16_t seconds) {
    // The clock is larger than the pixel font: 15 points (20 px) of a plain
    // sans-serif face, on an opaque green ground so a new time covers the old.
    // It is clipped to its area, which ClearClock wipes whole: the long times
    // are cut at the pyramid's edge instead of painting over its top card.
    const QFont font = ClockFont();
    QPainter painter(&table_);
    painter.setClipRect(ClockArea);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QColor::fromRgb(TableGreen));
    painter.drawText(QPoint(ClockArea.left(), ClockArea.top() + QFontMetrics(font).ascent()),
                     QString::fromStdString(FormatTime(seconds)));
}

void TablePainter::DrawIcon(int index, int x, int y) {
    Q_ASSERT(index >= 0 && index < 6);
    Copy(ImageLst, 85 * index, 0, 85, 60, x, y);
}
