#include "Computation.h"

Result calculate(Evaluator& rechner, std::uint32_t x, std::uint32_t y) {
    TFeld zahlX, zahlY;
    SetzeZahl(zahlX, x);
    SetzeZahl(zahlY, y);
    Result result{rechner.AK(zahlX, zahlY), {}, {}, FormatCount(rechner.Zaehler)};
    Ausgeben(
        [&](const std::string& zeile) {
            result.lines.push_back(zeile);
            result.digits += zeile.substr(zeile.find_first_not_of(' '));
        },
        result.value);
    return result;
}
