// Trézelle: a patience of pairs that make 13, on a pyramid and a row.
#include "window/displaycheck.h"
#include "window/mainwindow.h"
#include "window/quitsignals.h"
#include "window/scalefactors.h"
#include <QApplication>

int main(int argc, char* argv[]) {
    // The table is pixel art: on a scaled screen it is drawn at a whole factor
    // (1.5 rounds to 2), so every card border stays one even line.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The factors set by hand are rounded the same way; absurd ones are dropped.
    cleanScaleSettingsOfTheEnvironment();
    // Without a display, one line and status 2, not Qt's abort.
    watchForNoDisplay();
    QApplication app(argc, argv);
    displayFound();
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
