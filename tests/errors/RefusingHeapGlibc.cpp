// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "RefusingHeap.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator, under the names it keeps for those that stand in
// for malloc. A program's malloc takes the place of the C library's for
// every library in the process, Qt and the C++ runtime included.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* memory, std::size_t size);

namespace {

std::atomic<bool> refusing{false};

void* refused() noexcept {
    errno = ENOMEM;
    return nullptr;
}

} // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    return refusing ? refused() : __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    return refusing ? refused() : __libc_calloc(count, size);
}

extern "C" void* realloc(void* memory, std::size_t size) noexcept {
    return refusing ? refused() : __libc_realloc(memory, size);
}

RefusingHeap::RefusingHeap() {
    refusing = true;
}

RefusingHeap::~RefusingHeap() {
    refusing = false;
}
