#include "ResultList.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// A screen reader learns of a new result only from a notification that
// shows: with Qt 6.4 a changed name or description reaches it without the
// new text, and an alert not at all. Its text is the list's description.
class Announcement : public QAccessibleObject {
  public:
    Announcement(QObject* object, ResultList* list) : QAccessibleObject(object), list(list) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? list->accessibleDescription() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

  private:
    ResultList* list;
};

} // namespace

ResultList::ResultList(QWidget* parent) : QListWidget(parent) {
    connect(model(), &QAbstractItemModel::modelReset, this, &ResultList::forgetResult);
    // Qt deletes the interface when the object goes.
    QAccessible::registerAccessibleInterface(new Announcement(&announcement, this));
}

// The model is emptied once more when it goes, after this part of the list.
ResultList::~ResultList() {
    disconnect(model(), nullptr, this, nullptr);
}

void ResultList::nameResult(int first, const QString& name) {
    resultStart = first;
    const qsizetype length = digits().size();
    setAccessibleDescription(
        QStringLiteral("%1: %2 %3").arg(name).arg(length).arg(length == 1 ? "Stelle" : "Stellen"));
    announce();
}

void ResultList::announce() {
    QAccessibleEvent shown(&announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QString ResultList::digits() const {
    QString result;
    for (int row = resultStart; row < count(); ++row)
        result += item(row)->text().trimmed();
    return result;
}

// Qt's own Ctrl+C would copy the current line alone.
void ResultList::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Copy)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    copy();
    event->accept();
}

void ResultList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* kopieren = menu.addAction("Kopieren", this, &ResultList::copy);
    kopieren->setShortcut(QKeySequence::Copy);
    kopieren->setEnabled(count() > 0);
    menu.exec(event->globalPos());
}

void ResultList::copy() {
    if (count() == 0)
        return;
    QGuiApplication::clipboard()->setText(digits());
}

void ResultList::forgetResult() {
    resultStart = 0;
    setAccessibleDescription({});
}
