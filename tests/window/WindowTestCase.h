// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// What the window's tests by concern share: the window as the user meets it,
// under Qt's offscreen platform, with the program's ends recorded instead of
// carried out; the boxes it shows; its context menus; and what the program
// writes to standard error.

#include "Application.h"
#include "Dialogs.h"
#include "WindowFixture.h"

#include <QMessageBox>
#include <QObject>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

const Dialog closeQuestion{
    "Bestätigung", "Die Berechnung abgebrechen?", QMessageBox::Question, {"&Ja", "&Nein"}};
const Dialog endWarning{
    "Warnung", "Die Ackermannfunktion wird abgebrochen!", QMessageBox::Warning, {"OK"}};

// The caption of the error box: the name of the test program under the title
// rule, which each test program states.
extern const char* const errorCaption;

inline Dialog errorBox(const char* text) {
    return {errorCaption, text, QMessageBox::Critical, {"OK"}};
}

struct ContextMenu {
    QStringList entries, disabled; // without the shortcuts shown beside them
};

// Opens the context menu of `target` as a right click at its middle does,
// records its entries and then clicks the entry `pick`, or closes the menu
// with Escape when that is not there or disabled.
ContextMenu openContextMenu(QWidget* target, const QString& pick = {});

// What the program writes to standard error while it lives.
class StandardError {
  public:
    StandardError();
    ~StandardError();
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    QString text();

  private:
    QTemporaryFile file;
    int saved;
};

// The program's application object, with its end after an error that
// leaves an event handler counted instead of carried out.
class TestApplication : public TApplication {
  public:
    using TApplication::TApplication;

    int endsOnError = 0;

  protected:
    void endOnError() override { ++endsOnError; }
};

// The window made, shown and active before each test function, and gone
// after it. A test that ends the program for an error that leaves an event
// handler without expecting it fails.
class WindowTestCase : public QObject, protected WindowFixture {
    Q_OBJECT

  protected:
    static TestApplication* application() { return static_cast<TestApplication*>(qApp); }

    // The number of computations from now to the end of the test, counted
    // as each empties the list.
    const int& countComputations();

  private:
    int computationsCounted = 0;
    // Ends the count of computations with the test, before the list goes.
    std::unique_ptr<QObject> counting;

  private slots:
    void initTestCase();
    void init();
    void cleanup();
};

// Runs the test object's functions under the program's own application
// object, which ends the program on an error that leaves any event handler:
// here it counts the end.
template <class Test>
int runWindowTest(int argc, char** argv) {
    TestApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
