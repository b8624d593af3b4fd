// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The calculator window. A click on "Rechne" reads x and y from the two
// boxes, has the evaluator compute AK(x, y) under the hourglass, lists the
// result and shows the count of the evaluator's calls. While a computation
// runs, the window is served only at the evaluator's progress steps; there a
// click runs a whole nested computation and a close request asks its
// question, and both may end the program on the spot. Closing always asks
// first; once confirmed, the program ends at once.
//
// An error that leaves a computation is shown in an error box, and the
// window then waits for input again. The box is made at start, so that
// showing it needs little memory; should it still fail to show, the text
// goes to standard error.
//
// A held key presses no button with its repeats: a held Return or Space
// presses "Rechne" once, however long the computation keeps the repeats
// waiting, and a box that opens while a key is held, such as the error box
// or the close question, waits for a fresh press.

#include "Evaluator.h"
#include "ui_Ackermann.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class TAcker : public QWidget {
    Q_OBJECT

  public:
    explicit TAcker(QWidget* parent = nullptr);

    void RechneClick();

  protected:
    // What a subclass, as a test's window, may stand in for or reach.

    // Ends the program with exit code 0 and does not return.
    virtual void Halt();

    // Runs as the error box is about to show an error: a test makes the
    // showing fail for want of memory there.
    virtual void beforeErrorBox() {}

    // The end of the desktop session is a close request too, where the
    // session manager lets the program ask: Nein cancels the end. The
    // manager is a template parameter, so that a test can stand in for
    // QSessionManager, which only Qt makes.
    template <class SessionManager>
    void commitData(SessionManager& manager);

    // The evaluator, whose count a test moves on to just below a progress
    // step: within the boxes' ranges no computation that reaches one
    // completes.
    Evaluator evaluator;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    // Asks before the window closes and, once the user confirms, ends the
    // program; returns whether the window may close.
    bool FormCloseQuery();
    void placeOnScreen();
    void compute();
    void showCount(const std::string& count);
    void reportError(const char* text) noexcept;
    void askPostponedClose();

    bool isHeldKeysRepeat(QObject* watched, QEvent* event);

    Ui::Ackermann ui;
    QMessageBox errorBox;
    // While the error box of a computation is open, a close request is noted
    // in closeRequested, to be asked once the box is answered.
    bool postponingClose = false;
    bool closeRequested = false;
    // The keys that are held, each with the window that had its fresh
    // press; null once that window is gone.
    QHash<int, QPointer<QWidget>> heldKeys;
};

template <class SessionManager>
void TAcker::commitData(SessionManager& manager) {
    if (!manager.allowsInteraction())
        return;
    const bool canClose = FormCloseQuery();
    manager.release();
    if (!canClose)
        manager.cancel();
}
