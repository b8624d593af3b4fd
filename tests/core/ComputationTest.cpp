// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// One computation as both faces show it: its forms against GMP's digits.

#include "Computation.h"
#include "GmpReference.h"
#include "LongDoublePrinter.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::uint32_t x, y;
    mpz_class value;
    const char* count;
};

class Calculated : public testing::TestWithParam<Case> {};

// The digits, the lines and the count of the calls. Read top to bottom with
// their blanks left out, the lines of 10 characters give the digits in
// order, the top one one to nine of them without a leading zero, every
// lower one nine: line by line, GMP's digits with blanks before them.
TEST_P(Calculated, GivesEveryFormOfTheOneValue) {
    const auto& [x, y, value, count] = GetParam();
    Evaluator evaluator;
    const Result result = calculate(evaluator, x, y);
    const std::string digits = value.get_str();
    EXPECT_EQ(result.digits, digits);
    ASSERT_EQ(result.lines.size(), (digits.size() + 8) / 9);
    const std::size_t topDigits = digits.size() - 9 * (result.lines.size() - 1);
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const std::size_t shown = i == 0 ? topDigits : 9;
        const std::size_t first = i == 0 ? 0 : topDigits + 9 * (i - 1);
        EXPECT_EQ(result.lines[i], std::string(10 - shown, ' ') + digits.substr(first, shown))
            << "line " << i;
    }
    EXPECT_EQ(result.count, count);
}

INSTANTIATE_TEST_SUITE_P(Computation, Calculated,
                         testing::Values(Case{0, 0, 1, "1"}, Case{1, 0, 2, "2"},
                                         Case{3, 20, 8388605, "1"},
                                         Case{3, 27, (mpz_class(1) << 30) - 3, "1"},
                                         Case{4, 1, 65533, "4"},
                                         Case{4, 2, (mpz_class(1) << 65536) - 3, "6"}),
                         byInputs);

// A computation nested into another starts its count at 0; the outer one
// counts on from what the nested one left.
TEST(Computation, CountsOnFromTheEvaluatorsCount) {
    Evaluator evaluator;
    evaluator.Zaehler = 10;
    EXPECT_EQ(calculate(evaluator, 4, 1).count, "14");
    EXPECT_EQ(evaluator.Zaehler, 14);
}

TEST(Computation, PassesTheEvaluatorsErrorOn) {
    Evaluator evaluator;
    EXPECT_THROW(calculate(evaluator, 5, 1), StackOverflow);
    EXPECT_THROW(calculate(evaluator, 3, 1000000000), OutOfMemory);
}

} // namespace
