/*
 * Treats no native event as a close request.
 */
#include "CloseRequest.h"

void watchCloseRequests() {}

bool isCloseRequest(const QByteArray&, const void*) {
    return false;
}
