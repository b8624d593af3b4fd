// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// What the window takes as input, under Qt's offscreen platform: the numbers
// typed, pasted or set by assistive technology and corrected into the boxes'
// ranges, the keys that press "Rechne", and a held key that presses it once.

#include "WindowTestCase.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QPushButton>
#include <QtTest>

#include <utility>

using namespace Qt::Literals::StringLiterals;

// The error box names this program.
const char* const errorCaption = "Windowinputtest";

namespace {

// A key going down or up as the windowing system hands it; `repeat` marks
// the events of a key held down.
void press(QWidget* to, int key, bool repeat = false) {
    QTest::simulateEvent(to, true, key, Qt::NoModifier, QString(), repeat);
}
void release(QWidget* to, int key, bool repeat = false) {
    QTest::simulateEvent(to, false, key, Qt::NoModifier, QString(), repeat);
}

// One repeat of a held key: where Qt can tell, a release and a press, both
// marked; where not, as X with detectable autorepeat sends it, the press
// alone, unmarked.
void repeatHeld(QWidget* to, int key, bool marked) {
    if (marked)
        release(to, key, true);
    press(to, key, marked);
}

} // namespace

class WindowInputTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void tabOrder() {
        const char* order[] = {"Rechne", "Ausgabe", "EingabeY", "EingabeX"};
        for (const char* name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
        }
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
            const char* name;
            QString x, y;
            QStringList expected;
            QString count, xAfter, yAfter;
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
            QTest::newRow(c.name) << c.x << c.y << c.expected << c.count << c.xAfter << c.yAfter
                                  << c.boxes;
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
        QTest::newRow("leading space") << u" 5"_s << u"         6"_s;
        QTest::newRow("trailing space") << u"7 "_s << u"         8"_s;
        QTest::newRow("full-width digit") << u"８"_s << u"         9"_s;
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
            const char* name;
            QString x, y, line, xAfter, yAfter;
        };
        const Case cases[] = {
            {"y below the range", "0", "-1", "         1", "0", "0"},
            {"y above the range", "2", "99", "        43", "2", "20"},
            {"x below the range", "-3", "2", "         3", "0", "2"},
            {"no number shows the 0 it reads as", "0", "ab", "         1", "0", "0"},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.x << c.y << c.line << c.xAfter << c.yAfter;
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

    // A held key repeats its presses. Qt marks each repeat, with a release
    // before it, where it can tell: on Wayland, and on X when the repeated
    // press has come in as it handles the release. X with detectable
    // autorepeat sends the repeated presses alone, without releases.
    void heldKeyPressesRechneOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("marked");
        QTest::newRow("Return held, repeats marked") << int(Qt::Key_Return) << 1 << 5 << true;
        QTest::newRow("Enter held, repeats marked") << int(Qt::Key_Enter) << 1 << 5 << true;
        QTest::newRow("Space held, repeats marked") << int(Qt::Key_Space) << 1 << 5 << true;
        QTest::newRow("Return held, presses alone") << int(Qt::Key_Return) << 1 << 5 << false;
        QTest::newRow("Enter held, presses alone") << int(Qt::Key_Enter) << 1 << 5 << false;
        QTest::newRow("Space held, presses alone") << int(Qt::Key_Space) << 1 << 5 << false;
        QTest::newRow("Return pressed twice") << int(Qt::Key_Return) << 2 << 0 << false;
        QTest::newRow("Space pressed twice") << int(Qt::Key_Space) << 2 << 0 << false;
    }
    void heldKeyPressesRechneOnce() {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, repeats);
        QFETCH(bool, marked);
        const int& computations = countComputations();
        rechne()->setFocus(Qt::TabFocusReason);
        for (int pressed = 0; pressed < presses; ++pressed) {
            press(rechne(), key);
            for (int repeat = 0; repeat < repeats; ++repeat)
                repeatHeld(rechne(), key, marked);
            release(rechne(), key);
        }
        QCOMPARE(computations, presses);
        QCOMPARE(tiefe(), QString("1"));
    }

    // A box that opens while a key is held waits for a fresh press: the key's
    // repeats, marked by Qt or not, answer neither the error box nor the
    // notice after the close question. Return presses Rechne, and Ja in the
    // question, as it goes down.
    void aBoxThatOpensWhileAKeyIsHeldWaitsForAFreshPress_data() {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        QTest::newRow("error box, Return, repeats marked") << false << int(Qt::Key_Return) << true;
        QTest::newRow("error box, Return, presses alone") << false << int(Qt::Key_Return) << false;
        QTest::newRow("error box, Enter, presses alone") << false << int(Qt::Key_Enter) << false;
        QTest::newRow("notice, Return, repeats marked") << true << int(Qt::Key_Return) << true;
        QTest::newRow("notice, Return, presses alone") << true << int(Qt::Key_Return) << false;
    }
    void aBoxThatOpensWhileAKeyIsHeldWaitsForAFreshPress() {
        QFETCH(bool, closing);
        QFETCH(int, key);
        QFETCH(bool, marked);
        QStringList answeredByRepeats;
        const DialogAnswerer::Action repeatsThenAFreshPress = [&](QMessageBox* box) {
            QWidget* focus = QApplication::focusWidget();
            for (int repeat = 0; repeat < 3 && box->isVisible(); ++repeat)
                repeatHeld(focus, key, marked);
            if (!box->isVisible())
                answeredByRepeats << box->windowTitle();
            release(focus, key);
            QTest::keyClick(focus, Qt::Key(key));
        };
        std::vector<DialogAnswerer::Action> answers{repeatsThenAFreshPress};
        Dialogs expected{errorBox("Stack-Überlauf.")};
        if (closing) {
            // Held down on Ja: the notice opens while the key is held.
            answers = {[&](QMessageBox*) { press(QApplication::focusWidget(), key); },
                       repeatsThenAFreshPress};
            expected = {closeQuestion, endWarning};
        }
        DialogAnswerer answerer(answers);
        if (closing) {
            window->close();
        } else {
            enter("EingabeX", "5");
            enter("EingabeY", "1");
            rechne()->setFocus(Qt::TabFocusReason);
            press(rechne(), key);
            release(rechne(), key);
        }
        QCOMPARE(answerer.shown, expected);
        QCOMPARE(answeredByRepeats, QStringList{});
        QCOMPARE(window->halts, closing ? 1 : 0);
    }

    // A key held as the program loses the keyboard may be released where the
    // program does not see it: its next press is a fresh one.
    void aKeyHeldAsTheProgramLosesTheKeyboardIsPressedAfresh() {
        const int& computations = countComputations();
        rechne()->setFocus(Qt::TabFocusReason);
        press(rechne(), Qt::Key_Return);
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(qApp, &deactivate);
        QTest::keyClick(rechne(), Qt::Key_Return);
        QCOMPARE(computations, 2);
    }

    // A key released while another control has the focus is no longer held:
    // its next press on the button is a fresh one.
    void aKeyReleasedElsewhereIsPressedAfresh() {
        const int& computations = countComputations();
        rechne()->setFocus(Qt::TabFocusReason);
        press(rechne(), Qt::Key_Return);
        box("EingabeX")->setFocus(Qt::TabFocusReason);
        release(box("EingabeX"), Qt::Key_Return);
        rechne()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(rechne(), Qt::Key_Return);
        QCOMPARE(computations, 2);
    }
};

int main(int argc, char** argv) {
    return runWindowTest<WindowInputTest>(argc, argv);
}
#include "WindowInputTest.moc"
