// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>

#include "kqt_export.h"

// The invisible modal dialog behind which KQApplication locks all Qt windows.
class KQT_EXPORT KeltaHiddenModalDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KeltaHiddenModalDialog(QWidget *unused = nullptr);

public Q_SLOTS:
    // Makes the dialog transient for the host window registered as
    // "mveditor", else "lumgui".
    void ensurePolished() const;
};
