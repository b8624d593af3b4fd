// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// One computation as both faces show it: its forms against GMP's digits,
// and against each other.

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

// The value in normal form, its digits, its lines of 10 characters, the top
// one without a leading zero, each lower one with nine digits, and the
// count of the calls.
TEST_P(Calculated, GivesEveryFormOfTheOneValue) {
    const auto& [x, y, value, count] = GetParam();
    Evaluator evaluator;
    const Result result = calculate(evaluator, x, y);
    EXPECT_EQ(result.value, toFeld(value));
    EXPECT_EQ(result.digits, value.get_str());
    std::string digitsOfTheLines;
    for (const std::string& line : result.lines) {
        ASSERT_EQ(line.size(), 10u) << '"' << line << '"';
        digitsOfTheLines += line.substr(line.find_first_not_of(' '));
    }
    EXPECT_EQ(digitsOfTheLines, result.digits);
    EXPECT_EQ(result.lines.size(), (result.digits.size() + 8) / 9);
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
