// Trézelle: a patience of pairs that make 13, on a pyramid and a row.
#include <QApplication>
#include <memory>

#include "apropos.h"
#include "besttimedlg.h"
#include "lejeu.h"
#include "quitsignals.h"
#include "regles.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InstallQuitHandling(app);
    TForm1 form;
    // One idle instance of each dialog, never shown; creating the best-times
    // one reads the best-times file once at start-up.
    const auto regles = std::make_unique<TReglesDlg>(nullptr);
    const auto leJeu = std::make_unique<TLeJeuDlg>(nullptr);
    const auto bestTime = std::make_unique<TBestTimeDlg>(nullptr, false, 0);
    const auto aPropos = std::make_unique<TAProposDlg>(nullptr);
    form.show();
    return app.exec();
}
