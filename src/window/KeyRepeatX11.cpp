// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "KeyRepeat.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>
// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// X sends a held key's repeats as a release and a press of the same time.
// Qt marks them as repeats only when, as it handles the release, the press
// has already come in behind it, which under load it often has not. XKB's
// detectable autorepeat leaves the releases out. Qt has taken XKB into use
// on its connection already.
void sendRepeatsWithoutReleases(xcb_connection_t* x) {
    const std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(x, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0);
    std::free(xcb_xkb_per_client_flags_reply(x, cookie, nullptr));
}

// The presses and releases as the server sends them, seen before Qt, which
// hands a key event to a window only once it has read all that came in, and
// drops those of a window that a modal box blocks. Each press is judged as
// it comes, and the judgement waits for Qt's event of the same key and time.
class HeldKeys : public QAbstractNativeEventFilter {
  public:
    explicit HeldKeys(xcb_connection_t* x) : x(x) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            presses.push_back({press->detail, press->time, held[press->detail]});
            held[press->detail] = true;
            break;
        }
        case XCB_KEY_RELEASE:
            held[reinterpret_cast<const xcb_key_release_event_t*>(event)->detail] = false;
            break;
        case XCB_FOCUS_IN:
            forgetKeysReleasedElsewhere();
            break;
        }
        return false;
    }

    // Qt hands on the presses in the order they came, some of them to more
    // than one widget: those before the one asked for are done with.
    std::optional<bool> isRepeat(const QKeyEvent& event) {
        const auto found = std::find_if(presses.begin(), presses.end(), [&](const Press& press) {
            return press.key == event.nativeScanCode() && press.time == event.timestamp();
        });
        if (found == presses.end())
            return std::nullopt;
        presses.erase(presses.begin(), found);
        return presses.front().repeat;
    }

  private:
    struct Press {
        xcb_keycode_t key;
        xcb_timestamp_t time;
        bool repeat;
    };

    // A key released while another program had the keyboard is released
    // for this one too: its release went there. A key still down stays
    // held, as when the focus passes to a box of the program's own.
    void forgetKeysReleasedElsewhere() {
        xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(x, xcb_query_keymap(x), nullptr);
        if (!keymap)
            return;
        for (std::size_t key = 0; key < held.size(); ++key)
            if (!(keymap->keys[key / 8] & (1 << (key % 8))))
                held[key] = false;
        std::free(keymap);
    }

    xcb_connection_t* x;
    std::bitset<256> held;
    std::deque<Press> presses;
};

HeldKeys* heldKeys = nullptr;

} // namespace

void followHeldKeys() {
    xcb_connection_t* x = connection();
    if (!x)
        return;
    sendRepeatsWithoutReleases(x);
    // For the program's life, as the application object's.
    heldKeys = new HeldKeys(x);
    qApp->installNativeEventFilter(heldKeys);
}

std::optional<bool> isRepeatAsSent(const QKeyEvent& press) {
    return heldKeys ? heldKeys->isRepeat(press) : std::nullopt;
}
