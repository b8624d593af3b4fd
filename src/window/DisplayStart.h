// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Where Qt cannot open a display, it aborts the program with advice to
// reinstall it. Between these two calls the program ends instead with one
// line that names the platform and the display, quoted as the user gave
// them, and exit code 1; Qt's other messages of that time are held back,
// and passed on once the display is open.

// Before the application object is made, with main's arguments.
void watchDisplayOpening(int argc, char** argv);

// Once the application object is made. From then on, the end that Qt
// makes when the connection to an X display breaks says so in one line of
// the program's own.
void displayOpened();
