// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include "designtree/kqcompactname.h"
#include "kqt_export.h"

class KQDesignViewTree;
class KQDesignViewTreeChildList;
class QTreeWidgetItem;

// What a design view tree item stands for. The values are stored and compared
// as integers by hosts.
enum designview_itemType {
    designview_root = 0, // a category root, or an item not typed yet
    designview_enet = 1,
    designview_net = 2,
    designview_powernet = 3,
    designview_component = 4,
    designview_pin = 5,
    designview_diffpair = 6,
    designview_bus = 7,
    designview_routingarea = 8,
    designview_template = 9,
    designview_attributename = 10,
    designview_attributevalue = 11,
    designview_placementarea = 12
};

// One design object in a KQDesignViewTree.
//
// A design holds hundreds of thousands of objects, so an item is a small
// plain object (no QObject, no virtual functions) that keeps its own name,
// comment, icon, type, selection and bold state, and gets a visible
// QTreeWidgetItem only when its parent is first expanded. Until then a parent
// with children carries one "<Dummy Item>" widget child so that the widget
// draws an expand indicator.
//
// Each item owns its children; a category root is owned by the tree.
//
// Copying: a copy is a detached snapshot. It carries the texts, icon, type,
// selected and bold state of the original, but no parent, tree, widget item
// or children, so destroying it never touches what the original holds.
// Assignment is not offered: it could only rename an item behind the back of
// the tree's sorted order.
class KQT_EXPORT KQDesignViewTreeItem
{
public:
    // A category root: registered with the tree and shown at once, at the top
    // level directly after `after` (first when `after` is null).
    KQDesignViewTreeItem(KQDesignViewTree *tree, KQDesignViewTreeItem *after);
    // A child of `parent`, placed directly after `after`; pass the parent
    // itself to place it first. It is shown at once when the parent's
    // children are already shown.
    KQDesignViewTreeItem(KQDesignViewTreeItem *parent, KQDesignViewTreeItem *after);
    KQDesignViewTreeItem(const KQDesignViewTreeItem &other);
    KQDesignViewTreeItem &operator=(const KQDesignViewTreeItem &) = delete;
    // Destroys the subtree with its widget items and leaves the parent (or
    // the tree's top level).
    ~KQDesignViewTreeItem();

    KQDesignViewTreeItem *parent() const { return m_parent; }
    QTreeWidgetItem *item() const { return m_item; }
    KQDesignViewTree *getTree() const { return m_tree; }
    designview_itemType type() const { return static_cast<designview_itemType>(m_type); }
    void setType(designview_itemType type) { m_type = static_cast<unsigned char>(type); }
    bool bold() const { return m_bold; }
    QIcon icon() const { return m_icon; }

    int childCount() const;
    // Null when `i` is out of range.
    KQDesignViewTreeItem *child(int i) const;

    // Columns 0 and 1 are kept (name and comment); other columns only reach
    // the widget item, if there is one.
    void setText(int column, const QString &text);
    QString text(int column) const;
    void setIcon(const QIcon &icon);
    // Shown as a bold column-0 font.
    void setBold(bool on);

    // With a widget item, what the tree widget shows; without one, the
    // recorded flag.
    bool isSelected() const;
    void setSelected(bool on);
    // Pushes the recorded flag onto the widget item where they differ.
    void setSelection();
    void updateChildSelections();
    // The selected items of this subtree in pre-order, this item first;
    // marks each child bold exactly when its subtree holds a selection.
    QList<KQDesignViewTreeItem *> processSelectedItemsAndSubItems();

    // Drops `child` from the children without destroying it.
    void remove(KQDesignViewTreeItem *child);
    // Gives every child a widget item (once; under the wait cursor).
    void makeChildrenReal();

private:
    friend class KQDesignViewTree;
    friend class KQDesignViewTreePrivate;
    friend class KQDesignViewTreeChildList;

    // A child at a known index among the parent's children.
    KQDesignViewTreeItem(KQDesignViewTreeItem *parent, qsizetype index, KQCompactName &&name, designview_itemType type,
        const QIcon &icon);

    bool childrenReal() const { return m_childrenReal; }
    void setItem(QTreeWidgetItem *item) { m_item = item; }
    void attachToParent(qsizetype index);
    qsizetype insertAfter(KQDesignViewTreeItem *child, KQDesignViewTreeItem *after);
    void insertChildAt(KQDesignViewTreeItem *child, qsizetype index);
    void removeChildAt(qsizetype index);
    qsizetype indexOfChild(const KQDesignViewTreeItem *child) const;
    void addDummyChild();
    void removeDummyChild();
    QTreeWidgetItem *createWidgetItem() const;
    bool collectSelected(QList<KQDesignViewTreeItem *> &result);
    bool widgetSelected() const;
    void pushSelection(bool on);
    bool isMarked() const { return m_selected || m_bold; }
    void setMarks(bool selected, bool bold);
    // Whether a selection pass must look at this item, and below it. Below
    // a level that is not shown only the flags count: without marks there is
    // nothing to collect or to clear.
    bool mayHoldMarks() const { return m_item || m_marked > 0; }
    bool childrenMayHoldMarks() const { return m_children && (m_childrenReal || m_marked > (isMarked() ? 1u : 0u)); }
    KQDesignViewTreeChildList &children();

    KQDesignViewTreeItem *m_parent = nullptr;
    QTreeWidgetItem *m_item = nullptr;
    KQDesignViewTree *m_tree = nullptr;
    KQDesignViewTreeChildList *m_children = nullptr; // null exactly while there are none
    KQCompactName m_name;
    QString *m_comment = nullptr; // most items have none
    QIcon m_icon;
    unsigned char m_type = designview_root;
    bool m_selected : 1;
    bool m_placeholder : 1;
    bool m_childrenReal : 1;
    bool m_bold : 1;
    // The widget item still has to catch up with m_selected (batch mode).
    bool m_selectionPending : 1;
    // Some child has m_selectionPending set.
    bool m_pendingChildren : 1;
    // Set on the children of an item being destroyed: the whole widget
    // subtree is already gone, and the parent need not be told.
    bool m_parentDying : 1;
    // Items of this subtree (this one included) whose selected or bold flag
    // is set. A subtree without widget items and without marks holds no
    // selection and needs no repainting, so selection passes skip it.
    quint32 m_marked = 0;
};
