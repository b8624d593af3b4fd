// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"

#include "AddressSpace.h"
#include "Computation.h"
#include "ErrorText.h"
#include "FileSizeLimit.h"
#include "Stacks.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <future>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// An operand of AK on the command line: its name and its largest value.
struct Operand {
    const char* name;
    std::uint32_t max;
};
constexpr Operand operandX{"X", 10}, operandY{"Y", 20};

// The caption that stands beside the count in the window.
constexpr char countCaption[] = "Rekursionstiefe";

constexpr char helpText[] = R"(Aufruf: ackermann [--liste] [--] X Y
   oder: ackermann -h | --help | -v | --version
   oder: ackermann [Qt-Option ...]
Berechnet die Ackermannfunktion AK(X, Y) genau, für X von 0 bis 10 und Y von
0 bis 20, und schreibt das Ergebnis als Ziffern in einer Zeile. Ohne Argumente,
oder nur mit Optionen von Qt, öffnet sich das Fenster.

Optionen:
  --liste        das Ergebnis, wie das Fenster es listet: neun Ziffern je
                 Zeile, darunter die Zahl der Aufrufe hinter "Rekursionstiefe"
  -h, --help     zeigt diese Hilfe
  -v, --version  zeigt Namen und Version
  --             beendet die Optionen: was folgt, ist X und Y

Exit-Status:
  0  gerechnet, oder Hilfe oder Version gezeigt
  1  die Ausgabe ließ sich nicht schreiben; oder das Fenster konnte nicht
     starten (keine Anzeige, zu wenig Adressraum oder Stack); oder die
     Verbindung zur Anzeige brach ab
  2  falsche Argumente
  3  Stack-Überlauf
  4  Zu wenig Arbeitsspeicher
  141  die Ausgabe ging in eine Leitung, die niemand mehr liest (SIGPIPE)
)";

constexpr char versionText[] = "Ackermann " ACKERMANN_VERSION "\n";

// Qt's own options, which the window reads, with one dash or with two: those
// followed by a value, and those that stand alone.
constexpr std::string_view qtOptionsWithValue[] = {
    // read by Qt's GUI module
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowicon", "icon", "qwindowtitle", "title", "session",
    // by its X11 platform
    "display", "name", "visual",
    // by its widgets
    "style", "stylesheet"};
constexpr std::string_view qtFlags[] = {
    // read by Qt's GUI module
    "reverse", "testability",
    // by its X11 platform
    "nograb", "dograb",
    // by its widgets
    "widgetcount"};

template <class Names>
bool isIn(const Names& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// An option's name, without its one dash or two.
std::string_view optionName(std::string_view option) {
    option.remove_prefix(option.starts_with("--") ? 2 : 1);
    return option;
}

// An argument that begins with a dash, but not as a negative number does.
bool isOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-' && (argument[1] < '0' || argument[1] > '9');
}

// The value of a whole number from 0 to max, in decimal digits, with a sign
// or without; none for any other text.
std::optional<std::uint32_t> wholeNumberUpTo(std::string_view text, std::uint32_t max) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return {};
    std::uint32_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return {};
        value = value * 10 + std::uint32_t(digit - '0');
        if (value > max)
            return {};
    }
    if (negative && value != 0)
        return {};
    return value;
}

std::string range(const Operand& operand) {
    return "von 0 bis " + std::to_string(operand.max);
}

int usageError(const std::string& line) {
    writeError(line.c_str());
    writeError("Mehr zeigt \"ackermann --help\"");
    return exitUsage;
}

std::string unknownOption(std::string_view option) {
    return "Unbekannte Option " + quotedForMessage(option) +
           "; bekannt sind --liste, -h, --help, -v und --version";
}

std::string needsAValue(std::string_view option) {
    return "Die Qt-Option " + quotedForMessage(option) + " braucht einen Wert";
}

std::string missingOperands(std::size_t given) {
    if (given == 0)
        return "Es fehlen X und Y: ganze Zahlen " + range(operandX) + " und " + range(operandY);
    return "Es fehlt Y: eine ganze Zahl " + range(operandY);
}

std::string oneTooMany(std::string_view argument) {
    return "Ein Argument zu viel: " + quotedForMessage(argument) + "; erwartet werden nur X " +
           range(operandX) + " und Y " + range(operandY);
}

std::string badOperand(const Operand& operand, std::string_view argument) {
    return std::string(operand.name) + " muss eine ganze Zahl " + range(operand) + " sein, nicht " +
           quotedForMessage(argument);
}

// The one text that a call writes, and the closing of standard output, where
// a write error that the system reports late shows; the error's reason in
// the C library's words.
int writeOut(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fclose(stdout) == 0 && written)
        return exitDone;
    const std::string reason = std::strerror(errno);
    writeError(("Die Standardausgabe lässt sich nicht schreiben: " + reason).c_str());
    return exitUnwritten;
}

// The lines as the window lists them, then the count as it stands beside its
// caption.
std::string listing(const Result& result) {
    std::string text;
    for (const std::string& line : result.lines)
        text += line + '\n';
    return text + countCaption + ' ' + result.count + '\n';
}

// The text that a computation writes: made whole before any of it is
// written, so that an error leaves standard output empty. Without --liste,
// the digits alone, as the window copies them.
std::string resultText(std::uint32_t x, std::uint32_t y, bool asListing) {
    Evaluator evaluator;
    const Result result = calculate(evaluator, x, y, {.lines = asListing, .digits = !asListing});
    return asListing ? listing(result) : result.digits + '\n';
}

// The stack of the thread that computes: deep enough for every input that
// has a result, and small, as it is mapped whole.
constexpr std::size_t computingStack = 1024 * 1024;

// Whether this thread's stack holds an input that nests only a few calls
// deep beside the room that the evaluator keeps free at its end. A limit
// below the computing thread's stack may leave none: of 128 KiB, all is
// that room.
bool mainStackSuffices() {
    const std::size_t limit = stacks::mainThreadLimit();
    return limit == 0 || limit >= computingStack;
}

// Writes the result text. An input that nests only a few calls deep is
// computed on this thread, within the stack that the start of the program
// has already mapped, where that stack is large enough. Every other one
// runs on a thread of its own, with the small stack and the one heap that
// spareAddressSpace gives every thread: its stack is mapped whole as the
// thread starts, whereas the main thread's grows as it is used, and under a
// limit on the address space may fail to grow, which the evaluator's check
// of the stack cannot foresee. A thread of its own costs the wait for a
// processor to run it, long on a busy machine.
int writeResult(std::uint32_t x, std::uint32_t y, bool asListing) {
    if (knownDepth(x, y) && mainStackSuffices())
        return writeOut(resultText(x, y, asListing));
    spareAddressSpace(computingStack);
    std::string text;
    try {
        text = std::async(std::launch::async, resultText, x, y, asListing).get();
    } catch (const std::system_error&) {
        // The thread could not be made: there was no room for its stack.
        throw OutOfMemory();
    }
    return writeOut(text);
}

// Qt's options as the arguments come, one after the other: whether all so
// far are, and whether the last waits for its value.
class QtOptions {
  public:
    void read(std::string_view argument) {
        if (awaitsValue) {
            awaitsValue = false;
            return;
        }
        if (!argument.starts_with('-')) {
            all = false;
            return;
        }
        const std::string_view name = optionName(argument);
        if (isIn(qtFlags, name) || name.starts_with("style=") || name.starts_with("stylesheet="))
            return;
        awaitsValue = isIn(qtOptionsWithValue, name);
        all = awaitsValue;
    }
    bool allSoFar() const { return all; }
    bool lastAwaitsValue() const { return awaitsValue; }

  private:
    bool all = true;
    bool awaitsValue = false;
};

// The call that the operands make, or the usage error that they are.
int compute(const Call& call) {
    if (call.operandCount < 2)
        return usageError(missingOperands(call.operandCount));
    if (call.operandCount > 2)
        return usageError(oneTooMany(call.operands[2]));
    const std::optional<std::uint32_t> x = wholeNumberUpTo(call.operands[0], operandX.max);
    if (!x)
        return usageError(badOperand(operandX, call.operands[0]));
    const std::optional<std::uint32_t> y = wholeNumberUpTo(call.operands[1], operandY.max);
    if (!y)
        return usageError(badOperand(operandY, call.operands[1]));
    return writeResult(*x, *y, call.asListing);
}

int act(const Call& call) {
    switch (call.kind) {
    case Call::help:
        return writeOut(helpText);
    case Call::version:
        return writeOut(versionText);
    case Call::unknownOption:
        return usageError(unknownOption(call.option));
    case Call::qtOptionWithoutValue:
        return usageError(needsAValue(call.option));
    case Call::window:
    case Call::computation:
        break;
    }
    return compute(call);
}

} // namespace

// The command line's meaning is settled by the first option that ends it
// (help, version, an unknown one); the reading goes on past it only while
// every argument so far may still be Qt's, which would send them all to
// the window instead.
Call readCall(int argc, char** argv) {
    Call call;
    QtOptions qt;
    bool settled = false;
    bool optionsEnded = false;
    std::string_view last;
    for (int i = 1; i < argc && (!settled || qt.allSoFar()); ++i) {
        const std::string_view argument = argv[i];
        last = argument;
        qt.read(argument);
        if (settled)
            continue;
        if (optionsEnded || !isOption(argument)) {
            if (call.operandCount < call.operands.size())
                call.operands[call.operandCount] = argument;
            ++call.operandCount;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            call.kind = Call::help;
            settled = true;
        } else if (argument == "-v" || argument == "--version") {
            call.kind = Call::version;
            settled = true;
        } else if (argument == "--liste") {
            call.asListing = true;
        } else {
            call.kind = Call::unknownOption;
            call.option = argument;
            settled = true;
        }
    }
    if (qt.allSoFar()) {
        call.kind = qt.lastAwaitsValue() ? Call::qtOptionWithoutValue : Call::window;
        call.option = last;
    }
    return call;
}

int runCommandLine(const Call& call) {
    // A file size limit would end the program at its write, with part of the
    // output written and no word why.
    letWritesBeyondTheFileSizeLimitFail();
    try {
        return act(call);
    } catch (const StackOverflow&) {
        writeError(stackOverflowText);
        return exitStackOverflow;
    } catch (const std::bad_alloc&) {
        writeError(outOfMemoryText);
        return exitOutOfMemory;
    }
}
