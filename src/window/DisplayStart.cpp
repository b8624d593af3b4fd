// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DisplayStart.h"

#include "DisplayAnswer.h"
#include "ErrorText.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
// The platform that Qt names, else the one asked for.
std::optional<QByteArray> namedPlatform;
QByteArray requestedPlatform;
QByteArray xDisplay;

// The platform that Qt names when it cannot load or find its plugin.
void notePlatform(const QString& message) {
    static const QRegularExpression named(R"re(Qt platform plugin "([^"]*)")re");
    const QRegularExpressionMatch match = named.match(message);
    if (match.hasMatch() && !match.captured(1).isEmpty())
        namedPlatform = match.captured(1).toUtf8();
}

std::string quoted(const QByteArray& text) {
    return quotedForMessage(std::string_view(text.constData(), std::size_t(text.size())));
}

std::string whichDisplay(const QByteArray& platform) {
    if (platform.startsWith("xcb"))
        return xDisplay.isEmpty() ? "nicht gesetzt (DISPLAY)" : quoted(xDisplay);
    if (platform.startsWith("wayland")) {
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        return quoted(wayland.isEmpty() ? QByteArray("wayland-0") : wayland);
    }
    return {};
}

// The line that says that no display could be opened, with the platform
// and, where it has one, its display.
std::string cannotOpen(const QByteArray& platform) {
    std::string line = "Kann keine Anzeige öffnen: Qt-Plattform " + quoted(platform);
    const std::string display = whichDisplay(platform);
    if (!display.empty())
        line += ", Anzeige " + display;
    return line;
}

// Any fatal error of Qt's while the display opens is that it could not be
// opened: Qt has no window without its platform.
[[noreturn]] void endWithoutDisplay() {
    writeError(cannotOpen(namedPlatform.value_or(requestedPlatform)).c_str());
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldMutex);
    if (type == QtFatalMsg)
        endWithoutDisplay();
    notePlatform(text);
    heldMessages.push_back({type, context.file ? context.file : "",
                            context.function ? context.function : "",
                            context.category ? context.category : "", context.line, text});
}

// The value of one of Qt's options, given with one dash or with two.
std::optional<QByteArray> optionValue(int argc, char** argv, const QByteArray& name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == '-' + name || argument == "--" + name)
            return argv[i + 1];
    }
    return {};
}

// Qt's words, as Qt 6.4 has them, when the X server's connection breaks,
// after which it ends the program with exit code 1. Other words pass on
// unchanged.
bool saysTheConnectionBroke(const QString& text) {
    return text.startsWith("The X11 connection broke");
}

// Once the display is open, Qt's messages pass on, but the one of a broken
// connection in the program's own words.
void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!saysTheConnectionBroke(text)) {
        previousHandler(type, context, text);
        return;
    }
    const std::string line =
        "Die Verbindung zur Anzeige " + whichDisplay("xcb") + " ist abgebrochen";
    writeError(line.c_str());
}

// A display that takes the connection and never answers would hold Qt's
// start for good.
void endIfTheXDisplayIsSilent() {
    const bool onX = requestedPlatform.isEmpty() || requestedPlatform.startsWith("xcb");
    if (!onX || xDisplay.isEmpty() || xDisplayAnswers(xDisplay))
        return;
    writeError((cannotOpen("xcb") + " antwortet nicht").c_str());
    std::_Exit(1);
}

} // namespace

void watchDisplayOpening(int argc, char** argv) {
    // Qt takes the platform from -platform, else from QT_QPA_PLATFORM, and
    // the X display from -display, else from DISPLAY.
    requestedPlatform = optionValue(argc, argv, "platform").value_or(qgetenv("QT_QPA_PLATFORM"));
    xDisplay = optionValue(argc, argv, "display").value_or(qgetenv("DISPLAY"));
    endIfTheXDisplayIsSilent();
    previousHandler = qInstallMessageHandler(holdMessage);
}

void displayOpened() {
    qInstallMessageHandler(passOn);
    const std::lock_guard lock(heldMutex);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(),
                                         held.category.c_str());
        previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}
