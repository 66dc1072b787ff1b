// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QComboBox>

#include "kqt_export.h"

// The combo-box editor of KQItemDelegate.
//
// An editor opened by a double click gets the hide request that the same
// mouse action produces right after the popup opened; the first hide request
// is therefore ignored, so the popup stays open. An editor opened through the
// table's dummy button calls showPopup(true) and behaves normally.
class KQT_EXPORT KQTableComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit KQTableComboBox(QWidget *parent = nullptr);

    using QComboBox::showPopup;
    // True: the next hide request is honoured.
    void showPopup(bool honourNextHide);
    void hidePopup() override;

private:
    bool m_suppressNextHide = true;
};
