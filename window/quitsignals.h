#pragma once

// Ending the program from outside: SIGTERM (a desktop logging out), SIGHUP (its
// terminal closed) and SIGINT (Ctrl+C), and the session manager's request to
// save. Each closes the open dialogs as their close box would, so that an open
// best-times dialog runs its close step and a won time is saved; the signals
// then quit the program normally.

class QApplication;

// Installs the handlers; call once, after the application object exists.
void installQuitHandling(QApplication& app);

// Whether a signal is ending the program: the window then closes without
// asking or telling anything, as no one may be there to answer.
bool quitAskedBySignal();
