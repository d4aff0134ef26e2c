/*
 * Holds back Qt's messages while the application object is created, then either replays them or
 * turns a fatal one into a single line on stderr and exit status 2. watch() collects the messages
 * in the list behind held(), and displayFound() empties it once the former handler is back.
 */
#include "window/displaycheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;

// A copy of what is replayed, as the context's pointers need not outlive the handler's call; the
// source position is dropped.
struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};
// Qt's platform messages while the application object is being made; shown
// after all when a display was found.
QList<Held>& held() {
    static QList<Held> messages;
    return messages;
}

// The display the platform tried, as the player set it, and what to do.
QString noDisplayLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // One arg() call fills all the places, so a "%2" inside a variable's value is not replaced in
    // its turn.
    const auto line = [](const QString& display, const char* variable, const char* example) {
        return QStringLiteral("trezelle : impossible d'ouvrir l'écran %1 ; lancez le jeu dans "
                              "une session graphique, ou nommez l'écran dans %2 (par exemple "
                              "%2=%3 trezelle).")
            .arg(display, QLatin1String(variable), QLatin1String(example));
    };
    // An empty variable is reported like an unset one.
    const auto named = [](const char* variable) {
        const QByteArray value = qgetenv(variable);
        return value.isEmpty()
                   ? QStringLiteral("(%1 n'est pas défini)").arg(QLatin1String(variable))
                   : QStringLiteral("« %1 »").arg(QString::fromLocal8Bit(value));
    };
    // Only the start is compared, as the value may go on: "wayland-egl" or "wayland;xcb" count as
    // Wayland. Unset and "xcb" both end at the X line below.
    if (platform.startsWith("wayland"))
        return line(QStringLiteral("Wayland ") + named("WAYLAND_DISPLAY"), "WAYLAND_DISPLAY",
                    "wayland-0");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return line(QStringLiteral("de la plateforme « %1 »").arg(QString::fromLocal8Bit(platform)),
                    "QT_QPA_PLATFORM", "xcb");
    return line(QStringLiteral("X ") + named("DISPLAY"), "DISPLAY", ":0");
}

void watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayLine().toLocal8Bit().constData());
        std::fflush(stderr);
        // Returning would let Qt abort. _Exit() runs no destructors or exit handlers on the
        // half-made application, and need not flush streams, hence the flush before it.
        std::_Exit(2);
    }
    held().append({type, QByteArray(context.category), text});
}

} // namespace

void watchForNoDisplay() {
    previous = qInstallMessageHandler(watch);
}

void displayFound() {
    // Must come before the loop: with watch() still installed, each replayed message would be
    // appended to the list being read.
    qInstallMessageHandler(previous);
    for (const Held& message : held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    held().clear();
}
