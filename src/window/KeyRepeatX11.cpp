// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "KeyRepeat.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdint>
#include <cstdlib>

// X sends a held key's repeats as a release and a press of the same time.
// Qt marks them as repeats only when, as it handles the release, the press
// has already come in behind it, which under load it often has not. XKB's
// detectable autorepeat leaves the releases out. Qt has taken XKB into use
// on its connection already.
void sendRepeatsWithoutReleases() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie = xcb_xkb_per_client_flags(
        connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0);
    std::free(xcb_xkb_per_client_flags_reply(connection, cookie, nullptr));
}
