// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Qt drops a close request to a window that a modal box blocks, and a key
// typed into it. Where the windowing system's own events show such a
// request, these functions see it first; elsewhere Qt delivers it as a close
// event, and they see nothing.

#include <QByteArray>

// Prepares the watch; at start, while memory is plenty.
void watchCloseRequests();

// Whether a native event, as QWidget::nativeEvent() receives it, asks the
// window manager's close of a window.
bool isCloseRequest(const QByteArray& eventType, const void* message);

// Whether a native event is a press of Ctrl+Q, the program's own key for
// closing, typed into the window that receives it.
bool isCloseKey(const QByteArray& eventType, const void* message);
