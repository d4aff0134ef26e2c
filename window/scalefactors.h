#pragma once

// The scale settings of the environment, QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS ("2", "2;1" or "DP-1=1.5;HDMI-1=1"), made safe
// before Qt reads them: a factor that is not a finite number from 0.1 to 16
// would make Qt show a window of 65216 pixels, crash or never show one, so it
// is dropped; the others are rounded to whole numbers, the halves up, as the
// rounding policy does for the screens' own factors (Qt takes these as they
// are, past the policy), so that the pixel art scales evenly.

#include <QString>
#include <QStringList>
#include <optional>

struct CleanScale {
    std::optional<QString> value; // what to set the variable to; nothing: unset it
    QStringList dropped;          // the values dropped, as given
};

CleanScale cleanScaleFactor(const QString& value);
// Named entries that make no sense are dropped; an entry by position becomes
// 1 where a later entry keeps its position, and is dropped at the end.
CleanScale cleanScreenScaleFactors(const QString& value);

// Applies both to the environment, with one warning line for what was dropped.
void cleanScaleSettingsOfTheEnvironment();
