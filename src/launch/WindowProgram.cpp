// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowProgram.h"

#include "ErrorText.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

int cannotStart(const std::string& reason) {
    writeError(("Kann das Fenster nicht starten: " + reason).c_str());
    return 1;
}

} // namespace

int startWindowProgram(char** argv) {
    const std::optional<std::string> self = runningProgram();
    if (!self)
        return cannotStart("der Ort dieses Programms ist unbekannt");
    const std::string window = self->substr(0, self->rfind('/') + 1) + ACKERMANN_WINDOW_PROGRAM;
    ::execv(window.c_str(), argv);
    return cannotStart(quotedWholeForMessage(window) + ": " + std::strerror(errno));
}
