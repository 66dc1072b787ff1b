#include "keltahiddenmodaldialog.h"

KeltaHiddenModalDialog::KeltaHiddenModalDialog(QWidget *)
    : QDialog(nullptr)
{
    setModal(true);
}

void KeltaHiddenModalDialog::ensurePolished() const
{
    QDialog::ensurePolished();
}
