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

#include <cstddef>

namespace {

// What the window, AK(4, 2) and the end need under `ulimit -v`, most of it
// the shared libraries' mappings, measured with Debian 12's Qt and an
// accessibility bus, and a margin for other versions, themes and fonts.
// The measurement stands in docs/benchmark.md.
constexpr std::size_t addressSpaceFloor = std::size_t{112} << 20;

// Every thread that Qt starts (the X event reader, D-Bus, the drawing pool)
// runs no deep code. Left to the default, each would take the stack limit as
// its size, so that a large stack limit would use up the address space.
constexpr std::size_t qtThreadStack = 1024 * 1024;

} // namespace

int main(int argc, char** argv) {
    // Short of the floor, Qt would fail somewhere inside, at times by
    // waiting for good: the program does not try.
    if (addressSpaceBelow(addressSpaceFloor)) {
        writeError(outOfMemoryText);
        return 1;
    }
    spareAddressSpace(qtThreadStack);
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
