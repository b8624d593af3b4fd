// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Runs a test's code on a thread of its own and waits for it: for code that
// needs a stack of a chosen size or place, or a thread that is new.

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

// f on a new thread, made with the attributes that `set` fills in.
inline void onThread(const std::function<void(pthread_attr_t&)>& set,
                     const std::function<void()>& f) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    set(attributes);
    auto run = [](void* function) -> void* {
        (*static_cast<const std::function<void()>*>(function))();
        return nullptr;
    };
    pthread_t thread;
    const int made =
        pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&f));
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(made, 0);
    pthread_join(thread, nullptr);
}
