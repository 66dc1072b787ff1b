// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtreeitem.h"

#include "app/kqoverridecursorguard_p.h"
#include "designtree/kqdesignviewtree.h"
#include "designtree/kqdesignviewtree_p.h"
#include "designtree/kqdesignviewtreechildlist_p.h"
#include "designtree/kqdesignviewtreewidgetitem_p.h"
#include "text/kqnaturalorder.h"

#include <QFont>
#include <QTreeWidgetItem>

namespace {

void applyBold(QTreeWidgetItem *widgetItem, bool on)
{
    QFont font = widgetItem->font(0);
    const QFont::Weight weight = on ? QFont::Bold : QFont::Normal;
    if (font.weight() == weight)
        return;
    font.setWeight(weight);
    widgetItem->setFont(0, font);
}

} // namespace

KQDesignViewTreeItem::KQDesignViewTreeItem(KQDesignViewTree *tree, KQDesignViewTreeItem *after)
    : m_tree(tree)
    , m_selected(false)
    , m_placeholder(false)
    , m_childrenReal(false)
    , m_bold(false)
    , m_selectionPending(false)
    , m_pendingChildren(false)
    , m_parentDying(false)
{
    if (!m_tree)
        return;
    m_tree->addTopLevelItem(this, after);
    m_item = new QTreeWidgetItem(m_tree, after ? after->m_item : nullptr);
}

KQDesignViewTreeItem::KQDesignViewTreeItem(KQDesignViewTreeItem *parent, KQDesignViewTreeItem *after)
    : m_parent(parent)
    , m_tree(parent ? parent->m_tree : nullptr)
    , m_selected(false)
    , m_placeholder(false)
    , m_childrenReal(false)
    , m_bold(false)
    , m_selectionPending(false)
    , m_pendingChildren(false)
    , m_parentDying(false)
{
    if (m_parent)
        attachToParent(m_parent->insertAfter(this, after));
}

KQDesignViewTreeItem::KQDesignViewTreeItem(
    KQDesignViewTreeItem *parent, qsizetype index, KQCompactName &&name, designview_itemType type, const QIcon &icon)
    : m_parent(parent)
    , m_tree(parent->m_tree)
    , m_name(std::move(name))
    , m_icon(icon)
    , m_type(static_cast<unsigned char>(type))
    , m_selected(false)
    , m_placeholder(false)
    , m_childrenReal(false)
    , m_bold(false)
    , m_selectionPending(false)
    , m_pendingChildren(false)
    , m_parentDying(false)
{
    m_parent->insertChildAt(this, index);
    attachToParent(index);
}

KQDesignViewTreeItem::KQDesignViewTreeItem(const KQDesignViewTreeItem &other)
    : m_name(other.m_name)
    , m_comment(other.m_comment ? new QString(*other.m_comment) : nullptr)
    , m_icon(other.m_icon)
    , m_type(other.m_type)
    , m_selected(other.isSelected())
    , m_placeholder(false)
    , m_childrenReal(false)
    , m_bold(other.m_bold)
    , m_selectionPending(false)
    , m_pendingChildren(false)
    , m_parentDying(false)
    , m_marked(isMarked() ? 1 : 0)
{
}

KQDesignViewTreeItem::~KQDesignViewTreeItem()
{
    if (m_tree)
        m_tree->d->itemAboutToBeDestroyed(this);
    if (!m_parentDying) {
        // Leave first, so that nothing walking the tree meets this item
        // half dismantled; deleting the widget item takes the whole widget
        // subtree along in one step.
        qsizetype index = -1;
        if (m_parent) {
            index = m_parent->indexOfChild(this);
            m_parent->removeChildAt(index);
            for (KQDesignViewTreeItem *ancestor = m_parent; ancestor && m_marked; ancestor = ancestor->m_parent)
                ancestor->m_marked -= m_marked;
        } else if (m_tree) {
            m_tree->removeItem(this);
        }
        // Shown children mirror the item's children: taking the widget item
        // out by its row spares Qt a search through all its siblings.
        QTreeWidgetItem *parentWidget = m_item ? m_item->parent() : nullptr;
        if (parentWidget && index >= 0 && index < parentWidget->childCount()
            && parentWidget->child(int(index)) == m_item)
            parentWidget->takeChild(int(index));
        delete m_item;
    }
    if (m_children) {
        KQDesignViewTreeChildList *children = m_children;
        m_children = nullptr;
        children->forEach([](KQDesignViewTreeItem *child) {
            child->m_parentDying = true;
            delete child;
        });
        delete children;
    }
    delete m_comment;
}

KQDesignViewTreeChildList &KQDesignViewTreeItem::children()
{
    if (!m_children)
        m_children = new KQDesignViewTreeChildList;
    return *m_children;
}

void KQDesignViewTreeItem::attachToParent(qsizetype index)
{
    QTreeWidgetItem *parentWidget = m_parent->m_item;
    if (!m_parent->m_childrenReal || !parentWidget)
        return;

    // The widget children mirror the item's children, so the widget row is
    // normally the index; check before trusting it.
    int row = 0;
    if (index > 0) {
        QTreeWidgetItem *previous = m_parent->m_children->at(index - 1)->m_item;
        const bool mirrored = index - 1 < parentWidget->childCount() && parentWidget->child(int(index - 1)) == previous;
        row = mirrored ? int(index) : parentWidget->indexOfChild(previous) + 1;
    }
    // Fully set up before it is shown: every later change would make the
    // view look the row up again.
    m_item = createWidgetItem();
    parentWidget->insertChild(row, m_item);
    m_parent->removeDummyChild();
}

qsizetype KQDesignViewTreeItem::insertAfter(KQDesignViewTreeItem *child, KQDesignViewTreeItem *after)
{
    qsizetype index = 0;
    if (m_children && m_children->count() > 0 && after == m_children->last())
        index = m_children->count();
    else if (after && after != this)
        index = indexOfChild(after) + 1; // 0 when `after` is not a child
    insertChildAt(child, index);
    return index;
}

void KQDesignViewTreeItem::insertChildAt(KQDesignViewTreeItem *child, qsizetype index)
{
    KQDesignViewTreeChildList &list = children();
    list.insert(index, child);
    if (list.count() == 1 && !m_childrenReal && m_item)
        addDummyChild();
}

qsizetype KQDesignViewTreeItem::indexOfChild(const KQDesignViewTreeItem *child) const
{
    if (!m_children)
        return -1;
    // Children are normally in natural order: bisect by name, and fall back
    // to a scan when the host placed them otherwise.
    if (m_children->count() > 16) {
        QByteArray keyScratch;
        QByteArray entryScratch;
        const QByteArrayView key = child->m_name.eightBit(keyScratch);
        KQDesignViewTreeItem *match = nullptr;
        const qsizetype index = m_children->search(
            [&](const KQCompactName &name) { return kqNaturalCompare(key, name.eightBit(entryScratch)); }, &match);
        if (match == child)
            return index;
    }
    return m_children->indexOf(child);
}

int KQDesignViewTreeItem::childCount() const
{
    return m_children ? int(m_children->count()) : 0;
}

KQDesignViewTreeItem *KQDesignViewTreeItem::child(int i) const
{
    return m_children ? m_children->at(i) : nullptr;
}

void KQDesignViewTreeItem::setText(int column, const QString &text)
{
    if (column == 0) {
        m_name = KQCompactName(text);
        if (m_parent && m_parent->m_children)
            m_parent->m_children->nameChanged(this);
    } else if (column == 1) {
        delete m_comment;
        m_comment = text.isEmpty() ? nullptr : new QString(text);
    }
    if (m_item)
        m_item->setText(column, text);
}

QString KQDesignViewTreeItem::text(int column) const
{
    if (column == 0)
        return m_name.toString();
    if (column == 1 && m_comment)
        return *m_comment;
    return QString();
}

void KQDesignViewTreeItem::setIcon(const QIcon &icon)
{
    const bool unchanged = m_icon.cacheKey() == icon.cacheKey();
    m_icon = icon;
    if (m_item && !unchanged)
        m_item->setIcon(0, icon);
}

void KQDesignViewTreeItem::setMarks(bool selected, bool bold)
{
    const bool wasMarked = isMarked();
    m_selected = selected;
    m_bold = bold;
    if (isMarked() == wasMarked)
        return;
    for (KQDesignViewTreeItem *item = this; item; item = item->m_parent) {
        if (wasMarked)
            --item->m_marked;
        else
            ++item->m_marked;
    }
}

void KQDesignViewTreeItem::setBold(bool on)
{
    if (on == m_bold)
        return;
    setMarks(m_selected, on);
    if (!m_item)
        return;
    applyBold(m_item, on);
    if (m_tree)
        m_tree->d->fontsChanged = true;
}

bool KQDesignViewTreeItem::widgetSelected() const
{
    return m_item->treeWidget() && m_item->isSelected();
}

bool KQDesignViewTreeItem::isSelected() const
{
    if (!m_item || m_selectionPending)
        return m_selected;
    return widgetSelected();
}

void KQDesignViewTreeItem::setSelected(bool on)
{
    setMarks(on, m_bold);
    if (m_tree)
        m_tree->d->discardSelectionCache();
    if (m_item && m_item->treeWidget())
        pushSelection(on);
}

void KQDesignViewTreeItem::pushSelection(bool on)
{
    if (m_tree && m_tree->d->deferringSelection() && m_item->treeWidget() == m_tree) {
        if (!m_selectionPending && widgetSelected() == on)
            return;
        if (!m_selectionPending) {
            m_selectionPending = true;
            m_tree->d->deferSelection(this);
        }
        return;
    }
    m_item->setSelected(on);
}

void KQDesignViewTreeItem::setSelection()
{
    if (m_item && m_item->treeWidget() && m_selected != isSelected())
        pushSelection(m_selected);
}

void KQDesignViewTreeItem::updateChildSelections()
{
    if (!m_children)
        return;
    if (!m_tree) {
        m_children->forEach([](KQDesignViewTreeItem *child) { child->setSelection(); });
        return;
    }
    KQDesignViewTreePrivate::SelectionDeferral deferral(m_tree->d.get());
    m_children->forEach([](KQDesignViewTreeItem *child) { child->setSelection(); });
}

QList<KQDesignViewTreeItem *> KQDesignViewTreeItem::processSelectedItemsAndSubItems()
{
    QList<KQDesignViewTreeItem *> result;
    collectSelected(result);
    return result;
}

bool KQDesignViewTreeItem::collectSelected(QList<KQDesignViewTreeItem *> &result)
{
    const qsizetype before = result.size();
    if (!m_item) {
        if (m_selected)
            result.append(this);
    } else if (isSelected()) {
        result.append(this);
        setMarks(true, m_bold);
    }
    if (childrenMayHoldMarks()) {
        m_children->forEach([&result](KQDesignViewTreeItem *child) {
            if (!child->mayHoldMarks())
                return;
            const bool holdsSelection = child->collectSelected(result);
            child->setBold(holdsSelection);
        });
    }
    return result.size() > before;
}

void KQDesignViewTreeItem::remove(KQDesignViewTreeItem *child)
{
    // An item enters its parent's list once, in its constructor, so there
    // is at most one entry to drop.
    removeChildAt(indexOfChild(child));
}

void KQDesignViewTreeItem::removeChildAt(qsizetype index)
{
    if (!m_children || index < 0)
        return;
    m_children->removeAt(index);
    if (m_children->count() == 0) {
        delete m_children;
        m_children = nullptr;
    }
}

QTreeWidgetItem *KQDesignViewTreeItem::createWidgetItem() const
{
    // Name, comment and icon are read from this item when the view asks.
    auto *widgetItem = new KQDesignViewTreeWidgetItem(this);
    if (m_bold)
        applyBold(widgetItem, true);
    return widgetItem;
}

void KQDesignViewTreeItem::makeChildrenReal()
{
    // Without a widget item of its own there is nothing to show the
    // children under; they are realised once this item is shown.
    if (m_childrenReal || !m_item)
        return;
    KQOverrideCursorGuard waitCursor;
    removeDummyChild();

    // New widget items start unselected: only the children recorded as
    // selected need their selection pushed, and a second walk over a large
    // level would wait for memory at every item.
    QList<KQDesignViewTreeItem *> selected;
    if (m_children) {
        // The children go in by runs of a few hundred: Qt walks each new item
        // and its placeholder again as it inserts them, and finds a run still
        // in the cache. The view lays the level out once, after the last run.
        constexpr qsizetype RunLength = 256;
        QList<QTreeWidgetItem *> run;
        run.reserve(qMin(RunLength, m_children->count()));
        int row = 0;
        const auto insertRun = [this, &run, &row] {
            m_item->insertChildren(row, run);
            row += int(run.size());
            run.clear();
        };
        m_children->forEach([&](KQDesignViewTreeItem *child) {
            child->m_item = child->createWidgetItem();
            if (child->m_children)
                child->addDummyChild();
            if (child->m_selected)
                selected.append(child);
            run.append(child->m_item);
            if (run.size() == RunLength)
                insertRun();
        });
        if (!run.isEmpty())
            insertRun();
    }
    m_childrenReal = true;
    if (selected.isEmpty())
        return;
    // An item with a widget item belongs to a tree.
    KQDesignViewTreePrivate::SelectionDeferral deferral(m_tree->d.get());
    for (KQDesignViewTreeItem *child : std::as_const(selected))
        child->setSelection();
}

void KQDesignViewTreeItem::addDummyChild()
{
    if (m_placeholder || !m_item)
        return;
    m_item->addChild(new KQDesignViewTreePlaceholder);
    m_placeholder = true;
}

void KQDesignViewTreeItem::removeDummyChild()
{
    if (!m_placeholder)
        return;
    for (int i = m_item->childCount() - 1; i >= 0; --i) {
        if (m_item->child(i)->text(0) == KQDesignViewTreePlaceholder::text())
            delete m_item->takeChild(i);
    }
    m_placeholder = false;
}
