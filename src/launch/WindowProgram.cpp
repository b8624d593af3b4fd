// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowProgram.h"

#include "ErrorText.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace {

int cannotStart(const std::string& reason) {
    writeError(("Kann das Fenster nicht starten: " + reason).c_str());
    return 1;
}

// The window program's file: at the path that the build gave, if that is
// absolute, or else at that path relative to this program's folder; none
// where the system does not name this program's file.
std::optional<std::string> windowProgram() {
    constexpr std::string_view path = ACKERMANN_WINDOW_PROGRAM;
    if (path.starts_with('/'))
        return std::string(path);
    const std::optional<std::string> self = runningProgram();
    if (!self)
        return {};
    return self->substr(0, self->rfind('/') + 1) + std::string(path);
}

} // namespace

int startWindowProgram(char** argv) {
    const std::optional<std::string> window = windowProgram();
    if (!window)
        return cannotStart("der Ort dieses Programms ist unbekannt");
    ::execv(window->c_str(), argv);
    return cannotStart(quotedWholeForMessage(*window) + ": " + std::strerror(errno));
}
