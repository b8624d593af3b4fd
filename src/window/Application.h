#pragma once

// The application object, and the program-wide settings made at start.

#include <QApplication>
#include <QString>

class TAcker;

// An error that leaves any event handler is reported by the main window, as
// an error of a computation is, and the program goes on: an exception must
// not cross Qt's own frames.
class TApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    TAcker* mainWindow = nullptr;
};

// Has Qt's own texts, such as those of a text box's context menu, shown in
// German whatever the user's language, as the rest of the interface.
void translateQtIntoGerman();

// The title that the program shows where it names itself: its file's name
// without the extension, every letter after the first in lower case.
QString applicationTitle();
