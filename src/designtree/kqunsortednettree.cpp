// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqunsortednettree.h"

#include "app/kqapplication.h"
#include "designtree/kqdesignviewtree.h"

KQUnsortedNetTree::KQUnsortedNetTree(QWidget *parent)
    : QTreeWidget(parent)
{
    // There is a single column, since nets are held as one flat list under the root.
    setColumnCount(1);
    setHeaderLabels({ QT_tr("Items") });
    loadIcons();
}

KQUnsortedNetTree::~KQUnsortedNetTree() = default;

void KQUnsortedNetTree::loadIcons()
{
    // addNet builds each item's icon from these pixmaps when it creates the item.
    KQDesignViewTree::loadPixmap(&m_folderPixmap, QStringLiteral("/resources/bitmaps/pnet_folder.bmp"));
    KQDesignViewTree::loadPixmap(&m_netPixmap, QStringLiteral("/resources/bitmaps/tree_net.bmp"));
}

QTreeWidgetItem *KQUnsortedNetTree::addNet(const QString &name, QTreeWidgetItem *after)
{
    // The root is made on the first addNet, so an empty tree shows no "Nets" folder.
    if (!m_root) {
        m_root = new QTreeWidgetItem(this);
        m_root->setIcon(0, QIcon(m_folderPixmap));
        m_root->setText(0, QT_tr("Nets"));
        m_root->setExpanded(true);
    }
    // If after is the third net (index 2), the new net goes to row 3. If after is the root, an
    // item of another tree or null, the row is 0.
    const int row = after && after->parent() == m_root ? m_root->indexOfChild(after) + 1 : 0;
    auto *net = new QTreeWidgetItem;
    net->setText(0, name);
    net->setIcon(0, QIcon(m_netPixmap));
    m_root->insertChild(row, net);
    return net;
}

// currentItem() may be null, the root or a net. The other overload turns the first two into row 0.
QTreeWidgetItem *KQUnsortedNetTree::addNet(const QString &name, bool afterCurrent)
{
    return addNet(name, afterCurrent ? currentItem() : nullptr);
}

void KQUnsortedNetTree::clear()
{
    // m_root is reset before the base class deletes the items, so the next addNet builds a new
    // root instead of using a deleted one.
    m_root = nullptr;
    QTreeWidget::clear();
}

QStringList KQUnsortedNetTree::getListOfNets() const
{
    return {};
}
