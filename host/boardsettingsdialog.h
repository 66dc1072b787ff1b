// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "dialogs/kqdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// A modal settings dialog opened from the main window; it reopens where the
// user left it.
class BoardSettingsDialog : public KQDialog
{
    Q_OBJECT
public:
    explicit BoardSettingsDialog(QWidget *parent = nullptr);

    QString boardTitle() const;
    int layerCount() const;
    QString units() const;
    bool snapToGrid() const;

private:
    QLineEdit *m_title;
    QSpinBox *m_layers;
    QComboBox *m_units;
    QCheckBox *m_snap;
};
