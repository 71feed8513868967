// layout/devices/HandCursor.h
// The pointing-hand cursor shown over links, made once for the whole program.
#pragma once

#include <QCursor>

// A copy of the program's hand cursor (16 x 16, hot spot at the finger tip); made on first use
// on the GUI thread and kept for the life of the program.
QCursor HandCursor();
// How many times the cursor was built (once at most).
int HandCursorBuildCount();
