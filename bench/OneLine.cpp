// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// A plain C++ program that writes one line, with the standard library's
// streams: what starting a small C++ program costs, beside which the
// command line is measured.

#include <iostream>

int main() {
    std::cout << "1\n";
}
