/*
 * Finds the text for the error being handled and ends error texts with a full stop where they lack
 * one.
 */
#include "ErrorText.h"

#include "LangZahlRechnen.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace {

bool endsWithFullStop(const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '.';
}

} // namespace

const char* currentErrorText() noexcept {
    try {
        // Outside a catch block this would end the program.
        throw;
    } catch (const std::bad_alloc&) {
        return outOfMemoryText;
    } catch (const std::exception& error) {
        // The text belongs to the error object, so use it before the catch block ends.
        return error.what();
    } catch (...) {
        return "Unbekannter Fehler";
    }
}

QString withFullStop(const char* text) {
    return QString::fromUtf8(text) + (endsWithFullStop(text) ? "" : ".");
}

void writeError(const char* text) noexcept {
    std::fputs(text, stderr);
    std::fputs(endsWithFullStop(text) ? "\n" : ".\n", stderr);
}
