// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Long numbers to and from GMP's integers, which the tests trust as the
// reference.

#include "LangZahlRechnen.h"

#include <gmpxx.h>

inline mpz_class toMpz(const TFeld& x) {
    mpz_class value = 0;
    for (std::size_t i = x.size() - 1; i >= 1; --i)
        value = value * 1000000000u + static_cast<unsigned long>(x[i]);
    return value;
}

// The number in normal form, with the sign slot 0.
inline TFeld toFeld(mpz_class value) {
    TFeld x{0};
    do {
        const mpz_class group = value % 1000000000u;
        x.push_back(static_cast<long double>(group.get_ui()));
        value /= 1000000000u;
    } while (value != 0);
    return x;
}

inline TFeld feld(const char* decimal) {
    return toFeld(mpz_class(decimal));
}
