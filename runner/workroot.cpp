// SPDX-License-Identifier: BSD-3-Clause
#include "workroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral("owner.lock");

} // namespace

WorkRoot::WorkRoot()
{
    // One thread: removals queue up instead of competing with the hosts.
    m_remover.setMaxThreadCount(1);
}

WorkRoot::~WorkRoot()
{
    // Background removals end first, so none races the recursive removal below.
    m_remover.waitForDone();
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    // The lock is released only after the folder is gone; releasing it first would let another
    // run's removeStale() find it free and race this removal.
    if (m_lock >= 0)
        ::close(m_lock);
}

bool WorkRoot::create(QString *error)
{
    // Leftovers of killed runs are cleared each time a root is made.
    removeStale(QDir::tempPath());
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kqt-run-XXXXXX")));
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot create a temporary folder: %1").arg(dir.errorString());
        return false;
    }
    // Kept on disk past this scope; the destructor removes it, also when locking below fails,
    // since m_path is already set.
    dir.setAutoRemove(false);
    m_path = dir.path();
    // Locked under another name first: a cleaner only looks at the final
    // name, so it never finds the lock free in between.
    const QByteArray pending = QFile::encodeName(filePath(kLockName + QStringLiteral(".new")));
    m_lock = ::open(pending.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX) != 0
        || ::rename(pending.constData(), QFile::encodeName(filePath(kLockName)).constData()) != 0) {
        *error = QStringLiteral("cannot lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QString WorkRoot::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void WorkRoot::discard(const QString &folder)
{
    m_remover.start([folder] { QDir(folder).removeRecursively(); });
}

int WorkRoot::removeStale(const QString &tempDir)
{
    int removed = 0;
    const QFileInfoList candidates
        = QDir(tempDir).entryInfoList({ QStringLiteral("kqt-run-*") }, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &candidate : candidates) {
        // Only this user's folders are touched.
        if (candidate.ownerId() != ::getuid())
            continue;
        const QByteArray lockPath = QFile::encodeName(QDir(candidate.filePath()).filePath(kLockName));
        // O_NOFOLLOW refuses a lock path that is a symbolic link.
        const int fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue; // not made by kqt-run, or still being made
        // The non-blocking lock succeeds only when no process holds it; the kernel drops a flock
        // when its holder exits, so a killed run's folder becomes removable.
        const bool ownerGone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (ownerGone && QDir(candidate.filePath()).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}
