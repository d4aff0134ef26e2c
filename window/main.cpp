// Trézelle: a patience of pairs that make 13, on a pyramid and a row.
#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "window/mainwindow.h"
#include "window/quitsignals.h"

namespace {

// Qt takes QT_SCALE_FACTOR and the factors of QT_SCREEN_SCALE_FACTORS ("1.5",
// "2;1" or "DP-1=1.5;HDMI-1=1") as they are given, past the rounding policy:
// round them to whole numbers too, the halves up, as the policy does.
void roundScaleFactorsOfTheEnvironment() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        QStringList entries = qEnvironmentVariable(name).split(u';');
        for (QString& entry : entries) {
            const qsizetype value = entry.lastIndexOf(u'=') + 1;
            bool ok = false;
            const double factor = entry.mid(value).toDouble(&ok);
            if (ok && factor > 0)
                entry = entry.left(value) + QString::number(std::max(1.0, std::round(factor)));
        }
        qputenv(name, entries.join(u';').toLocal8Bit());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The table is pixel art: on a scaled screen it is drawn at a whole factor
    // (1.5 rounds to 2), so every card border stays one even line.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    roundScaleFactorsOfTheEnvironment();
    QApplication app(argc, argv);
    installQuitHandling(app);
    // TREZELLE_SEED gives reproducible deals (the end-to-end test knows its cards).
    std::unique_ptr<RandomSource> random;
    bool seeded = false;
    const uint seed = qEnvironmentVariable("TREZELLE_SEED").toUInt(&seeded);
    if (seeded)
        random = std::make_unique<ClockSeededRandom>(seed);
    // Each dialog is created by the command that opens it, when it opens it.
    MainWindow form(std::move(random));
    form.show();
    return app.exec();
}
