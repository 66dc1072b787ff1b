// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "dialogs/kqdialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// Lists the assertions being ignored; its reset button forgets them.
class KQT_EXPORT KQ_ASSERT_console_dialog : public KQDialog
{
    Q_OBJECT
public:
    explicit KQ_ASSERT_console_dialog(QWidget *parent = nullptr);

    // Appends an entry to the end of the list.
    void addIgnoreList(const QString &entry);

private Q_SLOTS:
    // Forgets the ignored assertions and "ignore all" (logging choices stay),
    // then hides and discards the console.
    void clearIgnore();

private:
    QLabel *m_label;
    QListWidget *m_list;
    QPushButton *m_reset;
};
