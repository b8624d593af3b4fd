// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The command `ackermann`: with arguments of its own it computes on the
// command line, in this process, which loads nothing of Qt; without them, or
// with Qt's options alone, it becomes the window program, which lies at a
// fixed place relative to this one, with the same arguments.

#include "CommandLine.h"
#include "WindowProgram.h"

int main(int argc, char** argv) {
    const Call call = readCall(argc, argv);
    if (call.kind == Call::window)
        return startWindowProgram(argv);
    return runCommandLine(call);
}
