// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Qt waits for an X display's first answer without a deadline: a display
// whose socket takes the connection and never answers would hold the start
// for good, with no word. Where the windowing system is X11, the program
// asks the display first itself, and waits for its answer no longer than
// this; elsewhere it does not ask.

#include <QByteArray>

#include <chrono>

// How long a display may take to answer a connection: one round trip, which
// a display that answers at all makes in far less.
inline constexpr std::chrono::seconds displayAnswerDeadline{10};

// Whether the X display of this name answers a connection within the
// deadline; an answer that refuses it counts, as Qt then says why. True
// where the windowing system is not X11 or the program cannot ask.
bool xDisplayAnswers(const QByteArray& display);
