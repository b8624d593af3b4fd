// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "KeyRepeat.h"

void sendRepeatsWithoutReleases() {}
