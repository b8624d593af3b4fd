// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// One cursor for the whole program, set rather than stacked: the end of a
// nested computation leaves the normal cursor, as the end of any does.

#include <Qt>

void setScreenCursor(Qt::CursorShape shape);
Qt::CursorShape screenCursor();
