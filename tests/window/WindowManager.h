// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The window manager's request to close a window, as the windowing system
// delivers it: where it has one, before Qt makes a close event of it.

#include <QWidget>

// Sends the request to the window and returns true; returns false where the
// platform has no such request to send.
bool requestCloseAsTheWindowManager(QWidget* window);
