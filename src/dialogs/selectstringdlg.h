// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "dialogs/kqdialog.h"

#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class SelectStringDialog;
}
QT_END_NAMESPACE

class QResizeEvent;

namespace KQT {

// Lets the user pick one string out of a list. Read the choice with
// GetName() once the dialog was accepted; until then, and after Cancel, it
// is the string given as current.
class KQT_EXPORT SelectStringDlg : public KQDialog
{
    Q_OBJECT
public:
    // current becomes the current row when strings holds it (exact match).
    SelectStringDlg(const QString &title, const QStringList &strings, const QString &current, unsigned long helpContext,
        QWidget *parent = nullptr);
    ~SelectStringDlg() override;

    const QString &GetName() const { return m_name; }

protected:
    // Keeps the same margin around the list on every side.
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void accepted();
    void helpRequested();

private:
    std::unique_ptr<Ui::SelectStringDialog> m_ui;
    QString m_name;
    unsigned long m_helpContext;
};

} // namespace KQT
