#include "CloseRequest.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(const char* name) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return XCB_ATOM_NONE;
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, true, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The window manager's request to close a window: WM_DELETE_WINDOW of the
// WM_PROTOCOLS, whose atoms are asked for once, on first use.
bool isDeleteRequest(const xcb_generic_event_t* event) {
    static const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    static const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    if (!event || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->format == 32 && message->type == protocols &&
           message->data.data32[0] == deleteWindow;
}

} // namespace

void watchCloseRequests() {
    isDeleteRequest(nullptr);
}

bool isCloseRequest(const QByteArray& eventType, const void* message) {
    return eventType == "xcb_generic_event_t" &&
           isDeleteRequest(static_cast<const xcb_generic_event_t*>(message));
}
