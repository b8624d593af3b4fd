// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The application object, and the program-wide settings made at start.

#include <QApplication>
#include <QString>

#include <cstddef>
#include <cstdlib>

// Qt's widgets and its drawing are built without exception support. An error
// that leaves an event handler unwinds through their frames and skips every
// cleanup there: a painter stays active, a repaint stays half done. Nothing
// Qt does after that can be relied on, showing a box included. So the
// program writes the error's text to standard error and ends at once, with
// exit code 1. An error of a computation never gets here: RechneClick
// catches it and shows it in a box.
class TApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    // Ends the process with exit code 1, running nothing of Qt's on the way,
    // and does not return; a test's application sees the end instead.
    virtual void endOnError() { std::_Exit(1); }
};

// The stack of the one drawing thread, which fills areas of the window, no
// more.
inline constexpr std::size_t drawingThreadStack = 512 * 1024;

// Qt fills large areas on threads of the global pool, one for each
// processor, started as needed, and waits for them. Under a tight memory
// limit such a thread may fail to start, and Qt then waits for good. So the
// pool keeps one thread, started now, with the small stack of
// drawingThreadStack: all that the window needs.
void keepOneDrawingThread();

// Has Qt's own texts, such as those of a text box's context menu, shown in
// German whatever the user's language, as the rest of the interface.
void translateQtIntoGerman();

// Names the desktop entry that the program's windows belong to, so that a
// dock or a task switcher shows them with its name and its icon: on Wayland
// it is their application id. Made before a window shows.
void nameTheDesktopEntry();

// The program keeps no settings. Qt's file dialog would keep its history
// and its last folder in the user's QtProject.conf: Qt's settings of the
// user are read from and written to a place that no one can create, so the
// dialog starts afresh each time and writes nothing. Made before the first
// file dialog.
void keepNoSettings();

// The title that the program shows where it names itself: its file's name
// without the extension, every letter after the first in lower case.
QString applicationTitle();
