// The doubling row on each of its paths, called directly, through the same
// cases; and the choice of the path.

#include "Doubling.h"
#include "ElementChecks.h"
#include "GmpReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace doubling {

void PrintTo(const Path& path, std::ostream* os) {
    *os << path.name;
}

} // namespace doubling

namespace {

using doubling::Path;

std::string pathName(const testing::TestParamInfo<Path>& info) {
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
TFeld doubled(const Path& path, const TFeld& a, bool inPlace) {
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
    static void skipWhereLacking(const Path& path) {
        if (path.lacking)
            GTEST_SKIP() << "the " << path.name << " row cannot run here: " << path.lacking;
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
                    public testing::TestWithParam<std::tuple<Path, DoublingCase>> {
  protected:
    void SetUp() override { skipWhereLacking(std::get<Path>(GetParam())); }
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
                             return std::string(std::get<Path>(info.param).name) + "_" +
                                    std::get<DoublingCase>(info.param).name;
                         });

class DoublingPath : public OnEveryPath, public testing::TestWithParam<Path> {
  protected:
    void SetUp() override { skipWhereLacking(GetParam()); }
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

// The layout of long double that the build chose for a path is this
// machine's own: were it not, the path would not be taken, and every row
// above would still pass, on a slower path.
TEST(DoublingChoice, FindsTheLayoutThatTheBuildChose) {
    for (const Path& path : doubling::paths()) {
        if (path.lacking && std::strcmp(path.lacking, doubling::otherLayout) == 0)
            ADD_FAILURE() << "the " << path.name << " row: " << path.lacking;
    }
}

} // namespace
