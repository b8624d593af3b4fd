// Starts the calculator: the application, its window made from the layout,
// shown centred, and the event loop. The program's code never ends the loop;
// the window's close query ends the program.

#include "Ackermann.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The interface is German, Qt's own texts too, whatever the user's
    // language.
    QTranslator qtGerman;
    if (qtGerman.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    TAcker Acker;
    Acker.show();
    QApplication::exec();
    return 0;
}
