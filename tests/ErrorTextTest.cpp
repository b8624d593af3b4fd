#include "ErrorText.h"
#include "RefusingHeap.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <new>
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

} // namespace
