// SPDX-License-Identifier: BSD-3-Clause
#include "kqassertconsoledialog.h"

#include "kqassert_p.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Stacks the title label, the list of ignored assertions and the reset button vertically. The
// button is wired to clearIgnore, which ends this console's life, so each console lasts only until
// its first reset.
KQ_ASSERT_console_dialog::KQ_ASSERT_console_dialog(QWidget *parent)
    : KQDialog(parent)
{
    setWindowTitle(QStringLiteral("KQ_ASSERT Console"));
    m_label = new QLabel(QStringLiteral("Ignored KQ_ASSERTS"), this);
    m_list = new QListWidget(this);
    m_reset = new QPushButton(QStringLiteral("Reset Ignored KQ_ASSERTs"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    layout->addWidget(m_reset);
    connect(m_reset, &QPushButton::clicked, this, &KQ_ASSERT_console_dialog::clearIgnore);
}

void KQ_ASSERT_console_dialog::addIgnoreList(const QString &entry)
{
    m_list->addItem(entry);
}

void KQ_ASSERT_console_dialog::clearIgnore()
{
    KQAssertState &state = kqAssertState();
    state.ignored.clear();
    state.ignoreAll = false;
    // The next ignore choice must open a fresh console, not fill this one
    // while it waits for deletion.
    if (state.console == this)
        state.console = nullptr;
    // The window is hidden at once, but deletion is left to the event loop because clearIgnore
    // runs inside the clicked signal of this dialog's own button.
    hide();
    deleteLater();
}
