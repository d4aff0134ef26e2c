#pragma once

#include <QFont>
#include <QString>

#include "dialogs/fixeddialog.h"

// The font in `family` as the dialogs would take it: the designed Liberation
// Sans as it is, any other face as a stand-in, narrowed. Tests lay a dialog
// out in each face to see that its texts fit in both.
inline QFont inDialogFamily(QFont font, const QString& family) {
    font.setFamilies({family});
    if (family != "Liberation Sans")
        font.setStretch(StandInStretch);
    return font;
}
