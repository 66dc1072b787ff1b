// SPDX-License-Identifier: BSD-3-Clause
// Selection tracking of KQDesignViewTree: the cached selection, batch mode,
// deferred widget selection, bold marks and the selected-name lists.

#include "designtree/kqdesignviewtree.h"

#include "designtree/kqdesignviewtree_p.h"
#include "designtree/kqdesignviewtreechildlist_p.h"
#include "kqtlogging.h"

#include <QItemSelection>

#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <functional>
#include <utility>

using namespace KQDesignTree;

namespace {

// Collects rows of one parent into contiguous selection ranges.
class RowRuns
{
public:
    // A run closes only when a row breaks the sequence or the object is destroyed, so each RowRuns
    // must die before the selection it fills is used.
    RowRuns(QAbstractItemModel *model, const QModelIndex &parent, QItemSelection *selection)
        : m_model(model)
        , m_parent(parent)
        , m_selection(selection)
    {
    }
    ~RowRuns() { close(); }

    // Rows must arrive in ascending order to merge: adding 3, 4, 5, 8 yields the ranges 3–5 and
    // 8–8, while 5 then 4 would give two one-row ranges.
    void add(int row)
    {
        if (m_first >= 0 && row == m_last + 1) {
            m_last = row;
            return;
        }
        close();
        m_first = m_last = row;
    }

private:
    // Turns the open run into one range over column 0 of its first and last rows under m_parent;
    // with no open run (m_first -1) it does nothing.
    void close()
    {
        if (m_first < 0)
            return;
        m_selection->append(
            QItemSelectionRange(m_model->index(m_first, 0, m_parent), m_model->index(m_last, 0, m_parent)));
        m_first = m_last = -1;
    }

    QAbstractItemModel *m_model;
    QModelIndex m_parent;
    QItemSelection *m_selection;
    int m_first = -1;
    int m_last = -1;
};

} // namespace

// ---- scopes ----

KQDesignViewTreePrivate::SelectionDeferral::SelectionDeferral(KQDesignViewTreePrivate *tree)
    : d(tree)
{
    ++d->deferDepth;
}

KQDesignViewTreePrivate::SelectionDeferral::~SelectionDeferral()
{
    // An inner scope, or any scope closing during a batch, leaves the flush to the outer scope or
    // to end_batch; the announcement goes out only when the flush actually changed a widget row.
    if (--d->deferDepth > 0 || d->batch > 0)
        return;
    if (d->flushSelection())
        Q_EMIT d->q->itemSelectionChanged();
}

KQDesignViewTreePrivate::StructureChange::StructureChange(KQDesignViewTreePrivate *tree)
    : d(tree)
{
    // Counts open structure changes; while the count is above zero selectionChanged sets
    // recomputePending instead of walking the tree.
    ++d->structureDepth;
}

KQDesignViewTreePrivate::StructureChange::~StructureChange()
{
    // Only the outermost scope acts, and only when a selection change arrived meanwhile; in a
    // batch the flag is dropped and no pass is made.
    if (--d->structureDepth > 0 || !d->recomputePending)
        return;
    d->recomputePending = false;
    if (d->batch == 0)
        d->q->selectedItems();
}

// The model's signals are blocked for the scope's lifetime, so bold changes do not each announce a
// data change; the previous blocked state is kept to restore it.
KQDesignViewTreePrivate::QuietFontChanges::QuietFontChanges(KQDesignViewTreePrivate *tree)
    : d(tree)
    , m_wasBlocked(d->q->model()->blockSignals(true))
{
    // Only the outermost scope clears fontsChanged, so changes made inside an inner scope still
    // count when the outer one ends.
    if (d->quietFontDepth++ == 0)
        d->fontsChanged = false;
}

KQDesignViewTreePrivate::QuietFontChanges::~QuietFontChanges()
{
    d->q->model()->blockSignals(m_wasBlocked);
    // Each scope restores the blocked state it found, but only the outermost lays out again, and
    // only when setBold recorded a change.
    if (--d->quietFontDepth > 0 || !d->fontsChanged)
        return;
    d->fontsChanged = false;
    // Bold text is wider: lay the rows out again, once.
    d->q->scheduleDelayedItemsLayout();
    d->q->viewport()->update();
}

// ---- deferred widget selection ----

void KQDesignViewTreePrivate::deferSelection(Item *item)
{
    // Top-level items have no parent to record, so one flag makes flushSelection walk the whole
    // top level.
    if (!item->m_parent) {
        topLevelPending = true;
        return;
    }
    // The m_pendingChildren flag keeps each parent in pendingParents once, however many of its
    // children are deferred.
    if (!item->m_parent->m_pendingChildren) {
        item->m_parent->m_pendingChildren = true;
        pendingParents.insert(item->m_parent);
    }
}

// Returns true only when at least one widget row was selected or deselected; an empty queue or
// rows that already match give false.
bool KQDesignViewTreePrivate::flushSelection()
{
    // Whatever parkSelection held back is being pushed now, so a later batch may park again.
    selectionParked = false;
    if (pendingParents.isEmpty() && !topLevelPending)
        return false;
    QAbstractItemModel *model = q->model();
    QItemSelection select;
    QItemSelection deselect;

    // The widget row of a child at `position` among its siblings; the widget
    // children mirror the items, which is checked before it is trusted.
    const auto addRow
        = [&](Item *child, int position, QTreeWidgetItem *parentWidget, RowRuns &selectRuns, RowRuns &deselectRuns) {
              // Siblings that were not deferred are passed over; each pending flag is cleared
              // whether or not a row results.
              if (!child->m_selectionPending)
                  return;
              child->m_selectionPending = false;
              QTreeWidgetItem *widgetItem = child->m_item;
              // A child without a widget item, one shown in another widget, or one whose row
              // already matches m_selected needs no change.
              if (!widgetItem || widgetItem->treeWidget() != q || widgetItem->isSelected() == child->m_selected)
                  return;
              int row = position;
              if (parentWidget) {
                  if (position >= parentWidget->childCount() || parentWidget->child(position) != widgetItem)
                      row = parentWidget->indexOfChild(widgetItem);
              } else if (q->topLevelItem(position) != widgetItem) {
                  row = q->indexOfTopLevelItem(widgetItem);
              }
              // indexOfChild gives -1 when the widget item is not among the parent's children;
              // such a child is skipped.
              if (row >= 0)
                  (child->m_selected ? selectRuns : deselectRuns).add(row);
          };

    // Walking each parent's children once yields the rows in order, ready to
    // merge into ranges.
    for (Item *parent : std::as_const(pendingParents)) {
        parent->m_pendingChildren = false;
        if (!parent->m_children)
            continue;
        QTreeWidgetItem *parentWidget = parent->m_item;
        // A parent not shown in this tree has no rows to change: its children's pending flags are
        // dropped and their recorded flags stand.
        if (!parentWidget || parentWidget->treeWidget() != q) {
            parent->m_children->forEach([](Item *child) { child->m_selectionPending = false; });
            continue;
        }
        const QModelIndex parentIndex = q->indexFromItem(parentWidget);
        // Both RowRuns are destroyed at the end of this iteration, closing their last runs into
        // select and deselect before the next parent starts.
        RowRuns selectRuns(model, parentIndex, &select);
        RowRuns deselectRuns(model, parentIndex, &deselect);
        int position = 0;
        parent->m_children->forEach(
            [&](Item *child) { addRow(child, position++, parentWidget, selectRuns, deselectRuns); });
    }
    pendingParents.clear();
    if (topLevelPending) {
        topLevelPending = false;
        RowRuns selectRuns(model, QModelIndex(), &select);
        RowRuns deselectRuns(model, QModelIndex(), &deselect);
        int position = 0;
        for (Item *root : std::as_const(topLevel))
            addRow(root, position++, nullptr, selectRuns, deselectRuns);
    }
    if (select.isEmpty() && deselect.isEmpty())
        return false;
    // The widget would announce each step; the caller announces the whole.
    const QSignalBlocker blocker(q);
    // Deselection goes first; both calls use Rows, so whole rows change rather than single cells.
    if (!deselect.isEmpty())
        q->selectionModel()->select(deselect, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (!select.isEmpty())
        q->selectionModel()->select(select, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

void KQDesignViewTreePrivate::parkSelection()
{
    // Parking happens only inside a batch, once until flushSelection resets the flag, and only
    // when the widget has something selected.
    if (batch == 0 || selectionParked || !q->selectionModel()->hasSelection())
        return;
    const std::function<void(Item *)> park = [&](Item *item) {
        // A widget-selected item takes the selection into its recorded flag and is queued, so the
        // flush at batch end selects its row again after the clear below.
        if (!item->m_selectionPending && item->widgetSelected()) {
            item->setMarks(true, item->m_bold);
            item->m_selectionPending = true;
            deferSelection(item);
        }
        // Recursion stops at levels not yet shown, since items there have no widget rows that
        // could hold a selection.
        if (item->m_childrenReal && item->m_children) {
            item->m_children->forEach([&park](Item *child) {
                if (child->m_item)
                    park(child);
            });
        }
    };
    for (Item *root : std::as_const(topLevel))
        park(root);
    const QSignalBlocker blocker(q);
    // With every selected row recorded, the widget's selection is dropped in one silent step;
    // changes during the batch then touch only flags.
    q->selectionModel()->clearSelection();
    selectionParked = true;
}

void KQDesignViewTreePrivate::discardSelectionCache()
{
    // Leaves the cache empty and invalid; the next selectedItems walks the tree again.
    if (!haveSelectionCache)
        return;
    haveSelectionCache = false;
    selectionCache.clear();
}

void KQDesignViewTreePrivate::itemAboutToBeDestroyed(Item *item)
{
    // The item may be held by the cached selection, the lastFound slots, pendingParents or roots;
    // each of these references is cleared here so none dangles.
    discardSelectionCache();
    for (Item *&last : lastFound) {
        if (last == item)
            last = nullptr;
    }
    if (item->m_pendingChildren)
        pendingParents.remove(item);
    for (Item *&root : roots) {
        if (root == item)
            root = nullptr;
    }
}

// ---- batch mode and the selection slot ----

void KQDesignViewTree::start_batch()
{
    // Batches nest; only the end_batch that brings the count back to zero flushes and announces.
    ++d->batch;
}

void KQDesignViewTree::end_batch()
{
    // An unmatched end_batch only warns, so the counter never goes below zero.
    if (d->batch == 0) {
        qCWarning(lcDesignTree) << "end_batch() without start_batch() on" << this;
        return;
    }
    if (--d->batch > 0)
        return;
    // With a deferral scope still open, its destructor flushes later, since it will find the batch
    // count at zero.
    if (d->deferDepth == 0)
        d->flushSelection();
    // Nothing in the batch discarded the list: it and the marks still hold,
    // and walking the tree again (every row of a level just shown) is saved.
    d->selectionUnchanged = d->haveSelectionCache;
    // The announcement goes out at every outermost end_batch, even when no row changed.
    Q_EMIT itemSelectionChanged();
    d->selectionUnchanged = false;
}

bool KQDesignViewTree::getBatch() const
{
    return d->batch > 0;
}

void KQDesignViewTree::selectionChanged()
{
    // The first slot the announcement reaches is this one; a selection a
    // host changes in its own slot announces itself again.
    if (std::exchange(d->selectionUnchanged, false))
        return;
    // Any other call discards the cached list; within a batch nothing more happens, and end_batch
    // announces at the end.
    d->discardSelectionCache();
    if (d->batch > 0)
        return;
    // While a structure change is open, the pass waits until its outermost scope ends.
    if (d->structureDepth > 0) {
        d->recomputePending = true;
        return;
    }
    selectedItems();
}

QList<KQDesignViewTreeItem *> KQDesignViewTree::selectedItems()
{
    // The cached list is returned as it stands, including the empty one clearSelection stores.
    if (d->haveSelectionCache)
        return d->selectionCache;
    // Asked again from a handler while the marks are being set: nothing is
    // known yet.
    if (d->computingSelection)
        return {};
    d->computingSelection = true;
    QList<KQDesignViewTreeItem *> result;
    {
        KQDesignViewTreePrivate::QuietFontChanges quiet(d.get());
        // collectSelected appends each root's subtree in pre-order, so the list follows top-level
        // order, then tree order; each root is bolded exactly when its subtree holds a selection.
        for (KQDesignViewTreeItem *root : std::as_const(d->topLevel)) {
            const bool holdsSelection = root->collectSelected(result);
            root->setBold(holdsSelection);
        }
    }
    d->selectionCache = result;
    d->haveSelectionCache = true;
    d->computingSelection = false;
    return result;
}

void KQDesignViewTree::setSelected(KQDesignViewTreeItem *item, bool on)
{
    // A null item is ignored; outside a batch the change is processed at once, inside one
    // end_batch announces it.
    if (!item)
        return;
    item->setSelected(on);
    if (!getBatch())
        selectionChanged();
}

void KQDesignViewTree::clearSelection()
{
    // The deferral is declared first so it ends last: the quiet scope restores signals and lays
    // out before the deferred rows are pushed and announced.
    KQDesignViewTreePrivate::SelectionDeferral deferral(d.get());
    KQDesignViewTreePrivate::QuietFontChanges quiet(d.get());
    // Subtrees that are neither shown nor marked are skipped, so clearing a large unexpanded level
    // costs nothing.
    const std::function<void(KQDesignViewTreeItem *)> clear = [&clear](KQDesignViewTreeItem *item) {
        item->setSelected(false);
        item->setBold(false);
        if (item->childrenMayHoldMarks()) {
            item->m_children->forEach([&clear](KQDesignViewTreeItem *child) {
                if (child->mayHoldMarks())
                    clear(child);
            });
        }
    };
    for (KQDesignViewTreeItem *root : std::as_const(d->topLevel))
        clear(root);
    // Nothing is selected and no item is marked: the selection is known
    // without a pass over the tree.
    d->selectionCache.clear();
    d->haveSelectionCache = true;
}

bool KQDesignViewTreePrivate::isRootSelected(Category category) const
{
    // A category with no root reads as not selected.
    return roots[category] && roots[category]->isSelected();
}

void KQDesignViewTreePrivate::setRootSelected(Category category, bool on)
{
    // Without a root for the category the call does nothing; with one it sets the item directly,
    // without the selectionChanged call that KQDesignViewTree::setSelected makes.
    if (roots[category])
        roots[category]->setSelected(on);
}

bool KQDesignViewTree::isENetRootSelected() const
{
    return d->isRootSelected(ENets);
}
bool KQDesignViewTree::isNetRootSelected() const
{
    return d->isRootSelected(Nets);
}
bool KQDesignViewTree::isPowerNetRootSelected() const
{
    return d->isRootSelected(PowerNets);
}
bool KQDesignViewTree::isComponentRootSelected() const
{
    return d->isRootSelected(Components);
}
bool KQDesignViewTree::isBusRootSelected() const
{
    return d->isRootSelected(Busses);
}
bool KQDesignViewTree::isDiffPairRootSelected() const
{
    return d->isRootSelected(DiffPairs);
}
bool KQDesignViewTree::isRoutingAreaRootSelected() const
{
    return d->isRootSelected(RoutingAreas);
}
bool KQDesignViewTree::isPlacementAreaRootSelected() const
{
    return d->isRootSelected(PlacementAreas);
}
bool KQDesignViewTree::isTemplateRootSelected() const
{
    return d->isRootSelected(Templates);
}
bool KQDesignViewTree::isAttributeRootSelected() const
{
    return d->isRootSelected(Attributes);
}
void KQDesignViewTree::setENetRootSelected(bool on)
{
    d->setRootSelected(ENets, on);
}
void KQDesignViewTree::setNetRootSelected(bool on)
{
    d->setRootSelected(Nets, on);
}
void KQDesignViewTree::setPowerNetRootSelected(bool on)
{
    d->setRootSelected(PowerNets, on);
}
void KQDesignViewTree::setComponentRootSelected(bool on)
{
    d->setRootSelected(Components, on);
}
void KQDesignViewTree::setBusRootSelected(bool on)
{
    d->setRootSelected(Busses, on);
}
void KQDesignViewTree::setDiffPairRootSelected(bool on)
{
    d->setRootSelected(DiffPairs, on);
}
void KQDesignViewTree::setRoutingAreaRootSelected(bool on)
{
    d->setRootSelected(RoutingAreas, on);
}
void KQDesignViewTree::setPlacementAreaRootSelected(bool on)
{
    d->setRootSelected(PlacementAreas, on);
}
void KQDesignViewTree::setTemplateRootSelected(bool on)
{
    d->setRootSelected(Templates, on);
}
void KQDesignViewTree::setAttributeRootSelected(bool on)
{
    d->setRootSelected(Attributes, on);
}

// ---- rationalising ----

void KQDesignViewTreePrivate::rationalise(Category category)
{
    // Inside one batch, each owner directly under the category root whose children are all
    // selected is selected in their place: with every pin of U1 selected, the pins are deselected
    // and U1 is selected.
    Item *root = roots[category];
    q->start_batch();
    if (root && root->m_children) {
        root->m_children->forEach([](Item *owner) {
            // An owner without children is left alone, though it would pass the all-selected test
            // vacuously.
            if (!owner->m_children)
                return;
            bool allSelected = true;
            owner->m_children->forEach(
                [&allSelected](Item *member) { allSelected = allSelected && member->isSelected(); });
            if (!allSelected)
                return;
            owner->m_children->forEach([](Item *member) { member->setSelected(false); });
            owner->setSelected(true);
        });
    }
    // end_batch flushes the queued rows and announces once for the whole pass.
    q->end_batch();
}

void KQDesignViewTree::rationaliseComponents()
{
    d->rationalise(Components);
}

void KQDesignViewTree::rationaliseENets()
{
    d->rationalise(ENets);
}

// ---- selected-name lists ----

QStringList KQDesignViewTreePrivate::selectedNamesOfType(Category category, designview_itemType type)
{
    QStringList names;
    // Without the category root the list is empty; with it, every selected item of the given type
    // counts, wherever it sits in the tree.
    if (!roots[category])
        return names;
    for (const Item *item : q->selectedItems()) {
        if (item->type() == type)
            names.append(item->text(0));
    }
    return names;
}

QStringList KQDesignViewTree::getListOfSelectedBusses()
{
    return d->selectedNamesOfType(Busses, designview_bus);
}

QStringList KQDesignViewTree::getListOfSelectedDiffPairs()
{
    return d->selectedNamesOfType(DiffPairs, designview_diffpair);
}

QStringList KQDesignViewTree::getListOfSelectedPowerNets()
{
    return d->selectedNamesOfType(PowerNets, designview_powernet);
}

QStringList KQDesignViewTree::getListOfSelectedRoutingAreas()
{
    return d->selectedNamesOfType(RoutingAreas, designview_routingarea);
}

QStringList KQDesignViewTree::getListOfSelectedPlacementAreas()
{
    return d->selectedNamesOfType(PlacementAreas, designview_placementarea);
}

QStringList KQDesignViewTree::getListOfSelectedTemplates()
{
    return d->selectedNamesOfType(Templates, designview_template);
}

namespace {

void appendOnce(QStringList &names, QSet<QString> &seen, const QString &name)
{
    // Keeps the first occurrence, so names stay in the order they were first met.
    if (!seen.contains(name)) {
        seen.insert(name);
        names.append(name);
    }
}

void appendChildNames(const KQDesignViewTreeItem *item, QStringList &names, QSet<QString> &seen)
{
    for (int i = 0; i < item->childCount(); ++i)
        appendOnce(names, seen, item->child(i)->text(0));
}

} // namespace

// The result lists the names of the children of each selected e-net, not the e-nets' own names,
// each name once.
QStringList KQDesignViewTree::getListOfSelectedENets()
{
    QStringList names;
    if (!d->roots[ENets])
        return names;
    QSet<QString> seen;
    for (const KQDesignViewTreeItem *item : selectedItems()) {
        if (item->type() == designview_enet)
            appendChildNames(item, names, seen);
    }
    return names;
}

QStringList KQDesignViewTree::getListOfSelectedNets(bool withENetNets)
{
    QStringList names;
    // Empty only when both roots are absent; selected nets come in by their own names, and with
    // withENetNets the children of selected e-nets too, each name once.
    if (!d->roots[ENets] && !d->roots[Nets])
        return names;
    QSet<QString> seen;
    for (const KQDesignViewTreeItem *item : selectedItems()) {
        if (item->type() == designview_net)
            appendOnce(names, seen, item->text(0));
        else if (withENetNets && item->type() == designview_enet)
            appendChildNames(item, names, seen);
    }
    return names;
}

QList<KQDesignViewTreeItem *> KQDesignViewTreePrivate::selectedOwnerItems(
    Category category, designview_itemType ownerType, designview_itemType memberType, bool withOwners)
{
    QList<Item *> owners;
    if (!roots[category])
        return owners;
    QSet<Item *> seen;
    // Owners are kept once each, in order of first appearance; a null owner, from a member without
    // a parent, is dropped.
    const auto appendOwner = [&](Item *owner) {
        if (owner && !seen.contains(owner)) {
            seen.insert(owner);
            owners.append(owner);
        }
    };
    for (Item *item : q->selectedItems()) {
        // A selected member adds its parent only when withOwners is set, so an owner reached both
        // directly and through a member appears once.
        if (item->type() == ownerType)
            appendOwner(item);
        else if (withOwners && item->type() == memberType)
            appendOwner(item->parent());
    }
    return owners;
}

QMap<QString, QStringList> KQDesignViewTreePrivate::selectedMembersByOwner(
    Category category, designview_itemType memberType)
{
    QMap<QString, QStringList> members;
    if (!roots[category])
        return members;
    for (const Item *item : q->selectedItems()) {
        // Members are grouped under their parent's name, in selection order within each group;
        // owners that share a name share one list.
        if (item->type() == memberType && item->parent())
            members[item->parent()->text(0)].append(item->text(0));
    }
    return members;
}

QList<KQDesignViewTreeItem *> KQDesignViewTree::getListOfSelectedComponentItems(bool withPinOwners)
{
    return d->selectedOwnerItems(Components, designview_component, designview_pin, withPinOwners);
}

QStringList KQDesignViewTree::getListOfSelectedComponents(bool withPinOwners)
{
    QStringList names;
    for (const KQDesignViewTreeItem *item : getListOfSelectedComponentItems(withPinOwners))
        names.append(item->text(0));
    return names;
}

QMap<QString, QStringList> KQDesignViewTree::getListOfSelectedComponentPins()
{
    return d->selectedMembersByOwner(Components, designview_pin);
}

QList<KQDesignViewTreeItem *> KQDesignViewTree::getListOfSelectedAttributeNameItems(bool withValueOwners)
{
    return d->selectedOwnerItems(Attributes, designview_attributename, designview_attributevalue, withValueOwners);
}

QStringList KQDesignViewTree::getListOfSelectedAttributeNames(bool withValueOwners)
{
    QStringList names;
    for (const KQDesignViewTreeItem *item : getListOfSelectedAttributeNameItems(withValueOwners))
        names.append(item->text(0));
    return names;
}

QMap<QString, QStringList> KQDesignViewTree::getListOfSelectedAttributeValues()
{
    return d->selectedMembersByOwner(Attributes, designview_attributevalue);
}
