/*
 * Text from the environment is parsed into a CleanScale and written back from it. Both parsers
 * leave the judging of a number to roundedFactor and touch no variable themselves; the last
 * function reads each set variable, picks its parser and stores or unsets the result.
 */
#include "window/scalefactors.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

// The factor as the variable should give it, rounded; nothing when it makes
// no sense.
std::optional<QString> roundedFactor(const QString& text) {
    bool ok = false;
    const double factor = text.toDouble(&ok);
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!ok || !std::isfinite(factor) || factor < 0.1 || factor > 16)
        return std::nullopt;
    // Factors below 0.5 round to 0, so the floor lifts them to 1: 0.3 gives 1, 2.5 gives 3.
    return QString::number(std::max(1.0, std::round(factor)));
}

} // namespace

CleanScale cleanScaleFactor(const QString& value) {
    if (value.trimmed().isEmpty())
        return {};
    if (std::optional<QString> factor = roundedFactor(value))
        return {factor, {}};
    return {std::nullopt, {value}};
}

CleanScale cleanScreenScaleFactors(const QString& value) {
    CleanScale clean;
    QStringList entries;
    qsizetype kept = 0; // entries up to here are not placeholders
    for (const QString& entry : value.split(u';')) {
        const qsizetype equals = entry.lastIndexOf(u'=');
        // Without an equals sign the index is -1, so mid(0) takes the whole entry and left(0) adds
        // no name.
        const std::optional<QString> factor = roundedFactor(entry.mid(equals + 1));
        if (factor) {
            entries << entry.left(equals + 1) + *factor;
            kept = entries.size();
            continue;
        }
        if (!entry.trimmed().isEmpty())
            clean.dropped << entry;
        // The screens after one given by position keep their positions.
        if (equals < 0)
            entries << QStringLiteral("1");
    }
    // Cuts placeholders after the last good factor: "2;x;3" stays "2;1;3", but "2;x" becomes "2".
    entries.resize(kept);
    if (!entries.isEmpty())
        clean.value = entries.join(u';');
    return clean;
}

void cleanScaleSettingsOfTheEnvironment() {
    QStringList dropped;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        const QString value = qEnvironmentVariable(name);
        const bool screens = qstrcmp(name, "QT_SCREEN_SCALE_FACTORS") == 0;
        const CleanScale clean = screens ? cleanScreenScaleFactors(value) : cleanScaleFactor(value);
        for (const QString& entry : clean.dropped)
            dropped << QStringLiteral("%1=%2").arg(QLatin1String(name), entry);
        // Blank text yields neither value nor dropped entry, so the variable is unset without a
        // warning.
        if (clean.value)
            qputenv(name, clean.value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    if (!dropped.isEmpty())
        qWarning("scale: ignored %s (a scale factor is a number from 0.1 to 16)",
                 qPrintable(dropped.join(QStringLiteral(", "))));
}
