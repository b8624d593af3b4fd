// What assistive technology is told while the window is used, under Qt's
// offscreen platform: the accessibility events are recorded where Qt would
// hand them to the platform's bridge. Qt sends them only while the platform
// says that a screen reader listens, which only its private interface can
// make it say.

#include "Ackermann.h"
#include "Application.h"
#include "Dialogs.h"
#include "SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <vector>

namespace {

// Every event on a notification, as its type and the text that the
// notification has when the event is sent: a screen reader asks for it then.
QStringList announcements;
// The notifications that the events came from.
std::vector<QAccessible::Id> announcers;

void record(QAccessibleEvent* event) {
    QAccessibleInterface* accessible = event->accessibleInterface();
    if (!accessible || accessible->role() != QAccessible::Notification)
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

} // namespace

Q_DECLARE_METATYPE(Press)

class AccessibilityTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TAcker> window;

    SpinEdit* box(const char* name) { return window->findChild<SpinEdit*>(name); }
    QPushButton* rechne() { return window->findChild<QPushButton*>("Rechne"); }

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
        window = std::make_unique<TAcker>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        announcements.clear();
        announcers.clear();
    }

    void cleanup() { window.reset(); }

    // The result is announced while the focus stays on the button.
    void aResultIsAnnounced_data() {
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("click, AK(1, 1)") << &click << 1 << 1 << "shown: AK(1, 1): 1 Stelle";
        QTest::newRow("Space, AK(4, 1)") << &space << 4 << 1 << "shown: AK(4, 1): 5 Stellen";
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
        QCOMPARE(announcements,
                 (QStringList{"shown: AK(1, 1): 1 Stelle", "shown: AK(1, 1): 1 Stelle"}));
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

    // A screen reader keeps the name of a notification that it has read, and
    // Qt tells it of no change: each result has a notification of its own,
    // never one that an earlier result had, with its own words.
    void eachResultHasANotificationOfItsOwn() {
        computeBy(space, 0, 0);
        computeBy(space, 4, 2);
        computeBy(space, 0, 0);
        QCOMPARE(announcements,
                 (QStringList{"shown: AK(0, 0): 1 Stelle", "shown: AK(4, 2): 19729 Stellen",
                              "shown: AK(0, 0): 1 Stelle"}));
        QCOMPARE(announcers.size(), std::size_t(3));
        QVERIFY(announcers[0] != announcers[1]);
        QVERIFY(announcers[1] != announcers[2]);
        QVERIFY(announcers[0] != announcers[2]);
        QVERIFY(!QAccessible::accessibleInterface(announcers[0]));
        QVERIFY(!QAccessible::accessibleInterface(announcers[1]));
        QCOMPARE(QAccessible::accessibleInterface(announcers[2])->text(QAccessible::Name),
                 QString("AK(0, 0): 1 Stelle"));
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
