// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtree.h"

#include "app/kqapplication.h"
#include "designtree/kqdesignviewtree_p.h"
#include "designtree/kqdesignviewtreechildlist_p.h"
#include "text/kqnaturalorder.h"

#include <QPixmap>
#include <QTreeWidgetItem>

using namespace KQDesignTree;

namespace KQDesignTree {

// One row per Category, in enum order. The text is only marked here and translated in ensureRoot;
// rootIcon and childType give the root's icon and the type of its direct children. The order
// matters: ensureRoot places a new root after the nearest earlier root that already exists.
const CategoryInfo categories[CategoryCount] = {
    { QT_TRANSLATE_NOOP("global", "Electrical Nets"), IconENetFolder, designview_enet, IconENet },
    { QT_TRANSLATE_NOOP("global", "Nets"), IconNetFolder, designview_net, IconNet },
    { QT_TRANSLATE_NOOP("global", "Busses"), IconBusFolder, designview_bus, IconBus },
    { QT_TRANSLATE_NOOP("global", "Differential Pairs"), IconDiffPairFolder, designview_diffpair, IconDiffPair },
    { QT_TRANSLATE_NOOP("global", "Power Nets"), IconPowerFolder, designview_powernet, IconPower },
    { QT_TRANSLATE_NOOP("global", "Components"), IconComponentFolder, designview_component, IconComponent },
    { QT_TRANSLATE_NOOP("global", "Routing Areas"), IconAreaFolder, designview_routingarea, IconCurrentVersion },
    { QT_TRANSLATE_NOOP("global", "Placement Areas"), IconAreaFolder, designview_placementarea, IconCurrentVersion },
    { QT_TRANSLATE_NOOP("global", "Templates"), IconTemplateFolder, designview_template, IconCurrentVersion },
    { QT_TRANSLATE_NOOP("global", "Attributes"), IconAttributeFolder, designview_attributename, IconAttributeValues },
};

// Indexed by Icon value. loadIcons reads entry i for icon i, so these file names must stay in the
// enum's order.
const char *const iconFiles[IconCount] = {
    "enet_folder.bmp",
    "tree_enet.bmp",
    "tree_enet_2.bmp",
    "pnet_folder.bmp",
    "tree_net.bmp",
    "bus_folder.bmp",
    "bus_16.bmp",
    "diff_pair_folder.bmp",
    "tree_diff_pair.bmp",
    "power_folder.bmp",
    "tree_power.bmp",
    "comp_folder.bmp",
    "resistor.bmp",
    "capacitor.bmp",
    "inductor.bmp",
    "diode.bmp",
    "pin_connector.bmp",
    "tree_comp.bmp",
    "area_folder.bmp",
    "tree_curr_version.bmp",
    "template_folder.bmp",
    "attribute_folder.bmp",
    "attribute_values.bmp",
    "pin_power.bmp",
    "pin_gnd.bmp",
    "pin_driver.bmp",
    "pin_receiver.bmp",
    "pin_bidir.bmp",
    "pin_tri_driver.bmp",
    "pin_unknown.bmp",
    "pin_bidir_out.bmp",
    "pin_tri_high.bmp",
};

// Classes 0 to 4 pick a specific symbol. Any other value, including the 5 that addComponentPin
// passes for a component it has to create, gets the generic component icon.
Icon componentIcon(int componentClass)
{
    switch (componentClass) {
    case 0:
        return IconResistor;
    case 1:
        return IconCapacitor;
    case 2:
        return IconInductor;
    case 3:
        return IconDiode;
    case 4:
        return IconConnector;
    default:
        return IconComponent;
    }
}

// Example: 5 gives the driver icon, while 17 falls through to unknown because it lies between the
// receiver and bidirectional ranges. getPixmapForPinClass handles 0 before this is called.
Icon pinIcon(int pinClass)
{
    if (pinClass == 1)
        return IconPinPower;
    if (pinClass == 2)
        return IconPinGround;
    if (pinClass >= 3 && pinClass <= 8)
        return IconPinDriver;
    if (pinClass >= 9 && pinClass <= 16)
        return IconPinReceiver;
    if (pinClass >= 18 && pinClass <= 22)
        return IconPinBidirectional;
    if (pinClass == 23)
        return IconPinTriStateDriver;
    return IconPinUnknown;
}

} // namespace KQDesignTree

KQDesignViewTree::KQDesignViewTree(QWidget *parent)
    : QTreeWidget(parent)
    , d(std::make_unique<KQDesignViewTreePrivate>(this))
{
    // Starts with the single Items column. Expansion and collapse are wired to lazy child creation
    // and expansion tracking, and every icon is loaded into d->icons before any item can ask for
    // one.
    setColumnCount(1);
    setHeaderLabels({ QT_tr("Items") });
    setSelectionMode(QAbstractItemView::MultiSelection);
    // Every row has the same height; with a hundred thousand rows the view
    // must not measure each one to place the last.
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, qOverload<>(&KQDesignViewTree::selectionChanged));
    connect(this, &QTreeWidget::itemExpanded, this, &KQDesignViewTree::expandItem);
    connect(this, &QTreeWidget::itemCollapsed, this, &KQDesignViewTree::collapseItem);
    loadIcons();
}

KQDesignViewTree::~KQDesignViewTree()
{
    // Item objects are deleted through clear while the private part still exists; only then is the
    // selection cache dropped.
    clear();
    d->discardSelectionCache();
}

// Paths are relative to the program directory. A file that fails to load leaves the pixmap null
// and no mask is made; otherwise Qt's heuristic mask makes the background colour transparent.
void KQDesignViewTree::loadPixmap(QPixmap *pixmap, const QString &path)
{
    if (!pixmap)
        return;
    pixmap->load(KQApplication::programsDirectory() + path);
    if (!pixmap->isNull())
        pixmap->setMask(pixmap->createHeuristicMask(false));
}

void KQDesignViewTree::loadIcons()
{
    for (int icon = 0; icon < IconCount; ++icon) {
        QPixmap pixmap;
        loadPixmap(&pixmap, QStringLiteral("/resources/bitmaps/") + QLatin1String(iconFiles[icon]));
        // A missing bitmap yields an empty QIcon instead of an error, so affected items simply
        // show no icon.
        d->icons[icon] = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    }
}

QIcon KQDesignViewTree::getPixmapForPinClass(int pinClass) const
{
    // Class 0 means no icon of its own; addComponentPin then gives such a pin the owning
    // component's icon.
    return pinClass == 0 ? QIcon() : d->icons[pinIcon(pinClass)];
}

void KQDesignViewTree::setCommentField(bool on)
{
    // The header labels are reset together with the column count so that the two always agree.
    setColumnCount(on ? 2 : 1);
    setHeaderLabels(on ? QStringList { QT_tr("Items"), QT_tr("Comment") } : QStringList { QT_tr("Items") });
}

// Only changes the remembered flags. Roots that already exist keep their state; the flags take
// effect when ensureRoot next creates a root.
void KQDesignViewTree::setExpandedDefault(bool on)
{
    for (bool &flag : d->expanded)
        flag = on;
}

// ---- structure ----

KQDesignViewTreeItem *KQDesignViewTreePrivate::findChild(
    const Item *parent, const QString &name, qsizetype *insertAt) const
{
    qsizetype unused = 0;
    // The name is converted once, and callers that want only the match may pass a null insertAt.
    return findChild(parent, KQCompactName(name), insertAt ? insertAt : &unused);
}

// Returns the child of parent named name, or null with *insertAt set to the position that keeps
// the children in natural order. Three shortcuts come before the search: a parent with no
// children, the item last found under this parent, and a name sorting after the last child.
// Example: with children R1, R2 and R10, looking up R11 compares greater than R10, so insertAt
// becomes 3 without a search.
KQDesignViewTreeItem *KQDesignViewTreePrivate::findChild(
    const Item *parent, const KQCompactName &name, qsizetype *insertAt) const
{
    *insertAt = 0;
    if (!parent || !parent->m_children || parent->m_children->count() == 0)
        return nullptr;
    // The cached pointer is checked against this parent and the exact name before it is trusted.
    Item *&last = lastFoundUnder(parent);
    if (last && last->m_parent == parent && last->m_name == name)
        return last;
    const KQDesignViewTreeChildList &children = *parent->m_children;
    QByteArray keyScratch;
    QByteArray scratch;
    const QByteArrayView key = name.eightBit(keyScratch);
    // Names arriving in ascending order go straight to the end.
    if (kqNaturalCompare(children.last()->m_name.eightBit(scratch), key) < 0) {
        *insertAt = children.count();
        return nullptr;
    }
    Item *match = nullptr;
    // The returned index is the insertion point when nothing matches, and otherwise the match's
    // position, which the neighbour scan starts from.
    const qsizetype index = children.search(
        [&](const KQCompactName &entry) { return kqNaturalCompare(key, entry.eightBit(scratch)); }, &match);
    *insertAt = index;
    // Both outcomes are cached; a null match clears the cache entry for this parent.
    if (!match || match->m_name == name)
        return last = match;
    // Different names with the same 8-bit text (characters the codec cannot
    // encode): look among the neighbours of equal key.
    for (qsizetype i = index - 1; i >= 0; --i) {
        Item *entry = children.at(i);
        if (kqNaturalCompare(key, entry->m_name.eightBit(scratch)) != 0)
            break;
        if (entry->m_name == name)
            return last = entry;
    }
    for (qsizetype i = index + 1; i < children.count(); ++i) {
        Item *entry = children.at(i);
        if (kqNaturalCompare(key, entry->m_name.eightBit(scratch)) != 0)
            break;
        if (entry->m_name == name)
            return last = entry;
    }
    // No equal name was found among the equal keys, so *insertAt stays at the search index, inside
    // that run of equal keys.
    return nullptr;
}

// Adding a name that already exists updates its type and icon and returns it, so repeated adds
// create no duplicates. A new item is put at the found index and cached, so a lookup right after
// it hits the cache.
KQDesignViewTreeItem *KQDesignViewTreePrivate::addChild(
    Item *parent, const QString &name, designview_itemType type, const QIcon &icon)
{
    KQCompactName key(name);
    qsizetype index = 0;
    if (Item *existing = findChild(parent, key, &index)) {
        existing->setType(type);
        existing->setIcon(icon);
        return existing;
    }
    Item *created = new Item(parent, index, std::move(key), type, icon);
    lastFoundUnder(parent) = created;
    return created;
}

// Unlike addChild, this leaves an existing child's type and icon unchanged. New children get
// designview_root and no icon, and a null parent yields null.
KQDesignViewTreeItem *KQDesignViewTree::insertItem(KQDesignViewTreeItem *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    KQCompactName key(name);
    qsizetype index = 0;
    if (KQDesignViewTreeItem *existing = d->findChild(parent, key, &index))
        return existing;
    return new KQDesignViewTreeItem(parent, index, std::move(key), designview_root, QIcon());
}

// Removing first keeps each item at most once in the list. Example: with a null or unknown after,
// indexOf gives -1 and the item goes to the front.
void KQDesignViewTree::addTopLevelItem(KQDesignViewTreeItem *item, KQDesignViewTreeItem *after)
{
    d->topLevel.removeAll(item);
    const qsizetype at = after ? d->topLevel.indexOf(after) : -1;
    d->topLevel.insert(at + 1, item);
}

void KQDesignViewTree::removeItem(KQDesignViewTreeItem *item)
{
    // Only drops the top-level entry; the item itself is not deleted.
    d->topLevel.removeAll(item);
}

// Roots are created on first use. A new root goes right after the nearest earlier category that
// exists, so roots appear in category order whatever order they were made in. Example: creating
// Components when only ENets and PowerNets exist places it after PowerNets.
KQDesignViewTreeItem *KQDesignViewTreePrivate::ensureRoot(Category category)
{
    if (roots[category])
        return roots[category];
    Item *after = nullptr;
    for (int earlier = category - 1; earlier >= 0 && !after; --earlier)
        after = roots[earlier];
    Item *root = new Item(q, after);
    root->setType(designview_root);
    root->setText(0, QT_tr(categories[category].text));
    root->setIcon(icons[categories[category].rootIcon]);
    roots[category] = root;
    // The remembered expansion state is applied to a recreated root: its children are made real,
    // and then its widget item is expanded or collapsed to match.
    if (expanded[category])
        root->makeChildrenReal();
    root->item()->setExpanded(expanded[category]);
    return root;
}

KQDesignViewTreeItem *KQDesignViewTreePrivate::addToCategory(Category category, const QString &name, const QIcon &icon)
{
    return addChild(ensureRoot(category), name, categories[category].childType, icon);
}

// Saves whether a category root's widget is expanded, so that a root created later opens the same
// way. Items that are not category roots are ignored. With forget the slot is also cleared,
// because the item is about to be deleted.
void KQDesignViewTreePrivate::processPresetTreeItem(Item *item, bool forget)
{
    for (int category = 0; category < CategoryCount; ++category) {
        if (roots[category] != item)
            continue;
        expanded[category] = item->item() && item->item()->isExpanded();
        if (forget)
            roots[category] = nullptr;
    }
}

// Deletes the item and then every ancestor it leaves childless. Removing the only net of an
// electrical net therefore removes the electrical net too, and so on up to an emptied category
// root. Each deleted root first has its expansion state saved and its slot cleared.
void KQDesignViewTreePrivate::deleteVerticalTree(Item *item)
{
    StructureChange change(this);
    parkSelection();
    Item *parent = item->parent();
    processPresetTreeItem(item, true);
    delete item;
    while (parent && parent->childCount() == 0) {
        Item *grandparent = parent->parent();
        processPresetTreeItem(parent, true);
        delete parent;
        parent = grandparent;
    }
}

void KQDesignViewTreePrivate::removeFromCategory(Category category, const QString &name)
{
    // Does nothing when the category root or the name is missing, since findChild returns null for
    // a null parent.
    if (Item *item = findChild(roots[category], name))
        deleteVerticalTree(item);
}

void KQDesignViewTreePrivate::removeFromParent(Category category, const QString &parent, const QString &name)
{
    // A missing parent makes the inner lookup null, and the outer lookup then returns null as
    // well.
    if (Item *item = findChild(findChild(roots[category], parent), name))
        deleteVerticalTree(item);
}

// The next add to this category recreates the root, using the expansion state saved here.
void KQDesignViewTreePrivate::removeCategory(Category category)
{
    Item *root = roots[category];
    if (!root)
        return;
    StructureChange change(this);
    parkSelection();
    processPresetTreeItem(root, true);
    delete root;
}

QStringList KQDesignViewTreePrivate::childNames(Category category) const
{
    QStringList names;
    // Lists only the root's direct children, in their stored natural order.
    if (const Item *root = roots[category]; root && root->m_children)
        root->m_children->forEach([&names](const Item *child) { names.append(child->text(0)); });
    return names;
}

// Searches depth first from each top-level item. The cost grows with the number of shown items,
// not with the size of the whole tree.
KQDesignViewTreeItem *KQDesignViewTreePrivate::findItemForWidget(QTreeWidgetItem *widgetItem) const
{
    // Only items whose children are shown can have widget descendants.
    const std::function<Item *(Item *)> search = [&](Item *item) -> Item * {
        if (item->m_item == widgetItem)
            return item;
        if (!item->m_childrenReal || !item->m_children)
            return nullptr;
        for (qsizetype i = 0; i < item->m_children->count(); ++i) {
            if (Item *found = search(item->m_children->at(i)))
                return found;
        }
        return nullptr;
    };
    for (Item *root : topLevel) {
        if (Item *found = search(root))
            return found;
    }
    return nullptr;
}

void KQDesignViewTree::clear()
{
    // d->topLevel and the root slots are cleared before the items are deleted from a copy, so no
    // list still points at items while they are destroyed. Pending work and the selection cache
    // are dropped before the widget is cleared.
    KQDesignViewTreePrivate::StructureChange change(d.get());
    const QList<KQDesignViewTreeItem *> roots = d->topLevel;
    d->topLevel.clear();
    for (KQDesignViewTreeItem *&root : d->roots)
        root = nullptr;
    qDeleteAll(roots);
    d->pendingParents.clear();
    d->topLevelPending = false;
    d->discardSelectionCache();
    QTreeWidget::clear();
}

// Only forgets the root pointers. The items stay in the view and in topLevel, and the next add to
// a category creates a new root.
void KQDesignViewTree::clearBaseItems()
{
    for (KQDesignViewTreeItem *&root : d->roots)
        root = nullptr;
}

void KQDesignViewTree::expandItem(QTreeWidgetItem *widgetItem)
{
    // Widget items that have no tree item are ignored.
    KQDesignViewTreeItem *item = d->findItemForWidget(widgetItem);
    if (!item)
        return;
    // One batch, so the expansion announces the selection once; showing
    // the children selects nothing new (their recorded selections reach the
    // new widget items, and the new rows carry their bold marks).
    start_batch();
    item->makeChildrenReal();
    // Columns are resized only when the comment column is shown.
    if (columnCount() >= 2) {
        resizeColumnToContents(0);
        resizeColumnToContents(1);
    }
    if (item->type() == designview_attributename)
        Q_EMIT attributeNameExpanded(item);
    // Records the new expanded state without forgetting the root.
    d->processPresetTreeItem(item, false);
    end_batch();
}

void KQDesignViewTree::collapseItem(QTreeWidgetItem *widgetItem)
{
    // Records the collapse, so a recreated root starts collapsed.
    if (KQDesignViewTreeItem *item = d->findItemForWidget(widgetItem))
        d->processPresetTreeItem(item, false);
}

// ---- the families ----

KQDesignViewTreeItem *KQDesignViewTree::addENet(const QString &name)
{
    // addChild resets the icon of an existing electrical net to IconENet, so the two-net icon is
    // applied again here whenever it has two or more children.
    KQDesignViewTreeItem *enet = d->addToCategory(ENets, name, d->icons[IconENet]);
    if (enet->childCount() >= 2)
        enet->setIcon(d->icons[IconENet2]);
    return enet;
}

KQDesignViewTreeItem *KQDesignViewTree::addNet(const QString &name)
{
    return d->addToCategory(Nets, name, d->icons[IconNet]);
}

KQDesignViewTreeItem *KQDesignViewTree::addNet(const QString &enet, const QString &net)
{
    // Finds or creates the electrical net, then adds the net under it. The icon changes when the
    // second net arrives.
    KQDesignViewTreeItem *enetItem = d->findChild(d->roots[ENets], enet);
    if (!enetItem)
        enetItem = addENet(enet);
    if (!enetItem)
        return nullptr;
    KQDesignViewTreeItem *netItem = d->addChild(enetItem, net, designview_net, d->icons[IconNet]);
    if (enetItem->childCount() == 2)
        enetItem->setIcon(d->icons[IconENet2]);
    return netItem;
}

KQDesignViewTreeItem *KQDesignViewTree::addPowerNet(const QString &name)
{
    return d->addToCategory(PowerNets, name, d->icons[IconPower]);
}

KQDesignViewTreeItem *KQDesignViewTree::addBus(const QString &name)
{
    return d->addToCategory(Busses, name, d->icons[IconBus]);
}

KQDesignViewTreeItem *KQDesignViewTree::addDiffPair(const QString &name)
{
    return d->addToCategory(DiffPairs, name, d->icons[IconDiffPair]);
}

KQDesignViewTreeItem *KQDesignViewTree::addRoutingArea(const QString &name)
{
    return d->addToCategory(RoutingAreas, name, d->icons[IconCurrentVersion]);
}

KQDesignViewTreeItem *KQDesignViewTree::addPlacementArea(const QString &name)
{
    return d->addToCategory(PlacementAreas, name, d->icons[IconCurrentVersion]);
}

KQDesignViewTreeItem *KQDesignViewTree::addTemplate(const QString &name)
{
    return d->addToCategory(Templates, name, d->icons[IconCurrentVersion]);
}

KQDesignViewTreeItem *KQDesignViewTree::addComponent(const QString &name, int componentClass)
{
    return d->addToCategory(Components, name, d->icons[componentIcon(componentClass)]);
}

KQDesignViewTreeItem *KQDesignViewTree::addComponentPin(
    const QString &component, const QString &pin, int pinClass, KQDesignViewTreeItem *componentItem)
{
    KQDesignViewTreeItem *owner = nullptr;
    // componentItem is only a hint. It is used when it belongs to this tree and carries the
    // component's name, which saves a lookup when many pins of one component arrive in a row;
    // otherwise the component is searched for, and created with the generic class 5 if missing.
    if (componentItem && componentItem->getTree() == this && componentItem->m_name.equals(component))
        owner = componentItem;
    else
        owner = d->findChild(d->roots[Components], component);
    if (!owner)
        owner = addComponent(component, 5);
    // A pin of class 0 takes the owning component's icon.
    const QIcon icon = pinClass == 0 ? owner->icon() : d->icons[pinIcon(pinClass)];
    return d->addChild(owner, pin, designview_pin, icon);
}

KQDesignViewTreeItem *KQDesignViewTree::addAttributeName(const QString &name)
{
    return d->addToCategory(Attributes, name, d->icons[IconAttributeValues]);
}

KQDesignViewTreeItem *KQDesignViewTree::addAttributeValue(
    const QString &name, const QString &value, KQDesignViewTreeItem *nameItem)
{
    KQDesignViewTreeItem *owner = nullptr;
    // Same hint rule as for pins: nameItem is used only when it is in this tree and has the given
    // name. A missing attribute name is created first.
    if (nameItem && nameItem->getTree() == this && nameItem->m_name.equals(name))
        owner = nameItem;
    else
        owner = d->findChild(d->roots[Attributes], name);
    if (!owner)
        owner = addAttributeName(name);
    return d->addChild(owner, value, designview_attributevalue, d->icons[IconAttributeValues]);
}

KQDesignViewTreeItem *KQDesignViewTree::findComponent(const QString &name) const
{
    return d->findChild(d->roots[Components], name);
}

KQDesignViewTreeItem *KQDesignViewTree::findAttributeName(const QString &name) const
{
    return d->findChild(d->roots[Attributes], name);
}

void KQDesignViewTree::removeENet(const QString &name)
{
    d->removeFromCategory(ENets, name);
}
void KQDesignViewTree::removeENets()
{
    d->removeCategory(ENets);
}
void KQDesignViewTree::removeNet(const QString &name)
{
    d->removeFromCategory(Nets, name);
}
void KQDesignViewTree::removeNet(const QString &enet, const QString &net)
{
    // Removes a net from its electrical net; if it was the only one, the electrical net goes too.
    d->removeFromParent(ENets, enet, net);
}
void KQDesignViewTree::removeNets()
{
    d->removeCategory(Nets);
}
void KQDesignViewTree::removePowerNet(const QString &name)
{
    d->removeFromCategory(PowerNets, name);
}
void KQDesignViewTree::removePowerNets()
{
    d->removeCategory(PowerNets);
}
void KQDesignViewTree::removeBus(const QString &name)
{
    d->removeFromCategory(Busses, name);
}
void KQDesignViewTree::removeBusses()
{
    d->removeCategory(Busses);
}
void KQDesignViewTree::removeDiffPair(const QString &name)
{
    d->removeFromCategory(DiffPairs, name);
}
void KQDesignViewTree::removeDiffPairs()
{
    d->removeCategory(DiffPairs);
}
void KQDesignViewTree::removeComponent(const QString &name)
{
    d->removeFromCategory(Components, name);
}
void KQDesignViewTree::removeComponents()
{
    d->removeCategory(Components);
}
void KQDesignViewTree::removeRoutingArea(const QString &name)
{
    d->removeFromCategory(RoutingAreas, name);
}
void KQDesignViewTree::removeRoutingAreas()
{
    d->removeCategory(RoutingAreas);
}
void KQDesignViewTree::removePlacementArea(const QString &name)
{
    d->removeFromCategory(PlacementAreas, name);
}
void KQDesignViewTree::removePlacementAreas()
{
    d->removeCategory(PlacementAreas);
}
void KQDesignViewTree::removeTemplate(const QString &name)
{
    d->removeFromCategory(Templates, name);
}
void KQDesignViewTree::removeTemplates()
{
    d->removeCategory(Templates);
}
void KQDesignViewTree::removeAttributeName(const QString &name)
{
    d->removeFromCategory(Attributes, name);
}
void KQDesignViewTree::removeAttributes()
{
    d->removeCategory(Attributes);
}

void KQDesignViewTree::removeComponentPin(const QString &component, const QString &pin)
{
    // Removing the last pin also removes the component, and the Components root if that leaves it
    // empty.
    d->removeFromParent(Components, component, pin);
}

void KQDesignViewTree::removeAttributeValue(const QString &name, const QString &value)
{
    d->removeFromParent(Attributes, name, value);
}

QStringList KQDesignViewTree::getListOfAllComponents() const
{
    return d->childNames(Components);
}

QStringList KQDesignViewTree::getListOfAllPowerNets() const
{
    return d->childNames(PowerNets);
}

QStringList KQDesignViewTree::getListOfAllNets() const
{
    QStringList names;
    // Nets under electrical nets come first, grouped by electrical net, followed by the nets of
    // the Nets category.
    if (const KQDesignViewTreeItem *root = d->roots[ENets]; root && root->m_children) {
        root->m_children->forEach([&names](const KQDesignViewTreeItem *enet) {
            if (enet->m_children)
                enet->m_children->forEach([&names](const KQDesignViewTreeItem *net) { names.append(net->text(0)); });
        });
    }
    return names + d->childNames(Nets);
}

KQDesignViewTreeItem *KQDesignViewTree::getAttributeRoot() const
{
    // Null before the first attribute is added and after the category is removed or the roots are
    // forgotten.
    return d->roots[Attributes];
}

KQDesignViewTreeItem *KQDesignViewTree::getComponentRoot() const
{
    return d->roots[Components];
}
