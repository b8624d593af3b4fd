/*
 * Sends nothing and answers false, whatever window it is given.
 */
#include "WindowManager.h"

bool requestCloseAsTheWindowManager(QWidget*) {
    return false;
}
