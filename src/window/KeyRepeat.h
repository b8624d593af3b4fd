// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// A held key repeats its presses. Where the windowing system can be asked
// to, it sends them as presses alone, without a release before each: so a
// repeat can be told from a fresh press, whenever the program gets to it.
// Elsewhere Qt marks a repeat itself, as on Wayland, where the program's
// own timer makes the repeats.

// Asks for the repeats to come without releases; at start, once the
// application object is made.
void sendRepeatsWithoutReleases();
