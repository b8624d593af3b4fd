#pragma once

// The texts of errors as the user sees them.

#include <QString>

// The text of the error being handled; only inside a catch block. Allocates
// nothing.
const char* currentErrorText() noexcept;

// An error's text as shown: with a full stop at its end.
QString withFullStop(const char* text);

// Writes the text, with its full stop, to standard error. The last way to
// report an error: it allocates nothing, so it works when memory is gone and
// when the heap's state is unknown.
void writeError(const char* text) noexcept;
