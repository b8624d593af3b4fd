#include "CommandLine.h"

#include "AddressSpace.h"
#include "ErrorText.h"
#include "Evaluator.h"
#include "LangZahlRechnen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// An input of AK on the command line.
struct Input {
    const char* name;
    std::uint32_t max;
};
constexpr Input inputX{"X", 10}, inputY{"Y", 20};

// The caption that stands beside the count in the window.
constexpr char tiefeCaption[] = "Rekursionstiefe";

constexpr char helpText[] = R"(Aufruf: ackermann [--liste] X Y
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

Exit-Status:
  0  gerechnet, oder Hilfe oder Version gezeigt
  1  die Ausgabe ließ sich nicht schreiben; oder das Fenster konnte nicht
     starten (keine Anzeige, zu wenig Adressraum)
  2  falsche Argumente
  3  Stack-Überlauf
  4  Zu wenig Arbeitsspeicher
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

std::string quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

std::string range(const Input& input) {
    return "von 0 bis " + std::to_string(input.max);
}

int usageError(const std::string& line) {
    writeError(line.c_str());
    return exitUsage;
}

std::string unknownOption(std::string_view option) {
    return "Unbekannte Option " + quoted(option) +
           "; bekannt sind --liste, -h, --help, -v und --version";
}

std::string missingInputs(std::size_t given) {
    if (given == 0)
        return "Es fehlen X und Y: ganze Zahlen " + range(inputX) + " und " + range(inputY);
    return "Es fehlt Y: eine ganze Zahl " + range(inputY);
}

std::string oneTooMany(std::string_view argument) {
    return "Ein Argument zu viel: " + quoted(argument) + "; erwartet werden nur X " +
           range(inputX) + " und Y " + range(inputY);
}

std::string badInput(const Input& input, std::string_view argument) {
    return std::string(input.name) + " muss eine ganze Zahl " + range(input) + " sein, nicht " +
           quoted(argument);
}

int writeOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return exitDone;
    writeError("Die Standardausgabe lässt sich nicht schreiben");
    return exitUnwritten;
}

// The digits alone, as the window copies them.
std::string digits(const TFeld& zahl) {
    std::string text;
    Ausgeben([&](const std::string& zeile) { text += zeile.substr(zeile.find_first_not_of(' ')); },
             zahl);
    return text + '\n';
}

// The lines as the window lists them, then the count as it stands beside its
// caption.
std::string listing(const TFeld& zahl, long double zaehler) {
    std::string text;
    Ausgeben([&](const std::string& zeile) { text += zeile + '\n'; }, zahl);
    return text + tiefeCaption + ' ' + FormatCount(zaehler) + '\n';
}

// The text that a computation writes: made whole before any of it is
// written, so that an error leaves standard output empty.
std::string computed(std::uint32_t x, std::uint32_t y, bool liste) {
    Evaluator rechner;
    TFeld zahlX, zahlY;
    SetzeZahl(zahlX, x);
    SetzeZahl(zahlY, y);
    const TFeld ergebnis = rechner.AK(zahlX, zahlY);
    return liste ? listing(ergebnis, rechner.Zaehler) : digits(ergebnis);
}

// On a thread of its own, with the small stack and the one heap that
// spareAddressSpace gives every thread: its stack is mapped whole as the
// thread starts, whereas the main thread's grows as it is used, and under a
// limit on the address space may fail to grow, which the evaluator's check
// of the stack cannot foresee.
int compute(std::uint32_t x, std::uint32_t y, bool liste) {
    spareAddressSpace();
    std::string text;
    try {
        text = std::async(std::launch::async, computed, x, y, liste).get();
    } catch (const std::system_error&) {
        // The thread could not be made: there was no room for its stack.
        throw OutOfMemory();
    }
    return writeOut(text);
}

int call(int argc, char** argv) {
    bool liste = false;
    std::vector<std::string_view> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!isOption(argument))
            inputs.push_back(argument);
        else if (argument == "-h" || argument == "--help")
            return writeOut(helpText);
        else if (argument == "-v" || argument == "--version")
            return writeOut(versionText);
        else if (argument == "--liste")
            liste = true;
        else
            return usageError(unknownOption(argument));
    }
    if (inputs.size() < 2)
        return usageError(missingInputs(inputs.size()));
    if (inputs.size() > 2)
        return usageError(oneTooMany(inputs[2]));
    const std::optional<std::uint32_t> x = wholeNumberUpTo(inputs[0], inputX.max);
    if (!x)
        return usageError(badInput(inputX, inputs[0]));
    const std::optional<std::uint32_t> y = wholeNumberUpTo(inputs[1], inputY.max);
    if (!y)
        return usageError(badInput(inputY, inputs[1]));
    return compute(*x, *y, liste);
}

} // namespace

bool asksForTheWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (!name.starts_with('-'))
            return false;
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        if (isIn(qtFlags, name) || name.starts_with("style=") || name.starts_with("stylesheet="))
            continue;
        if (!isIn(qtOptionsWithValue, name) || ++i == argc)
            return false;
    }
    return true;
}

int runCommandLine(int argc, char** argv) {
    try {
        return call(argc, argv);
    } catch (const StackOverflow&) {
        writeError(stackOverflowText);
        return exitStackOverflow;
    } catch (const std::bad_alloc&) {
        writeError(outOfMemoryText);
        return exitOutOfMemory;
    }
}
