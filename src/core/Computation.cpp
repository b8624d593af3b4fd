// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Computation.h"

// Sets x and y as long numbers, has AK compute once, and renders that single value in each form
// asked for.
Result calculate(Evaluator& evaluator, std::uint32_t x, std::uint32_t y, Forms forms) {
    TFeld numberX, numberY;
    SetzeZahl(numberX, x);
    SetzeZahl(numberY, y);
    const TFeld value = evaluator.AK(numberX, numberY);
    // The count is read after AK returns, so it includes this computation's calls.
    Result result{{}, {}, formatCount(evaluator.Zaehler)};
    if (forms.lines) {
        result.lines.reserve(value.size() - 1);
        Ausgeben([&](const std::string& line) { result.lines.push_back(line); }, value);
    }
    if (forms.digits)
        result.digits = decimalDigits(value);
    return result;
}
