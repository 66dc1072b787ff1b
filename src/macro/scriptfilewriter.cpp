// SPDX-License-Identifier: BSD-3-Clause
#include "macro/scriptfilewriter_p.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ScriptFileWriter::~ScriptFileWriter()
{
    close();
}

bool ScriptFileWriter::identityOf(int fd, Identity *identity)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return false;
    identity->device = status.st_dev;
    identity->inode = status.st_ino;
    return true;
}

bool ScriptFileWriter::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool ScriptFileWriter::create(const QString &fileName, const QByteArray &header, const Identity *mustNotBe)
{
    close();
    m_fileName = fileName;
    // Checked by absolute name, so that a later change of the working
    // folder is not taken for a vanished file.
    m_encodedName = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (fileName.contains(QChar(0)))
        return fail(QStringLiteral("the file name holds a NUL character"));

    // Opened without truncating: a file that must not be written keeps its
    // contents until every check has passed.
    const int fd = ::open(m_encodedName.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(systemError(errno));
    Identity identity;
    if (!identityOf(fd, &identity)) {
        const int error = errno;
        ::close(fd);
        return fail(systemError(error));
    }
    if (mustNotBe && identity == *mustNotBe) {
        ::close(fd);
        return fail(QStringLiteral("it is the script itself"));
    }
    // A file system without locks (some network mounts) records unguarded.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return fail(QStringLiteral("another recording is writing into it"));
    }
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(systemError(error));
    }
    m_fd = fd;
    m_identity = identity;
    m_end = 0;
    if (!append(header)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool ScriptFileWriter::stillReachable()
{
    struct stat status = {};
    if (::stat(m_encodedName.constData(), &status) != 0 || status.st_dev != m_identity.device
        || status.st_ino != m_identity.inode)
        return fail(QStringLiteral("the file is gone (it or its folder was removed or renamed)"));
    return true;
}

bool ScriptFileWriter::writeAll(const QByteArray &block)
{
    const char *next = block.constData();
    size_t left = size_t(block.size());
    while (left > 0) {
        const ssize_t written = ::write(m_fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        next += written;
        left -= size_t(written);
    }
    return true;
}

bool ScriptFileWriter::append(const QByteArray &block)
{
    if (m_fd < 0)
        return fail(QStringLiteral("the file is not open"));
    if (!stillReachable())
        return false;
    // The lock keeps other writers out, so the file ends where the last
    // block ended.
    const off_t start = m_end;
    if (writeAll(block)) {
        m_end += off_t(block.size());
        return true;
    }
    const QString why = systemError(errno);
    // Half a block would leave a script that does not parse.
    if (::ftruncate(m_fd, start) != 0)
        return fail(why + QStringLiteral("; the half-written block could not be removed: ") + systemError(errno));
    return fail(why);
}

bool ScriptFileWriter::close()
{
    if (m_fd < 0)
        return true;
    // Some file systems report a failed write only when the data is flushed.
    struct stat status = {};
    const bool regular = ::fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode);
    const bool synced = !regular || ::fsync(m_fd) == 0 || errno == EINVAL;
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!synced)
        return fail(systemError(syncError));
    if (!closed)
        return fail(systemError(closeError));
    return true;
}
