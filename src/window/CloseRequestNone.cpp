// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "CloseRequest.h"

void watchCloseRequests() {}

bool isCloseRequest(const QByteArray&, const void*) {
    return false;
}

bool isCloseKey(const QByteArray&, const void*) {
    return false;
}
