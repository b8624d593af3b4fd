// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Where the system ends a program with a signal for writing beyond the limit
// on the size of files, has that write fail with an error instead.
void letWritesBeyondTheFileSizeLimitFail();
