// SPDX-License-Identifier: BSD-3-Clause
// Selection of KQDesignViewTree items by typed pattern or by a list of names.

#include "designtree/kqdesignviewtree.h"

#include "designtree/kqdesignviewtree_p.h"
#include "designtree/kqdesignviewtreechildlist_p.h"
#include "designtree/kqwildcardnamematcher_p.h"

#include <QSet>

using namespace KQDesignTree;

namespace {

// Only direct children are added, in their row order. Grandchildren are not.
void appendChildren(const KQDesignViewTreeItem *parent, QList<KQDesignViewTreeItem *> &items)
{
    for (int i = 0; i < parent->childCount(); ++i)
        items.append(parent->child(i));
}

// op 0 selects, 1 deselects and 2 toggles each item. Any other value changes nothing.
void applyOperation(const QList<KQDesignViewTreeItem *> &items, int op)
{
    if (op < 0 || op > 2)
        return;
    for (KQDesignViewTreeItem *item : items) {
        if (op == 0)
            item->setSelected(true);
        else if (op == 1)
            item->setSelected(false);
        else
            item->setSelected(!item->isSelected());
    }
}

} // namespace

// Maps a kind from 0 to 7 to the categories whose children are searched. A category without a root
// is skipped, and any other kind yields an empty list. For example, kind 2 gives the nets under
// every ENets entry, then the children of Nets and PowerNets.
QList<KQDesignViewTreeItem *> KQDesignViewTree::getListOfItemsToCheck(int kind) const
{
    QList<KQDesignViewTreeItem *> items;
    const auto addCategory = [&](Category category) {
        if (const KQDesignViewTreeItem *root = d->roots[category])
            appendChildren(root, items);
    };
    // With both flags set, each entry in ENets is followed at once by its own nets. With only
    // withNets set, the entries themselves are left out.
    const auto addENets = [&](bool withENets, bool withNets) {
        const KQDesignViewTreeItem *root = d->roots[ENets];
        for (int i = 0; root && i < root->childCount(); ++i) {
            KQDesignViewTreeItem *enet = root->child(i);
            if (withENets)
                items.append(enet);
            if (withNets)
                appendChildren(enet, items);
        }
    };
    switch (kind) {
    case 0:
        addENets(true, true);
        for (Category category :
            { Nets, PowerNets, Components, DiffPairs, Busses, RoutingAreas, PlacementAreas, Templates })
            addCategory(category);
        break;
    case 1:
        addENets(true, false);
        break;
    case 2:
        addENets(false, true);
        addCategory(Nets);
        addCategory(PowerNets);
        break;
    case 3:
        addCategory(Components);
        break;
    case 4:
        addCategory(DiffPairs);
        break;
    case 5:
        addCategory(Busses);
        break;
    case 6:
        addCategory(RoutingAreas);
        addCategory(PlacementAreas);
        break;
    case 7:
        addCategory(Templates);
        break;
    default:
        break;
    }
    return items;
}

// The pattern is parsed once, and each candidate's column-0 text is tested in list order. Kind
// decides which items are searched, as in getListOfItemsToCheck.
QList<KQDesignViewTreeItem *> KQDesignViewTree::getItemsFromWildcard(const QString &pattern, int kind)
{
    const KQWildcardNameMatcher matcher(pattern);
    QList<KQDesignViewTreeItem *> matching;
    for (KQDesignViewTreeItem *item : getListOfItemsToCheck(kind)) {
        if (matcher.matches(item->text(0)))
            matching.append(item);
    }
    return matching;
}

QList<KQDesignViewTreeItem *> KQDesignViewTree::getItemsFromList(const QStringList &names, int kind)
{
    // Names are case-folded into a set, so duplicates collapse and "r1" finds "R1". Names are
    // compared whole, and wildcards are not expanded here.
    QSet<QString> wanted;
    for (const QString &name : names)
        wanted.insert(name.toCaseFolded());
    QList<KQDesignViewTreeItem *> matching;
    for (KQDesignViewTreeItem *item : getListOfItemsToCheck(kind)) {
        if (wanted.contains(item->text(0).toCaseFolded()))
            matching.append(item);
    }
    return matching;
}

void KQDesignViewTree::selectItems(const QString &pattern, int op, int kind)
{
    const QList<KQDesignViewTreeItem *> items = getItemsFromWildcard(pattern, kind);
    // The selection changes are bracketed by start_batch and end_batch. The items are collected
    // before the batch starts.
    start_batch();
    applyOperation(items, op);
    end_batch();
}

void KQDesignViewTree::selectItems(const QStringList &names, int op, int kind)
{
    applyOperation(getItemsFromList(names, kind), op);
}
