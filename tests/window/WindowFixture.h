// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The calculator window as the window's tests start it: made, shown and
// active, with a dialog that the test does not expect answered at once and
// failing it, and the program's end after a confirmed close counted instead
// of carried out. Its controls are found by their names in the layout, as a
// test reaches them.

#include "Ackermann.h"
#include "Dialogs.h"
#include "ResultList.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <new>
#include <vector>

class TestWindow : public TAcker {
  public:
    int halts = 0;
    // Whether the error box fails to show, for want of memory.
    bool errorBoxFails = false;

    using TAcker::commitData;
    using TAcker::evaluator;

  protected:
    void Halt() override { ++halts; }
    void beforeErrorBox() override {
        if (errorBoxFails)
            throw std::bad_alloc();
    }
};

class WindowFixture {
  protected:
    // From init(): a window that does not become active fails the test there,
    // and Qt Test then skips the test function.
    void openWindow() {
        unexpectedDialogs = std::make_unique<DialogAnswerer>(std::vector<DialogAnswerer::Action>{});
        window = std::make_unique<TestWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void closeWindow() {
        window.reset();
        unexpectedDialogs.reset();
    }

    SpinEdit* box(const char* name) const { return window->findChild<SpinEdit*>(name); }
    QPushButton* rechne() const { return window->findChild<QPushButton*>("Rechne"); }
    ResultList* list() const { return window->findChild<ResultList*>("Ausgabe"); }
    QString tiefe() const { return window->findChild<QLabel*>("Tiefe")->text(); }

    // Types the text into the box as a user does: a click, all selected,
    // deleted, then the keys.
    void enter(const char* name, const QString& text) {
        SpinEdit* edit = box(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void compute(const QString& x, const QString& y) {
        enter("EingabeX", x);
        enter("EingabeY", y);
        QTest::mouseClick(rechne(), Qt::LeftButton);
    }

    QStringList lines() const {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result << list()->item(i)->text();
        return result;
    }

    std::unique_ptr<TestWindow> window;
    std::unique_ptr<DialogAnswerer> unexpectedDialogs;
};
