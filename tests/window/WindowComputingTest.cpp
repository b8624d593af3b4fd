// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The window's computations, under Qt's offscreen platform: their results and
// counts, their errors in a box or, where no box can show, on standard error,
// the end after an error that leaves an event handler, and a click that comes
// at a progress step.

#include "Stacks.h"
#include "WindowTestCase.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>
#include <future>
#include <new>
#include <utility>

// The error box names this program.
const char* const errorCaption = "Windowcomputingtest";

namespace {

// An object whose event handler fails for want of memory.
class FailingHandler : public QObject {
  public:
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

// A control whose drawing fails for want of memory, as QPainter::begin does
// under a tight memory limit.
class FailingPaint : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override { throw std::bad_alloc(); }
};

// The argument that has this test program draw a FailingPaint as its only
// work, and end as the program ends on such an error.
const char* const failInAPaintEvent = "--fail-in-a-paint-event";

} // namespace

class WindowComputingTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    // The pool's one thread runs on a stack of the size that the window
    // gives it, as the system reports the running thread's stack.
    void drawingThreadRunsOnTheStackItIsGiven() {
        keepOneDrawingThread();
        QThreadPool* pool = QThreadPool::globalInstance();
        QCOMPARE(pool->maxThreadCount(), 1);
        std::promise<std::size_t> size;
        pool->start([&size] { size.set_value(stacks::currentThread().size); });
        QCOMPARE(size.get_future().get(), drawingThreadStack);
    }

    void fourAndTwo() {
        compute("4", "2");
        const QStringList result = lines();
        QCOMPARE(result.size(), 2193);
        QCOMPARE(result.first(), QString("         2"));
        QCOMPARE(result.last(), QString(" 719156733"));
        QCOMPARE(tiefe(), QString("6"));
    }

    void secondComputationEmptiesTheList() {
        compute("1", "1");
        compute("2", "20");
        QCOMPARE(lines(), QStringList{"        43"});
    }

    void errorIsReportedAndTheWindowWorksOn() {
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(answerer.shown, Dialogs{errorBox("Stack-Überlauf.")});
        QVERIFY(lines().isEmpty());
        QCOMPARE(tiefe(), QString("10000"));
        QVERIFY(!QApplication::overrideCursor());

        compute("4", "1");
        QCOMPARE(lines(), QStringList{"     65533"});
        QCOMPARE(tiefe(), QString("4"));
    }

    // The report never fails: an error that the box cannot show for want of
    // memory, or one that comes while the box is open, goes to standard
    // error. The window works on, and the box shows the next error.
    void reportNeverFails_data() {
        QTest::addColumn<bool>("boxFails");
        QTest::addColumn<DialogAnswerer::Action>("firstAnswer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Dialogs>("boxes");
        const DialogAnswerer::Action ok = DialogAnswerer::press("OK");
        // A click that comes while the box is open, as a screen reader's
        // press of the button does, runs a computation that fails.
        const DialogAnswerer::Action clickWhileOpen = [this, ok](QMessageBox* box) {
            this->box("EingabeX")->setText("4");
            this->box("EingabeY")->setText("3");
            rechne()->click();
            ok(box);
        };
        const Dialogs once{errorBox("Stack-Überlauf.")}, twice{once[0], once[0]};
        struct Case {
            const char* name;
            bool boxFails;
            DialogAnswerer::Action firstAnswer;
            QString written;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"the box cannot show", true, ok, "Stack-Überlauf.\n", once},
            {"while the box is open", false, clickWhileOpen, "Zu wenig Arbeitsspeicher.\n", twice},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.boxFails << c.firstAnswer << c.written << c.boxes;
    }
    void reportNeverFails() {
        QFETCH(bool, boxFails);
        QFETCH(DialogAnswerer::Action, firstAnswer);
        QFETCH(QString, written);
        QFETCH(Dialogs, boxes);
        window->errorBoxFails = boxFails;
        DialogAnswerer answerer({firstAnswer, DialogAnswerer::press("OK")});
        {
            StandardError standardError;
            compute("5", "1");
            QCOMPARE(standardError.text(), written);
        }
        QVERIFY(!QApplication::overrideCursor());

        window->errorBoxFails = false;
        compute("5", "1");
        QCOMPARE(answerer.shown, boxes);
        compute("4", "1");
        QCOMPARE(lines(), QStringList{"     65533"});
    }

    // Qt's widgets are built without exception support, so an error that
    // unwinds through them leaves their state unknown: the program writes
    // the error to standard error and ends at once, and shows no box, least
    // of all inside a paint event.
    void errorThroughQtsFramesEndsTheProgram_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("fail");
        const std::function<void(QWidget*)> inAPaintEvent = [](QWidget* window) {
            FailingPaint control(window);
            control.show();
            control.repaint();
        };
        const std::function<void(QWidget*)> inAnyHandler = [](QWidget*) {
            FailingHandler handler;
            QEvent event(QEvent::User);
            QVERIFY(!QCoreApplication::sendEvent(&handler, &event));
        };
        QTest::newRow("in a paint event") << inAPaintEvent;
        QTest::newRow("in any handler") << inAnyHandler;
    }
    void errorThroughQtsFramesEndsTheProgram() {
        QFETCH(std::function<void(QWidget*)>, fail);
        {
            StandardError standardError;
            fail(window.get());
            QCOMPARE(standardError.text(), QString("Zu wenig Arbeitsspeicher.\n"));
        }
        QCOMPARE(std::exchange(application()->endsOnError, 0), 1);
        QCOMPARE(unexpectedDialogs->shown, Dialogs{});
    }

    // The end itself, in a process of its own: exit code 1, and the text as
    // the last line on standard error.
    void errorThroughQtsFramesEndsTheProcess() {
        // qemu-user refuses the clone by which QProcess starts a process
        // (with CLONE_PIDFD); ctest runs that process itself there.
        if (qEnvironmentVariableIsSet("ACKERMANN_EMULATED"))
            QSKIP("under qemu-user QProcess cannot start a process: see "
                  "WindowComputingTest.ErrorThroughQtsFramesEndsTheProcess");
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {failInAPaintEvent});
        QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString written = QString::fromUtf8(process.readAllStandardError());
        // Qt may or may not have written warnings before it, depending on the
        // environment: the text is the last line, or the only one.
        QVERIFY2(("\n" + written).endsWith("\nZu wenig Arbeitsspeicher.\n"), qPrintable(written));
    }

    // Within the boxes' ranges every computation that reaches a progress step
    // fails. To see an interrupted computation finish, its count is moved on
    // to just below the step once the click has set it to 0, when the list is
    // emptied.
    void clickAtAProgressStepRunsANestedComputation() {
        QMetaObject::Connection preset;
        preset = connect(list()->model(), &QAbstractItemModel::modelReset, this, [&] {
            disconnect(preset);
            window->evaluator.Zaehler = 9997;
        });
        Qt::CursorShape duringOuter = Qt::ArrowCursor;
        bool normalAfterNested = false;
        QTimer::singleShot(0, window.get(), [&] {
            duringOuter = QApplication::overrideCursor()->shape();
            box("EingabeX")->setText("1");
            box("EingabeY")->setText("1");
            QTest::mouseClick(rechne(), Qt::LeftButton);
            normalAfterNested = !QApplication::overrideCursor();
        });
        compute("4", "1");
        QCOMPARE(duringOuter, Qt::WaitCursor);
        QVERIFY(normalAfterNested);
        QCOMPARE(lines(), (QStringList{"         3", "     65533"}));
        // The nested computation's call, then the interrupted one's last.
        QCOMPARE(tiefe(), QString("2"));
        // The list holds the result that was listed last, and the count is its.
        QCOMPARE(list()->accessibleDescription(), QString("AK(4, 1): 5 Stellen"));
        QTest::keyClick(this->list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("65533"));
    }
};

// Started with failInAPaintEvent, the test program is the subject of the end
// after an error that leaves an event handler.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], failInAPaintEvent) == 0) {
        TApplication application(argc, argv);
        FailingPaint control;
        control.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&control));
        control.repaint();
        return 0;
    }
    return runWindowTest<WindowComputingTest>(argc, argv);
}
#include "WindowComputingTest.moc"
