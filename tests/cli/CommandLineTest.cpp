// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The program on the command line, run as a user runs it: without a
// display, with its arguments, reading what it writes and its exit code.

#include "ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace {

using program_run::Limits;
using program_run::Outcome;
using program_run::Output;
using program_run::run;

Outcome result(const mpz_class& value) {
    return {0, value.get_str() + "\n", ""};
}
const Outcome stackOverflow{3, "", "Stack-Überlauf.\n"};
const Outcome outOfMemory{4, "", "Zu wenig Arbeitsspeicher.\n"};

mpz_class powerOfTwo(unsigned long exponent) {
    return mpz_class(1) << exponent;
}

// AK(x, y) from its closed forms: y + 1, y + 2, 2y + 3, 2^(y+3) - 3, and
// for x = 4 the tower of y + 3 twos, less 3. AK(4, y) from y = 3 on has far
// more digits than any memory holds; AK(5, 0) = AK(4, 1), and every other
// input nests far deeper than any stack.
Outcome expected(unsigned x, unsigned y) {
    switch (x) {
    case 0:
        return result(y + 1);
    case 1:
        return result(y + 2);
    case 2:
        return result(2 * y + 3);
    case 3:
        return result(powerOfTwo(y + 3) - 3);
    case 4: {
        if (y >= 3)
            return outOfMemory;
        mpz_class tower = 1;
        for (unsigned level = 0; level < y + 3; ++level)
            tower = powerOfTwo(tower.get_ui());
        return result(tower - 3);
    }
    case 5:
        return y == 0 ? result(65533) : stackOverflow;
    default:
        return stackOverflow;
    }
}

struct XY {
    unsigned x, y;
};

std::vector<XY> everyInput() {
    std::vector<XY> inputs;
    for (unsigned x = 0; x <= 10; ++x)
        for (unsigned y = 0; y <= 20; ++y)
            inputs.push_back({x, y});
    return inputs;
}

class EveryInput : public testing::TestWithParam<XY> {};

// The digits against GMP's, or the error's words and its exit code, with
// nothing on standard output.
TEST_P(EveryInput, WritesItsDigitsOrItsError) {
    const auto [x, y] = GetParam();
    EXPECT_EQ(run({std::to_string(x), std::to_string(y)}), expected(x, y));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, EveryInput, testing::ValuesIn(everyInput()),
                         [](const auto& info) {
                             return "AK_" + std::to_string(info.param.x) + "_" +
                                    std::to_string(info.param.y);
                         });

// Under a stack limit far below the default, every kind of input still
// gets its result or its error: the shallow ones, the deep ones and those
// that end with "Stack-Überlauf.".
TEST(CommandLine, SmallStackLimitsChangeNoOutcome) {
    for (const rlim_t kib : {64, 128, 512})
        for (const auto [x, y] : {XY{0, 0}, XY{3, 20}, XY{4, 2}, XY{5, 0}, XY{5, 1}})
            EXPECT_EQ(run({std::to_string(x), std::to_string(y)}, {.stack = kib * 1024}),
                      expected(x, y))
                << "AK(" << x << ", " << y << ") under a stack of " << kib << " KiB";
}

struct BadCall {
    const char* name;
    std::vector<std::string> arguments;
    std::string line;
};

class BadArguments : public testing::TestWithParam<BadCall> {};

// One line on standard error that names the argument, then the hint to the
// help, exit code 2, and nothing on standard output.
TEST_P(BadArguments, AreRefusedInOneLineAndAHint) {
    EXPECT_EQ(run(GetParam().arguments),
              (Outcome{2, "", GetParam().line + "\nMehr zeigt \"ackermann --help\".\n"}));
}

const std::string unknown = "; bekannt sind --liste, -h, --help, -v und --version.";

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadArguments,
    testing::Values(
        BadCall{"XAboveItsRange",
                {"11", "0"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"11\"."},
        BadCall{"YAboveItsRange",
                {"0", "21"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"21\"."},
        BadCall{"XBelowItsRange",
                {"-1", "0"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"-1\"."},
        // A negative number is an input out of range, not an option, also
        // when it begins with the highest digit.
        BadCall{"XNegativeFromNine",
                {"-9", "0"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"-9\"."},
        BadCall{"YFarAboveItsRange",
                {"1", "99999999999999999999"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"99999999999999999999\"."},
        BadCall{"XNoNumber", {"a", "1"}, "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"a\"."},
        BadCall{"XWithADecimalComma",
                {"1,5", "2"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"1,5\"."},
        BadCall{"YEmpty", {"1", ""}, "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"\"."},
        // The window reads blanks around a number, and digits of any script;
        // the command line takes plain decimal digits only.
        BadCall{
            "YWithABlank", {"1", " 2"}, "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \" 2\"."},
        BadCall{"YInArabicDigits",
                {"1", "٣"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"٣\"."},
        BadCall{"XAlone", {"3"}, "Es fehlt Y: eine ganze Zahl von 0 bis 20."},
        BadCall{"NoInputs",
                {"--liste"},
                "Es fehlen X und Y: ganze Zahlen von 0 bis 10 und von 0 bis 20."},
        BadCall{
            "ThreeInputs",
            {"1", "2", "3"},
            "Ein Argument zu viel: \"3\"; erwartet werden nur X von 0 bis 10 und Y von 0 bis 20."},
        BadCall{
            "UnknownLongOption", {"--list", "1", "2"}, "Unbekannte Option \"--list\"" + unknown},
        BadCall{"UnknownShortOption", {"1", "2", "-x"}, "Unbekannte Option \"-x\"" + unknown},
        BadCall{"OptionWithAValue",
                {"--liste=1", "1", "2"},
                "Unbekannte Option \"--liste=1\"" + unknown},
        // Qt's options go to the window only when they stand alone.
        BadCall{"QtOptionBesideInputs",
                {"-reverse", "1", "2"},
                "Unbekannte Option \"-reverse\"" + unknown},
        // The first bad argument is the one named.
        BadCall{"UnknownOptionBeforeBadInput",
                {"11", "--x", "1"},
                "Unbekannte Option \"--x\"" + unknown},
        // Qt's options that take a value, given none, go to no window.
        BadCall{"QtOptionWithoutItsValue",
                {"-platform"},
                "Die Qt-Option \"-platform\" braucht einen Wert."},
        BadCall{"QtOptionWithoutItsValueAfterAnother",
                {"-reverse", "--display"},
                "Die Qt-Option \"--display\" braucht einen Wert."},
        // After "--" every argument is an input, one that looks like an
        // option too; a second "--" as well.
        BadCall{"OptionAfterTheEndOfOptions",
                {"--", "--liste", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"--liste\"."},
        BadCall{"SecondEndOfOptions",
                {"--", "1", "--"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"--\"."},
        // What would break the one line, or reach the terminal as a command,
        // is shown as an escape.
        BadCall{"XWithALineBreak",
                {"1\n", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"1\\n\"."},
        BadCall{"YWithACarriageReturn",
                {"1", "2\r"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"2\\r\"."},
        BadCall{"XWithAnEscapeSequence",
                {"\x1b[31mrot", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"\\x1b[31mrot\"."},
        BadCall{"XWithATabAndADelete",
                {"\t1\x7f", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"\\t1\\x7f\"."},
        // U+009B, the terminal's one-character escape sequence; U+00A0, the
        // next character, is no control character and stays.
        BadCall{"YWithAControlCharacterBeyondAscii",
                {"1", "\xc2\x9b"
                      "31m\xc2\xa0"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"\\xc2\\x9b31m\xc2\xa0\"."},
        // A typed backslash is doubled, so that it cannot pass for an escape.
        BadCall{"XWithATypedEscape",
                {"\\x1b\\", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"\\\\x1b\\\\\"."},
        // Bytes that are no UTF-8 (a lead byte without its continuation, a
        // surrogate, a byte that never stands in UTF-8) as escapes, each
        // byte alone; a well-formed character stays.
        BadCall{"XNoUtf8",
                {"\xc3(\xed\xa0\x80\xff\xc3\xa4", "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht "
                "\"\\xc3(\\xed\\xa0\\x80\\xff\xc3\xa4\"."},
        // U+202E would show the rest of the line from right to left.
        BadCall{"YWithARightToLeftOverride",
                {"1", "1\xe2\x80\xae"
                      "2"},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"1\\xe2\\x80\\xae2\"."},
        // A long argument is cut after 40 characters, with a mark; one of
        // 40 is quoted whole.
        BadCall{"XVeryLong",
                {std::string(100000, '9'), "1"},
                "X muss eine ganze Zahl von 0 bis 10 sein, nicht \"" + std::string(40, '9') +
                    "\"…."},
        BadCall{"YOfFortyCharacters",
                {"1", repeated("ä", 40)},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"" + repeated("ä", 40) + "\"."},
        BadCall{"YOfFortyOneCharacters",
                {"1", repeated("\x1b", 41)},
                "Y muss eine ganze Zahl von 0 bis 20 sein, nicht \"" + repeated("\\x1b", 40) +
                    "\"…."},
        BadCall{"UnknownOptionWithALineBreak",
                {"--liste\n", "1", "2"},
                "Unbekannte Option \"--liste\\n\"" + unknown}),
    [](const auto& info) { return info.param.name; });

// Forms of the inputs that the manual page allows, and "--", which ends the
// options, alone and after --liste.
TEST(CommandLine, AcceptedForms) {
    EXPECT_EQ(run({"+4", "+1"}), result(65533));
    EXPECT_EQ(run({"-0", "0"}), result(1));
    EXPECT_EQ(run({"-0", "-0"}), result(1));
    EXPECT_EQ(run({"004", "01"}), result(65533));
    EXPECT_EQ(run({"--", "4", "1"}), result(65533));
    EXPECT_EQ(run({"--", "-0", "+1"}), result(2));
    EXPECT_EQ(run({"--liste", "--", "1", "2"}),
              (Outcome{0, "         4\nRekursionstiefe 1\n", ""}));
}

// No arguments, or only Qt's own options: the window, which without a
// display says which one it could not open.
TEST(WithTheWindow, QtsOwnOptionsGoToTheWindow) {
    const std::string noDisplay = "Kann keine Anzeige öffnen: Qt-Plattform \"xcb\", Anzeige nicht "
                                  "gesetzt (DISPLAY).\n";
    EXPECT_EQ(run({}), (Outcome{1, "", noDisplay}));
    EXPECT_EQ(run({"-reverse", "--style=Fusion", "-platform", "xcb"}), (Outcome{1, "", noDisplay}));
    EXPECT_EQ(run({"-platform", "garbage"}),
              (Outcome{1, "", "Kann keine Anzeige öffnen: Qt-Plattform \"garbage\".\n"}));
}

// A platform or a display that Qt cannot take ends in the one line too,
// never in Qt's abort; what the user gave stands in it as the command line
// quotes an argument.
TEST(WithTheWindow, BadPlatformsAndDisplaysEndInOneLine) {
    const std::string cannot = "Kann keine Anzeige öffnen: Qt-Plattform ";
    struct Case {
        std::vector<std::string> arguments, environment;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {{"-platform", ""}, {}, cannot + "\"\".\n"},
             {{}, {"QT_QPA_PLATFORM=:"}, cannot + "\":\".\n"},
             {{}, {"QT_QPA_PLATFORM=\""}, cannot + "\"\"\".\n"},
             {{"-display", "a\nb\x1b[2J"}, {}, cannot + "\"xcb\", Anzeige \"a\\nb\\x1b[2J\".\n"}})
        EXPECT_EQ(run(c.arguments, {.environment = c.environment}), (Outcome{1, "", c.line}))
            << testing::PrintToString(c.arguments) << testing::PrintToString(c.environment);
}

// A display that takes the connection and never answers, as a socket that
// listens and is never read: the window says so, once its wait for the
// display's first answer is over, and does not hang.
TEST(WithTheWindow, ADisplayThatNeverAnswersIsNamed) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // X display n listens on TCP port 6000 + n; the system's ports for
    // such a socket lie far above 6000.
    const std::string display = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
    EXPECT_EQ(run({}, {.environment = {"DISPLAY=" + display}}),
              (Outcome{1, "",
                       "Kann keine Anzeige öffnen: Qt-Plattform \"xcb\", Anzeige \"" + display +
                           "\" antwortet nicht.\n"}));
    close(listening);
}

// Under a stack limit too small for the window, it does not start, and
// says so before it needs a display; from the floor on it starts.
TEST(WithTheWindow, NeedsAStackOf256KiB) {
    for (const rlim_t kib : {64, 128, 255})
        EXPECT_EQ(run({}, {.stack = kib * 1024}),
                  (Outcome{1, "",
                           "Zu wenig Stack für das Fenster: Die Grenze (ulimit -s) ist " +
                               std::to_string(kib) + " KiB, es braucht mindestens 256 KiB.\n"}))
            << kib << " KiB";
    EXPECT_EQ(run({}, {.stack = 256 * 1024}),
              (Outcome{1, "",
                       "Kann keine Anzeige öffnen: Qt-Plattform \"xcb\", Anzeige nicht gesetzt "
                       "(DISPLAY).\n"}));
}

// A new folder for one case alone: runs side by side, and those of other
// users before, each have their own.
std::filesystem::path freshFolder(const std::string& name) {
    std::string path = testing::TempDir() + name + "-XXXXXX";
    if (mkdtemp(path.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", path,
                                                std::error_code(errno, std::generic_category()));
    return path;
}

// The window program is found beside the command's own file, as the system
// names it: not beside a link to the command, not from the working
// directory, not on PATH, where a false one waits at each.
TEST(WithTheWindow, WindowProgramIsFoundBesideTheCommandsFile) {
    namespace fs = std::filesystem;
    const fs::path folder = freshFolder("ackermann-elsewhere");
    const fs::path bin = folder / "bin", link = bin / "ackermann";
    const fs::path falseWindow = bin / ACKERMANN_WINDOW_PROGRAM;
    fs::create_directories(falseWindow.parent_path());
    std::ofstream(falseWindow) << "#!/bin/sh\necho the false window\n";
    fs::permissions(falseWindow, fs::perms::owner_all);
    fs::create_symlink(program_run::programCommand.end()[-1], link);
    const Outcome outcome = run({}, {.environment = {"PATH=" + falseWindow.parent_path().string()},
                                     .program = link.c_str(),
                                     .workingDirectory = bin.c_str()});
    EXPECT_EQ(outcome, (Outcome{1, "",
                                "Kann keine Anzeige öffnen: Qt-Plattform \"xcb\", Anzeige nicht "
                                "gesetzt (DISPLAY).\n"}));
    fs::remove_all(folder);
}

// A copy of the command as installed, in another folder, as a hard link of
// it there would be, with a false window program where the relative path
// leads. Where the build fixed the prefix, the command starts the window
// program there, or says that it is missing, and never the false one; a
// prefix install, which may be moved, finds its window program beside it.
TEST(WithTheWindow, InstalledCommandElsewhere) {
    namespace fs = std::filesystem;
    const fs::path bin = freshFolder("ackermann-linked") / "bin";
    const fs::path copy = bin / "ackermann";
    const fs::path falseWindow = bin / ACKERMANN_WINDOW_PROGRAM;
    fs::create_directories(falseWindow.parent_path());
    std::ofstream(falseWindow) << "#!/bin/sh\necho the false window\n";
    fs::permissions(falseWindow, fs::perms::owner_all);
    fs::copy_file(ACKERMANN_INSTALLED_COMMAND, copy);
    const Outcome outcome = run({}, {.program = copy.c_str()});
    const fs::path installed = ACKERMANN_INSTALLED_WINDOW_PROGRAM;
    if (installed.empty())
        EXPECT_EQ(outcome, (Outcome{0, "the false window\n", ""}));
    else if (fs::exists(installed))
        EXPECT_EQ(outcome, (Outcome{1, "",
                                    "Kann keine Anzeige öffnen: Qt-Plattform \"xcb\", Anzeige "
                                    "nicht gesetzt (DISPLAY).\n"}));
    else
        EXPECT_EQ(outcome, (Outcome{1, "",
                                    "Kann das Fenster nicht starten: \"" + installed.string() +
                                        "\": No such file or directory.\n"}));
    fs::remove_all(bin.parent_path());
}

// A copy of the command without the window program beside it says so, and
// names the file that it looked for.
TEST(CommandLine, MissingWindowProgramIsNamed) {
    namespace fs = std::filesystem;
    const fs::path bin = freshFolder("ackermann-alone") / "bin";
    const fs::path copy = bin / "ackermann";
    fs::create_directories(bin);
    fs::copy_file(program_run::programCommand.end()[-1], copy);
    const std::string looked = (bin / ACKERMANN_WINDOW_PROGRAM).string();
    EXPECT_EQ(run({}, {.program = copy.c_str()}),
              (Outcome{1, "",
                       "Kann das Fenster nicht starten: \"" + looked +
                           "\": No such file or directory.\n"}));
    fs::remove_all(bin.parent_path());
}

TEST(CommandLine, ListingAsTheWindowListsIt) {
    EXPECT_EQ(run({"--liste", "4", "1"}), (Outcome{0, "     65533\nRekursionstiefe 4\n", ""}));
    EXPECT_EQ(run({"0", "0", "--liste"}), (Outcome{0, "         1\nRekursionstiefe 1\n", ""}));
    const Outcome fourAndTwo = run({"--liste", "4", "2"});
    EXPECT_EQ(fourAndTwo.exitCode, 0);
    EXPECT_TRUE(fourAndTwo.standardOutput.starts_with("         2\n 003529930\n 406846464\n"));
    EXPECT_TRUE(fourAndTwo.standardOutput.ends_with("\n 719156733\nRekursionstiefe 6\n"));
    EXPECT_EQ(fourAndTwo.standardOutput.size(), 2193 * 11 + 18);
    EXPECT_EQ(run({"--liste", "5", "1"}), stackOverflow);
    EXPECT_EQ(run({"4", "--liste", "3"}), outOfMemory);
}

TEST(CommandLine, HelpNamesTheRangesEveryOptionAndEveryExitCode) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = run({option});
        EXPECT_EQ(help.exitCode, 0) << option;
        EXPECT_EQ(help.standardError, "") << option;
        for (const char* named :
             {"X von 0 bis 10 und Y von\n0 bis 20", "--liste", "-h, --help", "-v, --version",
              "\n  0  ", "\n  1  die Ausgabe", "zu wenig Adressraum oder Stack",
              "Verbindung zur Anzeige brach ab", "\n  2  falsche Argumente",
              "\n  3  Stack-Überlauf", "\n  4  Zu wenig Arbeitsspeicher"})
            EXPECT_NE(help.standardOutput.find(named), std::string::npos)
                << option << ": " << named;
    }
}

TEST(CommandLine, VersionIsTheProjects) {
    for (const char* option : {"--version", "-v"})
        EXPECT_EQ(run({option}), (Outcome{0, "Ackermann " ACKERMANN_VERSION "\n", ""})) << option;
}

struct LostOutput {
    const char* name;
    std::vector<std::string> arguments;
    Limits limits;
    std::string reason;
};

class OutputThatCannotBeWritten : public testing::TestWithParam<LostOutput> {};

// An answer that cannot be written is not a success: exit code 1, and the
// message says why, in the C library's words. A short one waits in the
// buffer, and its error shows only as it is flushed at the end.
TEST_P(OutputThatCannotBeWritten, IsAnErrorThatSaysWhy) {
    EXPECT_EQ(
        run(GetParam().arguments, GetParam().limits),
        (Outcome{1, "",
                 "Die Standardausgabe lässt sich nicht schreiben: " + GetParam().reason + ".\n"}));
}

const std::string temporaryFolder = testing::TempDir();

INSTANTIATE_TEST_SUITE_P(
    CommandLine, OutputThatCannotBeWritten,
    testing::Values(
        LostOutput{"FullDevice",
                   {"4", "2"},
                   {.output = Output::file, .outputFile = "/dev/full"},
                   "No space left on device"},
        LostOutput{"ShortAnswerToAFullDevice",
                   {"1", "1"},
                   {.output = Output::file, .outputFile = "/dev/full"},
                   "No space left on device"},
        LostOutput{"ListingToAFullDevice",
                   {"--liste", "0", "0"},
                   {.output = Output::file, .outputFile = "/dev/full"},
                   "No space left on device"},
        LostOutput{"HelpToAFullDevice",
                   {"--help"},
                   {.output = Output::file, .outputFile = "/dev/full"},
                   "No space left on device"},
        LostOutput{"ClosedOutput", {"4", "2"}, {.output = Output::closed}, "Bad file descriptor"},
        LostOutput{"VersionToAClosedOutput",
                   {"--version"},
                   {.output = Output::closed},
                   "Bad file descriptor"},
        LostOutput{"BrokenPipeWithSigpipeIgnored",
                   {"4", "2"},
                   {.output = Output::brokenPipeSignalIgnored},
                   "Broken pipe"},
        // 8 KiB of the 19730 bytes fit; the system's signal for the rest
        // would end the program without a word.
        LostOutput{"BeyondTheFileSizeLimit",
                   {"4", "2"},
                   {.fileSize = 8192,
                    .output = Output::unnamedFile,
                    .outputFile = temporaryFolder.c_str()},
                   "File too large"}),
    [](const auto& info) { return info.param.name; });

// A reader that leaves the pipe ends the program as it ends other filters:
// by SIGPIPE, which the shell shows as exit status 141.
TEST(CommandLine, BrokenPipeEndsTheProgramBySigpipe) {
    EXPECT_EQ(run({"4", "2"}, {.output = Output::brokenPipe}), (Outcome{128 + SIGPIPE, "", ""}));
}

// A usage error that cannot write to a closed standard output is still the
// usage error: that output was never written.
TEST(CommandLine, UsageErrorWithAClosedOutput) {
    EXPECT_EQ(
        run({"3"}, {.output = Output::closed}),
        (Outcome{2, "",
                 "Es fehlt Y: eine ganze Zahl von 0 bis 20.\nMehr zeigt \"ackermann --help\".\n"}));
}

// The dynamic loader names every file it maps: the command line's process,
// computing, showing its help or refusing its arguments, maps no library of
// Qt, and none that the window needs beside it.
TEST(CommandLine, LoadsNoLibraryOfTheWindow) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"4", "2"}, {"--liste", "5", "1"}, {"--help"}, {"-platform"}}) {
        const Outcome outcome = run(arguments, {.environment = {"LD_DEBUG=files"}});
        const std::string& loaded = outcome.standardError;
        EXPECT_NE(loaded.find("file=libc.so.6"), std::string::npos) << loaded;
        for (const char* library : {"libQt6", "libxcb", "libX11", "libGL", "libicu", "libglib"})
            EXPECT_EQ(loaded.find(library), std::string::npos) << arguments[0] << ": " << library;
    }
}

// Without the window's floor: the computation needs little beyond the
// libraries' mappings, and its errors stay the errors they are.
TEST(UnderAddressSpaceLimit, OneHundredMiBAreEnough) {
    const Limits oneHundredMiB{.addressSpace = rlim_t{100} << 20};
    for (const XY xy : {XY{4, 2}, XY{5, 1}, XY{4, 3}})
        EXPECT_EQ(run({std::to_string(xy.x), std::to_string(xy.y)}, oneHundredMiB),
                  expected(xy.x, xy.y))
            << "AK(" << xy.x << ", " << xy.y << ")";
}

} // namespace
