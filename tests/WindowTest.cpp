// The window as the user meets it, under Qt's offscreen platform: real key
// and mouse events on the real widgets, dialogs answered as they open, and
// the program's end recorded instead of carried out.

#include "Ackermann.h"
#include "Application.h"
#include "Dialogs.h"
#include "ResultList.h"
#include "SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <gmpxx.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

// A table cell's text, so that a row's texts stay on one line.
QString QS(const char* text) {
    return QString::fromUtf8(text);
}

const Dialog closeQuestion{
    "Bestätigung", "Die Berechnung abgebrechen?", QMessageBox::Question, {"&Ja", "&Nein"}};
const Dialog endWarning{
    "Warnung", "Die Ackermannfunktion wird abgebrochen!", QMessageBox::Warning, {"OK"}};

// The caption is the program's name under the title rule, and this program
// is WindowTest.
Dialog errorBox(const char* text) {
    return {"Windowtest", text, QMessageBox::Critical, {"OK"}};
}

struct ContextMenu {
    QStringList entries, disabled; // without the shortcuts shown beside them
};

// Opens the context menu of `target` as a right click at its middle does,
// records its entries and then clicks the entry `pick`, or closes the menu
// with Escape when that is not there or disabled.
ContextMenu openContextMenu(QWidget* target, const QString& pick = {}) {
    ContextMenu seen;
    bool handled = false;
    // Some widgets show their menu and return, others wait in it.
    QTimer::singleShot(0, target, [&] {
        handled = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* picked = nullptr;
        for (QAction* action : menu->actions()) {
            const QString text = action->text().section('\t', 0, 0);
            if (action->isSeparator())
                continue;
            seen.entries << text;
            if (!action->isEnabled())
                seen.disabled << text;
            if (text == pick && action->isEnabled())
                picked = action;
        }
        if (picked)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    const QPoint middle = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, target->mapToGlobal(middle));
    QApplication::sendEvent(target, &event);
    // Without a menu, nothing is seen.
    static_cast<void>(QTest::qWaitFor([&] { return handled; }));
    return seen;
}

// What the program writes to standard error while it lives.
class StandardError {
  public:
    StandardError() {
        file.open();
        saved = dup(STDERR_FILENO);
        dup2(file.handle(), STDERR_FILENO);
    }
    ~StandardError() {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    QString text() {
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

  private:
    QTemporaryFile file;
    int saved;
};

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

class WindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TAcker> window;
    std::unique_ptr<DialogAnswerer> unexpectedDialogs;
    int halts = 0;
    int endsOnError = 0;

    static TApplication* application() { return static_cast<TApplication*>(qApp); }

    SpinEdit* box(const char* name) { return window->findChild<SpinEdit*>(name); }
    QPushButton* rechne() { return window->findChild<QPushButton*>("Rechne"); }
    QString tiefe() { return window->findChild<QLabel*>("Tiefe")->text(); }
    Evaluator& evaluator() { return window->rechner; }
    ResultList* list() { return window->findChild<ResultList*>("Ausgabe"); }

    QStringList lines() {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            result << list()->item(i)->text();
        return result;
    }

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
    void initTestCase() {
        translateQtIntoGerman();
        // The decimal separator that can be typed is the German comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init() {
        unexpectedDialogs = std::make_unique<DialogAnswerer>(std::vector<DialogAnswerer::Action>{});
        window = std::make_unique<TAcker>();
        halts = 0;
        window->Halt = [this] { ++halts; };
        endsOnError = 0;
        application()->endOnError = [this] { ++endsOnError; };
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() {
        window->Halt = [] {};
        window.reset();
        unexpectedDialogs.reset();
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(endsOnError == 0, "the program ended for an error that left an event handler");
    }

    void startState() {
        QCOMPARE(window->windowTitle(), QString("Ackermannfunktion"));
        QCOMPARE(window->size(), QSize(499, 199));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(box("EingabeX")->text(), QString("1"));
        QCOMPARE(box("EingabeY")->text(), QString("1"));
        QVERIFY(lines().isEmpty());
        QCOMPARE(tiefe(), QString());
        QCOMPARE(QApplication::focusWidget(), box("EingabeX"));
        QCOMPARE(box("EingabeX")->selectedText(), QString("1"));
        QVERIFY(!rechne()->isDefault());
        // The ten-character lines stand in one column.
        const QFontInfo listFont(list()->font());
        QVERIFY(listFont.fixedPitch());
        QVERIFY(listFont.bold());
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("EingabeX") << "EingabeX" << QRect(41, 39, 40, 22);
        QTest::newRow("Rechne") << "Rechne" << QRect(226, 38, 66, 27);
        QTest::newRow("Ausgabe") << "Ausgabe" << QRect(336, 40, 145, 137);
        QTest::newRow("EingabeY") << "EingabeY" << QRect(137, 39, 40, 22);
        QTest::newRow("FiboBild") << "FiboBild" << QRect(16, 104, 300, 75);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto* control = window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    }

    void labelsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("LabelX") << "LabelX" << QPoint(54, 13) << "x";
        QTest::newRow("LabelY") << "LabelY" << QPoint(150, 13) << "y";
        QTest::newRow("LabelFn") << "LabelFn" << QPoint(377, 13) << "AK(X,Y)";
        QTest::newRow("LabelTiefe") << "LabelTiefe" << QPoint(25, 79) << "Rekursionstiefe";
    }
    void labelsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        auto* label = window->findChild<QLabel*>(name);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->text(), text);
        QVERIFY(label->width() >= label->sizeHint().width());
    }

    void tabOrder() {
        const char* order[] = {"Rechne", "Ausgabe", "EingabeY", "EingabeX"};
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
        }
    }

    // Centred on its screen where it fits. Run also at the scale factor 3 on
    // a screen 1280 pixels wide, where the window is wider than its screen
    // and its top-left corner has to stay on it.
    void placedOnItsScreen() {
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QString seen = QString("window %1, %2 %3 x %4 on a screen %5 x %6")
                                 .arg(frame.x())
                                 .arg(frame.y())
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(screen.width())
                                 .arg(screen.height());
        QVERIFY2(screen.contains(frame.topLeft()), qPrintable(seen));
        if (frame.width() <= screen.width())
            QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1, qPrintable(seen));
        else
            QVERIFY2(frame.left() == screen.left(), qPrintable(seen));
        if (frame.height() <= screen.height())
            QVERIFY2(qAbs(frame.center().y() - screen.center().y()) <= 1, qPrintable(seen));
        else
            QVERIFY2(frame.top() == screen.top(), qPrintable(seen));
    }

    void computations_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("xAfter");
        QTest::addColumn<QString>("yAfter");
        QTest::addColumn<Dialogs>("boxes");
        struct Case {
            const char *name, *x, *y;
            QStringList expected;
            const char *count, *xAfter, *yAfter;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"AK(1, 1)", "1", "1", {"         3"}, "1", "1", "1", {}},
            {"AK(4, 1)", "4", "1", {"     65533"}, "4", "4", "1", {}},
            {"y 99 becomes 20", "1", "99", {"        22"}, "1", "1", "20", {}},
            {"empty y shows the 0 it reads as", "1", "", {"         2"}, "2", "1", "0", {}},
            {"x 3, shows the 0 it reads as", "3,", "1", {"         2"}, "1", "0", "1", {}},
            {"x 99 becomes 10", "99", "0", {}, "10000", "10", "0", {errorBox("Stack-Überlauf.")}},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QS(c.x) << QS(c.y) << c.expected << QS(c.count) << QS(c.xAfter)
                                  << QS(c.yAfter) << c.boxes;
    }
    void computations() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        QFETCH(QString, xAfter);
        QFETCH(QString, yAfter);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute(x, y);
        QCOMPARE(lines(), expected);
        QCOMPARE(tiefe(), count);
        QCOMPARE(box("EingabeX")->text(), xAfter);
        QCOMPARE(box("EingabeY")->text(), yAfter);
        QCOMPARE(answerer.shown, boxes);
    }

    void pastedNumbersCompute_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("line");
        QTest::newRow("leading space") << QS(" 5") << QS("         6");
        QTest::newRow("trailing space") << QS("7 ") << QS("         8");
        QTest::newRow("full-width digit") << QS("８") << QS("         9");
    }
    void pastedNumbersCompute() {
        QFETCH(QString, pasted);
        QFETCH(QString, line);
        QApplication::clipboard()->setText(pasted);
        enter("EingabeX", "0");
        SpinEdit* y = box("EingabeY");
        QTest::mouseClick(y, Qt::LeftButton);
        QTest::keySequence(y, QKeySequence::SelectAll);
        QTest::keySequence(y, QKeySequence::Paste);
        QTest::mouseClick(rechne(), Qt::LeftButton);
        QCOMPARE(lines(), QStringList{line});
        QCOMPARE(y->text(), pasted);
    }

    void spinButtonsForAssistiveTechnology_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::newRow("x") << "EingabeX" << 10;
        QTest::newRow("y") << "EingabeY" << 20;
    }
    void spinButtonsForAssistiveTechnology() {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        SpinEdit* edit = box(qPrintable(name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(accessible->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = accessible->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 1);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), maximum);
        QCOMPARE(value->minimumStepSize().toInt(), 1);

        value->setCurrentValue(7.0);
        QCOMPARE(edit->text(), QString("7"));
        value->setCurrentValue(99.0);
        QCOMPARE(edit->text(), QString::number(maximum));
        QCOMPARE(accessible->textInterface()->text(0, 2), QString::number(maximum));
    }

    // Assistive technology and scripts change a box's text and press the
    // button without moving the focus, so that no box is left before the
    // click.
    void boxesSetWithoutTheFocusAreCorrectedAtTheClick_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("xAfter");
        QTest::addColumn<QString>("yAfter");
        struct Case {
            const char *name, *x, *y, *line, *xAfter, *yAfter;
        };
        const Case cases[] = {
            {"y below the range", "0", "-1", "         1", "0", "0"},
            {"y above the range", "2", "99", "        43", "2", "20"},
            {"x below the range", "-3", "2", "         3", "0", "2"},
            {"no number shows the 0 it reads as", "0", "ab", "         1", "0", "0"},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << QS(c.x) << QS(c.y) << QS(c.line) << QS(c.xAfter)
                                  << QS(c.yAfter);
    }
    void boxesSetWithoutTheFocusAreCorrectedAtTheClick() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, line);
        QFETCH(QString, xAfter);
        QFETCH(QString, yAfter);
        QVERIFY(box("EingabeX")->hasFocus());
        for (auto [name, text] : {std::pair{"EingabeX", x}, std::pair{"EingabeY", y}}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box(name));
            accessible->editableTextInterface()->replaceText(0, 1, text);
        }
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(rechne());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The action animates a click: the button looks pressed for a moment.
        QTRY_COMPARE(lines(), QStringList{line});
        QCOMPARE(box("EingabeX")->text(), xAfter);
        QCOMPARE(box("EingabeY")->text(), yAfter);
        QVERIFY(box("EingabeX")->hasFocus());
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

    void keysOnTheButtonAndInTheBoxes_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("count");
        QTest::newRow("Enter in the x box") << "EingabeX" << int(Qt::Key_Return) << "";
        QTest::newRow("Enter in the y box") << "EingabeY" << int(Qt::Key_Enter) << "";
        QTest::newRow("Space on the button") << "Rechne" << int(Qt::Key_Space) << "1";
        QTest::newRow("Enter on the button") << "Rechne" << int(Qt::Key_Return) << "1";
    }
    void keysOnTheButtonAndInTheBoxes() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, count);
        auto* target = window->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(tiefe(), count);
    }

    void closeQuery_data() {
        QTest::addColumn<DialogAnswerer::Action>("answer");
        QTest::addColumn<DialogAnswerer::Action>("closeWarning");
        QTest::addColumn<int>("halts");
        QTest::addColumn<Dialogs>("boxes");
        using A = DialogAnswerer;
        const A::Action ja = A::press("&Ja"), nein = A::press("&Nein"), ok = A::press("OK");
        const A::Action enter = A::key(Qt::Key_Return), escape = A::key(Qt::Key_Escape);
        const A::Action closeBox = A::closeBox(), none;
        const Dialogs asked{closeQuestion}, ended{closeQuestion, endWarning};
        QTest::newRow("Nein") << nein << none << 0 << asked;
        QTest::newRow("Escape") << escape << none << 0 << asked;
        QTest::newRow("close box") << closeBox << none << 0 << asked;
        QTest::newRow("Ja, then OK") << ja << ok << 1 << ended;
        QTest::newRow("Enter, then Escape") << enter << escape << 1 << ended;
        QTest::newRow("Ja, then close box") << ja << closeBox << 1 << ended;
    }
    void closeQuery() {
        QFETCH(DialogAnswerer::Action, answer);
        QFETCH(DialogAnswerer::Action, closeWarning);
        QFETCH(int, halts);
        QFETCH(Dialogs, boxes);
        DialogAnswerer answerer({answer, closeWarning});
        const bool closed = window->close();
        QCOMPARE(this->halts, halts);
        QCOMPARE(closed, halts > 0);
        QCOMPARE(answerer.shown, boxes);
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
        QTest::addColumn<std::function<void()>>("beforeTheBox");
        QTest::addColumn<DialogAnswerer::Action>("firstAnswer");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Dialogs>("boxes");
        const std::function<void()> noMemory = [] { throw std::bad_alloc(); }, shows = [] {};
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
            std::function<void()> beforeTheBox;
            DialogAnswerer::Action firstAnswer;
            const char* written;
            Dialogs boxes;
        };
        const Case cases[] = {
            {"the box cannot show", noMemory, ok, "Stack-Überlauf.\n", once},
            {"while the box is open", shows, clickWhileOpen, "Zu wenig Arbeitsspeicher.\n", twice},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.beforeTheBox << c.firstAnswer << QS(c.written) << c.boxes;
    }
    void reportNeverFails() {
        QFETCH(std::function<void()>, beforeTheBox);
        QFETCH(DialogAnswerer::Action, firstAnswer);
        QFETCH(QString, written);
        QFETCH(Dialogs, boxes);
        window->beforeErrorBox = beforeTheBox;
        DialogAnswerer answerer({firstAnswer, DialogAnswerer::press("OK")});
        {
            StandardError standardError;
            compute("5", "1");
            QCOMPARE(standardError.text(), written);
        }
        QVERIFY(!QApplication::overrideCursor());

        window->beforeErrorBox = [] {};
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
        QCOMPARE(std::exchange(endsOnError, 0), 1);
        QCOMPARE(unexpectedDialogs->shown, Dialogs{});
    }

    // The end itself, in a process of its own: exit code 1, and the text as
    // the last line on standard error.
    void errorThroughQtsFramesEndsTheProcess() {
        // qemu-user refuses the clone by which QProcess starts a process
        // (with CLONE_PIDFD); ctest runs that process itself there.
        if (qEnvironmentVariableIsSet("ACKERMANN_EMULATED"))
            QSKIP("under qemu-user QProcess cannot start a process: see "
                  "WindowTest.ErrorThroughQtsFramesEndsTheProcess");
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {failInAPaintEvent});
        QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString written = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(written.endsWith("\nZu wenig Arbeitsspeicher.\n"), qPrintable(written));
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
        QCOMPARE(this->halts, halts);
    }

    // A click while the error box is open, as a screen reader's press of the
    // button makes, runs a computation whose error goes to standard error. A
    // close request after it still waits for the box.
    void closeRequestAfterAClickDuringTheErrorBoxWaitsForTheBox() {
        const DialogAnswerer::Action failAndClose = [this](QMessageBox* box) {
            this->box("EingabeX")->setText("4");
            this->box("EingabeY")->setText("3");
            rechne()->click();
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

    // X repeats a held key as further presses, each marked as a repeat.
    void heldKeyPressesRechneOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("repeats");
        QTest::newRow("Return held") << int(Qt::Key_Return) << 1 << 5;
        QTest::newRow("Enter held") << int(Qt::Key_Enter) << 1 << 5;
        QTest::newRow("Space held") << int(Qt::Key_Space) << 1 << 5;
        QTest::newRow("Return pressed twice") << int(Qt::Key_Return) << 2 << 0;
        QTest::newRow("Space pressed twice") << int(Qt::Key_Space) << 2 << 0;
    }
    void heldKeyPressesRechneOnce() {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, repeats);
        int computations = 0;
        const QObject counting; // the count ends with the test, before the list
        connect(list()->model(), &QAbstractItemModel::modelReset, &counting,
                [&] { ++computations; });
        rechne()->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < presses; ++press) {
            QTest::simulateEvent(rechne(), true, key, Qt::NoModifier, QString(), false);
            for (int repeat = 0; repeat < repeats; ++repeat) {
                QTest::simulateEvent(rechne(), false, key, Qt::NoModifier, QString(), true);
                QTest::simulateEvent(rechne(), true, key, Qt::NoModifier, QString(), true);
            }
            QTest::simulateEvent(rechne(), false, key, Qt::NoModifier, QString(), false);
        }
        QCOMPARE(computations, presses);
        QCOMPARE(tiefe(), QString("1"));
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

    // Within the boxes' ranges every computation that reaches a progress step
    // fails. To see an interrupted computation finish, its count is moved on
    // to just below the step once the click has set it to 0, when the list is
    // emptied.
    void clickAtAProgressStepRunsANestedComputation() {
        QMetaObject::Connection preset;
        preset = connect(list()->model(), &QAbstractItemModel::modelReset, this, [&] {
            disconnect(preset);
            evaluator().Zaehler = 9997;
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

    void copyTheWholeNumber_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<mpz_class>("expected");
        const mpz_class ak42 = (mpz_class(1) << 65536) - 3, ak320 = (1 << 23) - 3;
        QTest::newRow("Ctrl+C, AK(4, 2)") << QS("4") << QS("2") << false << ak42;
        QTest::newRow("Kopieren, AK(4, 2)") << QS("4") << QS("2") << true << ak42;
        QTest::newRow("Ctrl+C, AK(3, 20)") << QS("3") << QS("20") << false << ak320;
        QTest::newRow("Kopieren, AK(0, 0)") << QS("0") << QS("0") << true << mpz_class(1);
    }
    void copyTheWholeNumber() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, byMenu);
        QFETCH(mpz_class, expected);
        compute(x, y);
        const QStringList before = lines();
        // Qt's own copy takes the current line alone.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(list()->item(0)).center());
        QGuiApplication::clipboard()->clear();
        if (byMenu)
            QCOMPARE(openContextMenu(list()->viewport(), "Kopieren").entries,
                     QStringList{"Kopieren"});
        else
            QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected.get_str()));
        QCOMPARE(lines(), before);
        QCOMPARE(list()->currentRow(), 0);
        const QString digits = QString::number(expected.get_str().size());
        QCOMPARE(
            list()->accessibleDescription(),
            QString("AK(%1, %2): %3 %4").arg(x, y, digits, digits == "1" ? "Stelle" : "Stellen"));
    }

    void anEmptyListCopiesNothing() {
        QGuiApplication::clipboard()->setText("vorher");
        list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
        const ContextMenu menu = openContextMenu(list()->viewport(), "Kopieren");
        QCOMPARE(menu.entries, QStringList{"Kopieren"});
        QCOMPARE(menu.disabled, QStringList{"Kopieren"});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
        QCOMPARE(list()->accessibleDescription(), QString());

        // An error empties the list again.
        compute("1", "1");
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        compute("5", "1");
        QCOMPARE(answerer.shown, Dialogs{errorBox("Stack-Überlauf.")});
        QVERIFY(lines().isEmpty());
        QCOMPARE(list()->accessibleDescription(), QString());
        QCOMPARE(openContextMenu(list()->viewport()).disabled, QStringList{"Kopieren"});
    }

    // A screen reader reads the count with its caption, once.
    void theCountIsNamedWithItsCaption() {
        QAccessibleInterface* count =
            QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("Tiefe"));
        QCOMPARE(count->text(QAccessible::Name), QString("Rekursionstiefe"));
        QCOMPARE(count->text(QAccessible::Description), QString());
        compute("4", "1");
        QCOMPARE(count->text(QAccessible::Name), QString("Rekursionstiefe 4"));
        QCOMPARE(count->text(QAccessible::Description), QString());
    }

    // Run at the scale factors 1 and 2: the picture and the icon drawn for
    // the screen's density, not scaled up.
    void picturesFitTheScreen() {
        const qreal ratio = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(window->devicePixelRatio(), ratio);
        const QString suffix = ratio > 1 ? "@2x" : "";
        const QPixmap picture = window->findChild<QLabel*>("FiboBild")->pixmap();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(300, 75));
        QCOMPARE(picture.toImage().convertToFormat(QImage::Format_RGB32),
                 QImage(":/FiboBild" + suffix + ".png").convertToFormat(QImage::Format_RGB32));
        const QPixmap icon = window->windowIcon().pixmap(QSize(32, 32), ratio);
        QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(":/Ackermann" + suffix + ".png").convertToFormat(QImage::Format_ARGB32));
    }

    // Qt's own texts come in German, as the rest.
    void qtSpeaksGerman() {
        const QStringList entries = openContextMenu(box("EingabeX")).entries;
        QVERIFY2(entries.contains("&Rückgängig") && entries.contains("&Kopieren"),
                 qPrintable(entries.join(", ")));
    }

    void anUnexpectedDialogFailsTheTestAtOnce() {
        QEXPECT_FAIL("", "the close question comes unasked", Continue);
        window->close();
        QCOMPARE(unexpectedDialogs->shown, Dialogs{closeQuestion});
        QVERIFY(window->isVisible());
    }
};

// The tests run under the program's own application object, which ends the
// program on an error that leaves any event handler. Started with
// failInAPaintEvent, the test program is that end's subject instead.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], failInAPaintEvent) == 0) {
        FailingPaint control;
        control.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&control));
        control.repaint();
        return 0;
    }
    application.setAttribute(Qt::AA_Use96Dpi, true);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "WindowTest.moc"
