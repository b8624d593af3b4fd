// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "AddressSpace.h"
#include "OnThread.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <malloc.h>
#include <pthread.h>

namespace {

// The heaps (arenas) of glibc's malloc, as malloc_info lists them.
int heaps() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, size);
    std::free(text);
    int count = 0;
    for (std::size_t at = info.find("<heap nr="); at != std::string::npos;
         at = info.find("<heap nr=", at + 1))
        ++count;
    return count;
}

void runOnNewThread(const std::function<void()>& f) {
    onThread([](pthread_attr_t&) {}, f);
}

// The threads' stack size in these tests: one that no default gives, so
// that a thread that has it was given it.
constexpr std::size_t threadStack = 512 * 1024;

// A heap of a thread's own reserves 64 MiB of address space, which a limit
// on it counts in full.
TEST(AddressSpace, ThreadsTakeTheirMemoryFromTheOneHeap) {
    spareAddressSpace(threadStack);
    runOnNewThread([] {
        void* volatile memory = std::malloc(100);
        std::free(memory);
    });
    EXPECT_EQ(heaps(), 1);
}

// A thread that Qt starts asks for no stack size: it gets the stack size
// given, whatever the limit on the stack.
TEST(AddressSpace, ThreadsGetSmallStacks) {
    spareAddressSpace(threadStack);
    std::size_t stack = 0;
    runOnNewThread([&stack] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return;
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    });
    EXPECT_EQ(stack, threadStack);
}

} // namespace
