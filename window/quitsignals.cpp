#include "window/quitsignals.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of a socket pair: the signal handler may only do
// async-signal-safe things, so it writes the signal's number there and the
// event loop reads it like any other input.
int signalWriteFd = -1;
bool signalQuit = false;

void onSignal(int signo) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signo);
    // A full socket means a quit is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
    errno = savedErrno;
}

// Closes the modal dialogs, the innermost first, through their close step.
// Returns false when one refuses to close.
bool closeDialogs() {
    QWidget* previous = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == previous || !modal->close())
            return false;
        previous = modal;
    }
    return true;
}

} // namespace

bool quitAskedBySignal() {
    return signalQuit;
}

void installQuitHandling(QApplication& app) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    signalWriteFd = fds[1];

    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd = fds[0]] {
        char bytes[16];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
        // Dialogs first, so that a best-times dialog saves while the program
        // still runs; then every window, then the program.
        signalQuit = true;
        closeDialogs();
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signo, &action, nullptr);

    // The session is ending: the open dialog saves what it holds by closing, but
    // the program stays, as the session manager may cancel the logout; it ends
    // the program itself when it goes on.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { closeDialogs(); });
}
