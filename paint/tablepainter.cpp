#include "paint/tablepainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "art/artpicture.h"
#include "game/clock.h"
#include "paint/tablefont.h"
#include "paint/textfit.h"

namespace {

// How the art sheets are laid out: the suit symbols side by side; the rank
// glyphs Ace to King in cells one pixel apart, red above black; the pictures
// in a column per suit (two pixels in) and a row per rank, Jack, Queen, King,
// then the Ace; the toolbar icons side by side.
constexpr QSize SuitSheetSize{4 * SuitSymbolSize, SuitSymbolSize};
constexpr int RankCell = RankGlyphSize + 1;
constexpr QSize RankSheetSize{13 * RankCell - 1, 2 * RankCell - 1};
constexpr int PictureCellWidth = CardWidth, PictureCellLeft = 2;
constexpr QSize PictureSheetSize{4 * PictureCellWidth, 4 * PictureHeight};
constexpr QSize ToolbarSheetSize{6 * IconWidth, IconHeight};

} // namespace

TablePainter::TablePainter()
    : cardBack(artPicture(QStringLiteral("card_back"), {CardWidth, CardHeight})),
      blankFace(artPicture(QStringLiteral("blank_face"), {CardWidth, CardHeight})),
      suitSymbols(artPicture(QStringLiteral("suits"), SuitSheetSize)),
      rankGlyphs(artPicture(QStringLiteral("ranks"), RankSheetSize)),
      pictures(artPicture(QStringLiteral("pictures"), PictureSheetSize)),
      toolbarIcons(artPicture(QStringLiteral("toolbar"), ToolbarSheetSize)),
      table_(Width, Height, QImage::Format_RGB32),
      windowSize_([] { return QSize(WindowOuterWidth, WindowOuterHeight); }) {
    table_.fill(TableGreen);
}

void TablePainter::fillTable() {
    table_.fill(TableGreen);
    changed(table_.rect());
}

QRegion TablePainter::takeChangedRegion() {
    // The rectangles overlap a lot (a repaint lays every card over those
    // above it). Joining them one by one into a QRegion costs more than the
    // painting; instead the table is cut into bands at every top and bottom
    // edge, and each band's covered spans, top to bottom and left to right,
    // make the region at once.
    std::vector<QRect> rects;
    std::vector<int> edges;
    for (const QRect& rect : changed_) {
        const QRect r = rect.intersected(table_.rect());
        if (r.isEmpty())
            continue;
        rects.push_back(r);
        edges.push_back(r.top());
        edges.push_back(r.bottom() + 1);
    }
    changed_.clear();
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // A band whose spans are those of the band just above it extends that
    // band, as QRegion keeps its rectangles.
    std::vector<QRect> bands;
    std::vector<std::pair<int, int>> spans, above;
    std::size_t aboveFirst = 0;
    int aboveBottom = -1;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1];
        spans.clear();
        for (const QRect& r : rects)
            if (r.top() <= top && r.bottom() + 1 >= bottom)
                spans.emplace_back(r.left(), r.right() + 1);
        std::sort(spans.begin(), spans.end());
        // Overlapping or touching spans make one.
        std::size_t merged = 0;
        for (std::size_t s = 0; s < spans.size(); ++s) {
            if (merged > 0 && spans[s].first <= spans[merged - 1].second)
                spans[merged - 1].second = std::max(spans[merged - 1].second, spans[s].second);
            else
                spans[merged++] = spans[s];
        }
        spans.resize(merged);
        if (spans.empty())
            continue;
        if (aboveBottom == top && spans == above) {
            for (std::size_t k = aboveFirst; k < bands.size(); ++k)
                bands[k].setBottom(bottom - 1);
        } else {
            aboveFirst = bands.size();
            for (const auto& [left, right] : spans)
                bands.emplace_back(left, top, right - left, bottom - top);
            above = spans;
        }
        aboveBottom = bottom;
    }
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

void TablePainter::copy(const QImage& sheet, int sx, int sy, int w, int h, int dx, int dy) {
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

void TablePainter::drawCard(int x, int y, CardNumber c) {
    Q_ASSERT(c <= DeckSize);
    changed(QRect(x, y, CardWidth, CardHeight));
    if (c == 0) {
        copy(cardBack, 0, 0, CardWidth, CardHeight, x, y);
        return;
    }
    const int rank = rankOf(c);
    const int suit = suitOf(c);
    const int glyphRow = suit <= 2 ? 0 : 1; // red glyphs for diamonds and hearts
    copy(blankFace, 0, 0, CardWidth, CardHeight, x, y);

    const int pipX = SuitSymbolSize * (suit - 1);
    auto pip = [&](TablePoint p) {
        copy(suitSymbols, pipX, 0, SuitSymbolSize, SuitSymbolSize, x + p.x, y + p.y);
    };
    if (rank >= 2 && rank <= 10) {
        if (rank >= 4) {
            pip(PipTopLeft);
            pip(PipTopRight);
            pip(PipBottomLeft);
            pip(PipBottomRight);
        }
        if (rank >= 8) {
            pip(PipUpperLeft);
            pip(PipUpperRight);
            pip(PipLowerLeft);
            pip(PipLowerRight);
        }
        if (rank % 2 == 1)
            pip(PipCentre);
        if (rank == 2 || rank == 3 || rank == 6 || rank == 7 || rank == 10) {
            pip(PipTopCentre);
            pip(PipBottomCentre);
        }
    } else {
        // Aces take the picture row 3; Jacks, Queens and Kings rows 0..2.
        const int pictureRow = rank == 1 ? 3 : rank - 11;
        copy(pictures, PictureCellWidth * (suit - 1) + PictureCellLeft, PictureHeight * pictureRow,
             PictureWidth, PictureHeight, x + PictureAt.x, y + PictureAt.y);
    }
    copy(rankGlyphs, RankCell * (rank - 1), RankCell * glyphRow, RankGlyphSize, RankGlyphSize,
         x + CornerRank.x, y + CornerRank.y);
    copy(suitSymbols, pipX, 0, SuitSymbolSize, SuitSymbolSize, x + CornerSuit.x, y + CornerSuit.y);
}

void TablePainter::highlightPlace(const CardPlace& place) {
    const QRect r = QRect(QPoint(place.left, place.top), QPoint(place.right - 1, place.bottom - 1))
                        .intersected(table_.rect());
    changed(r);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(table_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] ^= 0x00FFFFFF; // each component v becomes 255 - v
    }
}

void TablePainter::fillGreen(int left, int top, int right, int bottom) {
    const QRect r =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(table_.rect());
    if (r.isEmpty())
        return;
    changed(r);
    const qsizetype stride = table_.bytesPerLine();
    uchar* line = table_.bits() + r.top() * stride;
    for (int y = r.top(); y <= r.bottom(); ++y, line += stride)
        std::fill_n(reinterpret_cast<QRgb*>(line) + r.left(), r.width(), TableGreen);
}

void TablePainter::erasePlace(const CardPlace& place) {
    fillGreen(place.left, place.top, place.right, place.bottom);
}

void TablePainter::markDiscard(int dx, int dy) {
    drawCard(DiscardOrigin.x + dx, DiscardOrigin.y + dy, 0);
}

void TablePainter::clearDiscardPile() {
    fillGreen(DiscardArea.left, DiscardArea.top, DiscardArea.right, DiscardArea.bottom);
}

void TablePainter::drawStockPile() {
    drawCard(StockLower.x, StockLower.y, 0);
    drawCard(StockUpper.x, StockUpper.y, 0);
}

void TablePainter::eraseStockPile() {
    fillGreen(StockArea.left, StockArea.top, StockArea.right, StockArea.bottom);
}

void TablePainter::clearRowArea() {
    // To the window's width - 1 and height - 1, whatever the table's size.
    const QSize window = windowSize_();
    fillGreen(RowAreaLeft, RowTop, window.width() - 1, window.height() - 1);
}

void TablePainter::clearClock() {
    // The whole area the clock text can reach, not only the width of the
    // shortest times: a deal after "10 : 07" leaves no trace of its last digit.
    fillGreen(ClockArea.left, ClockArea.top, ClockArea.right, ClockArea.bottom);
}

// The counter and the captions are in the table's small pixel font, on an
// opaque green ground.
void TablePainter::showStockCount(int cards, bool overOldCount) {
    // After a draw or an undone draw two spaces follow the count, so a count
    // that grows shorter leaves nothing of the longer one behind it.
    const std::string text = std::to_string(cards) + (overOldCount ? " cartes  " : " cartes");
    writeCaption(StockCountAt.x, StockCountAt.y, text);
}

void TablePainter::showCaption(ToolbarIcon icon) {
    const Caption& place = icon == DealIcon   ? DealCaption
                           : icon == UndoIcon ? UndoCaption
                                              : QuitCaption;
    const char* text = icon == DealIcon ? "Donne" : icon == UndoIcon ? "Annuler" : "Quitter";
    writeCaption(place.at.x, place.at.y, text);
}

void TablePainter::writeCaption(int x, int y, std::string_view text) {
    const int width = drawTableText(table_, x, y, text, qRgb(0, 0, 0), TableGreen);
    changed(QRect(x, y, width, TableTextHeight));
}

// The clock is the one text of the table in a system face rather than the
// table's pixel font. The pixel font is drawn for the small captions, 13 px to
// a line; the clock was designed at 15 points (20 px) in the plain sans-serif
// face of the dialogs, the face in which the best times show the same clock
// text, and a pixel font twice as tall would be new art to keep in step with
// every face. It is drawn into the table picture at 1:1 like the rest, so on a
// scaled screen it is enlarged in the same whole pixel blocks.
QFont TablePainter::clockFont() const {
    if (clockFont_)
        return *clockFont_;
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(20);
    return font;
}

QFont TablePainter::clockFont(std::uint16_t seconds) const {
    return fittedFont(clockFont(), QString::fromStdString(clockText(seconds)), ClockArea.width(),
                      MinClockPixelSize);
}

void TablePainter::showClock(std::uint16_t seconds) {
    // On an opaque green ground so a new time covers the old. The long times
    // ("1092 : 15", and from "100 : 00" on in the wider stand-in face) would
    // run past the area into the pyramid's top card: they take the largest
    // smaller size that keeps every glyph whole inside the area. The clip
    // stays as a guard for the pyramid.
    const QFont font = clockFont(seconds);
    QPainter painter(&table_);
    const QRect area = toQRect(ClockArea);
    changed(area);
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QColor::fromRgb(TableGreen));
    painter.drawText(QPoint(area.left(), area.top() + QFontMetrics(font).ascent()),
                     QString::fromStdString(clockText(seconds)));
}

void TablePainter::drawIcon(int index, int x, int y) {
    Q_ASSERT(index >= 0 && index < 6);
    changed(QRect(x, y, IconWidth, IconHeight));
    copy(toolbarIcons, IconWidth * index, 0, IconWidth, IconHeight, x, y);
}
