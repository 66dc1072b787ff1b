// SPDX-License-Identifier: BSD-3-Clause
#include "selectstringdlg.h"

#include "ui_selectstringdlg.h"

#include "app/kqapplication.h"

#include <QResizeEvent>

namespace KQT {

SelectStringDlg::SelectStringDlg(const QString &title, const QStringList &strings, const QString &current,
    unsigned long helpContext, QWidget *parent)
    : KQDialog(parent)
    , m_ui(std::make_unique<Ui::SelectStringDialog>())
    , m_name(current)
    , m_helpContext(helpContext)
{
    m_ui->setupUi(this);
    // Only accepted and help are hooked up here; rejection is left to the button box wiring made
    // in setupUi.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &SelectStringDlg::accepted);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, &SelectStringDlg::helpRequested);
    setWindowTitle(title);
    m_ui->listWidget->addItems(strings);
    // When current is empty or not in the list, no row is selected. m_name still holds current, so
    // an accept with no item selected hands back the initial string.
    if (!current.isEmpty()) {
        const int row = strings.indexOf(current);
        if (row >= 0)
            m_ui->listWidget->setCurrentRow(row);
    }
}

SelectStringDlg::~SelectStringDlg() = default;

void SelectStringDlg::accepted()
{
    // Runs after accept(): the dialog is already closing, but the choice is
    // in place before exec() returns.
    if (const QListWidgetItem *item = m_ui->listWidget->currentItem())
        m_name = item->text();
}

void SelectStringDlg::helpRequested()
{
    if (theQApp)
        theQApp->helpContext(long(m_helpContext));
}

void SelectStringDlg::resizeEvent(QResizeEvent *event)
{
    KQDialog::resizeEvent(event);
    QWidget *container = m_ui->layoutWidget;
    const QPoint offset = container->pos();
    // Mirrors the container's top-left offset at the right and bottom. A container at (10,10) in a
    // 300 by 200 dialog becomes 280 by 180.
    container->setGeometry(offset.x(), offset.y(), width() - 2 * offset.x(), height() - 2 * offset.y());
}

} // namespace KQT
