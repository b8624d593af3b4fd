// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

#include <optional>

class QKeyEvent;

// A held key repeats its presses. A held key is one whose press came and
// whose release did not. Where the windowing system can tell the program of
// every press and release that the server sent it, also those that Qt drops
// for a window that a modal box blocks, a repeat is told from a fresh press
// by them: on X11, where XKB is asked to send the repeats as presses alone,
// without a release before each. Elsewhere Qt marks a repeat itself, as on
// Wayland, and the program follows the presses and releases that Qt hands
// it.

// Starts following the keyboard; at start, once the application object is
// made.
void followHeldKeys();

// Whether the press is a held key's repeat, as the windowing system sent
// it; nullopt where it cannot tell, as for a press that it did not send.
std::optional<bool> isRepeatAsSent(const QKeyEvent& press);
