// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WindowTestCase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QTimer>

#include <unistd.h>

// The timer is set before the event is sent, since a menu that waits in its own event loop holds
// up sendEvent, and only that loop can then run the handler. Where the menu returns at once, the
// wait at the end runs it.
ContextMenu openContextMenu(QWidget* target, const QString& pick) {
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
            // The text before the first tab is kept, so "Copy\tCtrl+C" gives "Copy"; an ampersand
            // stays and must be in `pick` too.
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

StandardError::StandardError() {
    // Opening comes first, as the file has no descriptor to put in place of standard error until
    // then.
    file.open();
    saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
}

StandardError::~StandardError() {
    dup2(saved, STDERR_FILENO);
    close(saved);
}

QString StandardError::text() {
    // The descriptors share one offset; reading to the end leaves it where the next output is
    // appended.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// The reference follows the count as it grows. Call this once in a test, as a second connection
// would count each reset twice.
const int& WindowTestCase::countComputations() {
    computationsCounted = 0;
    connect(list()->model(), &QAbstractItemModel::modelReset, counting.get(),
            [this] { ++computationsCounted; });
    return computationsCounted;
}

void WindowTestCase::initTestCase() {
    translateQtIntoGerman();
    // The decimal separator that can be typed is the German comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void WindowTestCase::init() {
    application()->endsOnError = 0;
    openWindow();
    counting = std::make_unique<QObject>();
}

void WindowTestCase::cleanup() {
    counting.reset();
    closeWindow();
    // The checks follow the closing because a failed one returns at once.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY2(application()->endsOnError == 0,
             "the program ended for an error that left an event handler");
}
