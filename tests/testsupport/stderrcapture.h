// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// Redirects the process's standard error (file descriptor 2) into a temporary
// file for a scope, so tests can compare the exact report lines.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Everything written so far.
    QByteArray text();

private:
    void restore();
    QTemporaryFile m_file;
    int m_savedFd = -1;
};
