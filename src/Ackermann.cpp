#include "Ackermann.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QTranslator>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One cursor for the whole program, set rather than stacked: the end of a
// nested computation leaves the normal cursor, as the end of any does.
void setScreenCursor(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(shape);
    else
        QApplication::setOverrideCursor(shape);
}

Qt::CursorShape screenCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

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

// The text of the error being handled; only inside a catch block.
const char* currentErrorText() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "Zu wenig Arbeitsspeicher";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unbekannter Fehler";
    }
}

// An error's text is shown with a full stop at its end.
bool endsWithFullStop(const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '.';
}

QString withFullStop(const char* text) {
    return QString::fromUtf8(text) + (endsWithFullStop(text) ? "" : ".");
}

// The last way to report an error, which needs no memory.
void writeError(const char* text) noexcept {
    std::fputs(text, stderr);
    std::fputs(endsWithFullStop(text) ? "\n" : ".\n", stderr);
}

xcb_atom_t atom(const char* name) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return XCB_ATOM_NONE;
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, true, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The window manager's request to close a window, on X. The atoms are asked
// for at start, while there is memory for the reply.
bool isDeleteRequest(const xcb_generic_event_t* event) {
    static const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    static const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    if (!event || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->format == 32 && message->type == protocols &&
           message->data.data32[0] == deleteWindow;
}

bool isButtonKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

void translateQtIntoGerman() {
    auto* german = new QTranslator(qApp);
    if (german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(german);
}

QString applicationTitle() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

TAcker::TAcker(QWidget* parent)
    : QWidget(parent), Halt([] { std::exit(0); }),
      rechner({[] { QCoreApplication::processEvents(); },
               [this](const std::string& count) { showCount(count); }}),
      errorBox(QMessageBox::Critical, applicationTitle(), QString()) {
    ui.setupUi(this);
    // An icon takes the picture's @2x version on a screen that needs it; a
    // pixmap as the layout loads it does not.
    ui.FiboBild->setPixmap(QIcon(":/FiboBild.png").pixmap(ui.FiboBild->size(), devicePixelRatio()));
    errorBox.addButton("OK", QMessageBox::AcceptRole);
    // A text shown once lets the box's label make what it needs for one.
    errorBox.setText("Zu wenig Arbeitsspeicher.");
    ui.Rechne->installEventFilter(this);
    // Asks for the atoms of the close request now, while memory is plenty.
    isDeleteRequest(nullptr);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The widths in the layout are those of the texts in the fonts it names;
    // labels size themselves to their text in whatever font stands in.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    // The end of the desktop session is a close request too, where the
    // session manager lets the program ask.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        bool canClose = true;
        FormCloseQuery(canClose);
        manager.release();
        if (!canClose)
            manager.cancel();
    });
}

void TAcker::RechneClick() {
    // An error must not cross Qt's frames: it is reported here, where the
    // click is dispatched, and the window then waits for input again. A close
    // request made while the computation ran waits in the queue and reaches
    // the window while the error box is open: it is asked after the box.
    try {
        compute();
        return;
    } catch (...) {
        postponingClose = true;
        reportCurrentError();
        postponingClose = false;
    }
    askPostponedClose();
}

void TAcker::compute() {
    // Assistive technology and scripts set a box without moving the focus,
    // so no focus-out brings it into its range; the click does.
    ui.EingabeX->bringIntoRange();
    ui.EingabeY->bringIntoRange();
    const int x = ui.EingabeX->value();
    const int y = ui.EingabeY->value();
    rechner.Zaehler = 0;
    ui.Ausgabe->clear();
    setScreenCursor(Qt::WaitCursor);
    TFeld zahlX, zahlY;
    SetzeZahl(zahlX, static_cast<std::uint32_t>(x));
    SetzeZahl(zahlY, static_cast<std::uint32_t>(y));
    const TFeld ergebnis = rechner.AK(zahlX, zahlY);
    setScreenCursor(Qt::ArrowCursor);
    const int firstLine = ui.Ausgabe->count();
    Ausgeben(
        [this](const std::string& zeile) { ui.Ausgabe->addItem(QString::fromStdString(zeile)); },
        ergebnis);
    ui.Ausgabe->nameResult(firstLine, QStringLiteral("AK(%1, %2)").arg(x).arg(y));
    showCount(FormatCount(rechner.Zaehler));
}

void TAcker::showCount(const std::string& count) {
    ui.Tiefe->setText(QString::fromStdString(count));
    ui.Tiefe->adjustSize();
    // A screen reader reads it out with the caption that stands beside it.
    ui.Tiefe->setAccessibleName(ui.LabelTiefe->text() + ' ' + ui.Tiefe->text());
}

void TAcker::reportCurrentError() noexcept {
    reportError(currentErrorText());
}

// The default error report, in the box made at start: it needs no lookup in
// the icon theme and little new memory. An hourglass over an idle window
// would say that the program is busy, so the normal cursor comes back first.
// An error that the box cannot show goes to standard error, as does one
// while the box is open, in its own drawing say.
void TAcker::reportError(const char* text) noexcept {
    if (!errorBox.isVisible()) {
        try {
            setScreenCursor(Qt::ArrowCursor);
            beforeErrorBox();
            errorBox.setText(withFullStop(text));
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
    bool canClose = true;
    FormCloseQuery(canClose);
}

void TAcker::closeEvent(QCloseEvent* event) {
    // Refused until answered: a question that fails keeps the window open.
    event->ignore();
    if (postponingClose) {
        closeRequested = true;
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TAcker::FormCloseQuery(bool& canClose) {
    if (!askToAbort()) {
        canClose = false;
        return;
    }
    warnOfTheEnd();
    Halt();
}

// Qt drops a close request to a window that a modal box blocks; on X it is
// seen here first.
bool TAcker::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (postponingClose && eventType == "xcb_generic_event_t" &&
        isDeleteRequest(static_cast<const xcb_generic_event_t*>(message)))
        closeRequested = true;
    return QWidget::nativeEvent(eventType, message, result);
}

// A held key repeats its presses: only a fresh press presses the button.
bool TAcker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui.Rechne ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->isAutoRepeat() && isButtonKey(key->key());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (mainWindow)
            mainWindow->reportCurrentError();
        else
            writeError(currentErrorText());
        return false;
    }
}
