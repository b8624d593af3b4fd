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
// with control characters as escapes.
//
// Output that cannot be written, or fails as standard output is closed, is
// an error that says why, also beyond the file size limit. A reader that
// leaves the pipe ends the program by SIGPIPE, as it ends other filters
// (exit status 141 in the shell); where SIGPIPE is ignored, the write fails
// as any other.

// The exit codes of a call on the command line.
enum ExitCode : int {
    exitDone = 0,
    exitUnwritten = 1, // standard output could not be written
    exitUsage = 2,
    exitStackOverflow = 3,
    exitOutOfMemory = 4,
};

// Whether main's arguments ask for the window: none at all, or only Qt's own
// options with their values ("-platform xcb", "-display :1",
// "-style=Fusion"), which go to the window.
bool asksForTheWindow(int argc, char** argv);

// Runs the call that main's arguments make, and returns its exit code.
int runCommandLine(int argc, char** argv);
