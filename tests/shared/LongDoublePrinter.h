// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// How GoogleTest prints a long double, alone or as an element of a long
// number, when a comparison fails: through the C library's printf, which
// writes the build's long double as the program does, with every digit that
// tells two values apart. GoogleTest's own way is the stream's, and where
// libstdc++ was built for another long double than the build's (ppc64el with
// IEEE quad) that crashes, so that a failing test would end without its
// message. A test program's every unit that compares long doubles includes
// this header, before its first comparison.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <ostream>

// GoogleTest offers no hook of its own for a fundamental type.
template <>
class testing::internal::UniversalPrinter<long double> {
  public:
    static void Print(long double value, std::ostream* os) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*Lg", std::numeric_limits<long double>::max_digits10,
                      value);
        *os << text;
    }
};
