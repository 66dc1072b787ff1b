// SPDX-License-Identifier: BSD-3-Clause
#include "stderrcapture.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

StderrCapture::StderrCapture()
{
    // Flushing first keeps text buffered before the capture out of the file.
    std::fflush(stderr);
    if (!m_file.open())
        return;
    m_savedFd = ::dup(2);
    ::dup2(m_file.handle(), 2);
}

StderrCapture::~StderrCapture()
{
    restore();
}

void StderrCapture::restore()
{
    // m_savedFd stays -1 when the file failed to open or after an earlier restore, so descriptor 2
    // is put back at most once.
    if (m_savedFd < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_savedFd, 2);
    ::close(m_savedFd);
    m_savedFd = -1;
}

QByteArray StderrCapture::text()
{
    std::fflush(stderr);
    QFile reader(m_file.fileName());
    if (!reader.open(QIODevice::ReadOnly))
        return QByteArray();
    return reader.readAll();
}
