#include "LocalFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalFile {

namespace {

QString systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para lê-lo");
    case ENOENT:
        return QStringLiteral("o arquivo não existe");
    case EIO:
        return QStringLiteral("erro de entrada e saída ao lê-lo");
    default:
        return QStringLiteral("erro do sistema %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("tem mais de %1 bytes, o que um arquivo destes nunca tem")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(maxBytes));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Contents readSmall(const QString& path, qint64 maxBytes)
{
    Contents result;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        result.failure = systemReason(errno);
        return result;
    }
    struct stat status;
    if (::fstat(file.fd(), &status) != 0) {
        result.failure = systemReason(errno);
        return result;
    }
    if (S_ISDIR(status.st_mode)) {
        result.failure = QStringLiteral("é uma pasta, não um arquivo");
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.failure = QStringLiteral("não é um arquivo comum (é um dispositivo, um canal ou um soquete)");
        return result;
    }
    if (status.st_size > maxBytes) {
        result.failure = tooLarge(maxBytes);
        return result;
    }
    // The limit holds while reading too: a file may grow meanwhile, and
    // some (those of /proc) report no size at all.
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.failure = systemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        if (bytes.size() + n > maxBytes) {
            result.failure = tooLarge(maxBytes);
            return result;
        }
        bytes.append(buffer, qsizetype(n));
    }
    result.bytes = bytes;
    return result;
}

} // namespace LocalFile
