// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "ErrorText.h"
#include "Evaluator.h"
#include "RefusingHeap.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

int standardError = -1;

// writeError is noexcept: memory that it asks for ends the program.
[[noreturn]] void reportTheEnd() {
    dup2(standardError, STDERR_FILENO);
    constexpr char says[] = "writeError asked the refusing heap for memory\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, says, sizeof says - 1);
    std::abort();
}

// What writeError writes to standard error while the heap refuses.
std::string writtenWithoutHeap(const char* text) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    standardError = dup(STDERR_FILENO);
    const std::terminate_handler before = std::set_terminate(reportTheEnd);
    dup2(ends[1], STDERR_FILENO);
    {
        const RefusingHeap refusing;
        writeError(text);
    }
    dup2(standardError, STDERR_FILENO);
    std::set_terminate(before);
    close(standardError);
    close(ends[1]);
    std::string written;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, std::size_t(got));
    close(ends[0]);
    return written;
}

// Without this, the cases below would pass with any heap.
TEST(RefusingHeap, RefusesMallocAndNew) {
    static char* volatile kept = nullptr;
    bool threw = false;
    void* memory = nullptr;
    {
        const RefusingHeap refusing;
        memory = std::malloc(16);
        try {
            kept = new char[16];
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    EXPECT_EQ(memory, nullptr);
    EXPECT_TRUE(threw);
    delete[] kept;
}

struct ReportCase {
    const char* name;
    const char* text;
    const char* written;
};

// A failing row names its case, not the bytes of its struct.
void PrintTo(const ReportCase& row, std::ostream* out) {
    *out << row.name;
}

class LastReport : public testing::TestWithParam<ReportCase> {};

// The last way to report an error, when memory is gone: a text that asked
// for memory would end the program with std::terminate instead.
TEST_P(LastReport, WritesTheTextWithOneFullStopWhenTheHeapRefuses) {
    EXPECT_EQ(writtenWithoutHeap(GetParam().text), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorText, LastReport,
    testing::Values(
        ReportCase{"OutOfMemory", "Zu wenig Arbeitsspeicher", "Zu wenig Arbeitsspeicher.\n"},
        ReportCase{"EndingInAFullStop", "Zu wenig Arbeitsspeicher.", "Zu wenig Arbeitsspeicher.\n"},
        ReportCase{"StackOverflow", "Stack-Überlauf", "Stack-Überlauf.\n"}),
    byName);

struct ThrownCase {
    const char* name;
    std::function<void()> raise;
    std::string text;
};

void PrintTo(const ThrownCase& row, std::ostream* out) {
    *out << row.name;
}

class ErrorsText : public testing::TestWithParam<ThrownCase> {};

// The words of an error, taken while it is handled: the program's own kinds
// in German, any other error by its own text.
TEST_P(ErrorsText, IsTheWordsOfTheErrorBeingHandled) {
    try {
        GetParam().raise();
        FAIL() << "nothing thrown";
    } catch (...) {
        EXPECT_EQ(currentErrorText(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ErrorText, ErrorsText,
    testing::Values(ThrownCase{"StackOverflow", [] { throw StackOverflow(); }, "Stack-Überlauf"},
                    ThrownCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                               "Zu wenig Arbeitsspeicher"},
                    ThrownCase{"AnyOtherException", [] { throw std::runtime_error("X"); }, "X"},
                    ThrownCase{"NoException", [] { throw 1; }, "Unbekannter Fehler"}),
    byName);

// As shown in the error box: with one full stop at the end, never two.
TEST(ErrorText, ShownWithOneFullStop) {
    EXPECT_EQ(withFullStop("Fehler"), "Fehler.");
    EXPECT_EQ(withFullStop("Fehler."), "Fehler.");
    EXPECT_EQ(withFullStop("Stack-Überlauf"), "Stack-Überlauf.");
}

} // namespace
