#include "Ackermann.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QTranslator>

#include <cstdlib>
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
               [this](const std::string& count) { showCount(count); }}) {
    ui.setupUi(this);
    // An icon takes the picture's @2x version on a screen that needs it; a
    // pixmap as the layout loads it does not.
    ui.FiboBild->setPixmap(QIcon(":/FiboBild.png").pixmap(ui.FiboBild->size(), devicePixelRatio()));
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
    // click is dispatched, and the window then waits for input again.
    try {
        compute();
    } catch (const std::bad_alloc&) {
        reportError("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError("Unbekannter Fehler");
    }
}

void TAcker::compute() {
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

// The default error report. An hourglass over an idle window would say that
// the program is busy, so the normal cursor comes back first.
void TAcker::reportError(const QString& text) {
    setScreenCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    text.endsWith('.') ? text : text + '.');
    box.addButton("OK", QMessageBox::AcceptRole);
    showModal(box);
}

void TAcker::closeEvent(QCloseEvent* event) {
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
