// SPDX-License-Identifier: BSD-3-Clause
#include "boardsettingsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

BoardSettingsDialog::BoardSettingsDialog(QWidget *parent)
    : KQDialog(parent)
    , m_title(new QLineEdit(this))
    , m_layers(new QSpinBox(this))
    , m_units(new QComboBox(this))
    , m_snap(new QCheckBox(QStringLiteral("Snap to grid"), this))
{
    setObjectName(QStringLiteral("boardSettingsDialog"));
    setWindowTitle(QStringLiteral("Board Settings"));
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_layers->setObjectName(QStringLiteral("layerCount"));
    // The spin box clamps input to 1..32 layers. The start value of 4 lies inside that range, so
    // layerCount() returns 4 when the user never touches it.
    m_layers->setRange(1, 32);
    m_layers->setValue(4);
    m_units->setObjectName(QStringLiteral("units"));
    // Adding items to an empty combo box makes the first one current, so units() returns "mm"
    // unless the user picks another unit.
    m_units->addItems({ QStringLiteral("mm"), QStringLiteral("mil"), QStringLiteral("inch") });
    m_snap->setObjectName(QStringLiteral("snapToGrid"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // accept and reject end exec() with QDialog::Accepted or QDialog::Rejected. Callers check that
    // result before reading the getters below. The getters read the child widgets directly, so
    // they are valid only while the dialog object still exists.
    connect(buttons, &QDialogButtonBox::accepted, this, &KQDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &KQDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Title:"), m_title);
    form->addRow(QStringLiteral("Layers:"), m_layers);
    form->addRow(QStringLiteral("Units:"), m_units);
    form->addRow(m_snap);
    form->addRow(buttons);
}

QString BoardSettingsDialog::boardTitle() const
{
    return m_title->text();
}
int BoardSettingsDialog::layerCount() const
{
    return m_layers->value();
}
QString BoardSettingsDialog::units() const
{
    return m_units->currentText();
}
bool BoardSettingsDialog::snapToGrid() const
{
    return m_snap->isChecked();
}
