// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QTreeWidgetItem>

#include <cstddef>

class KQDesignViewTreeItem;

// The widget item that shows a design view tree item.
//
// Expanding a level creates one of these for every child, often a hundred
// thousand at once. They store nothing of their own: the name, comment and
// icon are read from the tree item when the view asks for them, which is
// only for the rows it paints. A value set on the widget item itself (the
// bold font, or a text a host sets directly) takes precedence. The type
// stays QTreeWidgetItem::Type.
class KQDesignViewTreeWidgetItem final : public QTreeWidgetItem
{
public:
    explicit KQDesignViewTreeWidgetItem(const KQDesignViewTreeItem *shown)
        : m_shown(shown)
    {
    }

    QVariant data(int column, int role) const override;

    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

private:
    const KQDesignViewTreeItem *m_shown;
};

// The "<Dummy Item>" child that makes the view draw an expand indicator for
// an item whose children are not shown yet.
class KQDesignViewTreePlaceholder final : public QTreeWidgetItem
{
public:
    static const QString &text();

    QVariant data(int column, int role) const override;

    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);
};
