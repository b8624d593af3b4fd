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
#include "Stacks.h"

#include <QApplication>

#include <cstddef>
#include <string>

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

// The stack that the window needs on its one thread, where AK recurses: the
// room that the evaluator keeps free below its deepest frame (at least 128
// KiB, stacks::headroom), and Qt's event handling above it. With Debian
// 12's Qt every input that has a result got it from 148 KiB on; the rest is
// a margin for other versions, styles and input methods. The measurement
// stands in docs/benchmark.md.
constexpr std::size_t stackFloor = 256 * 1024;

std::string stackTooSmall(std::size_t limit) {
    return "Zu wenig Stack für das Fenster: Die Grenze (ulimit -s) ist " +
           std::to_string(limit / 1024) + " KiB, es braucht mindestens " +
           std::to_string(stackFloor / 1024) + " KiB";
}

} // namespace

int main(int argc, char** argv) {
    // Short of the floor, Qt would fail somewhere inside, at times by
    // waiting for good: the program does not try.
    if (addressSpaceBelow(addressSpaceFloor)) {
        writeError(outOfMemoryText);
        return 1;
    }
    // On a smaller stack even AK(0, 0) may end with "Stack-Überlauf.", or
    // Qt's start with SIGSEGV.
    if (const std::size_t limit = stacks::mainThreadLimit(); limit != 0 && limit < stackFloor) {
        writeError(stackTooSmall(limit).c_str());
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
