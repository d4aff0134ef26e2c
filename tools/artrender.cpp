// artrender: turns the text sources of the pixel art into PNG files.
//   artrender SOURCE OUTPUT.png [SOURCE OUTPUT.png ...]
// A SOURCE ending in .sheet is rendered as a sheet, anything else as one grid part
// (handy for looking at a part on its own).
#include "tools/artsource.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fprintf(stderr, "usage: %s SOURCE OUTPUT.png [SOURCE OUTPUT.png ...]\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const QString output = QString::fromLocal8Bit(argv[i + 1]);
        try {
            const QImage image = source.endsWith(QLatin1String(".sheet"))
                                     ? artsource::renderSheet(source)
                                     : artsource::renderPart(source);
            if (!image.save(output, "PNG")) {
                std::fprintf(stderr, "%s: cannot write\n", qPrintable(output));
                status = 1;
            }
        } catch (const artsource::ArtError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    return status;
}
