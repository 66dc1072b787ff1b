// SPDX-License-Identifier: BSD-3-Clause
#include "kqthread.h"

KQThread::KQThread(void (*function)(), QObject *parent)
    : QThread(parent)
    , m_function(function)
{
}

void KQThread::run()
{
    if (m_function)
        m_function();
    // Runs even when m_function is null, so the thread stays alive until quit().
    exec();
}
