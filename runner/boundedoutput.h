// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>

// What a host prints, kept within a fixed size however much it prints: the
// head and the tail stay (where a run starts and where it failed), the middle
// is dropped and a note says how many bytes went.
class BoundedOutput
{
public:
    static constexpr qsizetype kDefaultPartBytes = 64 * 1024;

    explicit BoundedOutput(qsizetype partBytes = kDefaultPartBytes);

    void append(const QByteArray &bytes);
    qint64 droppedBytes() const { return m_dropped; }
    // Head, the note (when something was dropped) and tail.
    QByteArray bytes() const;

private:
    qsizetype m_partBytes;
    QByteArray m_head;
    QByteArray m_tail;
    qint64 m_dropped = 0;
};
