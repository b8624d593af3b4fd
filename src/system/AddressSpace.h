// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The address space that the system grants the program. A limit on it, as
// `ulimit -v` sets, counts every mapping: the shared libraries, each thread's
// stack, each heap. Under a tight limit Qt fails in ways it does not report:
// a thread it waits for is never made, and it waits for good.

#include <cstddef>

// Sets up the process so that the address space it takes does not grow with
// the stack limit or the number of processors: every thread made afterwards
// that asks for no stack size gets a stack of threadStack bytes, and all
// threads share one heap. Before the first thread is made.
void spareAddressSpace(std::size_t threadStack);

// Whether the limit on the address space is below `floor` bytes. Where the
// limit cannot be read, it is not.
bool addressSpaceBelow(std::size_t floor);
