#pragma once

class QApplication;

// The program entry: creates the main window, TDM, the manual window and
// TDM2 in that order, each completely, then runs the event loop until the
// main window closes. Returns the exit code.
int Ovirant(QApplication& app);
