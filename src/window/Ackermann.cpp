// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Ackermann.h"

#include "Application.h"
#include "CloseRequest.h"
#include "Computation.h"
#include "ErrorText.h"
#include "KeyRepeat.h"
#include "ResultList.h"
#include "ScreenCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Shows a dialog modally under the normal arrow, then brings back the cursor
// that was set before.
void showModal(QMessageBox& box) {
    const Qt::CursorShape before = screenCursor();
    setScreenCursor(Qt::ArrowCursor);
    box.exec();
    setScreenCursor(before);
}

bool askToAbort() {
    QMessageBox box(QMessageBox::Question, "Bestätigung", "Die Berechnung abgebrechen?");
    QPushButton* ja = box.addButton("&Ja", QMessageBox::YesRole);
    QPushButton* nein = box.addButton("&Nein", QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    showModal(box);
    return box.clickedButton() == ja;
}

void warnOfTheEnd() {
    QMessageBox box(QMessageBox::Warning, "Warnung", "Die Ackermannfunktion wird abgebrochen!");
    box.addButton("OK", QMessageBox::AcceptRole);
    showModal(box);
}

bool isButtonKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

TAcker::TAcker(QWidget* parent)
    : QWidget(parent), evaluator({[] { QCoreApplication::processEvents(); },
                                  [this](const std::string& count) { showCount(count); }}),
      errorBox(QMessageBox::Critical, applicationTitle(), QString()) {
    nameTheDesktopEntry();
    keepNoSettings();
    ui.setupUi(this);
    // Every window of the program shows its icon: the boxes and the file
    // dialog as well.
    QApplication::setWindowIcon(windowIcon());
    connect(ui.Rechne, &QPushButton::clicked, this, &TAcker::RechneClick);
    // An icon takes the picture's @2x version on a screen that needs it; a
    // pixmap as the layout loads it does not.
    ui.FiboBild->setPixmap(QIcon(":/FiboBild.png").pixmap(ui.FiboBild->size(), devicePixelRatio()));
    errorBox.addButton("OK", QMessageBox::AcceptRole);
    // The label makes its layout when its first text is set, which needs
    // memory: that is done now, while there is plenty, with the text of the
    // error that comes when memory is short.
    errorBox.setText(QString::fromStdString(withFullStop(outOfMemoryText)));
    // A key's release is seen wherever it goes: a box may hold the focus.
    qApp->installEventFilter(this);
    followHeldKeys();
    watchCloseRequests();
    // Ctrl+Q asks as the close button does. Typed into the error box, as a
    // key typed just after the click reaches it, it is asked after the box.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &errorBox, this, &QWidget::close);
    // Ctrl+C copies the result wherever the focus is: after a computation it
    // is on Rechne. A box with text selected takes the key itself. Qt's list
    // would copy its current line alone.
    new QShortcut(QKeySequence::Copy, this, ui.Ausgabe, &ResultList::copy);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The widths in the layout are those of the texts in the fonts it names;
    // labels size themselves to their text in whatever font stands in.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    placeOnScreen();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TAcker::commitData<QSessionManager>);
}

// Centred on the screen. A window larger than its screen, as at a large
// scale factor, goes to the screen's top-left corner instead, so that its
// title bar and its first controls can be reached; placed by its frame, as
// move() does, so that the frame is on the screen too.
void TAcker::placeOnScreen() {
    const QRect available = screen()->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available);
    if (available.contains(centred.topLeft())) {
        setGeometry(centred);
        return;
    }
    move(std::max(centred.left(), available.left()), std::max(centred.top(), available.top()));
}

void TAcker::RechneClick() {
    // An error must not cross Qt's frames: it is reported here, where the
    // click is dispatched, and the window then waits for input again. A close
    // request made while the computation ran waits in the queue and reaches
    // the window while the error box is open: it is asked after the box. A
    // click that fails while an earlier click's box is open leaves the asking
    // to that earlier click.
    try {
        compute();
        return;
    } catch (...) {
        const QScopedValueRollback postpone(postponingClose, true);
        reportError(currentErrorText());
    }
    if (!postponingClose)
        askPostponedClose();
}

void TAcker::compute() {
    // Each box shows the number it is read as, as the focus-out does not:
    // assistive technology and scripts set a box without moving the focus,
    // and text that is no number stays as typed when the box is left.
    const int x = ui.EingabeX->showValueInUse();
    const int y = ui.EingabeY->showValueInUse();
    evaluator.Zaehler = 0;
    ui.Ausgabe->clear();
    setScreenCursor(Qt::WaitCursor);
    const Result result =
        calculate(evaluator, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    setScreenCursor(Qt::ArrowCursor);
    ui.Ausgabe->showResult(result, QStringLiteral("AK(%1, %2)").arg(x).arg(y));
    showCount(result.count);
}

void TAcker::showCount(const std::string& count) {
    ui.Tiefe->setText(QString::fromStdString(count));
    ui.Tiefe->adjustSize();
}

// The default error report, in the box made at start: it needs no lookup in
// the icon theme and little new memory. An hourglass over an idle window
// would say that the program is busy, so the normal cursor comes back first.
// An error that the box cannot show goes to standard error, as does one that
// comes while the box is open: from a click that a screen reader makes on the
// button, which a modal box does not block.
void TAcker::reportError(const char* text) noexcept {
    if (!errorBox.isVisible()) {
        try {
            setScreenCursor(Qt::ArrowCursor);
            beforeErrorBox();
            errorBox.setText(QString::fromStdString(withFullStop(text)));
            showModal(errorBox);
            return;
        } catch (...) {
        }
    }
    writeError(text);
}

void TAcker::askPostponedClose() {
    if (!closeRequested)
        return;
    closeRequested = false;
    FormCloseQuery();
}

void TAcker::closeEvent(QCloseEvent* event) {
    // Refused until answered: a question that fails keeps the window open.
    event->ignore();
    if (postponingClose) {
        closeRequested = true;
        return;
    }
    event->setAccepted(FormCloseQuery());
}

void TAcker::Halt() {
    std::exit(0);
}

bool TAcker::FormCloseQuery() {
    if (!askToAbort())
        return false;
    warnOfTheEnd();
    Halt();
    return true;
}

// Qt drops a close request to a window that a modal box blocks, and the
// keys typed into it, Ctrl+Q among them; where the windowing system shows
// them, they are seen here first.
bool TAcker::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (postponingClose && (isCloseRequest(eventType, message) || isCloseKey(eventType, message)))
        closeRequested = true;
    return QWidget::nativeEvent(eventType, message, result);
}

bool TAcker::eventFilter(QObject* watched, QEvent* event) {
    if (isHeldKeysRepeat(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// A repeat is a press that Qt or the windowing system marks as one, or else
// a press of a key that is held. A repeat is dropped on Rechne, and in any
// window but the one that had the key's fresh press: a box that opened
// while the key was held. Each press is judged where it goes first, the
// focus widget; the widgets that it passes to then see it judged. Without
// the windowing system's word, a key is no longer held once Qt hands on its
// release, or once the program loses the keyboard, which may then miss the
// release.
bool TAcker::isHeldKeysRepeat(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationDeactivate)
        heldKeys.clear();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            heldKeys.remove(key->key());
        return false;
    }
    if (watched != QApplication::focusWidget())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const bool repeat =
        key->isAutoRepeat() || isRepeatAsSent(*key).value_or(heldKeys.contains(key->key()));
    if (!repeat) {
        heldKeys.insert(key->key(), window);
        return false;
    }
    return (watched == ui.Rechne && isButtonKey(key->key())) ||
           heldKeys.value(key->key()) != window;
}
