// SPDX-License-Identifier: BSD-3-Clause
#include "keltahiddenmodaldialog.h"

#include "kqapplication.h"
#include "qwinwidget.h"

#include <QWindow>

KeltaHiddenModalDialog::KeltaHiddenModalDialog(QWidget *)
    : QDialog(nullptr)
{
    setModal(true);
}

void KeltaHiddenModalDialog::ensurePolished() const
{
    QDialog::ensurePolished();
    if (!theQApp)
        return;
    auto *host = qobject_cast<QWinWidget *>(theQApp->getParentByNameId("mveditor"));
    if (!host)
        host = qobject_cast<QWinWidget *>(theQApp->getParentByNameId("lumgui"));
    if (!host || !host->foreignWindow())
        return;
    // Polishing happens before the first show; the native window must exist
    // to carry the window-manager hint.
    auto *self = const_cast<KeltaHiddenModalDialog *>(this);
    self->winId();
    self->windowHandle()->setTransientParent(host->foreignWindow());
}
