// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "ResultList.h"

#include "AccessibleLines.h"
#include "Application.h"
#include "Computation.h"
#include "WholeFile.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStyledItemDelegate>

#include <optional>

namespace {

// A screen reader learns of a new result only from a notification that
// shows: with Qt 6.4 a changed name or description reaches it without the
// new text, and an alert not at all. Each result has a notification of its
// own, with its own text: a screen reader keeps the name of a notification
// that it has read in its cache, and Qt tells it of no change. It stands
// in the list's window, not in the list, whose children are its lines
// alone.
class Announcement : public QAccessibleObject {
  public:
    Announcement(QObject* object, QWidget* window, const QString& words)
        : QAccessibleObject(object), window(window), words(words) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? words : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

  private:
    QWidget* window;
    QString words;
};

// The lines are numbers, written from left to right under either layout
// direction: right to left, the blanks of the short top line would stand
// after its digits, and the digits out of the column of the lines below.
class LeftToRightLines : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->direction = Qt::LeftToRight;
    }
};

// Why a result could not be saved, in a box as the computation's errors.
void reportSaveFailure(QWidget* parent, const QString& path, const QString& reason) {
    QMessageBox box(
        QMessageBox::Critical, applicationTitle(),
        QString("Kann „%1“ nicht speichern: %2").arg(QDir::toNativeSeparators(path), reason),
        QMessageBox::NoButton, parent);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

// The number that the decimal digits make, of ten digits or more, in
// scientific form, rounded to five significant digits: "2,0035 · 10^19728".
QString scientific(const QString& digits) {
    int leading = digits.left(5).toInt();
    int exponent = int(digits.size()) - 1;
    if (digits.at(5) >= '5')
        ++leading;
    if (leading == 100000) {
        leading = 10000;
        ++exponent;
    }
    return QStringLiteral("%1,%2 · 10^%3")
        .arg(leading / 10000)
        .arg(leading % 10000, 4, 10, QLatin1Char('0'))
        .arg(exponent);
}

} // namespace

ResultList::ResultList(QWidget* parent) : QListWidget(parent) {
    [[maybe_unused]] static const bool toldOfAsTables = (tellOfResultListsAsTables(), true);
    setItemDelegate(new LeftToRightLines(this));
    connect(model(), &QAbstractItemModel::modelReset, this, &ResultList::forgetResult);
}

// The model is emptied once more when it goes, after this part of the list.
ResultList::~ResultList() {
    disconnect(model(), nullptr, this, nullptr);
}

void ResultList::showResult(const Result& result, const QString& name) {
    for (const std::string& line : result.lines)
        addItem(QString::fromStdString(line));
    resultName = name;
    digits = QString::fromStdString(result.digits);
    const QString size = QStringLiteral("%1: %2 %3")
                             .arg(name)
                             .arg(digits.size())
                             .arg(digits.size() == 1 ? "Stelle" : "Stellen");
    if (digits.size() <= spokenDigits) {
        describe(size);
        announce(name + " = " + digits);
        return;
    }
    describe(size + ", etwa " + scientific(digits));
    announce(size);
}

void ResultList::describe(const QString& description) {
    setAccessibleDescription(description);
    setToolTip(description);
}

void ResultList::announce(const QString& words) {
    // The earlier notification goes only once the new one has its id, so
    // that the two never share one, whatever ids the Qt at hand gives out.
    // Qt deletes an interface when its object goes.
    auto next = std::make_unique<QObject>();
    QAccessible::registerAccessibleInterface(new Announcement(next.get(), window(), words));
    announcement = std::move(next);
    QAccessibleEvent shown(announcement.get(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// Shift+F10 opens the context menu as the Menu key does, at the current
// line, as on Windows and in GTK and KDE programs.
void ResultList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ResultList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyEntry = menu.addAction("&Kopieren", this, &ResultList::copy);
    copyEntry->setShortcut(QKeySequence::Copy);
    copyEntry->setEnabled(count() > 0);
    menu.addAction("Speichern &unter…", this, &ResultList::saveAs)->setEnabled(count() > 0);
    menu.exec(event->globalPos());
}

// The items' own tooltips would hide the list's over its lines.
bool ResultList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return false;
    return QListWidget::viewportEvent(event);
}

void ResultList::copy() {
    if (count() == 0)
        return;
    QGuiApplication::clipboard()->setText(digits);
}

// The digits as Ctrl+C copies them, and a line break.
void ResultList::saveAs() {
    const QString path = QFileDialog::getSaveFileName(this, "Speichern unter", resultName + ".txt",
                                                      "Textdateien (*.txt);;Alle Dateien (*)");
    if (path.isEmpty())
        return;
    if (const std::optional<QString> reason = writeWholeFile(path, (digits + '\n').toLatin1()))
        reportSaveFailure(this, path, *reason);
}

void ResultList::forgetResult() {
    resultName.clear();
    digits.clear();
    describe({});
}
