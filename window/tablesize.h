#pragma once

// How large the table is shown (the menu Affichage), and the game's settings
// file that keeps the choice between runs.

#include <QString>
#include <optional>

enum class TableSize {
    Normal, // the table at its own size, each table pixel one pixel
    Double,
    Triple,
    FitWindow, // the largest whole factor that fits the window
};

// The whole factor of a fixed size; nothing for FitWindow.
std::optional<int> fixedFactor(TableSize size);
// The fixed size of a factor, from 1 to 3.
TableSize sizeOfFactor(int factor);
// The whole factor at which the table fits `room` (at least 1).
int fittingFactor(int roomWidth, int roomHeight);

// The settings file: trezelle/trezelle.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in QSettings' INI format.
QString settingsFileName();

// The size kept in `file`. A missing file, one that is not a small regular
// file, one that QSettings cannot read, or a value this program never writes
// gives Normal; the file is not touched.
TableSize loadTableSize(const QString& file);
// Keeps `size` in `file`; the reason when it could not be kept. A file that
// is there but could not be read as settings is left as it is.
std::optional<QString> saveTableSize(const QString& file, TableSize size);
