// SPDX-License-Identifier: BSD-3-Clause
#include "macro/wholefile_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KQtWholeFile {

namespace {

// Reads errno at the moment of the call, so it has to run before any other system call can
// overwrite it; the message is decoded from the local 8-bit encoding.
QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A fresh file beside `target` that nobody else can have planted: created
// exclusively, never through a link. -1 with `*error` set when none can be.
int createBeside(const QString &target, QByteArray *name, QString *error)
{
    const QFileInfo info(target);
    // Only EEXIST, a name already taken, leads to another try with a new random suffix; any other
    // open failure ends the search at once with the system's message.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A hidden name in the target's own folder, padded to 16 hex digits: target "verdict.txt"
        // gives something like ".verdict.txt.0123456789abcdef.part".
        const QString candidate
            = info.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                              .arg(info.fileName())
                                              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        *name = QFile::encodeName(candidate);
        // O_EXCL fails if anything, a link included, already has the name, and O_NOFOLLOW refuses
        // a final symbolic link, so a descriptor returned here refers to a file this call created.
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0)
                *error = lastError();
            return fd;
        }
    }
    *error = QStringLiteral("no unused temporary name beside it");
    return -1;
}

// Loops because write may take fewer bytes than asked; an interrupted call is retried, and any
// other error or a zero-byte write gives false with errno as that call left it.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// Uses lstat, so a link is reported as a link and not as what it points to; a missing path counts
// as no problem, and any other lstat failure comes back as the system's message.
QString problemWith(const QString &path)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : lastError();
    if (S_ISREG(status.st_mode))
        return QString();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// Nothing but a regular file is removed; a link, folder, FIFO or device is left alone, and a
// failed removal is silent.
void removeStale(const QString &path)
{
    if (problemWith(path).isEmpty())
        QFile::remove(path);
}

// Relies on *error being empty on entry, since a non-empty one after writing is read as a failure.
bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    if (const QString problem = problemWith(path); !problem.isEmpty()) {
        *error = QStringLiteral("it is %1, not a regular file").arg(problem);
        return false;
    }
    QByteArray temporary;
    // The temporary file sits in the target's folder, so the final rename stays within one file
    // system.
    const int fd = createBeside(path, &temporary, error);
    if (fd < 0)
        return false;
    // The reader is the runner, after the host has ended: a sync to disk
    // would only make every run wait for the disk.
    const bool written = writeAll(fd, bytes);
    if (!written)
        *error = lastError();
    // A close failure is reported only when the write succeeded, so the first error is the one
    // kept.
    if (::close(fd) != 0 && written)
        *error = lastError();
    // Any earlier error skips the rename, and a failed rename leaves errno for the message; on
    // every failure the temporary file is unlinked so nothing is left beside the target.
    if (!written || !error->isEmpty() || std::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        if (error->isEmpty())
            *error = lastError();
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace KQtWholeFile
