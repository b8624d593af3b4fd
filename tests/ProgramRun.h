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
#include <cstring>
#include <initializer_list>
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

struct Limits {
    rlim_t addressSpace = RLIM_INFINITY;
    // Where standard output goes instead of a pipe, such as /dev/full.
    const char* outputFile = nullptr;
};

// The environment of the tests without a display of any kind.
inline std::vector<char*> environmentWithoutDisplay() {
    std::vector<char*> variables;
    for (char** v = environ; *v; ++v) {
        const std::string_view variable = *v;
        if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=") &&
            !variable.starts_with("QT_QPA_PLATFORM="))
            variables.push_back(*v);
    }
    variables.push_back(nullptr);
    return variables;
}

[[noreturn]] inline void becomeTheProgram(const std::vector<std::string>& arguments,
                                          const Limits& limits, int out, int err) {
    if (limits.outputFile)
        out = open(limits.outputFile, O_WRONLY);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    const rlimit space{limits.addressSpace, limits.addressSpace};
    setrlimit(RLIMIT_AS, &space);
    std::vector<char*> argv;
    for (const char* word : programCommand)
        argv.push_back(const_cast<char*>(word));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execve(argv[0], argv.data(), environmentWithoutDisplay().data());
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
