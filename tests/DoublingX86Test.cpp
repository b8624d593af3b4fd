// The choice of the doubling path on x86-64, beside the table of all paths.

#include "Doubling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Where the layout check or the processor check wrongly failed, every row
// would still pass, on a slower path.
TEST(DoublingChoice, TakesTheFastestPathOfThisProcessor) {
    __builtin_cpu_init();
    const std::string fastest = __builtin_cpu_supports("avx2") ? "AVX2" : "SSE2";
    EXPECT_EQ(doubling::chosenPath().name, fastest);
}

} // namespace
