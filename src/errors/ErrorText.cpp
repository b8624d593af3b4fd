#include "ErrorText.h"

#include "Failures.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace {

bool endsWithFullStop(const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '.';
}

// Straight to the file, since stdio may want a buffer.
void writeAll(const char* text) noexcept {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= std::size_t(written);
    }
}

} // namespace

const char* currentErrorText() noexcept {
    try {
        throw;
    } catch (const StackOverflow&) {
        return stackOverflowText;
    } catch (const std::bad_alloc&) {
        return outOfMemoryText;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unbekannter Fehler";
    }
}

std::string withFullStop(const char* text) {
    return std::string(text) + (endsWithFullStop(text) ? "" : ".");
}

void writeError(const char* text) noexcept {
    writeAll(text);
    writeAll(endsWithFullStop(text) ? "\n" : ".\n");
}
