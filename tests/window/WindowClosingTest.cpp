// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The window's close, under Qt's offscreen platform: every close request and
// the end of the desktop session ask first, and a request that comes during
// a computation or its error box is asked once, after the box.

#include "WindowManager.h"
#include "WindowTestCase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <utility>

// The error box names this program.
const char* const errorCaption = "Windowclosingtest";

namespace {

// Stands in for the desktop session's manager, which only Qt makes: lets
// the window ask or not, and records whether it cancels the session's end.
struct SessionManager {
    bool mayAsk = true;
    bool cancelled = false;

    bool allowsInteraction() const { return mayAsk; }
    void release() {}
    void cancel() { cancelled = true; }
};

// A way to ask the window to close, and whether it did: a close request, or
// the end of the desktop session, which goes on unless the window cancels it.
using CloseWay = bool (*)(TestWindow*);

bool closeRequest(TestWindow* window) {
    return window->close();
}

bool sessionEnd(TestWindow* window) {
    SessionManager manager;
    window->commitData(manager);
    return !manager.cancelled;
}

} // namespace

Q_DECLARE_METATYPE(CloseWay)

class WindowClosingTest : public WindowTestCase {
    Q_OBJECT

  private:
    // Requests the window's close as the next computation empties the list.
    void requestCloseWhenTheListEmpties() {
        auto request = std::make_shared<QMetaObject::Connection>();
        *request = connect(list()->model(), &QAbstractItemModel::modelReset, this, [this, request] {
            disconnect(*request);
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
        });
    }

    static int openBoxes() {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox*>(w) && w->isVisible();
        return open;
    }

    // Gives the close question the answer, and closes every other box by its
    // close box, so that a box in the wrong order fails at once.
    static DialogAnswerer::Action answerOrClose(DialogAnswerer::Action answer) {
        return [answer](QMessageBox* box) {
            if (box->text() == closeQuestion.text)
                answer(box);
            else
                box->close();
        };
    }

  private slots:
    // Every close request asks, and so does the end of the desktop session,
    // which Nein cancels.
    void closeQuery_data() {
        QTest::addColumn<CloseWay>("way");
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<DialogAnswerer::Action>("closeWarning");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        using A = DialogAnswerer;
        const A::Action ja = A::press("&Ja"), nein = A::press("&Nein"), ok = A::press("OK");
        const A::Action enter = A::key(Qt::Key_Return), escape = A::key(Qt::Key_Escape);
        const A::Action closeBox = A::closeBox(), none;
        const Dialogs asked{closeQuestion}, ended{closeQuestion, endWarning};
        struct Case {
            const char* name;
            A::Action answer, closeWarning;
            int halts;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"Nein", nein, none, 0, asked},
            {"Escape", escape, none, 0, asked},
            {"close box", closeBox, none, 0, asked},
            {"Ja, then OK", ja, ok, 1, ended},
            {"Enter, then Escape", enter, escape, 1, ended},
            {"Ja, then close box", ja, closeBox, 1, ended},
        };
        const std::pair<const char*, CloseWay> ways[] = {{"close request", &closeRequest},
                                                         {"session end", &sessionEnd}};
        for (const auto& [wayName, way] : ways)
            for (const Case& c : cases)
                QTest::addRow("%s, %s", wayName, c.name)
                    << way << c.answer << c.closeWarning << c.halts << c.boxes;
    }
    void closeQuery() {
        QFETCH(CloseWay, way);
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(DialogAnswerer::Action, closeWarning);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({answer, closeWarning});
        const bool closed = way(window.get());
        QCOMPARE(window->halts, halts);
        QCOMPARE(closed, halts > 0);
        QCOMPARE(answerer.shown, boxes);
    }

    // Where the session manager does not let the program ask, the session
    // ends without the question.
    void sessionEndWithoutInteraction() {
        SessionManager manager;
        manager.mayAsk = false;
        window->commitData(manager);
        QVERIFY(!manager.cancelled);
        QCOMPARE(unexpectedDialogs->shown, Dialogs{});
        QCOMPARE(window->halts, 0);
    }

    // AK(4, 3) fails after eight calls, without a progress step: a close
    // request made meanwhile waits in the queue until the computation ends.
    void closeRequestDuringAComputationIsAskedAfterItsErrorBox_data() {
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        const Dialog noMemory = errorBox("Zu wenig Arbeitsspeicher.");
        const DialogAnswerer::Action ja = DialogAnswerer::press("&Ja");
        const DialogAnswerer::Action nein = DialogAnswerer::press("&Nein");
        QTest::newRow("Nein") << nein << 0 << Dialogs{noMemory, closeQuestion};
        QTest::newRow("Ja") << ja << 1 << Dialogs{noMemory, closeQuestion, endWarning};
    }
    void closeRequestDuringAComputationIsAskedAfterItsErrorBox() {
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        requestCloseWhenTheListEmpties();
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action any = [&](QMessageBox* box) {
            if (box->text() == closeQuestion.text)
                boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(answer)(box);
        };
        DialogAnswerer answerer({any, any, any});
        compute("4", "3");
        QCOMPARE(answerer.shown, boxes);
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QCOMPARE(window->halts, halts);
    }

    // A click while the error box is open, as a screen reader's press of the
    // button makes, runs a computation whose error goes to standard error. A
    // close request before it or after it still waits for the box.
    void closeRequestAndAClickDuringTheErrorBoxWaitForTheBox_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("click, then close") << false;
        QTest::newRow("close, then click") << true;
    }
    void closeRequestAndAClickDuringTheErrorBoxWaitForTheBox() {
        QFETCH(bool, closeFirst);
        const DialogAnswerer::Action failAndClose = [this, closeFirst](QMessageBox* box) {
            this->box("EingabeX")->setText("4");
            this->box("EingabeY")->setText("3");
            if (closeFirst)
                window->close();
            rechne()->click();
            if (!closeFirst)
                window->close();
            box->close();
        };
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action nein = [&](QMessageBox* box) {
            boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(DialogAnswerer::press("&Nein"))(box);
        };
        DialogAnswerer answerer({failAndClose, nein});
        {
            StandardError standardError;
            compute("5", "1");
            QCOMPARE(standardError.text(), QString("Zu wenig Arbeitsspeicher.\n"));
        }
        QCOMPARE(answerer.shown, (Dialogs{errorBox("Stack-Überlauf."), closeQuestion}));
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QVERIFY(window->isVisible());
    }

    // Ctrl+Q typed into the error box, where a key typed just after the
    // click goes once the box has the focus, is asked after the box.
    void ctrlQInTheErrorBoxIsAskedAfterIt() {
        const DialogAnswerer::Action ctrlQ = [](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
            DialogAnswerer::press("OK")(box);
        };
        int boxesOpenAtTheQuestion = -1;
        const DialogAnswerer::Action nein = [&](QMessageBox* box) {
            boxesOpenAtTheQuestion = openBoxes();
            answerOrClose(DialogAnswerer::press("&Nein"))(box);
        };
        DialogAnswerer answerer({ctrlQ, nein});
        compute("4", "3");
        QCOMPARE(answerer.shown, (Dialogs{errorBox("Zu wenig Arbeitsspeicher."), closeQuestion}));
        QCOMPARE(boxesOpenAtTheQuestion, 1);
        QVERIFY(window->isVisible());
    }

    // The request is asked once: later errors come without the question.
    void aPostponedCloseIsAskedOnce() {
        requestCloseWhenTheListEmpties();
        const DialogAnswerer::Action any = answerOrClose(DialogAnswerer::press("&Nein"));
        DialogAnswerer answerer({any, any, any, any, any});
        compute("4", "3");
        compute("4", "3");
        compute("5", "1");
        QCOMPARE(answerer.shown,
                 (Dialogs{errorBox("Zu wenig Arbeitsspeicher."), closeQuestion,
                          errorBox("Zu wenig Arbeitsspeicher."), errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    // A request answered Nein is done with: the next error box does not
    // bring its question back. Run also on an X desktop, where the window
    // sees the window manager's request before Qt's close event.
    void aCloseAnsweredNeinIsNotAskedAgain_data() {
        QTest::addColumn<bool>("byTheWindowManager");
        QTest::newRow("close event") << false;
        QTest::newRow("window manager") << true;
    }
    void aCloseAnsweredNeinIsNotAskedAgain() {
        QFETCH(bool, byTheWindowManager);
        DialogAnswerer answerer({DialogAnswerer::press("&Nein"), DialogAnswerer::press("OK")});
        if (!byTheWindowManager)
            window->close();
        else if (!requestCloseAsTheWindowManager(window.get()))
            QSKIP("no window manager's close request under this platform");
        // The window manager's request comes through the X server.
        QTRY_COMPARE_WITH_TIMEOUT(answerer.shown, Dialogs{closeQuestion}, 10000);
        compute("5", "1");
        QCOMPARE(answerer.shown, (Dialogs{closeQuestion, errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    void closeRequestAtAProgressStep() {
        bool arrowInTheDialog = false;
        DialogAnswerer answerer({[&](QMessageBox* box) {
                                     arrowInTheDialog = !QApplication::overrideCursor();
                                     DialogAnswerer::press("&Nein")(box);
                                 },
                                 DialogAnswerer::press("OK")});
        Qt::CursorShape afterTheDialog = Qt::ArrowCursor;
        QTimer::singleShot(0, window.get(), [&] {
            window->close();
            afterTheDialog = QApplication::overrideCursor()->shape();
        });
        compute("6", "0");
        QVERIFY(arrowInTheDialog);
        QCOMPARE(afterTheDialog, Qt::WaitCursor);
        QCOMPARE(answerer.shown, (Dialogs{closeQuestion, errorBox("Stack-Überlauf.")}));
        QVERIFY(window->isVisible());
    }

    // Ctrl+Q asks the close question, wherever the focus is.
    void ctrlQAsksAsTheCloseButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        QTest::newRow("x box, Nein") << "EingabeX"
                                     << "&Nein" << 0 << Dialogs{closeQuestion};
        QTest::newRow("list, Nein") << "Ausgabe"
                                    << "&Nein" << 0 << Dialogs{closeQuestion};
        QTest::newRow("Rechne, Ja") << "Rechne"
                                    << "&Ja" << 1 << Dialogs{closeQuestion, endWarning};
    }
    void ctrlQAsksAsTheCloseButton() {
        QFETCH(QString, focus);
        QFETCH(QString, answer);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({DialogAnswerer::press(answer), DialogAnswerer::press("OK")});
        auto* target = window->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(answerer.shown, boxes);
        QCOMPARE(window->halts, halts);
        // The test's end returns, and the window closes then.
        QCOMPARE(window->isVisible(), halts == 0);
    }

    void anUnexpectedDialogFailsTheTestAtOnce() {
        QEXPECT_FAIL("", "the close question comes unasked", Continue);
        window->close();
        QCOMPARE(unexpectedDialogs->shown, Dialogs{closeQuestion});
        QVERIFY(window->isVisible());
    }
};

int main(int argc, char** argv) {
    return runWindowTest<WindowClosingTest>(argc, argv);
}
#include "WindowClosingTest.moc"
