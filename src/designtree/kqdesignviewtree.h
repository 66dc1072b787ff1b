// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

#include "designtree/kqdesignviewtreeitem.h"
#include "kqt_export.h"

class KQDesignViewTreePrivate;
class QPixmap;

// The tree in which host applications show the objects of a PCB design.
//
// Objects hang under category roots ("Electrical Nets", "Nets", "Busses",
// "Differential Pairs", "Power Nets", "Components", "Routing Areas",
// "Placement Areas", "Templates", "Attributes"), created on first use and
// removed with their last child. Children stay in natural name order
// (kqNaturalCompare). The tree keeps its own lightweight items
// (KQDesignViewTreeItem) and gives them widget items only when their parent
// is expanded; the selection is tracked over visible and invisible items
// alike, and every item whose subtree holds a selection is shown bold.
//
// Batch mode: between start_batch() and end_batch() selection changes are
// only recorded; the widget's own selection catches up in one step, and
// itemSelectionChanged() is emitted once, when the outermost batch ends. Bulk
// changes (selecting, deselecting or removing many objects) belong in a
// batch: outside one, every change of a visible selection is announced and
// recomputes the bold marks over the whole tree.
class KQT_EXPORT KQDesignViewTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit KQDesignViewTree(QWidget *parent = nullptr);
    ~KQDesignViewTree() override;

    // Adding: each returns the item of that name, created in sorted position
    // when absent; type and icon are (re)applied either way.
    KQDesignViewTreeItem *addENet(const QString &name);
    KQDesignViewTreeItem *addNet(const QString &name);
    // A net inside an electrical net (which is added when absent).
    KQDesignViewTreeItem *addNet(const QString &enet, const QString &net);
    KQDesignViewTreeItem *addPowerNet(const QString &name);
    KQDesignViewTreeItem *addBus(const QString &name);
    KQDesignViewTreeItem *addDiffPair(const QString &name);
    KQDesignViewTreeItem *addRoutingArea(const QString &name);
    KQDesignViewTreeItem *addPlacementArea(const QString &name);
    KQDesignViewTreeItem *addTemplate(const QString &name);
    // componentClass: 0 resistor, 1 capacitor, 2 inductor, 3 diode,
    // 4 connector, anything else a plain component.
    KQDesignViewTreeItem *addComponent(const QString &name, int componentClass);
    // `componentItem` saves the lookup when it is the component's item.
    KQDesignViewTreeItem *addComponentPin(
        const QString &component, const QString &pin, int pinClass, KQDesignViewTreeItem *componentItem = nullptr);
    KQDesignViewTreeItem *addAttributeName(const QString &name);
    KQDesignViewTreeItem *addAttributeValue(
        const QString &name, const QString &value, KQDesignViewTreeItem *nameItem = nullptr);

    // The child of `parent` named `name` exactly, or a new untyped one in
    // sorted position.
    KQDesignViewTreeItem *insertItem(KQDesignViewTreeItem *parent, const QString &name);
    // Moves `item` in the top-level list directly after `after` (first when
    // `after` is null or not listed).
    void addTopLevelItem(KQDesignViewTreeItem *item, KQDesignViewTreeItem *after);
    using QTreeWidget::addTopLevelItem;
    // Drops `item` from the top-level list only.
    void removeItem(KQDesignViewTreeItem *item);

    KQDesignViewTreeItem *findComponent(const QString &name) const;
    KQDesignViewTreeItem *findAttributeName(const QString &name) const;

    // Removing: a removed object takes its subtree along, and a parent left
    // without children goes too, up to the category root.
    void removeENet(const QString &name);
    void removeENets();
    void removeNet(const QString &name);
    void removeNet(const QString &enet, const QString &net);
    // Only the "Nets" category, not the nets inside electrical nets.
    void removeNets();
    void removePowerNet(const QString &name);
    void removePowerNets();
    void removeBus(const QString &name);
    void removeBusses();
    void removeDiffPair(const QString &name);
    void removeDiffPairs();
    void removeComponent(const QString &name);
    void removeComponents();
    void removeComponentPin(const QString &component, const QString &pin);
    void removeRoutingArea(const QString &name);
    void removeRoutingAreas();
    void removePlacementArea(const QString &name);
    void removePlacementAreas();
    void removeTemplate(const QString &name);
    void removeTemplates();
    void removeAttributeName(const QString &name);
    void removeAttributes();
    void removeAttributeValue(const QString &name, const QString &value);

    // Destroys every item; the remembered expanded states survive. It hides
    // QTreeWidget::clear(), which a QTreeWidget pointer still reaches.
    void clear();
    // Forgets the category roots without destroying them.
    void clearBaseItems();
    // Deselects every item and clears every bold mark. It hides
    // QAbstractItemView::clearSelection(), which leaves the marks.
    void clearSelection();
    // Shows a second column, "Comment".
    void setCommentField(bool on);
    // Whether categories created from now on open expanded.
    void setExpandedDefault(bool on);

    void loadIcons();
    // Loads "tav_programs" (or "tav_tavro" + "/programs") + `path`, with the
    // bitmap's background made transparent.
    static void loadPixmap(QPixmap *pixmap, const QString &path);
    // The icon of a pin of class `pinClass`; null for class 0, whose pins
    // show their component's icon.
    QIcon getPixmapForPinClass(int pinClass) const;

    // Selection. selectedItems() lists every selected item once, category by
    // category in display order, each item before its descendants. It hides
    // QTreeWidget::selectedItems(), which a QTreeWidget pointer still reaches
    // and lists the items in the selection model's order.
    QList<KQDesignViewTreeItem *> selectedItems();
    void setSelected(KQDesignViewTreeItem *item, bool on);

    bool isENetRootSelected() const;
    bool isNetRootSelected() const;
    bool isPowerNetRootSelected() const;
    bool isComponentRootSelected() const;
    bool isBusRootSelected() const;
    bool isDiffPairRootSelected() const;
    bool isRoutingAreaRootSelected() const;
    bool isPlacementAreaRootSelected() const;
    bool isTemplateRootSelected() const;
    bool isAttributeRootSelected() const;
    void setENetRootSelected(bool on);
    void setNetRootSelected(bool on);
    void setPowerNetRootSelected(bool on);
    void setComponentRootSelected(bool on);
    void setBusRootSelected(bool on);
    void setDiffPairRootSelected(bool on);
    void setRoutingAreaRootSelected(bool on);
    void setPlacementAreaRootSelected(bool on);
    void setTemplateRootSelected(bool on);
    void setAttributeRootSelected(bool on);

    KQDesignViewTreeItem *getAttributeRoot() const;
    KQDesignViewTreeItem *getComponentRoot() const;

    void start_batch();
    void end_batch();
    bool getBatch() const;

    // A component whose pins are all selected becomes selected itself, its
    // pins deselected; the same for electrical nets and their nets.
    void rationaliseComponents();
    void rationaliseENets();

    // Wildcard selection. op: 0 select, 1 deselect, 2 toggle. kind: 0 all
    // objects, 1 electrical nets, 2 nets (also power nets), 3 components,
    // 4 differential pairs, 5 busses, 6 routing and placement areas,
    // 7 templates. The pattern is an exact name (any case), a numeric range
    // such as R[1-10], or a wildcard with *, ? and [...]; one batch.
    void selectItems(const QString &pattern, int op, int kind);
    // By names (any case), outside batch mode.
    void selectItems(const QStringList &names, int op, int kind);

    // Name lists, in the tree's order.
    QStringList getListOfAllComponents() const;
    QStringList getListOfAllPowerNets() const;
    QStringList getListOfAllNets() const;

    // Selected objects, in the order of selectedItems().
    QStringList getListOfSelectedBusses();
    QStringList getListOfSelectedDiffPairs();
    QStringList getListOfSelectedPowerNets();
    QStringList getListOfSelectedRoutingAreas();
    QStringList getListOfSelectedPlacementAreas();
    QStringList getListOfSelectedTemplates();
    // The nets inside the selected electrical nets, each name once.
    QStringList getListOfSelectedENets();
    // The selected nets, inside electrical nets or under "Nets"; with
    // `withENetNets` also the nets of each selected electrical net. Each
    // name once.
    QStringList getListOfSelectedNets(bool withENetNets);
    QList<KQDesignViewTreeItem *> getListOfSelectedComponentItems(bool withPinOwners);
    QStringList getListOfSelectedComponents(bool withPinOwners);
    // Selected pins by component name.
    QMap<QString, QStringList> getListOfSelectedComponentPins();
    QList<KQDesignViewTreeItem *> getListOfSelectedAttributeNameItems(bool withValueOwners);
    QStringList getListOfSelectedAttributeNames(bool withValueOwners);
    QMap<QString, QStringList> getListOfSelectedAttributeValues();

Q_SIGNALS:
    // An attribute name was expanded: the host may fill in its values now.
    void attributeNameExpanded(KQDesignViewTreeItem *item);

protected:
    using QTreeWidget::selectionChanged;

private Q_SLOTS:
    void selectionChanged();
    // Connected to itemExpanded / itemCollapsed. (They hide QTreeWidget's
    // expandItem / collapseItem: expand a widget item with setExpanded().)
    void expandItem(QTreeWidgetItem *item);
    void collapseItem(QTreeWidgetItem *item);

private:
    friend class KQDesignViewTreeItem;
    friend class KQDesignViewTreePrivate;

    QList<KQDesignViewTreeItem *> getItemsFromWildcard(const QString &pattern, int kind);
    QList<KQDesignViewTreeItem *> getItemsFromList(const QStringList &names, int kind);
    QList<KQDesignViewTreeItem *> getListOfItemsToCheck(int kind) const;

    std::unique_ptr<KQDesignViewTreePrivate> d;
};
