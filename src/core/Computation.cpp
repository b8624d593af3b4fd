// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Computation.h"

Result calculate(Evaluator& evaluator, std::uint32_t x, std::uint32_t y) {
    TFeld numberX, numberY;
    SetzeZahl(numberX, x);
    SetzeZahl(numberY, y);
    Result result{evaluator.AK(numberX, numberY), {}, {}, formatCount(evaluator.Zaehler)};
    Ausgeben(
        [&](const std::string& line) {
            result.lines.push_back(line);
            result.digits += line.substr(line.find_first_not_of(' '));
        },
        result.value);
    return result;
}
