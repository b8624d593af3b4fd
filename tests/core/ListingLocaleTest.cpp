// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The listing and the count under a German locale, where printf's own
// numbers would use a decimal comma and group thousands with dots.

#include "Evaluator.h"
#include "LangZahlRechnen.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

TEST(GermanLocale, LinesAndCountHaveNoSeparators) {
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "the locale data is missing";
    // Through a variable: the compiler knows ' only as a POSIX flag.
    const char* grouped = "%'.1f";
    char probe[32];
    std::snprintf(probe, sizeof probe, grouped, 1234567.5);
    ASSERT_EQ(std::string(probe), "1.234.567,5") << "not a German locale";

    std::vector<std::string> lines;
    Ausgeben([&](const std::string& line) { lines.push_back(line); },
             {0, 456789012, 123456789, 1234});
    EXPECT_EQ(lines, (std::vector<std::string>{"      1234", " 123456789", " 456789012"}));
    EXPECT_EQ(formatCount(1234567), "1234567");
}
