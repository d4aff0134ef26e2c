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
    // TREZELLE_SEED is the number of the first deal, and the deals after it
    // follow on (the end-to-end tests know their cards).
    std::optional<DealNumber> firstDeal;
    if (qEnvironmentVariableIsSet("TREZELLE_SEED")) {
        bool whole = false;
        const qlonglong n = qEnvironmentVariable("TREZELLE_SEED").toLongLong(&whole);
        if (whole && isDealNumber(n))
            firstDeal = static_cast<DealNumber>(n);
        else
            qWarning("TREZELLE_SEED is not a deal number (1 to %u); the deals follow the clock",
                     LastDealNumber);
    }
    // Each dialog is created by the command that opens it, when it opens it.
    MainWindow form(firstDeal);
    form.show();
    return app.exec();
}
