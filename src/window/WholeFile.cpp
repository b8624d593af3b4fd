// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "WholeFile.h"

#include "FileSizeLimit.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <system_error>

namespace {

// The reasons that the checks before the write give as the system's errors do.
constexpr char noPermission[] = "Keine Berechtigung.";
constexpr char folderInTheWay[] = "Dort steht ein Ordner.";

// Why a call of QSaveFile failed: the system's error, which Qt leaves as the
// failing call set it, or else Qt's own text. Whether the old file may be
// written is checked before; what the system refuses then is the new file
// beside it, in the folder, and its name, which is longer than the old one's.
QString reason(const QSaveFile& file, int error) {
    switch (std::errc(error)) {
    case std::errc::permission_denied:
        return "Keine Berechtigung, in den Ordner zu schreiben.";
    case std::errc::operation_not_permitted:
        return noPermission;
    case std::errc::filename_too_long:
        return "Der Dateiname ist zu lang.";
    case std::errc::device_or_resource_busy:
        return "Die Datei ist belegt.";
    case std::errc::read_only_file_system:
        return "Das Dateisystem ist schreibgeschützt.";
    case std::errc::no_space_on_device:
        return "Der Datenträger ist voll.";
    case std::errc::file_too_large:
        return "Die Datei würde größer, als sie sein darf.";
    case std::errc::is_a_directory:
        return folderInTheWay;
    case std::errc::no_such_file_or_directory:
        return "Den Ordner gibt es nicht.";
    default:
        return file.errorString();
    }
}

} // namespace

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& content) {
    letWritesBeyondTheFileSizeLimitFail();
    // QSaveFile turns these two down without a system call to say why.
    const QFileInfo existing(path);
    if (existing.isDir())
        return folderInTheWay;
    if (existing.exists() && !existing.isWritable())
        return noPermission;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return reason(file, errno);
    // Qt 6.4's commit writes what is left in the buffer, and on a full disk
    // then puts the empty file in the old one's place and reports success:
    // so the buffer is written out here, where a failure can be seen.
    if (file.write(content) != content.size() || !file.flush()) {
        const int error = errno;
        file.cancelWriting();
        return reason(file, error);
    }
    if (!file.commit())
        return reason(file, errno);
    return std::nullopt;
}
