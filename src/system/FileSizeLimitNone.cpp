// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "FileSizeLimit.h"

// Elsewhere a write beyond the limit fails by itself.
void letWritesBeyondTheFileSizeLimitFail() {}
