// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A script file that one process writes at a time, in whole blocks.
//
// The file stays open, under an advisory lock (flock), from create() to
// close(): a second writer of the same file is refused instead of
// interleaving its events. Every block is written completely or not at all:
// a short write (full disk, file size limit) is cut back to where the block
// began, so the file ends after the last complete block. Before each block
// the name is checked to still lead to the open file, so that a removed or
// renamed folder is noticed at once rather than filling a file nobody can
// reach.
class ScriptFileWriter
{
public:
    // Where a file lives, to tell whether two names lead to one file.
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity &other) const { return device == other.device && inode == other.inode; }
    };

    ScriptFileWriter() = default;
    ScriptFileWriter(const ScriptFileWriter &) = delete;
    ScriptFileWriter &operator=(const ScriptFileWriter &) = delete;
    ~ScriptFileWriter();

    // Creates or empties `fileName` and writes `header`. Refused, with the
    // file left untouched, when another writer holds it or when it is the
    // file `mustNotBe` (a script about to be overwritten by its own copy).
    bool create(const QString &fileName, const QByteArray &header, const Identity *mustNotBe = nullptr);
    bool append(const QByteArray &block);
    // Closes the file and releases the lock; false when closing reports an
    // error (data that never reached the disk).
    bool close();

    bool isOpen() const { return m_fd >= 0; }
    QString fileName() const { return m_fileName; }
    // Why the last call failed, in words for a report.
    QString errorString() const { return m_error; }

    // The identity of an open file descriptor; false when it cannot be read.
    static bool identityOf(int fd, Identity *identity);

private:
    bool fail(const QString &why);
    bool stillReachable();
    bool writeAll(const QByteArray &block);

    int m_fd = -1;
    off_t m_end = 0; // where the next block begins
    QString m_fileName;
    QByteArray m_encodedName;
    Identity m_identity;
    QString m_error;
};
