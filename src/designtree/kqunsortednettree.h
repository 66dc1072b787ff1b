// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QTreeWidget>

#include "kqt_export.h"

// A one-level list of net names under a single "Nets" root, in the order the
// host chooses (for example the routing order): no sorting, no lookup, no
// duplicate check.
class KQT_EXPORT KQUnsortedNetTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit KQUnsortedNetTree(QWidget *parent = nullptr);
    ~KQUnsortedNetTree() override;

    void loadIcons();
    // Places the net directly after `after`, or first when `after` is null
    // or not one of the nets.
    QTreeWidgetItem *addNet(const QString &name, QTreeWidgetItem *after);
    // After the current item (first when that is the root), or first.
    QTreeWidgetItem *addNet(const QString &name, bool afterCurrent);
    void clear();
    // Always empty: the names are not collected.
    QStringList getListOfNets() const;

private:
    QTreeWidgetItem *m_root = nullptr;
    QPixmap m_folderPixmap;
    QPixmap m_netPixmap;
};
