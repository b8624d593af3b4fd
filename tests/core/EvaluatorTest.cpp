// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Evaluator.h"
#include "GmpReference.h"
#include "LongDoublePrinter.h"
#include "OnThread.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

TFeld number(std::uint32_t value) {
    TFeld x;
    SetzeZahl(x, value);
    return x;
}

struct FinishingCase {
    std::uint32_t x, y;
    mpz_class value;
    long double calls;
};

// Every input of the window's ranges whose computation finishes.
std::vector<FinishingCase> finishingInputs() {
    std::vector<FinishingCase> inputs;
    for (std::uint32_t y = 0; y <= 20; ++y) {
        const long double callsOfClosedForm = y == 0 ? 2 : 1;
        inputs.push_back({0, y, y + 1, 1});
        inputs.push_back({1, y, y + 2, callsOfClosedForm});
        inputs.push_back({2, y, 2 * y + 3, callsOfClosedForm});
        inputs.push_back({3, y, (mpz_class(1) << (y + 3)) - 3, callsOfClosedForm});
    }
    inputs.push_back({4, 0, 13, 2});
    inputs.push_back({4, 1, 65533, 4});
    inputs.push_back({4, 2, (mpz_class(1) << 65536) - 3, 6});
    inputs.push_back({5, 0, 65533, 5});
    return inputs;
}

class FinishingInput : public testing::TestWithParam<FinishingCase> {};

TEST_P(FinishingInput, GivesTheValueAndCountsTheCalls) {
    Evaluator evaluator;
    const TFeld value = evaluator.AK(number(GetParam().x), number(GetParam().y));
    EXPECT_EQ(toMpz(value), GetParam().value);
    EXPECT_EQ(value, toFeld(GetParam().value)) << "not in normal form";
    EXPECT_EQ(evaluator.Zaehler, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Evaluator, FinishingInput, testing::ValuesIn(finishingInputs()), byInputs);

TEST(Evaluator, ThreeWithAYOfTwoGroupsRunsOutOfMemoryAtOnce) {
    Evaluator evaluator;
    EXPECT_THROW(evaluator.AK(number(3), number(1000000000)), OutOfMemory);
    EXPECT_EQ(evaluator.Zaehler, 1);
}

TEST(Evaluator, FourAndThreeComputesFourAndTwoThenRunsOutOfMemory) {
    Evaluator evaluator;
    EXPECT_THROW(evaluator.AK(number(4), number(3)), OutOfMemory);
    EXPECT_EQ(evaluator.Zaehler, 3 + 5);
}

// Runs f on a thread of its own with a stack of the given size, so that the
// depth bound, not the end of the stack, is what stops a deep recursion, in
// every build.
void onStackOf(std::size_t bytes, const std::function<void()>& f) {
    onThread([bytes](pthread_attr_t& attributes) { pthread_attr_setstacksize(&attributes, bytes); },
             f);
}

constexpr std::size_t bigStack = 256 * 1024 * 1024;

// Records the progress steps of an evaluator, in order.
struct Recorder {
    std::vector<std::string> steps;
    std::function<void()> atFirstStep = [] {};

    Progress progress() {
        return {[this] {
                    steps.push_back("serve");
                    if (steps.size() == 1)
                        atFirstStep();
                },
                [this](const std::string& count) { steps.push_back("show " + count); }};
    }
};

// The calls that the depth bound leaves to each input, from a model of the
// recursion: every call that starts is counted, and the one that the bound
// refuses is not. For AK(5, 1) they are the maxDepth nested calls of
// AK(4, 65533 - k) below AK(5, 1), and the five that returned before them.
struct FailingInput {
    std::uint32_t x, y;
    long double calls;
};

class FailingByDepth : public testing::TestWithParam<FailingInput> {};

TEST_P(FailingByDepth, EndsWithStackOverflowAfterOneProgressStep) {
    onStackOf(bigStack, [] {
        Recorder recorder;
        Evaluator evaluator(recorder.progress());
        EXPECT_THROW(evaluator.AK(number(GetParam().x), number(GetParam().y)), StackOverflow);
        EXPECT_EQ(recorder.steps, (std::vector<std::string>{"serve", "show 10000"}));
        EXPECT_EQ(evaluator.Zaehler, GetParam().calls);
    });
}

INSTANTIATE_TEST_SUITE_P(Evaluator, FailingByDepth,
                         testing::Values(FailingInput{5, 1, 11705}, FailingInput{5, 20, 11705},
                                         FailingInput{6, 0, 11705}, FailingInput{10, 20, 11705}),
                         byInputs);

TEST(Evaluator, ComputationStartedAtAProgressStepRunsToItsEnd) {
    onStackOf(bigStack, [] {
        Recorder recorder;
        Evaluator evaluator(recorder.progress());
        TFeld nested;
        long double nestedCount = -1;
        recorder.atFirstStep = [&] {
            evaluator.Zaehler = 0;
            nested = evaluator.AK(number(1), number(1));
            nestedCount = evaluator.Zaehler;
        };
        EXPECT_THROW(evaluator.AK(number(5), number(1)), StackOverflow);
        EXPECT_EQ(toMpz(nested), 3);
        EXPECT_EQ(nestedCount, 1);
        // The interrupted computation counts on from the nested one's count.
        EXPECT_EQ(recorder.steps, (std::vector<std::string>{"serve", "show 1"}));

        // Every level was given back: the next computation gets as deep again.
        recorder = {};
        evaluator.Zaehler = 0;
        EXPECT_THROW(evaluator.AK(number(5), number(1)), StackOverflow);
        EXPECT_EQ(recorder.steps, (std::vector<std::string>{"serve", "show 10000"}));
    });
}

// How a computation ends: its value or its error, and its count.
struct Ending {
    std::string what;
    long double calls;
    bool operator==(const Ending&) const = default;
};

Ending ending(Evaluator& evaluator, std::uint32_t x, std::uint32_t y) {
    evaluator.Zaehler = 0;
    try {
        return {toMpz(evaluator.AK(number(x), number(y))).get_str(), evaluator.Zaehler};
    } catch (const StackOverflow&) {
        return {"StackOverflow", evaluator.Zaehler};
    } catch (const OutOfMemory&) {
        return {"OutOfMemory", evaluator.Zaehler};
    }
}

void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.what.substr(0, 20) << " after " << static_cast<double>(e.calls) << " calls";
}

// The computation of (x, y) started at a progress step with `levels` left
// below the depth bound. AK(4, n) descends straight, its k-th call k deep,
// and the step comes at the k-th call whose count the evaluator starts from.
Ending endingWithLevelsLeft(std::uint32_t x, std::uint32_t y, int levels) {
    const int k = Evaluator::maxDepth - levels;
    constexpr long double stepAt = 2 * Evaluator::progressStep;
    Ending nested;
    Evaluator evaluator({[&] {
        if (evaluator.Zaehler == stepAt)
            nested = ending(evaluator, x, y);
    }});
    evaluator.Zaehler = stepAt - k;
    EXPECT_THROW(evaluator.AK(number(4), number(Evaluator::maxDepth + 10)), StackOverflow);
    return nested;
}

struct Input {
    std::uint32_t x, y;
};

// Every input of the window's ranges whose depth is known: a row each, as
// each descends to the depth bound twice, which under the sanitizers takes
// a while.
std::vector<Input> inputsOfAKnownDepth() {
    std::vector<Input> inputs;
    for (std::uint32_t x = 0; x <= 10; ++x)
        for (std::uint32_t y = 0; y <= 20; ++y)
            if (knownDepth(x, y))
                inputs.push_back({x, y});
    return inputs;
}

class InputOfAKnownDepth : public testing::TestWithParam<Input> {};

// Each input whose depth is known nests exactly that deep: with as many
// levels left below the depth bound, it ends as it ends alone; with one
// fewer, the bound stops it.
TEST_P(InputOfAKnownDepth, NestsSoDeep) {
    const auto [x, y] = GetParam();
    onStackOf(bigStack, [x, y] {
        const int depth = *knownDepth(x, y);
        Evaluator alone;
        EXPECT_EQ(endingWithLevelsLeft(x, y, depth), ending(alone, x, y));
        EXPECT_EQ(endingWithLevelsLeft(x, y, depth - 1).what, "StackOverflow");
    });
}
INSTANTIATE_TEST_SUITE_P(Evaluator, InputOfAKnownDepth, testing::ValuesIn(inputsOfAKnownDepth()),
                         byInputs);

// Without the room of a big stack: on the thread's own stack, which may be as
// small as 256 KiB, the computation still ends with the error, and the next
// one works.
TEST(DeepRecursion, EndsWithStackOverflowAndTheNextComputationWorks) {
    Evaluator evaluator;
    EXPECT_THROW(evaluator.AK(number(5), number(1)), StackOverflow);
    EXPECT_THROW(evaluator.AK(number(10), number(20)), StackOverflow);
    evaluator.Zaehler = 0;
    EXPECT_EQ(toMpz(evaluator.AK(number(4), number(1))), 65533);
    EXPECT_EQ(evaluator.Zaehler, 4);
}

// The room kept free at the end of the stack leaves a small stack to the
// computations that need little of it.
TEST(DeepRecursion, ShallowComputationsFitASmallStack) {
    Evaluator evaluator;
    EXPECT_EQ(toMpz(evaluator.AK(number(0), number(0))), 1);
    EXPECT_EQ(toMpz(evaluator.AK(number(4), number(1))), 65533);
}

// A thread on a stack of the test's own, filled with a pattern first, so that
// the room that the thread never touched can be read afterwards.
class PaintedStack {
  public:
    explicit PaintedStack(std::size_t bytes) : memory(bytes, pattern) {}

    void run(const std::function<void()>& f) {
        onThread(
            [this](pthread_attr_t& attributes) {
                pthread_attr_setstack(&attributes, memory.data(), memory.size());
            },
            f);
    }

    // The bytes at the stack's low end that kept the pattern.
    std::size_t untouched() const {
        const auto touched = std::find_if(memory.begin(), memory.end(),
                                          [](unsigned char byte) { return byte != pattern; });
        return std::size_t(touched - memory.begin());
    }

  private:
    static constexpr unsigned char pattern = 0xa5;
    std::vector<unsigned char> memory;
};

// The room kept free below the deepest call, for the work of a progress step
// and the throw: a third of the stack, but at least 128 KiB on a small stack
// and at most 256 KiB on a large one. The throw itself takes a little of it.
struct StackRoom {
    const char* name;
    std::size_t stack, headroom;
};

void PrintTo(const StackRoom& room, std::ostream* out) {
    *out << room.name << ": a stack of " << room.stack / 1024 << " KiB";
}

class StackCheck : public testing::TestWithParam<StackRoom> {};

TEST_P(StackCheck, KeepsItsRoomFreeBelowTheDeepestCall) {
    PaintedStack stack(GetParam().stack);
    stack.run([] {
        Evaluator evaluator;
        EXPECT_THROW(evaluator.AK(number(5), number(1)), StackOverflow);
        EXPECT_LT(evaluator.Zaehler, Evaluator::maxDepth) << "the depth bound stopped it";
    });
    constexpr std::size_t throwsUse = 32 * 1024;
    EXPECT_LE(stack.untouched(), GetParam().headroom);
    EXPECT_GE(stack.untouched(), GetParam().headroom - throwsUse);
}

INSTANTIATE_TEST_SUITE_P(Evaluator, StackCheck,
                         testing::Values(StackRoom{"ThirdBelowTheFloor", 240 * 1024, 128 * 1024},
                                         StackRoom{"AThird", 600 * 1024, 200 * 1024},
                                         StackRoom{"ThirdAboveTheCap", 1024 * 1024, 256 * 1024}),
                         byName);

TEST(Evaluator, CountIsAPlainWholeNumber) {
    EXPECT_EQ(formatCount(0), "0");
    EXPECT_EQ(formatCount(10000), "10000");
    EXPECT_EQ(formatCount(18446744073709551615.0L), "18446744073709551615");
}

} // namespace
