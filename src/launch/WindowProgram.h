// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The window lives in a program of its own, so that a call on the command
// line loads none of its libraries. It is found beside this program, at the
// path that the build gives relative to this program's folder, the same in
// the build tree and wherever a prefix install is moved; or, where the
// build fixed the prefix, at its absolute path there. Never through PATH or
// the working directory, which could hold another program of that name.

#include <optional>
#include <string>

// The file of the running program, as the system knows it; none where the
// system cannot tell.
std::optional<std::string> runningProgram();

// Replaces this process with the window program, given argv unchanged.
// Returns only when that fails, with exit code 1, having said why.
int startWindowProgram(char** argv);
