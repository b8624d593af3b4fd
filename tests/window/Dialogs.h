// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The message boxes that a test meets: what each showed, and how it is
// answered as it opens.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaEnum>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

// A message box as the user sees it.
struct Dialog {
    QString title, text;
    QMessageBox::Icon icon;
    QStringList buttons;

    friend bool operator==(const Dialog&, const Dialog&) = default;
};
using Dialogs = std::vector<Dialog>;

// How QCOMPARE prints a sequence of boxes when it fails.
inline char* toString(const Dialogs& dialogs) {
    const QMetaEnum icons = QMetaEnum::fromType<QMessageBox::Icon>();
    QStringList shown;
    for (const Dialog& d : dialogs)
        shown << QString("%1 \"%2\": \"%3\" [%4]")
                     .arg(icons.valueToKey(d.icon), d.title, d.text, d.buttons.join(", "));
    return qstrdup(qPrintable("{" + shown.join("; ") + "}"));
}

// Answers each modal message box as it opens with the next of the given
// actions, and records what the box showed. A box beyond those actions is
// closed and fails the test at once with its text. Of several answerers the
// one made last answers, until it goes.
class DialogAnswerer : public QObject {
  public:
    using Action = std::function<void(QMessageBox*)>;

    explicit DialogAnswerer(std::vector<Action> actions)
        : actions(std::move(actions)), outer(current) {
        current = this;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        timer.start();
    }
    ~DialogAnswerer() override { current = outer; }

    static Action press(const QString& button) {
        return [button](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    static Action key(Qt::Key key) {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    }
    static Action closeBox() {
        return [](QMessageBox* box) { box->close(); };
    }

    Dialogs shown;

  private:
    void answer() {
        if (current != this)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Boxes may follow each other at the same address, and a box may
        // show again: each is marked while it is open.
        if (!box || box->property("answered").toBool() || !box->isVisible())
            return;
        box->setProperty("answered", true);
        connect(
            box, &QDialog::finished, box, [box] { box->setProperty("answered", false); },
            Qt::SingleShotConnection);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        shown.push_back({box->windowTitle(), box->text(), box->icon(), buttons});
        // The action runs from the box's own event loop rather than from this
        // timer, which fires again only once its slot returns: a box that the
        // action opens in turn is answered too.
        if (shown.size() <= actions.size() && actions[shown.size() - 1]) {
            QTimer::singleShot(0, box, [box, action = actions[shown.size() - 1]] { action(box); });
            return;
        }
        // Closed, so that the test runs on to its end rather than waiting.
        box->done(QDialog::Rejected);
        QTest::qVerify(false, "a dialog the test expects",
                       qPrintable(box->windowTitle() + ": " + box->text()), __FILE__, __LINE__);
    }

    std::vector<Action> actions;
    DialogAnswerer* outer;
    QTimer timer;
    static inline DialogAnswerer* current = nullptr;
};
