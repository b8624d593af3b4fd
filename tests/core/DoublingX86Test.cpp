// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The doubling paths of x86-64 and the choice among them, beside the table
// of all paths.

#include "Doubling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every x86-64 processor has SSE2, and a build for it that had the portable
// path alone would pass every row.
TEST(DoublingPaths, HoldTheRowsOfX86_64) {
    std::vector<std::string> names;
    for (const doubling::CodePath& path : doubling::paths())
        names.emplace_back(path.name);
    EXPECT_EQ(names, (std::vector<std::string>{"portable", "SSE2", "AVX2"}));
}

// Where the layout check or the processor check wrongly failed, every row
// would still pass, on a slower path.
TEST(DoublingChoice, TakesTheFastestPathOfThisProcessor) {
    __builtin_cpu_init();
    const std::string fastest = __builtin_cpu_supports("avx2") ? "AVX2" : "SSE2";
    EXPECT_EQ(doubling::chosenPath().name, fastest);
}

} // namespace
