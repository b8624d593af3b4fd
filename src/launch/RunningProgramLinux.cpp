// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowProgram.h"

#include <climits>

#include <unistd.h>

// Linux names the file of every process in /proc.
std::optional<std::string> runningProgram() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || std::size_t(length) == sizeof path)
        return {};
    return std::string(path, std::size_t(length));
}
