// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "FileSizeLimit.h"

#include <csignal>

// POSIX sends SIGXFSZ, which by default ends the program; ignored, the write
// fails with EFBIG.
void letWritesBeyondTheFileSizeLimitFail() {
    std::signal(SIGXFSZ, SIG_IGN);
}
