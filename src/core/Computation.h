// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// One computation of AK(x, y), as the window and the command line both run
// it, and its result in the forms that they show.

#include "Evaluator.h"

#include <cstdint>
#include <string>
#include <vector>

// The forms of a result that a face shows: the window both, the command
// line the digits alone or, as the window lists them, the lines.
struct Forms {
    bool lines = true;
    bool digits = true;
};

// A value of AK in the forms asked for, with the count of the calls that
// made it. Each form is made from the number itself, and so they agree: the
// lines are the listing of the value, the digits its decimal digits, and the
// count the evaluator's as the window shows it. A form not asked for is
// empty.
struct Result {
    std::vector<std::string> lines;
    std::string digits;
    std::string count;
};

// AK(x, y) on the evaluator, counting on from the count it holds: the
// caller sets that to 0 first. Raises what AK raises.
Result calculate(Evaluator& evaluator, std::uint32_t x, std::uint32_t y, Forms forms = {});
