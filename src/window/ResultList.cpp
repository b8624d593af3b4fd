#include "ResultList.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

ResultList::ResultList(QWidget* parent) : QListWidget(parent) {
    connect(model(), &QAbstractItemModel::modelReset, this, &ResultList::forgetResult);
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
