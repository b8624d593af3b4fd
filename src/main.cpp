// Starts the calculator: the application, its window made from the layout,
// shown centred, and the event loop. The program's code never ends the loop;
// the window's close query ends the program.

#include "Ackermann.h"
#include "Application.h"

#include <QApplication>
#include <QThreadPool>

#include <malloc.h>

namespace {

// Qt fills large areas on threads of the global pool, one for each
// processor, started as needed, and waits for them. Under a tight memory
// limit such a thread may fail to start, and Qt then waits for good. One
// thread with a small stack, started now and kept, is all the window needs.
void keepOneDrawingThread() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setStackSize(512 * 1024);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
}

} // namespace

int main(int argc, char** argv) {
    // A thread's own malloc arena reserves 64 MiB of address space, which a
    // memory limit counts in full: the threads share the main one instead.
    mallopt(M_ARENA_MAX, 1);
    TApplication application(argc, argv);
    keepOneDrawingThread();
    translateQtIntoGerman();

    TAcker Acker;
    Acker.show();
    QApplication::exec();
    return 0;
}
