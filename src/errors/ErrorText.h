// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The words of the errors, the same in the window's error box and on the
// command line's standard error: the core reports the kind of error, and
// only this unit words it. As shown, a text ends with a full stop.

#include <string>
#include <string_view>

// What the user reads when the recursion goes too deep.
inline constexpr char stackOverflowText[] = "Stack-Überlauf";

// What the user reads when memory runs out, in a long number or elsewhere.
inline constexpr char outOfMemoryText[] = "Zu wenig Arbeitsspeicher";

// A text that the user gave, in double quotes, as it stands in a message:
// on one line, short, and harmless to a terminal. Control characters, those
// of UTF-8 (U+0080 to U+009F) included, and the characters that turn the
// direction of the text (U+202E and its kin) stand as escapes: \n, \r, \t,
// else \x and two hex digits for each of their bytes, as \x1b for ESC; so
// does each byte that is not part of a well-formed UTF-8 character. A
// backslash stands doubled, so that a typed "\x1b" never reads as an ESC.
// Beyond its first 40 characters the text is cut, and "…" after the
// closing quote says so.
std::string quotedForMessage(std::string_view text);

// The same, but whole however long: for a file's path, which the reader
// needs whole.
std::string quotedWholeForMessage(std::string_view text);

// The text of the error being handled; only inside a catch block. Allocates
// nothing.
const char* currentErrorText() noexcept;

// An error's text as shown: with a full stop at its end, never two.
std::string withFullStop(const char* text);

// Writes the text, with its full stop, to standard error. The last way to
// report an error: it allocates nothing, so it works when memory is gone and
// when the heap's state is unknown.
void writeError(const char* text) noexcept;
