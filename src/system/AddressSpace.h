// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The address space that the system grants the program. A limit on it, as
// `ulimit -v` sets, counts every mapping: the shared libraries, each thread's
// stack, each heap. Under a tight limit Qt fails in ways it does not report:
// a thread it waits for is never made, and it waits for good.

#include "Stacks.h"

// Sets up the process so that the address space it takes does not grow with
// the stack limit or the number of processors: every thread that Qt starts
// gets a stack of stacks::threadSize, and all threads share one heap. Before
// the first thread is made.
void spareAddressSpace();

// Whether the limit on the address space leaves less than the window needs
// to start and to work. Where the limit cannot be read, it is never too small.
bool addressSpaceTooSmall();
