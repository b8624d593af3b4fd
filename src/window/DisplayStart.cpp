// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DisplayStart.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// Qt's X event thread, started while the display opens, may report too.
std::mutex heldMutex;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;
QByteArray platform;
QByteArray xDisplay;

// The platform that Qt names when it cannot load or find its plugin.
void notePlatform(const QString& message) {
    static const QRegularExpression named(R"re(Qt platform plugin "([^"]*)")re");
    const QRegularExpressionMatch match = named.match(message);
    if (match.hasMatch())
        platform = match.captured(1).toUtf8();
}

QByteArray whichDisplay() {
    if (platform.startsWith("xcb"))
        return xDisplay.isEmpty() ? "nicht gesetzt (DISPLAY)" : '"' + xDisplay + '"';
    if (platform.startsWith("wayland")) {
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        return '"' + (wayland.isEmpty() ? QByteArray("wayland-0") : wayland) + '"';
    }
    return {};
}

[[noreturn]] void endWithoutDisplay() {
    QByteArray line = "Kann keine Anzeige öffnen: Qt-Plattform \"" + platform + '"';
    const QByteArray display = whichDisplay();
    if (!display.isEmpty())
        line += ", Anzeige " + display;
    std::fprintf(stderr, "%s.\n", line.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg) {
        if (!platform.isEmpty())
            endWithoutDisplay();
        previousHandler(type, context, text);
        return;
    }
    notePlatform(text);
    heldMessages.push_back({type, context.file ? context.file : "",
                            context.function ? context.function : "",
                            context.category ? context.category : "", context.line, text});
}

// Qt's xcb platform takes the display from -display, else from DISPLAY.
QByteArray requestedXDisplay(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == "-display" || argument == "--display")
            return argv[i + 1];
    }
    return qgetenv("DISPLAY");
}

} // namespace

void watchDisplayOpening(int argc, char** argv) {
    xDisplay = requestedXDisplay(argc, argv);
    previousHandler = qInstallMessageHandler(holdMessage);
}

void displayOpened() {
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(),
                                         held.category.c_str());
        previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}
