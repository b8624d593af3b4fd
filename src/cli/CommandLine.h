// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The program without its window: a call with arguments computes on the
// command line, needs no display and makes no GUI object. Results, the
// usage and the version go to standard output only; errors go to standard
// error only, one line each, and then standard output stays empty.
//
//   ackermann X Y          AK(X, Y) as plain digits, as Ctrl+C copies it
//   ackermann --liste X Y  the lines as the window lists them, then the
//                          count under its caption
//   ackermann -h, --help; ackermann -v, --version
//
// X is a whole number from 0 to 10, Y one from 0 to 20, in decimal digits
// with a sign or without; anything else is a usage error, which a hint to
// --help follows. "--" ends the options. The window's own rules for its
// boxes do not hold here. A message quotes what it was given on one line,
// cut short, with control characters and bytes that are no UTF-8 as
// escapes.
//
// Output that cannot be written, or fails as standard output is closed, is
// an error that says why, also beyond the file size limit. A reader that
// leaves the pipe ends the program by SIGPIPE, as it ends other filters
// (exit status 141 in the shell); where SIGPIPE is ignored, the write fails
// as any other.

#include <array>
#include <cstddef>
#include <string_view>

// The exit codes of a call on the command line.
enum ExitCode : int {
    exitDone = 0,
    exitUnwritten = 1, // standard output could not be written
    exitUsage = 2,
    exitStackOverflow = 3,
    exitOutOfMemory = 4,
};

// What main's arguments ask for, read in one pass over them.
struct Call {
    enum Kind {
        // None at all, or only Qt's own options with their values
        // ("-platform xcb", "-display :1", "-style=Fusion"), which go to
        // the window.
        window,
        help,
        version,
        // The first option that is neither the command line's nor Qt's,
        // where the arguments are not all Qt's.
        unknownOption,
        // Only Qt's options, the last without the value it takes.
        qtOptionWithoutValue,
        // The operands, with --liste or without.
        computation,
    };
    Kind kind = computation;
    // The option that an error names.
    std::string_view option;
    bool asListing = false;
    // The first three operands, enough to name the one too many.
    std::array<std::string_view, 3> operands;
    std::size_t operandCount = 0;
};

// Reads main's arguments; allocates nothing.
Call readCall(int argc, char** argv);

// Runs a call on the command line, and returns its exit code.
int runCommandLine(const Call& call);
