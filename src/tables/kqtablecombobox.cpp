// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqtablecombobox.h"

KQTableComboBox::KQTableComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void KQTableComboBox::showPopup(bool honourNextHide)
{
    if (honourNextHide)
        m_suppressNextHide = false;
    QComboBox::showPopup();
}

void KQTableComboBox::hidePopup()
{
    // Swallows a single hide request: the flag starts true and is cleared here, so every later
    // request reaches QComboBox::hidePopup().
    if (m_suppressNextHide) {
        m_suppressNextHide = false;
        return;
    }
    QComboBox::hidePopup();
}
