// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes `content` to the file at `path` whole or not at all: into a new
// file beside it, which takes the old one's place only once all of it is
// written and on the disk. Returns why it failed, in German, as a sentence
// ("Keine Berechtigung."); the old file then stays as it was. A limit on
// the size of files (ulimit -f) makes the write fail rather than end the
// program.
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& content);
