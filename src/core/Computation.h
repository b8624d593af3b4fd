// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// One computation of AK(x, y), as the window and the command line both run
// it, and its result in every form that they show.

#include "Evaluator.h"

#include <cstdint>
#include <string>
#include <vector>

// A value of AK with the count of the calls that made it. Every form is made
// once, from the number itself, and so they agree: the lines are the
// listing of the value, the digits those lines without their blanks, and
// the count the evaluator's as the window shows it.
struct Result {
    TFeld value;
    std::vector<std::string> lines;
    std::string digits;
    std::string count;
};

// AK(x, y) on the evaluator, counting on from the count it holds: the
// caller sets that to 0 first. Raises what AK raises.
Result calculate(Evaluator& evaluator, std::uint32_t x, std::uint32_t y);
