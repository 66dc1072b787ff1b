// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "app/kqapplication.h"

#include <QCursor>

// Shows an override cursor (the wait cursor by default) for the guard's
// lifetime, through the application object so that a native host hears of
// it too.
class KQOverrideCursorGuard
{
public:
    explicit KQOverrideCursorGuard(Qt::CursorShape shape = Qt::WaitCursor)
    {
        KQApplication::setOverrideCursor(QCursor(shape));
    }
    ~KQOverrideCursorGuard() { KQApplication::restoreOverrideCursor(); }

    Q_DISABLE_COPY_MOVE(KQOverrideCursorGuard)
};
