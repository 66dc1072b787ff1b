// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QThread>

#include "kqt_export.h"

// Runs one plain function on its own thread, then the thread's event loop
// until quit() is called. The function must not touch widgets.
class KQT_EXPORT KQThread : public QThread
{
    Q_OBJECT
public:
    explicit KQThread(void (*function)(), QObject *parent = nullptr);

protected:
    void run() override;

private:
    void (*m_function)();
};
