// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The ways a computation of the core can fail. Kinds of error, without
// words: the program's faces word them, as they word every std::bad_alloc.

#include <exception>
#include <new>

// Memory for a long number, or a copy of an operand, could not be had.
class OutOfMemory : public std::bad_alloc {};

// The nesting of AK reached its bound, or the stack of the thread is nearly
// used up.
class StackOverflow : public std::exception {};
