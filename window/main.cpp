// Trézelle: a patience of pairs that make 13, on a pyramid and a row.
#include <QApplication>

#include "tform1.h"

int main(int argc, char* argv[]) {
    // The table is pixel art: on a scaled screen it is drawn at a whole factor
    // (1.5 rounds to 2), so every card border stays one even line.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    // Each dialog is created by the command that opens it, when it opens it.
    TForm1 form;
    form.show();
    return app.exec();
}
