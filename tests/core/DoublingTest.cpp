// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The doubling row on each of its paths, called directly, through the same
// cases; and the choice of the path.

#include "Doubling.h"
#include "ElementChecks.h"
#include "GmpReference.h"
#include "LongDoublePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace doubling {

void PrintTo(const CodePath& path, std::ostream* os) {
    *os << path.name;
}

} // namespace doubling

namespace {

using doubling::CodePath;

std::string pathName(const testing::TestParamInfo<CodePath>& info) {
    return info.param.name;
}

// The groups of a number, least significant first, as plain integers.
std::vector<std::int64_t> groupsOf(const TFeld& x) {
    return {x.begin() + 1, x.end()};
}

// Where the elements stand after r and after a, each row must leave them.
constexpr long double untouched = 123456789;

// 2 a by the path's row, as Multipliziere takes it: into a fresh array, or
// in place, with the final carry as a new group and an untouched element
// after the row.
TFeld doubled(const CodePath& path, const TFeld& a, bool inPlace) {
    const std::size_t count = a.size() - 1;
    TFeld fresh(a.size() + 1, 0), operand = a;
    fresh[0] = a[0];
    operand.push_back(untouched);
    TFeld& r = inPlace ? operand : fresh;
    r.back() = untouched;
    const unsigned carry = path.row(&r[1], &operand[1], count, 0);
    EXPECT_EQ(r.back(), untouched) << "the element after the row";
    r.pop_back();
    if (carry > 0)
        r.push_back(carry);
    return r;
}

// 2 a by plain integers, the sign slot kept.
TFeld doubledByIntegers(const TFeld& a) {
    std::vector<std::int64_t> groups = groupsOf(a);
    doubleGroups(groups);
    TFeld r{a[0]};
    r.insert(r.end(), groups.begin(), groups.end());
    return r;
}

// Every path of this build; one that this processor lacks is skipped with
// the reason.
class OnEveryPath {
  protected:
    static void skipWhereUnusable(const CodePath& path) {
        if (path.whyUnusable)
            GTEST_SKIP() << "the " << path.name << " row cannot run here: " << path.whyUnusable;
    }
};

struct DoublingCase {
    const char* name;
    TFeld a;
};

void PrintTo(const DoublingCase& c, std::ostream* os) {
    *os << c.name << " " << show(c.a);
}

class DoublingRow : public OnEveryPath,
                    public testing::TestWithParam<std::tuple<CodePath, DoublingCase>> {
  protected:
    void SetUp() override { skipWhereUnusable(std::get<CodePath>(GetParam())); }
};

TEST_P(DoublingRow, GivesTheGroupsAndTheCarry) {
    const auto& [path, c] = GetParam();
    const TFeld expected = doubledByIntegers(c.a);
    expectElements(doubled(path, c.a, false), expected, "into a fresh array");
    expectElements(doubled(path, c.a, true), expected, "in place");
}

const DoublingCase doublingCases[] = {
    {"Zero", {0, 0}},
    {"BelowHalf", {0, 499999999}},
    {"Half", {0, 500000000}},
    {"Largest", {0, 999999999}},
    {"NegativeMarker", {-1, -1}},
    {"Pair", {0, 500000000, 499999999}},
    {"PairOfLargest", {0, 999999999, 999999999}},
    {"Three", {0, 999999999, 0, 500000000}},
    {"Four", {0, 1, 499999999, 500000000, 999999999}},
    {"FourCarrying", {0, 500000000, 500000000, 500000000, 500000000}},
    {"Five", {0, 999999999, 999999999, 999999999, 999999999, 999999999}},
    {"SixWithZerosAbove", {0, 500000000, 0, 0, 0, 0, 1}},
    {"Seven", {0, 123456789, 500000000, 987654321, 499999999, 999999999, 0, 4}},
    {"NineCarrying",
     {0, 999999999, 999999999, 999999999, 999999999, 999999999, 999999999, 999999999, 999999999,
      999999999}},
    {"HalvesAndBelow",
     {0, 499999999, 500000000, 499999999, 500000000, 499999999, 500000000, 499999999, 500000000,
      499999999, 500000000, 1}},
};

INSTANTIATE_TEST_SUITE_P(Paths, DoublingRow,
                         testing::Combine(testing::ValuesIn(doubling::paths().begin(),
                                                            doubling::paths().end()),
                                          testing::ValuesIn(doublingCases)),
                         [](const auto& info) {
                             return std::string(std::get<CodePath>(info.param).name) + "_" +
                                    std::get<DoublingCase>(info.param).name;
                         });

class DoublingPath : public OnEveryPath, public testing::TestWithParam<CodePath> {
  protected:
    void SetUp() override { skipWhereUnusable(GetParam()); }
};

// One group at or above B / 2 among groups below it, in each place of rows
// of 1 to 13 groups: its carry has to reach the next group and no other,
// within a pair or a step of four and across them.
TEST_P(DoublingPath, CarriesIntoTheNextGroupAlone) {
    for (std::size_t count = 1; count <= 13; ++count)
        for (std::size_t carrying = 0; carrying < count; ++carrying) {
            TFeld a(count + 1, 499999999);
            a[0] = 0;
            a[carrying + 1] = 999999999;
            SCOPED_TRACE(std::to_string(count) + " groups, group " + std::to_string(carrying + 1) +
                         " carrying");
            expectElements(doubled(GetParam(), a, true), doubledByIntegers(a));
        }
}

// The bytes after the value of each element, where the format has them (six
// on x86-64, two on i386), are padding, which the arithmetic may leave in
// any state.
TEST_P(DoublingPath, IgnoresThePadding) {
    TFeld a{0, 0, 500000000, 999999999, 1, 499999999, 0, 7, 2, 3};
    const TFeld expected = doubledByIntegers(a);
    for (long double& element : a)
        std::memset(reinterpret_cast<char*>(&element) + valueBytes, 0xff,
                    sizeof element - valueBytes);
    expectElements(doubled(GetParam(), a, false), expected);
}

// The passes that form 2^65536 in place, as Potenz makes them: after each
// of them every group against the same doubling on plain integers, and the
// last against GMP.
TEST_P(DoublingPath, PassesOfTwoToThe65536) {
    TFeld power(2195);
    power[1] = 1;
    std::size_t count = 1;
    std::vector<std::int64_t> groups{1};
    for (int pass = 1; pass <= 65536; ++pass) {
        if (GetParam().row(&power[1], &power[1], count, 0) > 0)
            power[++count] = 1;
        doubleGroups(groups);
        ASSERT_TRUE(
            std::equal(power.begin() + 1, power.begin() + count + 1, groups.begin(), groups.end()))
            << "after pass " << pass << ", with " << count << " groups for " << groups.size();
    }
    power.resize(count + 1);
    expectElements(power, toFeld(mpz_class(1) << 65536));
}

INSTANTIATE_TEST_SUITE_P(Paths, DoublingPath,
                         testing::ValuesIn(doubling::paths().begin(), doubling::paths().end()),
                         pathName);

// The doublings in flight, in shapes that put every edge of a sweep and a
// block within a few groups: one doubling a sweep or many, blocks of one
// group or a few, and the shape of Potenz.
struct ShapeCase {
    const char* name;
    doubling::Shape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Where the group after the scratch stands, the doublings must leave it.
constexpr std::int32_t untouchedGroup = 987654321;

// 2^times a by the path's doublings in flight, in an array with room for
// them and an untouched element after the room.
TFeld doubledInFlight(const CodePath& path, doubling::Shape shape, const TFeld& a,
                      std::uint32_t times) {
    // The groups of the result and the one more that each sweep writes.
    const std::size_t groups = toFeld(toMpz(a) << times).size() - 1;
    TFeld x = a;
    x.resize(groups + 2, 0);
    x.push_back(untouched);
    std::vector<std::int32_t> scratch(doubling::scratchGroups(groups), 0);
    scratch.push_back(untouchedGroup);
    const std::size_t count = path.doublings(&x[1], a.size() - 1, times, shape, scratch.data());
    EXPECT_EQ(x.back(), untouched) << "the element after the room";
    EXPECT_EQ(scratch.back(), untouchedGroup) << "the group after the scratch";
    x.resize(count + 1);
    return x;
}

class DoublingsInFlight : public OnEveryPath,
                          public testing::TestWithParam<std::tuple<CodePath, ShapeCase>> {
  protected:
    void SetUp() override { skipWhereUnusable(std::get<CodePath>(GetParam())); }

    // a doubled as often as ends a sweep one doubling short of its full
    // count, at it, one past it, and after a few sweeps, against GMP.
    void expectDoubled(const TFeld& a) {
        const auto& [path, c] = GetParam();
        const unsigned k = c.shape.inFlight;
        for (const std::uint32_t times : {1u, k - 1, k, k + 1, 3 * k + 2}) {
            if (times == 0)
                continue;
            SCOPED_TRACE(show(a) + " doubled " + std::to_string(times) + " times");
            expectElements(doubledInFlight(path, c.shape, a, times), toFeld(toMpz(a) << times));
        }
    }

    // A number of `groups` groups with every group `value`.
    static TFeld filled(std::size_t groups, long double value) {
        TFeld a(groups + 1, value);
        a[0] = 0;
        return a;
    }

    // The lengths at the blocks' edges: 1, 2, a block less one, a block, a
    // block and one, two blocks and one.
    std::vector<std::size_t> lengths() const {
        const std::size_t block = std::get<ShapeCase>(GetParam()).shape.blockGroups;
        std::vector<std::size_t> lengths{1, 2, block, block + 1, 2 * block + 1};
        if (block > 3)
            lengths.push_back(block - 1);
        return lengths;
    }
};

// Every group carries in every doubling, across every block's edge.
TEST_P(DoublingsInFlight, CarryEveryGroup) {
    for (const std::size_t groups : lengths()) {
        expectDoubled(filled(groups, 999999999));
        expectDoubled(filled(groups, 500000000));
    }
}

// Groups of 499999999 take a carry into 999999999, which carries in the
// next doubling: from one group at or above B / 2 the carries climb by a
// group a doubling, so that a sweep's last one ends inside the block or
// past its edge, from each place up to a sweep's reach past the first
// block's edge in numbers of two blocks and one.
TEST_P(DoublingsInFlight, CarriesClimbAGroupADoubling) {
    const doubling::Shape shape = std::get<ShapeCase>(GetParam()).shape;
    const std::size_t groups = lengths().back();
    const std::size_t reach = shape.inFlight + 1;
    for (std::size_t carrying = 1; carrying <= groups; ++carrying) {
        if (carrying > reach && carrying + reach < shape.blockGroups)
            continue;
        if (carrying > shape.blockGroups + reach)
            break;
        TFeld a = filled(groups, 499999999);
        a[carrying] = 999999999;
        a[groups] = 1;
        expectDoubled(a);
    }
}

// Top groups that grow the number at the first doubling of a sweep, at its
// last, and not at all, in each length.
TEST_P(DoublingsInFlight, GrowByAGroupInsideASweep) {
    const unsigned k = std::get<ShapeCase>(GetParam()).shape.inFlight;
    // The least top group that k doublings take to B or more.
    const auto growingAtLast = static_cast<long double>((groupBase + (1u << k) - 1) >> k);
    for (const std::size_t groups : lengths())
        for (const long double top :
             {999999999.0L, 500000000.0L, growingAtLast, growingAtLast - 1, 1.0L}) {
            TFeld a = filled(groups, 0);
            a[groups] = top;
            expectDoubled(a);
            a = filled(groups, 999999999);
            a[groups] = top;
            expectDoubled(a);
        }
}

// Random groups, the same in every run.
TEST_P(DoublingsInFlight, RandomGroups) {
    std::mt19937 random(20261230);
    for (const std::size_t groups : lengths())
        for (int round = 0; round < 4; ++round) {
            TFeld a = filled(groups, 0);
            for (std::size_t g = 1; g <= groups; ++g)
                a[g] = random() % groupBase;
            a[groups] = std::max<std::uint32_t>(a[groups], 1);
            expectDoubled(a);
        }
}

// The powers of 2 from 1, as Potenz forms them: every power up to 2^300,
// whose groups and their count have to be those of one doubling at a time.
TEST_P(DoublingsInFlight, PowersOfTwo) {
    const auto& [path, c] = GetParam();
    for (std::uint32_t times = 1; times <= 300; ++times)
        expectElements(doubledInFlight(path, c.shape, {0, 1}, times), toFeld(mpz_class(1) << times),
                       "2^" + std::to_string(times));
}

// As the rows, the doublings in flight read no padding.
TEST_P(DoublingPath, DoublingsInFlightIgnoreThePadding) {
    TFeld a{0, 0, 500000000, 999999999, 1, 499999999, 0, 7, 2, 3};
    const TFeld expected = toFeld(toMpz(a) << 40);
    for (long double& element : a)
        std::memset(reinterpret_cast<char*>(&element) + valueBytes, 0xff,
                    sizeof element - valueBytes);
    expectElements(doubledInFlight(GetParam(), {29, 4}, a, 40), expected);
}

// 2^65536 in the shape that Potenz takes, on each path.
TEST_P(DoublingPath, DoublingsInFlightOfTwoToThe65536) {
    expectElements(doubledInFlight(GetParam(), doubling::potenzShape, {0, 1}, 65536),
                   toFeld(mpz_class(1) << 65536));
}

const ShapeCase shapeCases[] = {
    {"OneADoublingOneAGroup", {1, 1}},
    {"OneADoublingBlocksOfFour", {1, 4}},
    {"TwoBlocksOfOne", {2, 1}},
    {"ThreeBlocksOfTwo", {3, 2}},
    {"FiveBlocksOfFour", {5, 4}},
    {"SevenBlocksOfEight", {7, 8}},
    {"MostBlocksOfOne", {doubling::maxInFlight, 1}},
    {"MostBlocksOfThree", {doubling::maxInFlight, 3}},
    {"MostBlocksOfNine", {doubling::maxInFlight, 9}},
    // The AVX2 path keeps a number of 191 groups and more in lanes: one of
    // 190 grows into them inside a sweep.
    {"MostBlocksOf191", {doubling::maxInFlight, 191}},
    {"Potenz", doubling::potenzShape},
};

INSTANTIATE_TEST_SUITE_P(Paths, DoublingsInFlight,
                         testing::Combine(testing::ValuesIn(doubling::paths().begin(),
                                                            doubling::paths().end()),
                                          testing::ValuesIn(shapeCases)),
                         [](const auto& info) {
                             return std::string(std::get<CodePath>(info.param).name) + "_" +
                                    std::get<ShapeCase>(info.param).name;
                         });

// The layout of long double that the build chose for a path is this
// machine's own: were it not, the path would not be taken, and every row
// above would still pass, on a slower path.
TEST(DoublingChoice, FindsTheLayoutThatTheBuildChose) {
    for (const CodePath& path : doubling::paths()) {
        if (path.whyUnusable && std::strcmp(path.whyUnusable, doubling::otherLayout) == 0)
            ADD_FAILURE() << "the " << path.name << " row: " << path.whyUnusable;
    }
}

} // namespace
