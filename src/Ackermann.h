#pragma once

// The calculator window. A click on "Rechne" reads x and y from the two
// boxes, has the evaluator compute AK(x, y) under the hourglass, lists the
// result and shows the count of the evaluator's calls. While a computation
// runs, the window is served only at the evaluator's progress steps, every
// 10000th call; there a click runs a whole nested computation and a close
// request asks its question, and both may end the program on the spot.
// Closing always asks first; once confirmed, the program ends at once.

#include "Evaluator.h"
#include "ui_Ackermann.h"

#include <QWidget>

#include <functional>

class TAcker : public QWidget {
    Q_OBJECT

  public:
    explicit TAcker(QWidget* parent = nullptr);

    // Ends the program with exit code 0 and does not return. Replaceable,
    // so that tests can see the program end.
    std::function<void()> Halt;

  public slots:
    void RechneClick();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class WindowTest;

    void FormCloseQuery(bool& canClose);
    void compute();
    void showCount(const std::string& count);
    void reportError(const QString& text);

    Ui::Ackermann ui;
    Evaluator rechner;
};

// Has Qt's own texts, such as those of a text box's context menu, shown in
// German whatever the user's language, as the rest of the interface.
void translateQtIntoGerman();

// The title that the program shows where it names itself: its file's name
// without the extension, every letter after the first in lower case.
QString applicationTitle();
