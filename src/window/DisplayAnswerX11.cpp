// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DisplayAnswer.h"

#include <xcb/xcb.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// What the connecting thread and the waiting one share. A thread whose
// display never answers outlives the wait, and the program ends with it
// blocked: so the state is shared, not the waiter's.
struct Connecting {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
};

} // namespace

bool xDisplayAnswers(const QByteArray& display) {
    const auto connecting = std::make_shared<Connecting>();
    std::thread connector;
    try {
        // xcb_connect returns once the display has answered the setup, or
        // at once when the connection fails.
        connector = std::thread([connecting, name = display] {
            xcb_disconnect(xcb_connect(name.constData(), nullptr));
            const std::lock_guard lock(connecting->mutex);
            connecting->answered = true;
            connecting->done.notify_one();
        });
    } catch (const std::system_error&) {
        return true;
    }
    std::unique_lock lock(connecting->mutex);
    const bool answered = connecting->done.wait_for(lock, displayAnswerDeadline,
                                                    [&] { return connecting->answered; });
    lock.unlock();
    if (answered)
        connector.join();
    else
        connector.detach();
    return answered;
}
