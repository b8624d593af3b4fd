// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowProgram.h"

// Where the system does not name the running program's file, argv[0] and
// PATH would only guess it: the window is not started at all.
std::optional<std::string> runningProgram() {
    return {};
}
