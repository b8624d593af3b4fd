// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DisplayAnswer.h"

bool xDisplayAnswers(const QByteArray&) {
    return true;
}
