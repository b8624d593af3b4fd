// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The built program run as a user runs it: without a display, with its
// arguments, reading what it writes to both outputs and its exit code. In a
// cross build the program runs under the same emulator as the test, since
// the system cannot start it by itself.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace program_run {

// The emulator's words, if any, then the program's file.
inline constexpr std::initializer_list<const char*> programCommand = {ACKERMANN_PROGRAM_COMMAND};

struct Outcome {
    int exitCode;
    std::string standardOutput, standardError;

    friend bool operator==(const Outcome&, const Outcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
        const std::string shown = o.standardOutput.size() > 80
                                      ? o.standardOutput.substr(0, 80) + "..."
                                      : o.standardOutput;
        return out << "exit " << o.exitCode << ", stdout \"" << shown << "\", stderr \""
                   << o.standardError << '"';
    }
};

// Where standard output goes instead of a pipe that the test reads.
enum class Output {
    pipe,
    // a file that is there, outputFile: a device such as /dev/full
    file,
    // a new file without a name in the folder outputFile, which no other
    // run meets, side by side or of another user
    unnamedFile,
    // none: the descriptor is closed, as by >&-
    closed,
    // a pipe whose reader has gone, with SIGPIPE ignored or left as it is
    brokenPipeSignalIgnored,
    brokenPipe,
};

// What a run sets apart from a plain one: the system's limits, where its
// output goes, its environment and its file.
struct Limits {
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t fileSize = RLIM_INFINITY;
    // The test's own where none is given.
    std::optional<rlim_t> stack = {};
    Output output = Output::pipe;
    const char* outputFile = nullptr;
    // Variables set in place of the test's own, as "LD_DEBUG=files".
    std::vector<std::string> environment = {};
    // The program's file in place of the built one, as a link to it.
    const char* program = nullptr;
    const char* workingDirectory = nullptr;
};

// Whether the variable, "NAME=value", is one of those named, "NAME=".
inline bool isOneOf(std::string_view variable, const std::vector<std::string_view>& names) {
    for (const std::string_view name : names)
        if (variable.starts_with(name))
            return true;
    return false;
}

// The environment of the tests without a display of any kind, and with the
// variables given in place of the test's own.
inline std::vector<char*> environmentWithoutDisplay(const std::vector<std::string>& more) {
    std::vector<std::string_view> left = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
    for (const std::string& variable : more)
        left.push_back(std::string_view(variable).substr(0, variable.find('=') + 1));
    std::vector<char*> variables;
    for (char** v = environ; *v; ++v)
        if (!isOneOf(*v, left))
            variables.push_back(*v);
    for (const std::string& variable : more)
        variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);
    return variables;
}

// An output that does not open ends the run, so that the program does not
// write to the test's own instead.
inline void useAsOutput(int file) {
    if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
        _exit(126);
}

// Standard output as the limits want it, in place of the test's pipe.
inline void setUpOutput(const Limits& limits, int pipe) {
    switch (limits.output) {
    case Output::pipe:
        dup2(pipe, STDOUT_FILENO);
        return;
    case Output::file:
        useAsOutput(open(limits.outputFile, O_WRONLY));
        return;
    case Output::unnamedFile:
        useAsOutput(open(limits.outputFile, O_TMPFILE | O_WRONLY, 0600));
        return;
    case Output::closed:
        close(STDOUT_FILENO);
        return;
    case Output::brokenPipeSignalIgnored:
    case Output::brokenPipe:
        int broken[2];
        if (::pipe(broken) != 0)
            _exit(126);
        close(broken[0]);
        dup2(broken[1], STDOUT_FILENO);
        std::signal(SIGPIPE, limits.output == Output::brokenPipe ? SIG_DFL : SIG_IGN);
        return;
    }
}

[[noreturn]] inline void becomeTheProgram(const std::vector<std::string>& arguments,
                                          const Limits& limits, int out, int err) {
    dup2(err, STDERR_FILENO);
    setUpOutput(limits, out);
    const rlimit space{limits.addressSpace, limits.addressSpace};
    setrlimit(RLIMIT_AS, &space);
    const rlimit fileSize{limits.fileSize, limits.fileSize};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    if (limits.stack) {
        const rlimit stack{*limits.stack, *limits.stack};
        setrlimit(RLIMIT_STACK, &stack);
    }
    if (limits.workingDirectory && chdir(limits.workingDirectory) != 0)
        _exit(126);
    std::vector<char*> argv;
    for (const char* word : programCommand)
        argv.push_back(const_cast<char*>(word));
    if (limits.program)
        argv.back() = const_cast<char*>(limits.program);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), environmentWithoutDisplay(limits.environment).data());
    _exit(126);
}

// Reads both pipes to their end at once, so that neither fills up while the
// program waits to write to it.
inline void readBoth(int out, int err, Outcome& outcome) {
    std::array<pollfd, 2> pipes{pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
    std::array<std::string*, 2> texts{&outcome.standardOutput, &outcome.standardError};
    int open = 2;
    while (open > 0) {
        if (poll(pipes.data(), pipes.size(), -1) < 0 && errno != EINTR)
            return;
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t read = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (read > 0) {
                texts[i]->append(buffer, std::size_t(read));
                continue;
            }
            close(pipes[i].fd);
            pipes[i].fd = -1;
            --open;
        }
    }
}

inline Outcome run(const std::vector<std::string>& arguments, const Limits& limits = {}) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {-1, "", std::strerror(errno)};
    const pid_t child = fork();
    if (child == 0)
        becomeTheProgram(arguments, limits, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    Outcome outcome{-1, "", ""};
    readBoth(out[0], err[0], outcome);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

} // namespace program_run
