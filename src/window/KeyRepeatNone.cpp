// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "KeyRepeat.h"

void followHeldKeys() {}

std::optional<bool> isRepeatAsSent(const QKeyEvent&) {
    return std::nullopt;
}
