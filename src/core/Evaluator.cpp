// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Evaluator.h"

#include "Stacks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The nesting of AK on this thread, over all computations running on it.
thread_local int depth = 0;

// The lowest address that a frame of AK may use on this thread. Where the
// system reports no stack, or all the room below, the depth bound ends the
// recursion.
std::uintptr_t stackLimit() {
    thread_local const std::uintptr_t limit = [] {
        const stacks::Extent stack = stacks::currentThread();
        return stack.lowest + stacks::headroom(stack.size);
    }();
    return limit;
}

// One level of nesting of AK, for as long as it lives. Refuses a level that
// would pass the depth bound or come too close to the end of the stack.
class Nesting {
  public:
    Nesting() {
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (depth >= Evaluator::maxDepth || frame < stackLimit())
            throw StackOverflow();
        ++depth;
    }
    ~Nesting() { --depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// 2^(y+3) - 3. Only y's lowest group is read: a y of 10^9 or more, which
// has a second group, would give a power of over 300 million digits.
TFeld closedFormOfThree(const TFeld& y, const TFeld& three) {
    if (y.size() > 2)
        throw OutOfMemory();
    TFeld power;
    Potenz(power, 2, static_cast<std::int32_t>(y[1]) + 3);
    Subtrahiere(power, power, three);
    return power;
}

} // namespace

std::optional<int> knownDepth(std::uint32_t x, std::uint32_t y) {
    if (x <= 3)
        return x > 0 && y == 0 ? 2 : 1;
    if (x == 4)
        return static_cast<int>(y) + 2;
    if (x == 5 && y == 0)
        return 4;
    return {};
}

std::string formatCount(long double count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0Lf", count);
    return text;
}

void Evaluator::countCall() {
    Zaehler += 1;
    const long double quotient = Zaehler / progressStep;
    if (quotient - std::trunc(quotient) != 0)
        return;
    progress.serveEvents();
    progress.reportCount(formatCount(Zaehler));
}

TFeld Evaluator::AK(const TFeld& x, const TFeld& y) {
    const Nesting nesting;
    countCall();
    TFeld zero, one, two, three;
    SetzeZahl(zero, 0);
    SetzeZahl(one, 1);
    SetzeZahl(two, 2);
    SetzeZahl(three, 3);

    TFeld r;
    if (Gleich(x, zero)) {
        Addiere(r, y, one);
        return r;
    }
    if (Gleich(y, zero)) {
        Subtrahiere(r, x, one);
        return AK(r, one);
    }
    if (Gleich(x, one)) {
        Addiere(r, y, two);
        return r;
    }
    if (Gleich(x, two)) {
        Multipliziere(r, y, two);
        Addiere(r, r, three);
        return r;
    }
    if (Gleich(x, three))
        return closedFormOfThree(y, three);

    TFeld yMinus1;
    Subtrahiere(r, x, one);
    Subtrahiere(yMinus1, y, one);
    return AK(r, AK(x, yMinus1));
}
