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

void appendByteEscape(std::string& text, unsigned char byte) {
    constexpr char hex[] = "0123456789abcdef";
    text += "\\x";
    text += hex[byte >> 4];
    text += hex[byte & 0xf];
}

void appendControlEscape(std::string& text, char control) {
    switch (control) {
    case '\n':
        text += "\\n";
        return;
    case '\r':
        text += "\\r";
        return;
    case '\t':
        text += "\\t";
        return;
    default:
        appendByteEscape(text, static_cast<unsigned char>(control));
    }
}

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

// U+0080 to U+009F, the control characters beyond ASCII, in UTF-8.
bool isUtf8Control(std::string_view text, std::size_t at) {
    return text[at] == '\xc2' && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

} // namespace

std::string quotedForMessage(std::string_view text) {
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            shown += "\\\\";
        } else if (isControl(text[i])) {
            appendControlEscape(shown, text[i]);
        } else if (isUtf8Control(text, i)) {
            appendByteEscape(shown, 0xc2);
            appendByteEscape(shown, static_cast<unsigned char>(text[++i]));
        } else {
            shown += text[i];
        }
    }
    return shown + '"';
}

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
