// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The window program, which the command `ackermann` starts when it is asked
// for the window: the application, its window made from the layout, shown
// centred, and the event loop. The program's code never ends the loop; the
// window's close query ends the program.

#include "Ackermann.h"
#include "AddressSpace.h"
#include "Application.h"
#include "DisplayStart.h"
#include "ErrorText.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Short of the floor, Qt would fail somewhere inside, at times by
    // waiting for good: the program does not try.
    if (addressSpaceTooSmall()) {
        writeError(outOfMemoryText);
        return 1;
    }
    spareAddressSpace();
    watchDisplayOpening(argc, argv);
    TApplication application(argc, argv);
    displayOpened();
    keepOneDrawingThread();
    translateQtIntoGerman();

    TAcker Acker;
    Acker.show();
    QApplication::exec();
    return 0;
}
