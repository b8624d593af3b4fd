// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The threads' stacks: the room that the program keeps free at the end of
// the stack on which AK recurses, and what the system tells of the calling
// thread's stack and of the limit on the main thread's.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace stacks {

// Stack that must stay free below the deepest frame of AK: for the
// long-number routines it calls and the throw of its error, a few KiB, and
// for the event handling of a progress step, which may open a dialog. A
// third of the stack, within these bounds (what they rest on is measured in
// docs/benchmark.md):
// - at least 128 KiB: about twice what a progress step takes below the
//   frame of AK when it asks the close question and then ends the program,
//   in an optimized and in a sanitized build alike, as that stack is Qt's;
//   the rest is room for other styles, fonts and input methods;
// - at most 256 KiB, from a stack of 768 KiB on: four times what a step
//   needs is margin enough, and more would only take depth from the
//   recursion.
constexpr std::size_t headroom(std::size_t stackSize) {
    constexpr std::size_t floor = 128 * 1024, cap = 256 * 1024;
    return std::clamp(stackSize / 3, floor, cap);
}

// The calling thread's stack: its lowest address and its size.
struct Extent {
    std::uintptr_t lowest = 0;
    std::size_t size = 0;
};

// The calling thread's stack, as the C library reports it. The main thread's
// is as large as its resource limit; without a limit it is all the room
// below it. Where the C library cannot tell, both are 0.
Extent currentThread();

// The limit on the main thread's stack, as `ulimit -s` sets it, in bytes; 0
// where there is none or the system cannot tell.
std::size_t mainThreadLimit();

} // namespace stacks
