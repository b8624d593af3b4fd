// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Application.h"

#include "ErrorText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QThreadPool>
#include <QTranslator>

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Fetched inside the catch block, as currentErrorText() rethrows the error to learn its
        // type.
        writeError(currentErrorText());
        endOnError();
        // Reached only where an override of endOnError() returns.
        return false;
    }
}

void keepOneDrawingThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setStackSize(drawingThreadStack);
    // A negative timeout keeps the idle thread alive, so that it need not be started again later.
    pool->setExpiryTimeout(-1);
    // The empty task makes the pool create its thread now, with the stack size set above.
    pool->start([] {});
}

void translateQtIntoGerman() {
    // Needs the application object, which owns the translator and deletes it.
    auto* german = new QTranslator(qApp);
    if (german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(german);
}

void nameTheDesktopEntry() {
    QGuiApplication::setDesktopFileName("de.ackermann.Ackermann");
}

// A file below /dev/null, which is no folder, for root too.
void keepNoSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
}

QString applicationTitle() {
    // Cuts at the last dot only: "ACKERMANN.V2.exe" gives "ACKERMANN.V2", shown as "Ackermann.v2".
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}
