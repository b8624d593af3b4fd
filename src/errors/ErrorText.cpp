// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "ErrorText.h"

#include "Failures.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace {

// Enough of an argument to tell it by, on a line that stays short.
constexpr std::size_t longestQuoted = 40;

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

// The well-formed forms of UTF-8 beyond ASCII, after the Unicode standard's
// table: the range of the lead byte, the length, and the range of the
// second byte, which rules out overlong forms, surrogates and values beyond
// U+10FFFF; every further byte is from 0x80 to 0xbf.
struct Utf8Form {
    unsigned leadLow, leadHigh;
    std::size_t length;
    unsigned secondLow, secondHigh;
};
constexpr Utf8Form utf8Forms[] = {{0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf},
                                  {0xe1, 0xec, 3, 0x80, 0xbf}, {0xed, 0xed, 3, 0x80, 0x9f},
                                  {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},
                                  {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f}};

// The length of the well-formed UTF-8 character that begins at `at`, or 0
// for a byte that begins none, also one whose character is cut short.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    for (const Utf8Form& form : utf8Forms) {
        if (lead < form.leadLow || lead > form.leadHigh)
            continue;
        if (byte(1) < form.secondLow || byte(1) > form.secondHigh)
            return 0;
        for (std::size_t i = 2; i < form.length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xbf)
                return 0;
        return form.length;
    }
    return 0;
}

// The value of a well-formed UTF-8 character.
char32_t codePoint(std::string_view character) {
    if (character.size() == 1)
        return static_cast<unsigned char>(character[0]);
    constexpr unsigned char leadBits[] = {0, 0, 0x1f, 0x0f, 0x07};
    char32_t value = static_cast<unsigned char>(character[0]) & leadBits[character.size()];
    for (const char continuation : character.substr(1))
        value = value << 6 | (static_cast<unsigned char>(continuation) & 0x3f);
    return value;
}

// The characters beyond ASCII that would act on the terminal or on the
// line: the control characters U+0080 to U+009F, and those that change the
// direction of the text, as U+202E turns what follows it around.
bool actsOnTheLine(char32_t c) {
    return (c >= 0x80 && c <= 0x9f) || c == 0x61c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void appendCharacter(std::string& shown, std::string_view character) {
    if (character == "\\")
        shown += "\\\\";
    else if (character.size() == 1 && isControl(character[0]))
        appendControlEscape(shown, character[0]);
    else if (character.size() > 1 && actsOnTheLine(codePoint(character)))
        for (const char byte : character)
            appendByteEscape(shown, static_cast<unsigned char>(byte));
    else
        shown += character;
}

std::string quoted(std::string_view text, std::size_t longest) {
    std::string shown = "\"";
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < longest; ++characters) {
        const std::size_t length = utf8Length(text, at);
        if (length == 0)
            appendByteEscape(shown, static_cast<unsigned char>(text[at++]));
        else
            appendCharacter(shown, text.substr(at, length));
        at += length;
    }
    shown += '"';
    return at < text.size() ? shown + "…" : shown;
}

} // namespace

std::string quotedForMessage(std::string_view text) {
    return quoted(text, longestQuoted);
}

std::string quotedWholeForMessage(std::string_view text) {
    return quoted(text, std::string_view::npos);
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
