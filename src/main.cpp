// Starts the calculator: the application, its window made from the layout,
// shown centred, and the event loop. The program's code never ends the loop;
// the window's close query ends the program.

#include "Ackermann.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    translateQtIntoGerman();

    TAcker Acker;
    Acker.show();
    QApplication::exec();
    return 0;
}
