// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// What assistive technology is told while the window is used, under Qt's
// offscreen platform: the accessibility events are recorded where Qt would
// hand them to the platform's bridge. Qt sends them only while the platform
// says that a screen reader listens, which only its private interface can
// make it say.

#include "Application.h"
#include "Computation.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <private/qaccessiblebridgeutils_p.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace {

// Every event on a notification, as its type and the text that the
// notification has when the event is sent: a screen reader asks for it then.
QStringList announcements;
// The notifications that the events came from.
std::vector<QAccessible::Id> announcers;

// Every change of a box's value, as the box's name and the value that it
// gives when the event is sent: a screen reader asks for it then.
QStringList valueChanges;

void recordValueChange(QAccessibleInterface* box) {
    valueChanges << box->object()->objectName() + ": " +
                        box->valueInterface()->currentValue().toString();
}

void record(QAccessibleEvent* event) {
    QAccessibleInterface* accessible = event->accessibleInterface();
    if (!accessible)
        return;
    if (event->type() == QAccessible::ValueChanged && accessible->role() == QAccessible::SpinBox)
        recordValueChange(accessible);
    if (accessible->role() != QAccessible::Notification)
        return;
    const QString type = event->type() == QAccessible::ObjectShow
                             ? QString("shown")
                             : QString("event 0x%1").arg(event->type(), 0, 16);
    announcements << type + ": " + accessible->text(QAccessible::Name);
    announcers.push_back(QAccessible::uniqueId(accessible));
}

// Ways to press the button.
using Press = void (*)(QPushButton*);

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void space(QPushButton* button) {
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

// Ways to change a box's value, which shows 1, to the value given.
using Change = void (*)(SpinEdit*, int);

void typeIn(SpinEdit* box, int value) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QString::number(value));
}

void upKey(SpinEdit* box, int) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Up);
}

// A screen reader's press of the spin button's up arrow, as the bus hands
// it on.
void increaseAction(SpinEdit* box, int) {
    QVERIFY(QAccessibleBridgeUtils::performEffectiveAction(
        QAccessible::queryAccessibleInterface(box), QAccessibleActionInterface::increaseAction()));
}

void setCurrentValue(SpinEdit* box, int value) {
    QAccessible::queryAccessibleInterface(box)->valueInterface()->setCurrentValue(double(value));
}

} // namespace

Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Change)

class AccessibilityTest : public QObject, private WindowFixture {
    Q_OBJECT

  private:
    void computeBy(Press press, int x, int y) {
        box("EingabeX")->setValue(x);
        box("EingabeY")->setValue(y);
        press(rechne());
    }

  private slots:
    void initTestCase() {
        QAccessible::installUpdateHandler(record);
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY2(platform, "no accessibility on this platform");
        platform->setActive(true);
    }

    void init() {
        openWindow();
        announcements.clear();
        announcers.clear();
        valueChanges.clear();
    }

    void cleanup() { closeWindow(); }

    // The result is announced while the focus stays on the button: a short
    // one with its value, a long one with its number of digits.
    void aResultIsAnnounced_data() {
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("click, AK(1, 1)") << &click << 1 << 1 << "shown: AK(1, 1) = 3";
        QTest::newRow("Space, AK(4, 1)") << &space << 4 << 1 << "shown: AK(4, 1) = 65533";
        QTest::newRow("Space, AK(3, 20)") << &space << 3 << 20 << "shown: AK(3, 20) = 8388605";
        QTest::newRow("Space, AK(4, 2)") << &space << 4 << 2 << "shown: AK(4, 2): 19729 Stellen";
    }
    void aResultIsAnnounced() {
        QFETCH(Press, press);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, text);
        computeBy(press, x, y);
        QCOMPARE(announcements, QStringList{text});
        QCOMPARE(QApplication::focusWidget(), rechne());
    }

    // The same result twice is news twice: the user pressed the button again.
    void everyResultIsAnnounced() {
        computeBy(space, 1, 1);
        computeBy(space, 1, 1);
        QCOMPARE(announcements, (QStringList{"shown: AK(1, 1) = 3", "shown: AK(1, 1) = 3"}));
    }

    // A computation that fails has no result to announce: the error box
    // speaks for itself.
    void aFailureIsNotAnnounced() {
        DialogAnswerer answerer({DialogAnswerer::press("OK")});
        computeBy(space, 5, 1);
        QCOMPARE(
            answerer.shown,
            (Dialogs{{"Accessibilitytest", "Stack-Überlauf.", QMessageBox::Critical, {"OK"}}}));
        QCOMPARE(announcements, QStringList{});
    }

    // A screen reader speaks a box's new value as soon as it changes, in
    // whatever way.
    void aNewValueIsAnnounced_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("value");
        QTest::newRow("typed") << &typeIn << 7;
        QTest::newRow("Up key") << &upKey << 2;
        QTest::newRow("increase action") << &increaseAction << 2;
        QTest::newRow("value set over the bus") << &setCurrentValue << 9;
    }
    void aNewValueIsAnnounced() {
        QFETCH(Change, change);
        QFETCH(int, value);
        change(box("EingabeX"), value);
        QCOMPARE(box("EingabeX")->value(), value);
        QCOMPARE(valueChanges, QStringList{"EingabeX: " + QString::number(value)});
    }

    // A screen reader keeps the name of a notification that it has read, and
    // Qt tells it of no change: each result has a notification of its own,
    // never one that an earlier result had, with its own words.
    void eachResultHasANotificationOfItsOwn() {
        computeBy(space, 0, 0);
        computeBy(space, 4, 2);
        computeBy(space, 0, 0);
        QCOMPARE(announcements,
                 (QStringList{"shown: AK(0, 0) = 1", "shown: AK(4, 2): 19729 Stellen",
                              "shown: AK(0, 0) = 1"}));
        QCOMPARE(announcers.size(), std::size_t(3));
        QVERIFY(announcers[0] != announcers[1]);
        QVERIFY(announcers[1] != announcers[2]);
        QVERIFY(announcers[0] != announcers[2]);
        QVERIFY(!QAccessible::accessibleInterface(announcers[0]));
        QVERIFY(!QAccessible::accessibleInterface(announcers[1]));
        QCOMPARE(QAccessible::accessibleInterface(announcers[2])->text(QAccessible::Name),
                 QString("AK(0, 0) = 1"));
    }

    // Two announcements with nothing made between them still come from two
    // notifications, each with an id of its own.
    void twoAnnouncementsInARowHaveIdsOfTheirOwn() {
        computeBy(space, 1, 1);
        list()->showResult(calculate(window->evaluator, 1, 1), "AK(1, 1)");
        QCOMPARE(announcements, (QStringList{"shown: AK(1, 1) = 3", "shown: AK(1, 1) = 3"}));
        QVERIFY(announcers[0] != announcers[1]);
    }

    // The list is told of as a table of one column, a cell for each line:
    // a screen reader learns its number of lines at once. After the next
    // computation the cells are those of the new lines.
    void theListIsATableOfItsLines() {
        computeBy(space, 4, 2);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QString("AK(X,Y)"));
        QAccessibleTableInterface* lines = table->tableInterface();
        QVERIFY(lines);
        QCOMPARE(lines->rowCount(), 2193);
        QCOMPARE(lines->columnCount(), 1);
        QCOMPARE(table->childCount(), 2193);
        for (const int row : {0, 1, 2192}) {
            QAccessibleInterface* cell = lines->cellAt(row, 0);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), list()->item(row)->text());
            QCOMPARE(table->child(row), cell);
            QCOMPARE(table->indexOfChild(cell), row);
            QCOMPARE(cell->parent(), table);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        }
        QVERIFY(!lines->cellAt(2193, 0));
        QVERIFY(!lines->cellAt(0, 1));
        list()->setFocus(Qt::TabFocusReason);
        list()->setCurrentRow(1);
        QCOMPARE(table->focusChild(), lines->cellAt(1, 0));
        QVERIFY(lines->cellAt(1, 0)->state().focused);
        QVERIFY(!lines->cellAt(0, 0)->state().offscreen);
        QVERIFY(lines->cellAt(2192, 0)->state().offscreen);
        const QRect first = lines->cellAt(0, 0)->rect();
        QCOMPARE(table->childAt(first.center().x(), first.center().y()), lines->cellAt(0, 0));
        computeBy(space, 1, 1);
        QCOMPARE(lines->rowCount(), 1);
        QCOMPARE(lines->cellAt(0, 0)->text(QAccessible::Name), QString("         3"));
        QVERIFY(!lines->cellAt(1, 0));
    }

    // A screen reader may ask for the notification at any time; once the
    // window has gone, it is told that there is none.
    void theNotificationGoesWithTheWindow() {
        computeBy(space, 1, 1);
        QCOMPARE(announcers.size(), std::size_t(1));
        const QAccessible::Id id = announcers[0];
        QVERIFY(QAccessible::accessibleInterface(id));
        window.reset();
        QVERIFY(!QAccessible::accessibleInterface(id));
    }
};

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "AccessibilityTest.moc"
