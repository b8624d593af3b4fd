// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// A heap that refuses, as one does when memory is gone: while a RefusingHeap
// lives, malloc, calloc and realloc give nothing, and so operator new, which
// asks malloc, throws std::bad_alloc. For code that must work then; it must
// not ask for memory itself while one lives.
class RefusingHeap {
  public:
    RefusingHeap();
    ~RefusingHeap();
    RefusingHeap(const RefusingHeap&) = delete;
    RefusingHeap& operator=(const RefusingHeap&) = delete;
};
