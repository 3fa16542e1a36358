#pragma once

#include <QByteArray>
#include <QString>

// Reading the small files of an installation (the configuration file, the
// client-library folder file): only a regular file is read, and only up to
// a size that such a file never reaches. A FIFO is refused at once instead
// of waited on, a device (a link to /dev/zero) is refused instead of read
// without end, a folder is named as one.
namespace LocalFile {

struct Contents {
    QByteArray bytes;
    // Why the file could not be read, in Portuguese, without the file's
    // name ("é uma pasta, não um arquivo"); empty when it was read.
    QString failure;

    bool read() const { return failure.isEmpty(); }
};

Contents readSmall(const QString& path, qint64 maxBytes);

} // namespace LocalFile
