// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// Runs a command and prints its peak resident memory in KiB. The system
// counts a child's memory from its fork on, so a large starter, as Python,
// would count itself; this one is small.
//
// Usage: peak_memory COMMAND [ARGUMENT...]

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: peak_memory COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror("peak_memory");
        return 2;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
