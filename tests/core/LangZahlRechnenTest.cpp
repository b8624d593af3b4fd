// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "LangZahlRechnen.h"
#include "ElementChecks.h"
#include "GmpReference.h"
#include "LongDoublePrinter.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Operation = void (*)(TFeld&, const TFeld&, const TFeld&);

// Every number in these tables is written as its elements: the sign slot first, then groups of
// nine decimal digits, least significant first. So {0, 294967295, 4} stands for 4 * 1000000000 +
// 294967295 = 4294967295.
struct SetzeZahlCase {
    const char* name;
    // What the variable holds before the call. An empty one must come out with sign slot 0, while
    // a filled one shows whether old groups are dropped and its slot is kept: {7, 1, 2, 3} set to
    // 5 gives {7, 5}.
    TFeld before;
    std::uint32_t value;
    TFeld expected;
};

class SetzeZahlTest : public testing::TestWithParam<SetzeZahlCase> {};

TEST_P(SetzeZahlTest, GivesTheGroupsInNormalForm) {
    TFeld r = GetParam().before;
    SetzeZahl(r, GetParam().value);
    expectElements(r, GetParam().expected);
}

// The rows sit on both sides of the base 1000000000, where a second group begins, and at the top
// of the 32-bit range. -5 wraps to 4294967291 in the cast, hence the groups 294967291 and 4.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, SetzeZahlTest,
    testing::Values(
        SetzeZahlCase{"Zero", {}, 0, {0, 0}},
        SetzeZahlCase{"LargestOneGroup", {}, 999999999, {0, 999999999}},
        SetzeZahlCase{"SmallestTwoGroups", {}, 1000000000, {0, 0, 1}},
        SetzeZahlCase{"Largest", {}, 4294967295u, {0, 294967295, 4}},
        SetzeZahlCase{"PatternOfMinusFive", {}, static_cast<std::uint32_t>(-5), {0, 294967291, 4}},
        SetzeZahlCase{"IntoLongerNumberKeepsOnlyTheSignSlot", {7, 1, 2, 3}, 5, {7, 5}}),
    byName);

struct ComparisonCase {
    const char* name;
    TFeld a, b;
    // Both false means that `a` is the greater number; a row with both true would contradict
    // itself.
    bool less, equal;
};

class ComparisonTest : public testing::TestWithParam<ComparisonCase> {};

TEST_P(ComparisonTest, DecidesByLengthThenFromTheTop) {
    const auto& c = GetParam();
    EXPECT_EQ(Kleiner(c.a, c.b), c.less);
    EXPECT_EQ(Gleich(c.a, c.b), c.equal);
}

// In the last two rows the lengths are equal, so the groups must decide. {0, 9, 2} is 2000000009
// and {0, 1, 3} is 3000000001: a comparison that began at the lowest group would see 9 against 1
// and answer wrongly.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, ComparisonTest,
    testing::Values(ComparisonCase{"ShorterIsLess", {0, 5}, {0, 0, 1}, true, false},
                    ComparisonCase{"LongerIsNotLess", {0, 0, 1}, {0, 5}, false, false},
                    ComparisonCase{"EqualNumbers", {0, 7, 3}, {0, 7, 3}, false, true},
                    ComparisonCase{"SignSlotIsIgnored", {-1, 5}, {0, 5}, false, true},
                    ComparisonCase{"TopGroupDecides", {0, 9, 2}, {0, 1, 3}, true, false},
                    ComparisonCase{"LowestGroupDecides", {0, 1, 3}, {0, 2, 3}, true, false}),
    byName);

struct ArithmeticCase {
    const char* name;
    Operation operation;
    // `before` is the content of the result variable at the call, not an operand. It lets a row
    // check that the sign slot survives and that groups of a longer old number do not.
    TFeld before, a, b, expected;
};

class ArithmeticTest : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(ArithmeticTest, GivesTheElements) {
    const auto& c = GetParam();
    // The parameter is const and the operation writes its result into its first argument, so it
    // works on a copy.
    TFeld r = c.before;
    c.operation(r, c.a, c.b);
    expectElements(r, c.expected);
}

// Both groups are at their largest, so that adding 1 carries through each of them into a third:
// {0, 0, 0, 1}. Its square is 10^36 - 2 * 10^18 + 1, which is {0, 1, 0, 999999998, 999999999} in
// groups.
const TFeld tenToThe18Minus1{0, 999999999, 999999999};

// A difference below zero replaces the whole variable, sign slot included, by the marker {-1, -1};
// the other results here leave a filled slot as it was. The doubling rows lie beside half the
// base: 500000000 * 2 leaves 0 and carries 1, and 499999999 * 2 + 1 is 999999999, so no third
// group appears.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, ArithmeticTest,
    testing::Values(
        ArithmeticCase{
            "SumCarriesIntoNewGroup", Addiere, {}, tenToThe18Minus1, {0, 1}, {0, 0, 0, 1}},
        ArithmeticCase{
            "SumCarriesFromShorterFirst", Addiere, {}, {0, 1}, tenToThe18Minus1, {0, 0, 0, 1}},
        ArithmeticCase{"SumOfHalves", Addiere, {}, {0, 500000000}, {0, 500000000}, {0, 0, 1}},
        ArithmeticCase{"SumOfZeros", Addiere, {}, {0, 0}, {0, 0}, {0, 0}},
        ArithmeticCase{"SumKeepsSignSlot", Addiere, {-1, -1}, {0, 5}, {0, 7}, {-1, 12}},
        ArithmeticCase{"DifferenceBorrowsThroughTwoGroups",
                       Subtrahiere,
                       {},
                       {0, 0, 0, 1},
                       {0, 1},
                       tenToThe18Minus1},
        ArithmeticCase{"DifferenceOfEqualIsZero", Subtrahiere, {}, {0, 5, 3}, {0, 5, 3}, {0, 0}},
        ArithmeticCase{"DifferenceOfZeros", Subtrahiere, {}, {0, 0}, {0, 0}, {0, 0}},
        ArithmeticCase{"NegativeDifferenceIsMarker", Subtrahiere, {}, {0, 5}, {0, 7}, {-1, -1}},
        ArithmeticCase{"NegativeDifferenceByLength", Subtrahiere, {}, {0, 1}, {0, 0, 1}, {-1, -1}},
        ArithmeticCase{
            "MarkerReplacesLongerNumber", Subtrahiere, {0, 1, 2, 3}, {0, 5}, {0, 7}, {-1, -1}},
        ArithmeticCase{
            "DifferenceKeepsSignSlot", Subtrahiere, {3, 1, 1, 1}, {0, 7}, {0, 5}, {3, 2}},
        ArithmeticCase{"ProductOfLargestTwoGroups",
                       Multipliziere,
                       {},
                       tenToThe18Minus1,
                       tenToThe18Minus1,
                       {0, 1, 0, 999999998, 999999999}},
        ArithmeticCase{"ProductCarriesIntoNewGroup",
                       Multipliziere,
                       {},
                       tenToThe18Minus1,
                       {0, 2},
                       {0, 999999998, 999999999, 1}},
        ArithmeticCase{"ProductWithOne", Multipliziere, {}, {0, 4, 3, 2}, {0, 1}, {0, 4, 3, 2}},
        ArithmeticCase{"ProductWithZero", Multipliziere, {}, {0, 4, 3, 2}, {0, 0}, {0, 0}},
        ArithmeticCase{"ProductOfZero", Multipliziere, {}, {0, 0}, {0, 4, 3, 2}, {0, 0}},
        ArithmeticCase{
            "DoublingBelowHalves", Multipliziere, {}, {0, 499999999, 1}, {0, 2}, {0, 999999998, 2}},
        ArithmeticCase{"DoublingCarriesFromHalf",
                       Multipliziere,
                       {},
                       {0, 500000000, 499999999},
                       {0, 2},
                       {0, 0, 999999999}},
        ArithmeticCase{"DoublingKeepsSignSlot", Multipliziere, {-1, -1}, {0, 5}, {0, 2}, {-1, 10}},
        ArithmeticCase{"SmallProduct", Multipliziere, {}, {0, 5}, {0, 7}, {0, 35}},
        ArithmeticCase{"ProductKeepsSignSlot", Multipliziere, {-1, -1}, {0, 5}, {0, 7}, {-1, 35}}),
    byName);

struct PotenzCase {
    const char* name;
    std::uint32_t base;
    // Signed, so that a row can pass a negative exponent. The expected result is then 1, as for
    // exponent 0, even with base 0.
    std::int32_t exponent;
    TFeld expected;
};

class PotenzTest : public testing::TestWithParam<PotenzCase> {};

TEST_P(PotenzTest, GivesTheElements) {
    TFeld r;
    Potenz(r, GetParam().base, GetParam().exponent);
    expectElements(r, GetParam().expected);
}

// 4294967295 already fills two groups, so its row squares a base longer than one group. 2^64 =
// 18446744073709551616 splits from the right into 709551616, 446744073 and 18.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, PotenzTest,
    testing::Values(
        PotenzCase{"TwoTo64", 2, 64, {0, 709551616, 446744073, 18}},
        PotenzCase{"TwoTo30", 2, 30, {0, 73741824, 1}}, PotenzCase{"TenTo9", 10, 9, {0, 0, 1}},
        PotenzCase{"LargestBaseSquared", 4294967295u, 2, {0, 119617025, 446744065, 18}},
        PotenzCase{"ExponentZero", 7, 0, {0, 1}}, PotenzCase{"NegativeExponent", 7, -3, {0, 1}},
        PotenzCase{"ZeroToZero", 0, 0, {0, 1}}, PotenzCase{"ZeroToNegative", 0, -1, {0, 1}},
        PotenzCase{"ZeroToThree", 0, 3, {0, 0}}),
    byName);

// 2^(y+3) - 3 as the evaluator forms it: the power, then 3 taken off in place.
TFeld powerOfTwoMinusThree(std::int32_t exponent) {
    TFeld p, three;
    SetzeZahl(three, 3);
    Potenz(p, 2, exponent);
    // `p` is both the result and the first operand, so this relies on Subtrahiere working in
    // place. The exponent must be at least 2: 2^1 - 3 is negative and would give the marker {-1,
    // -1} instead of a number.
    Subtrahiere(p, p, three);
    return p;
}

TEST(LongNumbers, EvaluatorsPowersOfTwoMinusThree) {
    expectElements(powerOfTwoMinusThree(3), {0, 5});
    expectElements(powerOfTwoMinusThree(4), {0, 13});
    expectElements(powerOfTwoMinusThree(23), {0, 8388605});

    const TFeld big = powerOfTwoMinusThree(65536);
    // 2^65536 has 19729 decimal digits, which make 2192 full groups and a top group of one digit;
    // with the sign slot that is 2194 elements. A wrong size has to end the test here, because the
    // next lines index up to 2193.
    ASSERT_EQ(big.size(), 2194u);
    EXPECT_EQ(big[2193], 2);
    EXPECT_EQ(big[2192], 3529930);
    EXPECT_EQ(big[1], 719156733);
    EXPECT_EQ(toMpz(big), (mpz_class(1) << 65536) - 3);
}

// The passes that form 2^65536 in place, as `Potenz` makes them: after each
// of them every element against the same doubling on plain integers, and
// the last against GMP, which so vouches for every pass before.
TEST(LongNumbers, PassesOfTwoToThe65536) {
    // `power` carries a sign slot in front and `groups` does not, so element i + 1 of the one
    // belongs to element i of the other.
    TFeld power, two;
    SetzeZahl(power, 1);
    SetzeZahl(two, 2);
    std::vector<std::int64_t> groups{1}; // least significant first
    for (int pass = 1; pass <= 65536; ++pass) {
        Multipliziere(power, power, two);
        doubleGroups(groups);
        // With both ends given, std::equal also compares the lengths, so a missing or surplus top
        // group fails too. ASSERT stops at the first wrong pass, since each later one would only
        // double the error.
        ASSERT_TRUE(std::equal(power.begin() + 1, power.end(), groups.begin(), groups.end()))
            << "after pass " << pass << ", with " << power.size() - 1 << " groups for "
            << groups.size();
    }
    expectElements(power, toFeld(mpz_class(1) << 65536));
    TFeld fromPotenz;
    // Potenz has to arrive at the same elements as the 65536 single doublings above, whose result
    // GMP has just confirmed.
    Potenz(fromPotenz, 2, 65536);
    expectElements(fromPotenz, power);
}

// The powers of 2, whose doublings run many at a time: each from 2^1 to
// 2^400 in its groups, into a variable that held a longer number and the
// sign slot of the negative marker, which it keeps.
TEST(LongNumbers, PowersOfTwoAgainstGmp) {
    for (std::int32_t exponent = 1; exponent <= 400; ++exponent) {
        // Parentheses, not braces: 100 elements of -1 each. 2^400 has 121 digits and so needs 14
        // groups, which means that every result here must shorten the variable.
        TFeld r(100, -1);
        Potenz(r, 2, exponent);
        TFeld expected = toFeld(mpz_class(1) << exponent);
        // toFeld sets the sign slot to 0, but Potenz is expected to leave the -1 that was there.
        expected[0] = -1;
        expectElements(r, expected, "2^" + std::to_string(exponent));
    }
}

// Random operands in normal form against GMP, in every aliasing form.
class AgainstGmp : public testing::Test {
  protected:
    // The same operands in every run, so that a failure replays; the
    // environment's ACKERMANN_SEED chooses others.
    void SetUp() override {
        const char* fromEnvironment = std::getenv("ACKERMANN_SEED");
        seed = fromEnvironment ? std::strtoul(fromEnvironment, nullptr, 10) : 20261230;
        // SetUp runs before each test of the fixture, so each starts from the same sequence
        // whichever others ran before it. This lets a failing test be replayed alone.
        random.seed(seed);
    }

    // 1 to `maxGroups` groups, with runs of zero, of 999999999 and of the
    // groups beside B / 2 to reach the carry edges.
    TFeld randomNumber(std::size_t maxGroups) {
        // `maxGroups` must be at least 1, or the distribution's range would be empty.
        const std::size_t groups = std::uniform_int_distribution<std::size_t>(1, maxGroups)(random);
        TFeld x{0};
        for (std::size_t i = 0; i < groups; ++i) {
            // Four of the six outcomes pick one edge value each, and the other two a random group.
            // Uniform groups alone would almost never hit 0, 999999999 or the values around half
            // the base.
            switch (random() % 6) {
            case 0:
                x.push_back(0);
                break;
            case 1:
                x.push_back(999999999);
                break;
            case 2:
                x.push_back(499999999);
                break;
            case 3:
                x.push_back(500000000);
                break;
            default:
                x.push_back(random() % 1000000000);
                break;
            }
        }
        // Normal form allows no zero group at the top, so {0, 5, 0, 0} becomes {0, 5}. The size
        // limit keeps one group, which leaves zero as {0, 0}.
        while (x.size() > 2 && x.back() == 0)
            x.pop_back();
        return x;
    }

    // The operation into a fresh variable, into each operand's own variable,
    // and, with equal operands, into the one variable that is both.
    void expectAllForms(Operation operation, const TFeld& a, const TFeld& b,
                        const mpz_class& expected) {
        // `expected` must not be negative, as toFeld builds groups for numbers from zero up. Its
        // sign slot 0 fits all three forms, because the operands come with slot 0 as well.
        const TFeld wanted = toFeld(expected);
        // Kept to show at the end that the operation left the operands alone when the result went
        // elsewhere.
        const TFeld aBefore = a, bBefore = b;

        TFeld r;
        operation(r, a, b);
        expectElements(r, wanted, "into a fresh variable");

        // The result now overwrites the operand while it is being read. An operation that cleared
        // or shortened its target too early would lose groups it still needs.
        TFeld t = a;
        operation(t, t, b);
        expectElements(t, wanted, "into the first operand");

        // For Subtrahiere this is the harder form: the number taken off is the one overwritten,
        // and it may be shorter than the result.
        TFeld c = b;
        operation(c, a, c);
        expectElements(c, wanted, "into the second operand");

        expectElements(a, aBefore);
        expectElements(b, bBefore);
    }

    unsigned long seed = 0;
    std::mt19937_64 random;
};

TEST_F(AgainstGmp, EveryOperationOnRandomOperands) {
    for (int round = 0; round < 300; ++round) {
        // The first 150 rounds keep `a` to five groups, the rest go up to 300. Every third round
        // limits `b` to two, so that operands of very different lengths meet.
        const TFeld a = randomNumber(round < 150 ? 5 : 300);
        const TFeld b = randomNumber(round % 3 == 0 ? 2 : 300);
        const mpz_class ma = toMpz(a), mb = toMpz(b);
        SCOPED_TRACE("ACKERMANN_SEED=" + std::to_string(seed) + ", a = " + ma.get_str() +
                     ", b = " + mb.get_str());

        EXPECT_EQ(Kleiner(a, b), ma < mb);
        EXPECT_EQ(Gleich(a, b), ma == mb);
        // Compared with a copy, so that equality has to come from the elements and not from being
        // the same object.
        EXPECT_TRUE(Gleich(a, TFeld(a)));
        expectAllForms(Addiere, a, b, ma + mb);
        expectAllForms(Multipliziere, a, b, ma * mb);
        // std::tie makes tuples of references, so `larger` and `smaller` name `a` and `b`
        // themselves without copying. The ordering keeps the difference at zero or above, as
        // expectAllForms needs.
        const auto& [larger, smaller] = ma < mb ? std::tie(b, a) : std::tie(a, b);
        expectAllForms(Subtrahiere, larger, smaller, toMpz(larger) - toMpz(smaller));

        TFeld square = a;
        Multipliziere(square, square, square);
        EXPECT_EQ(toMpz(square), ma * ma) << "into the variable that is both operands";
        TFeld twice = a;
        Addiere(twice, twice, twice);
        EXPECT_EQ(toMpz(twice), ma + ma);
        TFeld none = a;
        Subtrahiere(none, none, none);
        expectElements(none, {0, 0});
        // Equal operands would give zero here, not the marker.
        if (ma != mb) {
            TFeld negative;
            Subtrahiere(negative, smaller, larger);
            expectElements(negative, {-1, -1});
        }
    }
}

// The one-group factors: 2, which has a path of its own, beside the
// neighbours of the carry edges and random ones.
TEST_F(AgainstGmp, ProductsByOneGroup) {
    const std::uint32_t others[] = {0, 1, 3, 499999999, 500000000, 999999999};
    for (int round = 0; round < 300; ++round) {
        const TFeld a = randomNumber(round < 150 ? 5 : 300);
        // Even rounds take 2, odd multiples of 3 take a listed edge value, and the remaining
        // rounds a random one: round 3 uses the list, round 5 does not. All stay below 1000000000
        // and so fit one group.
        const std::uint32_t factor = round % 2 == 0   ? 2
                                     : round % 3 == 0 ? others[random() % std::size(others)]
                                                      : random() % 1000000000;
        const mpz_class ma = toMpz(a);
        SCOPED_TRACE("ACKERMANN_SEED=" + std::to_string(seed) + ", a = " + ma.get_str() +
                     ", factor = " + std::to_string(factor));

        const TFeld b{0, static_cast<long double>(factor)};
        expectAllForms(Multipliziere, a, b, ma * factor);
        TFeld both = b;
        Multipliziere(both, both, both);
        // The product is formed in GMP because factor * factor would overflow 32 bits.
        expectElements(both, toFeld(mpz_class(factor) * factor), "into the one variable");
    }
}

TEST_F(AgainstGmp, PowersOfRandomBases) {
    for (int round = 0; round < 100; ++round) {
        // Odd rounds take a base from 0 to 9, so that 0 and 1 turn up; even rounds take any 32-bit
        // value, often one of two groups.
        const std::uint32_t base = round % 2 ? random() % 10 : static_cast<std::uint32_t>(random());
        // From 0 to 199, never negative, since mpz_ui_pow_ui takes an unsigned exponent. GMP gives
        // 1 for 0^0, which agrees with Potenz.
        const std::int32_t exponent = random() % 200;
        SCOPED_TRACE("ACKERMANN_SEED=" + std::to_string(seed) + ", " + std::to_string(base) + "^" +
                     std::to_string(exponent));
        TFeld r;
        Potenz(r, base, exponent);
        mpz_class expected;
        mpz_ui_pow_ui(expected.get_mpz_t(), base, exponent);
        expectElements(r, toFeld(expected));
    }
}

struct ListingCase {
    const char* name;
    TFeld number;
    std::vector<std::string> lines;
};

// Collects what Ausgeben hands to its callback, line by line, behind any lines passed in.
std::vector<std::string> listing(const TFeld& number, std::vector<std::string> lines = {}) {
    Ausgeben([&](const std::string& line) { lines.push_back(line); }, number);
    return lines;
}

class ListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, GivesTheLines) {
    EXPECT_EQ(listing(GetParam().number), GetParam().lines);
}

// Each line is ten characters wide. The top group is padded with spaces, each lower one with zeros
// to nine digits after a space, so {0, 0, 1} gives "         1" and " 000000000". The marker
// prints as -1 because its group is -1; the slot alone changes nothing, as {-1, 7} shows.
INSTANTIATE_TEST_SUITE_P(
    LongNumbers, ListingTest,
    testing::Values(ListingCase{"Zero", {0, 0}, {"         0"}},
                    ListingCase{"TwentyOne", {0, 21}, {"        21"}},
                    ListingCase{"AK41", {0, 65533}, {"     65533"}},
                    ListingCase{"AK320", {0, 8388605}, {"   8388605"}},
                    ListingCase{"LargestOneGroup", {0, 999999999}, {" 999999999"}},
                    ListingCase{"TenTo9", {0, 0, 1}, {"         1", " 000000000"}},
                    ListingCase{"LowerGroupWithLeadingZeros",
                                feld("1000000000123"),
                                {"      1000", " 000000123"}},
                    ListingCase{"TwoTo40", feld("1099511627776"), {"      1099", " 511627776"}},
                    ListingCase{"ThreeGroups",
                                feld("12345678901234567890"),
                                {"        12", " 345678901", " 234567890"}},
                    ListingCase{"ZeroGroupsBelowTheTop",
                                feld("5000000000000000000"),
                                {"         5", " 000000000", " 000000000"}},
                    ListingCase{"SignSlotIsNotListed", {-1, 7}, {"         7"}},
                    ListingCase{"NegativeMarker", {-1, -1}, {"        -1"}}),
    byName);

TEST(Listing, OnlyAppendsToTheLinesThere) {
    EXPECT_EQ(listing({0, 0, 1}, {"earlier"}),
              (std::vector<std::string>{"earlier", "         1", " 000000000"}));
}

TEST(Listing, TwoToThe65536MinusThree) {
    const mpz_class value = (mpz_class(1) << 65536) - 3;
    const auto lines = listing(toFeld(value));
    ASSERT_EQ(lines.size(), 2193u);
    EXPECT_EQ(lines[0], "         2");
    EXPECT_EQ(lines[1], " 003529930");
    EXPECT_EQ(lines[2], " 406846464");
    EXPECT_EQ(lines.back(), " 719156733");
    std::string digits;
    for (const auto& line : lines) {
        EXPECT_EQ(line.size(), 10u);
        // Drops the padding spaces but not the zeros, so that the joined lines are the plain
        // decimal number.
        digits += line.substr(line.find_first_not_of(' '));
    }
    EXPECT_EQ(digits, value.get_str());
}

// The digits of a number, each lower group with its leading zeros, the top
// one without: its decimal digits as GMP writes them.
TEST(Digits, AreTheNumbersDecimalDigits) {
    for (const char* number : {"0", "7", "999999999", "1000000000", "1000000000123",
                               "5000000000000000000", "12345678901234567890"})
        EXPECT_EQ(decimalDigits(feld(number)), number);
    EXPECT_EQ(decimalDigits({-1, -1}), "-1");
    const mpz_class power = (mpz_class(1) << 65536) - 3;
    EXPECT_EQ(decimalDigits(toFeld(power)), power.get_str());
}

// Numbers out of normal form, as a fault would make them. Where the build
// has assertions, every operation that is handed one stops at once, before
// it computes anything from it.
struct BrokenNumber {
    const char* name;
    TFeld x;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, so a failure shows
// the name and the elements.
void PrintTo(const BrokenNumber& c, std::ostream* os) {
    *os << c.name << " " << show(c.x);
}

// GoogleTest runs suites whose names end in DeathTest before the others.
class LongNumbersDeathTest : public testing::TestWithParam<BrokenNumber> {};

TEST_P(LongNumbersDeathTest, StopTheOperationThatIsHandedOne) {
#ifdef NDEBUG
    // NDEBUG removes assert, so nothing would stop the calls below.
    GTEST_SKIP() << "a build without assertions";
#else
    const TFeld& x = GetParam().x;
    const TFeld one{0, 1};
    TFeld r;
    // Each EXPECT_DEATH runs its statement in a child process, so the test goes on to the next one
    // afterwards. The pattern is looked for in the child's standard error, where assert writes the
    // failed condition; renaming `isOperand` would break these lines.
    EXPECT_DEATH(Kleiner(one, x), "isOperand");
    EXPECT_DEATH(Gleich(x, one), "isOperand");
    EXPECT_DEATH(Addiere(r, one, x), "isOperand");
    EXPECT_DEATH(Subtrahiere(r, x, one), "isOperand");
    EXPECT_DEATH(Multipliziere(r, one, x), "isOperand");
    EXPECT_DEATH(Ausgeben([](const std::string&) {}, x), "isOperand");
    EXPECT_DEATH(decimalDigits(x), "isOperand");
#endif
}

// Each row breaks one rule: there is at least one group, the top one is not zero unless it stands
// alone, and groups are whole numbers from 0 to 999999999. The -1 sits below another group, so it
// cannot pass for the marker.
INSTANTIATE_TEST_SUITE_P(LongNumbers, LongNumbersDeathTest,
                         testing::Values(BrokenNumber{"NoGroup", {0}},
                                         BrokenNumber{"ZeroTopGroup", {0, 5, 0}},
                                         BrokenNumber{"GroupOfTheBase", {0, 1000000000}},
                                         BrokenNumber{"NegativeLowerGroup", {0, -1, 1}},
                                         BrokenNumber{"FractionalGroup", {0, 2.5L}}),
                         byName);

} // namespace
