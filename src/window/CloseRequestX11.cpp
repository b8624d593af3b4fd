// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "CloseRequest.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Null where Qt runs on another platform than X11, such as Wayland; callers check for it.
xcb_connection_t* connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* x = connection();
    if (!x)
        return XCB_ATOM_NONE;
    // With true the server only looks the name up and creates nothing: an unknown name gives
    // XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(x, true, std::uint16_t(std::strlen(name)), name);
    // Waits for the server's answer, a full round trip. The reply is null on an error and
    // otherwise the caller's to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

const xcb_generic_event_t* asXcbEvent(const QByteArray& eventType, const void* message) {
    return eventType == "xcb_generic_event_t" ? static_cast<const xcb_generic_event_t*>(message)
                                              : nullptr;
}

// The top bit marks an event that another client sent, as a window manager's message is. Without
// the mask such a client message, 0xa1, would not equal XCB_CLIENT_MESSAGE, 0x21.
std::uint8_t typeOf(const xcb_generic_event_t* event) {
    return event->response_type & 0x7f;
}

// The window manager's request to close a window: WM_DELETE_WINDOW of the
// WM_PROTOCOLS, whose atoms are asked for once, on first use.
bool isDeleteRequest(const xcb_generic_event_t* event) {
    // Both atoms are fetched before the event is checked, so that a call with null fetches them
    // too.
    static const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    static const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    if (!event || typeOf(event) != XCB_CLIENT_MESSAGE)
        return false;
    // Format 32 says that the data are 32-bit values, the first of which names the protocol.
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->format == 32 && message->type == protocols &&
           message->data.data32[0] == deleteWindow;
}

// The key's first symbol, without Shift or a group: asked for at each press,
// so that it follows every change of the keyboard map.
xcb_keysym_t baseSymbol(xcb_keycode_t key) {
    xcb_connection_t* x = connection();
    if (!x)
        return 0;
    // Asks for the symbols of this one key code and waits for the answer. A failed request or a
    // key without symbols gives 0, which matches no letter.
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, key, 1), nullptr);
    const xcb_keysym_t found =
        reply && reply->keysyms_per_keycode > 0 ? xcb_get_keyboard_mapping_keysyms(reply)[0] : 0;
    std::free(reply);
    return found;
}

} // namespace

void watchCloseRequests() {
    // No event is at hand: the call is made for its side effect, the fetching of the atoms, so
    // that a later event needs no round trip for them.
    isDeleteRequest(nullptr);
}

bool isCloseRequest(const QByteArray& eventType, const void* message) {
    return isDeleteRequest(asXcbEvent(eventType, message));
}

bool isCloseKey(const QByteArray& eventType, const void* message) {
    const xcb_generic_event_t* event = asXcbEvent(eventType, message);
    if (!event || typeOf(event) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Caps Lock and Num Lock are left out of the mask, so Ctrl+Q counts with them on, while
    // Ctrl+Shift+Q does not.
    const std::uint16_t modifiers =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // The keysym of the small letter q, equal to its Latin-1 code.
    constexpr xcb_keysym_t q = 0x71;
    // The modifiers are compared first, so that ordinary typing costs no round trip to the server.
    return (press->state & modifiers) == XCB_MOD_MASK_CONTROL && baseSymbol(press->detail) == q;
}
