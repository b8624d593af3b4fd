// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowManager.h"

bool requestCloseAsTheWindowManager(QWidget*) {
    return false;
}
