// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "designtree/kqdesignviewtree.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QSet>

#include <functional>

class QItemSelection;

namespace KQDesignTree {

// Categories in display order.
enum Category {
    ENets,
    Nets,
    Busses,
    DiffPairs,
    PowerNets,
    Components,
    RoutingAreas,
    PlacementAreas,
    Templates,
    Attributes,
    CategoryCount
};

// Every bitmap of the tree, below "/resources/bitmaps/".
enum Icon {
    IconENetFolder,
    IconENet,
    IconENet2,
    IconNetFolder,
    IconNet,
    IconBusFolder,
    IconBus,
    IconDiffPairFolder,
    IconDiffPair,
    IconPowerFolder,
    IconPower,
    IconComponentFolder,
    IconResistor,
    IconCapacitor,
    IconInductor,
    IconDiode,
    IconConnector,
    IconComponent,
    IconAreaFolder,
    IconCurrentVersion,
    IconTemplateFolder,
    IconAttributeFolder,
    IconAttributeValues,
    IconPinPower,
    IconPinGround,
    IconPinDriver,
    IconPinReceiver,
    IconPinBidirectional,
    IconPinTriStateDriver,
    IconPinUnknown,
    IconPinBidirectionalOut,
    IconPinTriStateHigh,
    IconCount
};

struct CategoryInfo
{
    const char *text; // untranslated root text
    Icon rootIcon;
    designview_itemType childType;
    Icon childIcon;
};

extern const CategoryInfo categories[CategoryCount];
extern const char *const iconFiles[IconCount];

Icon componentIcon(int componentClass);
Icon pinIcon(int pinClass); // pin classes other than 0

} // namespace KQDesignTree

class KQDesignViewTreePrivate
{
public:
    explicit KQDesignViewTreePrivate(KQDesignViewTree *tree)
        : q(tree)
    {
    }

    using Item = KQDesignViewTreeItem;
    using Category = KQDesignTree::Category;

    // Categories
    Item *ensureRoot(Category category);
    Item *addToCategory(Category category, const QString &name, const QIcon &icon);
    Item *addChild(Item *parent, const QString &name, designview_itemType type, const QIcon &icon);
    void removeFromCategory(Category category, const QString &name);
    void removeFromParent(Category category, const QString &parent, const QString &name);
    void removeCategory(Category category);
    bool isRootSelected(Category category) const;
    void setRootSelected(Category category, bool on);
    void processPresetTreeItem(Item *item, bool forget);
    void deleteVerticalTree(Item *item);
    QStringList childNames(Category category) const;

    // Sorted lookup: the child of `parent` named `name`, or null with the
    // index where it belongs in *insertAt.
    Item *findChild(const Item *parent, const QString &name, qsizetype *insertAt = nullptr) const;
    Item *findChild(const Item *parent, const KQCompactName &name, qsizetype *insertAt) const;

    Item *findItemForWidget(QTreeWidgetItem *widgetItem) const;

    // Selection bookkeeping
    bool deferringSelection() const { return batch > 0 || deferDepth > 0; }
    void deferSelection(Item *item);
    // Applies every deferred selection change to the widget in one step;
    // true when the widget's selection changed.
    bool flushSelection();
    void discardSelectionCache();
    // In a batch that removes shown items: moves the widget's selection into
    // the items' flags and clears it, so that removing rows does not have to
    // cut up selection ranges row by row; the batch's flush restores it.
    void parkSelection();
    void itemAboutToBeDestroyed(Item *item);
    void rationalise(Category category);
    QStringList selectedNamesOfType(Category category, designview_itemType type);
    QList<Item *> selectedOwnerItems(
        Category category, designview_itemType ownerType, designview_itemType memberType, bool withOwners);
    QMap<QString, QStringList> selectedMembersByOwner(Category category, designview_itemType memberType);

    // Records a widget selection change in batch mode and flushes it when
    // the outermost scope ends; outside a public batch a flush that changed
    // anything is announced with one itemSelectionChanged().
    class SelectionDeferral
    {
    public:
        explicit SelectionDeferral(KQDesignViewTreePrivate *tree);
        ~SelectionDeferral();
        Q_DISABLE_COPY_MOVE(SelectionDeferral)
    private:
        KQDesignViewTreePrivate *d;
    };

    // Removals and other structural changes: the selection slot only notes
    // that the bold marks are stale, and they are recomputed once at the end.
    class StructureChange
    {
    public:
        explicit StructureChange(KQDesignViewTreePrivate *tree);
        ~StructureChange();
        Q_DISABLE_COPY_MOVE(StructureChange)
    private:
        KQDesignViewTreePrivate *d;
    };

    // Font changes of many widget items without a view update for each: the
    // model is silenced and the view refreshed once.
    class QuietFontChanges
    {
    public:
        explicit QuietFontChanges(KQDesignViewTreePrivate *tree);
        ~QuietFontChanges();
        Q_DISABLE_COPY_MOVE(QuietFontChanges)
    private:
        KQDesignViewTreePrivate *d;
        bool m_wasBlocked;
    };

    KQDesignViewTree *q;
    Item *roots[KQDesignTree::CategoryCount] = {};
    bool expanded[KQDesignTree::CategoryCount] = {};
    QIcon icons[KQDesignTree::IconCount];
    QList<Item *> topLevel;

    int batch = 0;
    int deferDepth = 0;
    int structureDepth = 0;
    bool recomputePending = false;
    int quietFontDepth = 0;
    bool fontsChanged = false;

    QList<Item *> selectionCache;
    bool haveSelectionCache = false;
    // Set while a batch that changed no selection announces its end: the
    // cached list and the marks stay as they are.
    bool selectionUnchanged = false;
    bool computingSelection = false;

    // The items the previous lookups found or created, below a category root
    // and one level deeper: hosts add the nets of one electrical net, or the
    // pins of one component, one after the other.
    mutable Item *lastFound[2] = {};
    Item *&lastFoundUnder(const Item *parent) const { return lastFound[parent->m_parent ? 1 : 0]; }

    QSet<Item *> pendingParents;
    bool topLevelPending = false;
    bool selectionParked = false;
};
