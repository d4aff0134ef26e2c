// Writes one PNG with every card face composed as the game composes it, four
// rows by suit, then the back, the six toolbar icons, the signature, the
// window icon and the about picture. Usage: contactsheet OUT.png [SCALE]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "paint/tablepainter.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: contactsheet OUT.png [SCALE]\n");
        return 2;
    }
    const int scale = argc > 2 ? std::atoi(argv[2]) : 1;

    const int pitchX = 64, pitchY = 84, margin = 8;
    QImage sheet(margin * 2 + 13 * pitchX, margin * 2 + 4 * pitchY + 90 + 110,
                 QImage::Format_RGB32);
    sheet.fill(TableGreen);
    QPainter painter(&sheet);

    // Faces are composed on the table image, then copied out card by card.
    TablePainter table;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            table.drawCard(0, 0, static_cast<CardNumber>((suit - 1) * 13 + rank));
            painter.drawImage(margin + (rank - 1) * pitchX, margin + (suit - 1) * pitchY,
                              table.image(), 0, 0, CardWidth, CardHeight);
        }

    int x = margin;
    const int y = margin + 4 * pitchY;
    painter.drawImage(x, y, table.cardBack);
    x += pitchX;
    for (int icon = 0; icon < 6; ++icon, x += 89)
        painter.drawImage(x, y, table.toolbarIcons, 85 * icon, 0, 85, 60);
    painter.drawImage(x, y, QImage(QStringLiteral(":/art/signature.png")));
    x += 24;
    painter.drawImage(x, y, QImage(QStringLiteral(":/art/icon.png")));
    painter.drawImage(margin, y + 90, QImage(QStringLiteral(":/art/about.png")));
    painter.end();

    const QImage out = scale > 1 ? sheet.scaled(sheet.size() * scale) : sheet;
    if (!out.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
