#pragma once

// Starting without a display: instead of Qt's four lines and an abort (a core
// dump), one line that names the display tried and what to do, and exit
// status 2.

// Watches the messages Qt gives while the application object is created;
// call just before creating it, and displayFound() just after.
void watchForNoDisplay();
// The application object exists: Qt's messages go their usual way again, the
// ones held back included.
void displayFound();
