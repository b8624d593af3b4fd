// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The Ackermann function on long numbers:
//   AK(x, y) = y + 1                  if x = 0
//            = AK(x - 1, 1)           if y = 0
//            = AK(x - 1, AK(x, y - 1)) otherwise,
// with x = 1, 2 and 3 answered by the closed forms y + 2, 2y + 3 and
// 2^(y+3) - 3, so that only y = 0 and x >= 4 recurse.

#include "LangZahlRechnen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// What the evaluator needs of the window that owns it, at every progress
// step: first serve the events that wait, then report the count.
struct Progress {
    std::function<void()> serveEvents = [] {};
    std::function<void(const std::string& count)> reportCount = [](const std::string&) {};
};

class Evaluator {
  public:
    // The deepest nesting of AK, counted over all computations that run at
    // once on a thread: one started at a progress step shares the stack, and
    // so the bound, with the one it interrupted.
    static constexpr int maxDepth = 11700;

    // The calls of AK from one progress step to the next.
    static constexpr int progressStep = 10000;

    explicit Evaluator(Progress progress = {}) : progress(std::move(progress)) {}

    // AK(x, y) for x and y in normal form. Counts every call in Zaehler and
    // performs the progress step at every progressStep-th. Raises
    // StackOverflow when the recursion gets too deep, and OutOfMemory when a
    // number cannot be held; x = 3 with a y of 10^9 or more is such a number.
    // Catches nothing.
    TFeld AK(const TFeld& x, const TFeld& y);

    // The calls of AK, nested ones included, since it was last set to 0.
    // Whole numbers up to 2^64 are exact in this type.
    long double Zaehler = 0;

  private:
    void countCall();

    Progress progress;
};

// The deepest that AK(x, y) nests, for the inputs that nest only a few
// calls deep: 1 where a closed form answers at once; 2 for AK(x, 0) with x
// from 1 to 3, through AK(x - 1, 1); y + 2 where x = 4, the calls of
// AK(4, y) down to AK(3, 1), before AK(4, 3) on runs out of memory; 4 for
// AK(5, 0), which is AK(4, 1) one call further down. None for every other
// input, which nests deeper than any stack holds.
std::optional<int> knownDepth(std::uint32_t x, std::uint32_t y);

// The count as the window shows it: a plain whole number, "10000".
std::string formatCount(long double count);
