// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtree.h"
#include "text/kqnaturalorder.h"

#include "designtreebitmaps.h"
#include "kqtestmain.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// Collects the first-column text of each top-level item in widget order, which gives the names of
// the categories shown.
QStringList topLevelTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

// Returns an empty list for a null item, because the loop condition tests the item before counting
// its children.
QStringList childNames(const KQDesignViewTreeItem *item)
{
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i)
        names.append(item->child(i)->text(0));
    return names;
}

QStringList names(const QList<KQDesignViewTreeItem *> &items)
{
    QStringList result;
    for (const KQDesignViewTreeItem *item : items)
        result.append(item->text(0));
    return result;
}

// What the widget itself has selected, independent of the tree's bookkeeping.
QStringList widgetSelection(QTreeWidget *tree)
{
    QStringList texts;
    // Calls QTreeWidget::selectedItems directly, so the result is what the widget itself marks and
    // not the tree's own list. Sorting makes the comparisons ignore row order.
    for (const QTreeWidgetItem *item : tree->QTreeWidget::selectedItems())
        texts.append(item->text(0));
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

class tst_KQDesignViewTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void componentsInNaturalOrder();
    void leadingZerosAndReadding();
    void shuffledNamesStaySorted();
    void categoryPlacement_data();
    void categoryPlacement();
    void categoryIcons();
    void electricalNetIconSwitch();
    void componentIcons_data();
    void componentIcons();
    void pinIcons_data();
    void pinIcons();
    void cascadeRemoval();
    void twoLevelRemoval();
    void pluralRemoval();
    void rationaliseComponents();
    void rationaliseENets();
    void expandedStateRemembered();
    void expandedDefault();
    void attributeNameExpanded();
    void expandingShowsRecordedSelection_data();
    void expandingShowsRecordedSelection();
    void hostSelectsWhileExpandingIsAnnounced();
    void batchEmitsOnce();
    void unbalancedEndBatchIsIgnored();
    void batchedSelectionReachesWidget();
    void batchedRemovalKeepsOtherSelections();
    void userClickUpdatesSelectionAndBold();
    void selectionNeverNamesDestroyedItems();
    void clearSelectionClearsEverything();
    void selectedBussesNeedTheCategory();
    void selectedNets_data();
    void selectedNets();
    void selectedComponentsAndPins();
    void selectedAttributes();
    void allNamesLists();
    void insertItemAndFinders();
    void rootSelection();
    void commentField();
    void clearKeepsExpandedStates();

private:
    // init makes the bitmaps before the tree, so tav_programs already points at them for
    // everything the tree does; cleanup deletes them in the reverse order.
    DesignTreeBitmaps *m_bitmaps = nullptr;
    KQDesignViewTree *m_tree = nullptr;
};

void tst_KQDesignViewTree::init()
{
    m_bitmaps = new DesignTreeBitmaps;
    QVERIFY(m_bitmaps->isValid());
    m_tree = new KQDesignViewTree;
    m_tree->resize(300, 400);
}

void tst_KQDesignViewTree::cleanup()
{
    delete m_tree;
    m_tree = nullptr;
    delete m_bitmaps;
    m_bitmaps = nullptr;
}

void tst_KQDesignViewTree::componentsInNaturalOrder()
{
    // Adding the names in reverse shows that the list is kept in natural order, with R9 before
    // R10.
    for (const char *name : { "R10", "R9", "R1" })
        m_tree->addComponent(name, 0);
    QCOMPARE(m_tree->getListOfAllComponents(), QStringList({ "R1", "R9", "R10" }));
    for (int i = 0; i < 3; ++i) {
        const KQDesignViewTreeItem *component = m_tree->getComponentRoot()->child(i);
        QCOMPARE(component->type(), designview_component);
        QCOMPARE(DesignTreeBitmaps::fileOf(component->icon()), QStringLiteral("resistor.bmp"));
    }
    // Adding a component creates only the Components category.
    QCOMPARE(topLevelTexts(m_tree), QStringList { "Components" });
}

void tst_KQDesignViewTree::leadingZerosAndReadding()
{
    KQDesignViewTreeItem *r1 = m_tree->addComponent("R1", 0);
    // R01 and R1 are distinct components, and R01 sorts first.
    KQDesignViewTreeItem *r01 = m_tree->addComponent("R01", 0);
    QVERIFY(r1 != r01);
    QCOMPARE(m_tree->getListOfAllComponents(), QStringList({ "R01", "R1" }));
    // Adding a name that exists returns the existing item and adds no row.
    QCOMPARE(m_tree->addComponent("R1", 0), r1);
    QCOMPARE(m_tree->getComponentRoot()->childCount(), 2);
    // Names are compared exactly: another case is another component.
    QVERIFY(m_tree->addComponent("r1", 0) != r1);
    QCOMPARE(m_tree->getListOfAllComponents(), QStringList({ "R01", "R1", "r1" }));
}

// Many names in random order, with removals, also while the category is
// shown: the order, lookups and the widget rows must all agree.
void tst_KQDesignViewTree::shuffledNamesStaySorted()
{
    // 3000 U names and 3000 C names, 6000 components in all.
    QStringList all;
    for (int i = 1; i <= 3000; ++i)
        all << QStringLiteral("U%1").arg(i) << QStringLiteral("C%1").arg(i);
    QStringList shuffled = all;
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    for (const QString &name : shuffled)
        m_tree->addComponent(name, 5);
    // kqNaturalLessThan is the order the tree keeps, so the expected list is sorted with it.
    std::sort(all.begin(), all.end(), kqNaturalLessThan);
    QCOMPARE(m_tree->getListOfAllComponents(), all);
    for (const QString &name : std::as_const(all))
        QVERIFY2(m_tree->findComponent(name) && m_tree->findComponent(name)->text(0) == name, qPrintable(name));

    KQDesignViewTreeItem *root = m_tree->getComponentRoot();
    // The category is expanded before the removals, so the widget's rows must follow every change.
    root->item()->setExpanded(true);
    // Removes every third shuffled name, 2000 in all; the first of them, shuffled.at(0), is
    // checked as gone at the end.
    for (int i = 0; i < shuffled.size(); i += 3) {
        m_tree->removeComponent(shuffled.at(i));
        all.removeOne(shuffled.at(i));
    }
    // Adds R500 down to R1 while the category is shown. The expected list gets them in ascending
    // order, and sorting makes the two orders agree.
    for (int i = 0; i < 500; ++i)
        m_tree->addComponent(QStringLiteral("R%1").arg(500 - i), 5);
    for (int i = 0; i < 500; ++i)
        all.append(QStringLiteral("R%1").arg(i + 1));
    std::sort(all.begin(), all.end(), kqNaturalLessThan);
    QCOMPARE(m_tree->getListOfAllComponents(), all);
    QStringList shown;
    // The widget's rows under the expanded category must match the model's order exactly.
    for (int i = 0; i < root->item()->childCount(); ++i)
        shown.append(root->item()->child(i)->text(0));
    QCOMPARE(shown, all);
    QVERIFY(!m_tree->findComponent(shuffled.at(0)));

    // A rename that keeps the order is found under the new name.
    const QString renamed = all.at(all.size() / 2);
    m_tree->findComponent(renamed)->setText(0, renamed + "A");
    QVERIFY(m_tree->findComponent(renamed + "A"));
    QVERIFY(!m_tree->findComponent(renamed));
}

// Categories appear in a fixed display order whatever the order of adding. Absent categories leave
// no gap, and a net added under an electrical net creates Electrical Nets but not Nets.
void tst_KQDesignViewTree::categoryPlacement_data()
{
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<QStringList>("roots");

    QTest::newRow("bus before electrical net")
        << QStringList { "bus", "enet" } << QStringList { "Electrical Nets", "Busses" };
    QTest::newRow("reverse display order")
        << QStringList { "attribute", "template", "placement", "routing", "component", "power", "diffpair", "bus",
               "net", "enet" }
        << QStringList { "Electrical Nets", "Nets", "Busses", "Differential Pairs", "Power Nets", "Components",
               "Routing Areas", "Placement Areas", "Templates", "Attributes" };
    QTest::newRow("gaps") << QStringList { "attribute", "net", "component" }
                          << QStringList { "Nets", "Components", "Attributes" };
    QTest::newRow("net inside electrical net")
        << QStringList { "power", "enetnet" } << QStringList { "Electrical Nets", "Power Nets" };
}

void tst_KQDesignViewTree::categoryPlacement()
{
    QFETCH(QStringList, adds);
    QFETCH(QStringList, roots);
    for (const QString &add : std::as_const(adds)) {
        if (add == "enet")
            m_tree->addENet("E1");
        else if (add == "enetnet")
            m_tree->addNet("E1", "N1");
        else if (add == "net")
            m_tree->addNet("N1");
        else if (add == "bus")
            m_tree->addBus("B1");
        else if (add == "diffpair")
            m_tree->addDiffPair("D1");
        else if (add == "power")
            m_tree->addPowerNet("GND");
        else if (add == "component")
            m_tree->addComponent("U1", 5);
        else if (add == "routing")
            m_tree->addRoutingArea("RA");
        else if (add == "placement")
            m_tree->addPlacementArea("PA");
        else if (add == "template")
            m_tree->addTemplate("T1");
        else if (add == "attribute")
            m_tree->addAttributeName("Height");
    }
    QCOMPARE(topLevelTexts(m_tree), roots);
}

void tst_KQDesignViewTree::categoryIcons()
{
    // Each case holds the item added, its expected type, its icon file and the icon file of its
    // parent.
    struct Case
    {
        KQDesignViewTreeItem *child;
        designview_itemType type;
        const char *childIcon;
        const char *rootIcon;
    };
    const Case cases[] = {
        { m_tree->addENet("E1"), designview_enet, "tree_enet.bmp", "enet_folder.bmp" },
        { m_tree->addNet("N1"), designview_net, "tree_net.bmp", "pnet_folder.bmp" },
        { m_tree->addBus("B1"), designview_bus, "bus_16.bmp", "bus_folder.bmp" },
        { m_tree->addDiffPair("D1"), designview_diffpair, "tree_diff_pair.bmp", "diff_pair_folder.bmp" },
        { m_tree->addPowerNet("GND"), designview_powernet, "tree_power.bmp", "power_folder.bmp" },
        { m_tree->addComponent("U1", 9), designview_component, "tree_comp.bmp", "comp_folder.bmp" },
        { m_tree->addRoutingArea("RA"), designview_routingarea, "tree_curr_version.bmp", "area_folder.bmp" },
        { m_tree->addPlacementArea("PA"), designview_placementarea, "tree_curr_version.bmp", "area_folder.bmp" },
        { m_tree->addTemplate("T1"), designview_template, "tree_curr_version.bmp", "template_folder.bmp" },
        { m_tree->addAttributeName("Height"), designview_attributename, "attribute_values.bmp",
            "attribute_folder.bmp" },
        { m_tree->addAttributeValue("Height", "5mm"), designview_attributevalue, "attribute_values.bmp",
            "attribute_values.bmp" },
    };
    for (const Case &c : cases) {
        QCOMPARE(c.child->type(), c.type);
        QCOMPARE(DesignTreeBitmaps::fileOf(c.child->icon()), QString::fromLatin1(c.childIcon));
        QCOMPARE(DesignTreeBitmaps::fileOf(c.child->parent()->icon()), QString::fromLatin1(c.rootIcon));
        // A parent with no parent of its own is a category root, which has type designview_root;
        // an attribute value's parent is an attribute name, so that check is skipped for it.
        if (!c.child->parent()->parent())
            QCOMPARE(c.child->parent()->type(), designview_root);
    }
    // The root's widget item shows the icon too, with the background masked.
    QCOMPARE(DesignTreeBitmaps::fileOf(m_tree->topLevelItem(0)->icon(0)), QStringLiteral("enet_folder.bmp"));
}

void tst_KQDesignViewTree::electricalNetIconSwitch()
{
    // Adding a net under a named electrical net creates E1 in Electrical Nets and N1 inside it.
    KQDesignViewTreeItem *n1 = m_tree->addNet("E1", "N1");
    QCOMPARE(topLevelTexts(m_tree), QStringList { "Electrical Nets" });
    KQDesignViewTreeItem *e1 = n1->parent();
    QCOMPARE(e1->text(0), QStringLiteral("E1"));
    QCOMPARE(e1->type(), designview_enet);
    QCOMPARE(n1->type(), designview_net);
    QCOMPARE(DesignTreeBitmaps::fileOf(e1->icon()), QStringLiteral("tree_enet.bmp"));
    QCOMPARE(DesignTreeBitmaps::fileOf(n1->icon()), QStringLiteral("tree_net.bmp"));

    // A second net switches E1 to the two-net icon.
    m_tree->addNet("E1", "N2");
    QCOMPARE(DesignTreeBitmaps::fileOf(e1->icon()), QStringLiteral("tree_enet_2.bmp"));
    QCOMPARE(childNames(e1), QStringList({ "N1", "N2" }));

    // Re-adding the electrical net keeps the icon for two or more nets.
    QCOMPARE(m_tree->addENet("E1"), e1);
    QCOMPARE(DesignTreeBitmaps::fileOf(e1->icon()), QStringLiteral("tree_enet_2.bmp"));

    // The icon reaches the widget once the electrical net is shown.
    m_tree->topLevelItem(0)->setExpanded(true);
    QCOMPARE(DesignTreeBitmaps::fileOf(e1->item()->icon(0)), QStringLiteral("tree_enet_2.bmp"));
}

// Classes 0 to 4 each have their own icon; the other values tested, 5 and -1, get the generic
// component icon.
void tst_KQDesignViewTree::componentIcons_data()
{
    QTest::addColumn<int>("componentClass");
    QTest::addColumn<QString>("icon");
    QTest::newRow("resistor") << 0 << "resistor.bmp";
    QTest::newRow("capacitor") << 1 << "capacitor.bmp";
    QTest::newRow("inductor") << 2 << "inductor.bmp";
    QTest::newRow("diode") << 3 << "diode.bmp";
    QTest::newRow("connector") << 4 << "pin_connector.bmp";
    QTest::newRow("other") << 5 << "tree_comp.bmp";
    QTest::newRow("negative") << -1 << "tree_comp.bmp";
}

void tst_KQDesignViewTree::componentIcons()
{
    QFETCH(int, componentClass);
    QFETCH(QString, icon);
    KQDesignViewTreeItem *component = m_tree->addComponent("X1", componentClass);
    QCOMPARE(DesignTreeBitmaps::fileOf(component->icon()), icon);
    // Re-adding replaces the icon, also on a shown item.
    m_tree->getComponentRoot()->item()->setExpanded(true);
    // Re-adds with class 1 (capacitor), or with class 3 (diode) when the row already uses 1, so
    // the icon always changes.
    QCOMPARE(m_tree->addComponent("X1", componentClass == 1 ? 3 : 1), component);
    const QString replaced = componentClass == 1 ? "diode.bmp" : "capacitor.bmp";
    QCOMPARE(DesignTreeBitmaps::fileOf(component->icon()), replaced);
    QCOMPARE(DesignTreeBitmaps::fileOf(component->item()->icon(0)), replaced);
}

// The rows sit on the edges of each range: 3 and 8 give driver, 9 and 16 give receiver, 18 and 22
// give bidirectional. 0 uses the component's icon; 17, 24 and -3 give unknown.
void tst_KQDesignViewTree::pinIcons_data()
{
    QTest::addColumn<int>("pinClass");
    QTest::addColumn<QString>("icon");
    QTest::newRow("0: the component's") << 0 << "tree_comp.bmp";
    QTest::newRow("1 power") << 1 << "pin_power.bmp";
    QTest::newRow("2 ground") << 2 << "pin_gnd.bmp";
    QTest::newRow("3 driver") << 3 << "pin_driver.bmp";
    QTest::newRow("8 driver") << 8 << "pin_driver.bmp";
    QTest::newRow("9 receiver") << 9 << "pin_receiver.bmp";
    QTest::newRow("12 receiver") << 12 << "pin_receiver.bmp";
    QTest::newRow("16 receiver") << 16 << "pin_receiver.bmp";
    QTest::newRow("17 unknown") << 17 << "pin_unknown.bmp";
    QTest::newRow("18 bidirectional") << 18 << "pin_bidir.bmp";
    QTest::newRow("22 bidirectional") << 22 << "pin_bidir.bmp";
    QTest::newRow("23 tri-state driver") << 23 << "pin_tri_driver.bmp";
    QTest::newRow("24 unknown") << 24 << "pin_unknown.bmp";
    QTest::newRow("negative unknown") << -3 << "pin_unknown.bmp";
}

void tst_KQDesignViewTree::pinIcons()
{
    QFETCH(int, pinClass);
    QFETCH(QString, icon);
    // No U7 yet and no component item: the component is created as a plain one.
    KQDesignViewTreeItem *pin = m_tree->addComponentPin("U7", "3", pinClass, nullptr);
    QCOMPARE(pin->type(), designview_pin);
    QCOMPARE(pin->text(0), QStringLiteral("3"));
    QCOMPARE(pin->parent(), m_tree->findComponent("U7"));
    QCOMPARE(DesignTreeBitmaps::fileOf(pin->parent()->icon()), QStringLiteral("tree_comp.bmp"));
    QCOMPARE(DesignTreeBitmaps::fileOf(pin->icon()), icon);
}

// Removing a component's only pin removes the component too, and removing the last component
// removes the Components category.
void tst_KQDesignViewTree::cascadeRemoval()
{
    m_tree->addComponentPin("U7", "3", 0);
    m_tree->addBus("B1");
    m_tree->removeComponentPin("U7", "3");
    QVERIFY(!m_tree->findComponent("U7"));
    QVERIFY(!m_tree->getComponentRoot());
    QCOMPARE(topLevelTexts(m_tree), QStringList { "Busses" });

    // The cascade applies even to a component added on its own with addComponent: U7 goes with its
    // pin.
    KQDesignViewTreeItem *u7 = m_tree->addComponent("U7", 5);
    m_tree->addComponentPin("U7", "3", 0, u7);
    m_tree->addComponentPin("U8", "1", 0);
    m_tree->removeComponentPin("U7", "3");
    QCOMPARE(m_tree->getListOfAllComponents(), QStringList { "U8" });

    // Names that are absent change nothing.
    m_tree->removeComponentPin("U8", "2");
    m_tree->removeComponentPin("U9", "1");
    m_tree->removeBus("B2");
    QCOMPARE(topLevelTexts(m_tree), QStringList({ "Busses", "Components" }));

    // Emptying both categories leaves no top-level item and an empty selection.
    m_tree->removeComponent("U8");
    m_tree->removeBus("B1");
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    QVERIFY(m_tree->selectedItems().isEmpty());
}

// Removing E2's only net removes E2. E1 keeps N2, so Electrical Nets stays. Removing Height's last
// value removes Height and then the Attributes category.
void tst_KQDesignViewTree::twoLevelRemoval()
{
    m_tree->addNet("E1", "N1");
    m_tree->addNet("E1", "N2");
    m_tree->addNet("E2", "N3");
    m_tree->addAttributeValue("Height", "5mm");
    m_tree->addAttributeValue("Height", "6mm");

    m_tree->removeNet("E1", "N1");
    QCOMPARE(m_tree->getListOfAllNets(), QStringList({ "N2", "N3" }));
    m_tree->removeNet("E2", "N3");
    QCOMPARE(m_tree->getListOfAllNets(), QStringList { "N2" });
    m_tree->removeAttributeValue("Height", "5mm");
    QCOMPARE(childNames(m_tree->findAttributeName("Height")), QStringList { "6mm" });
    m_tree->removeAttributeValue("Height", "6mm");
    QVERIFY(!m_tree->getAttributeRoot());
    QCOMPARE(topLevelTexts(m_tree), QStringList { "Electrical Nets" });
}

void tst_KQDesignViewTree::pluralRemoval()
{
    m_tree->addNet("E1", "N1");
    m_tree->addNet("N2");
    m_tree->addPowerNet("GND");
    m_tree->addBus("B1");
    // removeNets clears only the Nets category; N1 inside E1 survives.
    m_tree->removeNets();
    QCOMPARE(topLevelTexts(m_tree), QStringList({ "Electrical Nets", "Busses", "Power Nets" }));
    QCOMPARE(m_tree->getListOfAllNets(), QStringList { "N1" });
    m_tree->removeBusses();
    m_tree->removePowerNets();
    m_tree->removeENets();
    m_tree->removeComponents(); // absent: nothing happens
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    // A removed category comes back when something is added to it again.
    m_tree->addBus("B2");
    QCOMPARE(topLevelTexts(m_tree), QStringList { "Busses" });
}

// When every pin of a component is selected, the component is selected instead and its pins are
// deselected. U8, with only one of its two pins selected, keeps that pin. U9, which has no pins,
// stays unselected. The change is announced once.
void tst_KQDesignViewTree::rationaliseComponents()
{
    KQDesignViewTreeItem *u7 = m_tree->addComponent("U7", 5);
    QList<KQDesignViewTreeItem *> pins;
    for (const char *pin : { "1", "2", "3" })
        pins << m_tree->addComponentPin("U7", pin, 0, u7);
    m_tree->addComponentPin("U8", "1", 0)->setSelected(true);
    m_tree->addComponentPin("U8", "2", 0);
    KQDesignViewTreeItem *bare = m_tree->addComponent("U9", 5);
    for (KQDesignViewTreeItem *pin : pins)
        pin->setSelected(true);

    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->rationaliseComponents();
    QCOMPARE(spy.count(), 1);
    QVERIFY(u7->isSelected());
    for (KQDesignViewTreeItem *pin : pins)
        QVERIFY(!pin->isSelected());
    QVERIFY(!bare->isSelected());
    QCOMPARE(m_tree->getListOfSelectedComponents(false), QStringList { "U7" });
    QCOMPARE(m_tree->getListOfSelectedComponentPins().value("U8"), QStringList { "1" });
}

void tst_KQDesignViewTree::rationaliseENets()
{
    m_tree->addNet("E1", "N1")->setSelected(true);
    m_tree->addNet("E1", "N2")->setSelected(true);
    m_tree->addNet("E2", "N3")->setSelected(true);
    m_tree->addNet("E2", "N4");
    // Shown items take part the same way.
    m_tree->topLevelItem(0)->setExpanded(true);
    m_tree->addENet("E1")->item()->setExpanded(true);
    // Before rationalising, only N1 and N2 are shown selected; N3 is selected but E2 is collapsed,
    // so it has no widget row.
    QCOMPARE(widgetSelection(m_tree), QStringList({ "N1", "N2" }));
    m_tree->rationaliseENets();
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "E1", "N3" }));
    // E1 replaces its two nets. N3 stays selected in the model but is not shown.
    QCOMPARE(widgetSelection(m_tree), QStringList { "E1" });
}

// Each category's expanded state outlives the category: it comes back the way it was when removed.
void tst_KQDesignViewTree::expandedStateRemembered()
{
    m_tree->addComponent("U1", 5);
    QVERIFY(!m_tree->getComponentRoot()->item()->isExpanded());
    m_tree->getComponentRoot()->item()->setExpanded(true);
    m_tree->removeComponent("U1");
    QVERIFY(!m_tree->getComponentRoot());

    KQDesignViewTreeItem *u2 = m_tree->addComponent("U2", 5);
    QVERIFY(m_tree->getComponentRoot()->item()->isExpanded());
    // A child gets a widget item only once its category is expanded.
    QVERIFY(u2->item());

    // Collapsed before it goes: it comes back collapsed.
    m_tree->getComponentRoot()->item()->setExpanded(false);
    m_tree->removeComponents();
    KQDesignViewTreeItem *u3 = m_tree->addComponent("U3", 5);
    QVERIFY(!m_tree->getComponentRoot()->item()->isExpanded());
    QVERIFY(!u3->item());
}

void tst_KQDesignViewTree::expandedDefault()
{
    // With the default set, new categories start expanded.
    m_tree->setExpandedDefault(true);
    KQDesignViewTreeItem *bus = m_tree->addBus("B1");
    KQDesignViewTreeItem *pin = m_tree->addComponentPin("U1", "1", 0);
    QVERIFY(m_tree->topLevelItem(0)->isExpanded());
    QVERIFY(bus->item());
    QVERIFY(pin->parent()->item());
    // Only the category opens; the component still waits for its expansion.
    QVERIFY(!pin->item());
    // A component that has not been expanded holds a "<Dummy Item>" placeholder row instead of its
    // pins.
    QCOMPARE(pin->parent()->item()->child(0)->text(0), QStringLiteral("<Dummy Item>"));
}

// attributeNameExpanded fires only for attribute names, not for categories or components. It
// carries the expanded item, and that item's values then get widget items.
void tst_KQDesignViewTree::attributeNameExpanded()
{
    QSignalSpy spy(m_tree, &KQDesignViewTree::attributeNameExpanded);
    KQDesignViewTreeItem *height = m_tree->addAttributeValue("Height", "5mm")->parent();
    KQDesignViewTreeItem *u1 = m_tree->addComponentPin("U1", "1", 0)->parent();
    m_tree->getAttributeRoot()->item()->setExpanded(true);
    m_tree->getComponentRoot()->item()->setExpanded(true);
    u1->item()->setExpanded(true);
    QCOMPARE(spy.count(), 0);

    height->item()->setExpanded(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<KQDesignViewTreeItem *>(), height);
    QVERIFY(height->child(0)->item());
}

void tst_KQDesignViewTree::expandingShowsRecordedSelection_data()
{
    QTest::addColumn<QString>("component"); // holds the selection, or none
    QTest::addColumn<bool>("pin"); // its pin is selected rather than itself
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("nothing selected") << QString() << false << false;
    QTest::newRow("component, in a batch") << "U2" << false << true;
    QTest::newRow("pin, in a batch") << "U2" << true << true;
    // Without a batch nothing walks the tree afterwards: the marks lag
    // until the expansion.
    QTest::newRow("component, on the item alone") << "U2" << false << false;
    QTest::newRow("pin, on the item alone") << "U2" << true << false;
}

void tst_KQDesignViewTree::expandingShowsRecordedSelection()
{
    QFETCH(QString, component);
    QFETCH(bool, pin);
    QFETCH(bool, inBatch);
    // Three components, each with pin 1, and nothing expanded.
    for (const char *name : { "U1", "U2", "U3" })
        m_tree->addComponentPin(name, "1", 0);
    KQDesignViewTreeItem *root = m_tree->getComponentRoot();
    if (!component.isEmpty()) {
        if (inBatch)
            m_tree->start_batch();
        KQDesignViewTreeItem *owner = m_tree->findComponent(component);
        (pin ? owner->child(0) : owner)->setSelected(true);
        if (inBatch)
            m_tree->end_batch();
    }

    // Expanding runs as one batch: it announces the selection once.
    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    root->item()->setExpanded(true);
    QCOMPARE(spy.count(), 1);
    // Expanding only the category shows the components but not their pins, so a selected pin shows
    // no selection in the widget.
    const QStringList shownSelected = component.isEmpty() || pin ? QStringList() : QStringList { component };
    QCOMPARE(widgetSelection(m_tree), shownSelected);
    const auto boldShown = [](const KQDesignViewTreeItem *item) { return item->item()->font(0).bold(); };
    // The category row is bold when anything under it is selected, and a component is bold when it
    // or its pin is selected.
    QCOMPARE(boldShown(root), !component.isEmpty());
    for (const char *name : { "U1", "U2", "U3" })
        QCOMPARE(boldShown(m_tree->findComponent(name)), component == QLatin1String(name));
    // Every component keeps its placeholder until it is expanded itself.
    for (int row = 0; row < root->item()->childCount(); ++row) {
        QCOMPARE(root->item()->child(row)->childCount(), 1);
        QCOMPARE(root->item()->child(row)->child(0)->text(0), QStringLiteral("<Dummy Item>"));
    }
    QCOMPARE(names(m_tree->selectedItems()),
        component.isEmpty() ? QStringList() : QStringList { pin ? QStringLiteral("1") : component });
}

// A host that selects from its slot while an expansion that changed nothing
// is announced gets its selection counted and marked.
void tst_KQDesignViewTree::hostSelectsWhileExpandingIsAnnounced()
{
    for (const char *name : { "U1", "U2", "U3" })
        m_tree->addComponentPin(name, "1", 0);
    m_tree->clearSelection();
    bool selected = false;
    const QMetaObject::Connection host = connect(m_tree, &QTreeWidget::itemSelectionChanged, m_tree, [&] {
        // std::exchange returns the old flag and sets it, so the host selects U2 only on the first
        // announcement and not on any it sets off itself.
        if (!std::exchange(selected, true))
            m_tree->findComponent("U2")->setSelected(true);
    });
    KQDesignViewTreeItem *root = m_tree->getComponentRoot();
    root->item()->setExpanded(true);
    disconnect(host);
    QVERIFY(selected);
    // The marks first: asking for the list would compute them afresh.
    QVERIFY(root->item()->font(0).bold());
    QVERIFY(m_tree->findComponent("U2")->item()->font(0).bold());
    QVERIFY(!m_tree->findComponent("U1")->item()->font(0).bold());
    QCOMPARE(names(m_tree->selectedItems()), QStringList { "U2" });
}

// Batches nest: the inner end_batch emits nothing and the outer one emits once. getBatch stays
// true while any batch is open.
void tst_KQDesignViewTree::batchEmitsOnce()
{
    m_tree->addComponent("U1", 5);
    m_tree->addComponent("U2", 5);
    m_tree->getComponentRoot()->item()->setExpanded(true);
    // U3 is not expanded, so its pin has no widget item.
    KQDesignViewTreeItem *hidden = m_tree->addComponentPin("U3", "1", 0);

    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->start_batch();
    m_tree->start_batch();
    QVERIFY(m_tree->getBatch());
    // The tree's setSelected and the item's own setSelected both go into the same batch.
    m_tree->setSelected(m_tree->findComponent("U1"), true);
    m_tree->findComponent("U2")->setSelected(true);
    hidden->setSelected(true);
    m_tree->end_batch();
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_tree->getBatch());
    m_tree->end_batch();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!m_tree->getBatch());
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "U1", "U2", "1" }));
    QCOMPARE(widgetSelection(m_tree), QStringList({ "U1", "U2" }));
    // U3 is marked bold because its hidden pin is selected.
    QVERIFY(m_tree->findComponent("U3")->bold());
}

void tst_KQDesignViewTree::unbalancedEndBatchIsIgnored()
{
    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("end_batch\\(\\) without start_batch\\(\\)"));
    m_tree->end_batch();
    // An unmatched end_batch only warns: it emits nothing.
    QCOMPARE(spy.count(), 0);
    // Batches still work afterwards.
    m_tree->start_batch();
    m_tree->end_batch();
    // Even an empty batch announces the selection once when it ends.
    QCOMPARE(spy.count(), 1);
}

// Selecting many shown items in one batch reaches the widget in one step.
void tst_KQDesignViewTree::batchedSelectionReachesWidget()
{
    m_tree->show();
    // 2500 components are shown once the category is expanded.
    for (int i = 1; i <= 2000; ++i)
        m_tree->addComponent(QStringLiteral("C%1").arg(i), 1);
    for (int i = 1; i <= 500; ++i)
        m_tree->addComponent(QStringLiteral("R%1").arg(i), 0);
    m_tree->getComponentRoot()->item()->setExpanded(true);

    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->start_batch();
    // The odd C numbers from 1 to 1999 give 1000 items; with R8 the total is 1001. R7 is selected
    // and then deselected in the same batch, so it ends up unselected.
    for (int i = 1; i <= 2000; i += 2)
        m_tree->findComponent(QStringLiteral("C%1").arg(i))->setSelected(true);
    m_tree->findComponent("R7")->setSelected(true);
    m_tree->findComponent("R7")->setSelected(false);
    m_tree->findComponent("R8")->setSelected(true);
    m_tree->end_batch();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_tree->QTreeWidget::selectedItems().size(), 1001);
    QCOMPARE(m_tree->selectedItems().size(), 1001);
    QVERIFY(m_tree->findComponent("R8")->item()->isSelected());
    QVERIFY(!m_tree->findComponent("R7")->item()->isSelected());
    QVERIFY(m_tree->findComponent("C1")->bold());
    // The bold mark reaches the font of the widget item, not only the model item.
    QCOMPARE(m_tree->findComponent("C1")->item()->font(0).weight(), QFont::Bold);
    QVERIFY(!m_tree->findComponent("C2")->bold());

    // And back: deselection in one batch.
    m_tree->start_batch();
    for (KQDesignViewTreeItem *item : m_tree->selectedItems())
        item->setSelected(false);
    m_tree->end_batch();
    QCOMPARE(spy.count(), 2);
    QVERIFY(m_tree->QTreeWidget::selectedItems().isEmpty());
    QVERIFY(!m_tree->getComponentRoot()->bold());
}

// Removing shown items in a batch keeps the rest of the selection, shown
// and hidden, and announces the change once.
void tst_KQDesignViewTree::batchedRemovalKeepsOtherSelections()
{
    m_tree->show();
    for (int i = 1; i <= 300; ++i)
        m_tree->addComponentPin(QStringLiteral("U%1").arg(i), "1", 0);
    m_tree->getComponentRoot()->item()->setExpanded(true);
    m_tree->findComponent("U7")->item()->setExpanded(true);
    // The pattern matches 1 + 10 + 100 = 111 components.
    m_tree->selectItems(QStringLiteral("U1*"), 0, 3); // U1, U10-U19, U100-U199
    m_tree->findComponent("U7")->child(0)->setSelected(true);
    m_tree->findComponent("U8")->child(0)->setSelected(true); // not shown
    // Selecting the same pin twice counts it once.
    m_tree->findComponent("U8")->child(0)->setSelected(true);
    // 111 components plus U7's shown pin make 112 widget rows; U8's pin has no row.
    QCOMPARE(m_tree->QTreeWidget::selectedItems().size(), 112);

    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->start_batch();
    // Removes U100 to U150, 51 selected components, through their only pins; U2 was not selected.
    for (int i = 100; i <= 150; ++i)
        m_tree->removeComponentPin(QStringLiteral("U%1").arg(i), "1");
    m_tree->removeComponent("U2");
    // Inside the batch the items still report their state.
    QVERIFY(m_tree->findComponent("U151")->isSelected());
    QVERIFY(!m_tree->findComponent("U3")->isSelected());
    m_tree->end_batch();
    QCOMPARE(spy.count(), 1);

    // The pin of U7 is shown, the one of U8 is not.
    QStringList shown { "U1", "1" };
    for (int i = 10; i <= 19; ++i)
        shown << QStringLiteral("U%1").arg(i);
    for (int i = 151; i <= 199; ++i)
        shown << QStringLiteral("U%1").arg(i);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(widgetSelection(m_tree), shown);
    // 111 - 51 = 60 components remain selected.
    QCOMPARE(m_tree->getListOfSelectedComponents(false).size(), 60);
    QCOMPARE(m_tree->getListOfSelectedComponentPins(),
        (QMap<QString, QStringList> { { "U7", { "1" } }, { "U8", { "1" } } }));
}

void tst_KQDesignViewTree::userClickUpdatesSelectionAndBold()
{
    m_tree->addComponentPin("U1", "1", 0);
    m_tree->addComponentPin("U1", "2", 0);
    m_tree->show();
    // visualItemRect needs the window to be on screen, so the test waits for it to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_tree));
    m_tree->getComponentRoot()->item()->setExpanded(true);
    KQDesignViewTreeItem *u1 = m_tree->findComponent("U1");
    u1->item()->setExpanded(true);
    KQDesignViewTreeItem *pin2 = u1->child(1);

    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    const QRect rect = m_tree->visualItemRect(pin2->item());
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, rect.center());
    // QTRY_COMPARE waits, because the announcement may arrive only after events are processed.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(m_tree->selectedItems(), QList<KQDesignViewTreeItem *> { pin2 });
    QVERIFY(u1->bold());
    QVERIFY(m_tree->getComponentRoot()->bold());
    QCOMPARE(m_tree->getListOfSelectedComponentPins(), (QMap<QString, QStringList> { { "U1", { "2" } } }));

    // A second click toggles it off again.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_COMPARE(spy.count(), 2);
    QVERIFY(m_tree->selectedItems().isEmpty());
    QVERIFY(!u1->bold());
}

// Removing a selected item that has no widget item does not touch the
// widget's selection; the cached list must still not name it.
void tst_KQDesignViewTree::selectionNeverNamesDestroyedItems()
{
    // U1 is not expanded, so its selected pin has no widget item.
    m_tree->addComponentPin("U1", "1", 0)->setSelected(true);
    m_tree->addComponent("U2", 5)->setSelected(true);
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "1", "U2" }));

    m_tree->removeComponentPin("U1", "1");
    QCOMPARE(names(m_tree->selectedItems()), QStringList { "U2" });

    // clear removes every item, the model selection and all categories.
    m_tree->clear();
    QVERIFY(m_tree->selectedItems().isEmpty());
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    QVERIFY(!m_tree->getComponentRoot());
}

void tst_KQDesignViewTree::clearSelectionClearsEverything()
{
    m_tree->addComponentPin("U1", "1", 0)->setSelected(true);
    m_tree->addBus("B1");
    m_tree->topLevelItem(0)->setExpanded(true);
    // addBus on an existing name returns B1, which the category shows, so the tree selects its
    // widget row too.
    m_tree->setSelected(m_tree->addBus("B1"), true);
    // Asking for the list makes the bold marks current before they are checked.
    m_tree->selectedItems();
    QVERIFY(m_tree->findComponent("U1")->bold());

    m_tree->clearSelection();
    QVERIFY(m_tree->selectedItems().isEmpty());
    QVERIFY(widgetSelection(m_tree).isEmpty());
    // selectAll selects the widget's rows directly and bypasses the tree; clearSelection must
    // clear those as well.
    m_tree->QTreeWidget::selectAll(); // the widget's own selection is real
    m_tree->clearSelection();
    QVERIFY(widgetSelection(m_tree).isEmpty());
    QVERIFY(!m_tree->findComponent("U1")->bold());
    QVERIFY(!m_tree->getComponentRoot()->bold());
}

void tst_KQDesignViewTree::selectedBussesNeedTheCategory()
{
    // A component named B1 is not a bus: each list is read from its own category.
    m_tree->addComponent("B1", 5)->setSelected(true);
    QVERIFY(m_tree->getListOfSelectedBusses().isEmpty());
    m_tree->addBus("B2")->setSelected(true);
    m_tree->addBus("B3");
    QCOMPARE(m_tree->getListOfSelectedBusses(), QStringList { "B2" });
    m_tree->addDiffPair("DP")->setSelected(true);
    m_tree->addPowerNet("GND")->setSelected(true);
    m_tree->addRoutingArea("RA")->setSelected(true);
    m_tree->addPlacementArea("PA")->setSelected(true);
    m_tree->addTemplate("T")->setSelected(true);
    QCOMPARE(m_tree->getListOfSelectedDiffPairs(), QStringList { "DP" });
    QCOMPARE(m_tree->getListOfSelectedPowerNets(), QStringList { "GND" });
    QCOMPARE(m_tree->getListOfSelectedRoutingAreas(), QStringList { "RA" });
    QCOMPARE(m_tree->getListOfSelectedPlacementAreas(), QStringList { "PA" });
    QCOMPARE(m_tree->getListOfSelectedTemplates(), QStringList { "T" });
}

// With false, the selected net items themselves are listed, electrical nets first and then Nets.
// With true, the nets of a selected electrical net are included too, and N2, found both in E1 and
// in Nets, appears once.
void tst_KQDesignViewTree::selectedNets_data()
{
    QTest::addColumn<bool>("withNetsCategory");
    QTest::addColumn<bool>("withENetNets");
    QTest::addColumn<QStringList>("expected");
    // Selected: electrical net E1 (nets N1, N2), net N3 inside E2, and,
    // when "Nets" exists, N2 and N9 there.
    QTest::newRow("electrical nets only") << false << false << QStringList { "N3" };
    QTest::newRow("electrical nets only, with their nets") << false << true << QStringList { "N1", "N2", "N3" };
    QTest::newRow("both categories") << true << false << QStringList { "N3", "N2", "N9" };
    QTest::newRow("both categories, with their nets") << true << true << QStringList { "N1", "N2", "N3", "N9" };
}

void tst_KQDesignViewTree::selectedNets()
{
    QFETCH(bool, withNetsCategory);
    QFETCH(bool, withENetNets);
    QFETCH(QStringList, expected);
    QVERIFY(m_tree->getListOfSelectedNets(true).isEmpty());
    m_tree->addNet("E1", "N1");
    m_tree->addNet("E1", "N2");
    m_tree->addENet("E1")->setSelected(true);
    m_tree->addNet("E2", "N3")->setSelected(true);
    if (withNetsCategory) {
        m_tree->addNet("N2")->setSelected(true);
        m_tree->addNet("N9")->setSelected(true);
    }
    QCOMPARE(m_tree->getListOfSelectedNets(withENetNets), expected);
    // Selecting electrical net E1 yields the names of its nets, N1 and N2, and not its own name.
    QCOMPARE(m_tree->getListOfSelectedENets(), QStringList({ "N1", "N2" }));
}

void tst_KQDesignViewTree::selectedComponentsAndPins()
{
    QVERIFY(m_tree->getListOfSelectedComponentItems(true).isEmpty());
    m_tree->addComponentPin("U1", "1", 0)->setSelected(true);
    m_tree->addComponentPin("U1", "2", 0)->setSelected(true);
    m_tree->addComponentPin("U2", "5", 0)->setSelected(true);
    KQDesignViewTreeItem *u3 = m_tree->addComponent("U3", 5);
    u3->setSelected(true);
    m_tree->addComponent("U2", 5)->setSelected(true);

    // false lists only components that are selected themselves; true adds U1, which has selected
    // pins.
    QCOMPARE(m_tree->getListOfSelectedComponents(false), QStringList({ "U2", "U3" }));
    QCOMPARE(m_tree->getListOfSelectedComponents(true), QStringList({ "U1", "U2", "U3" }));
    QCOMPARE(m_tree->getListOfSelectedComponentItems(false),
        QList<KQDesignViewTreeItem *>({ m_tree->findComponent("U2"), u3 }));
    const QMap<QString, QStringList> pins { { "U1", { "1", "2" } }, { "U2", { "5" } } };
    QCOMPARE(m_tree->getListOfSelectedComponentPins(), pins);
}

void tst_KQDesignViewTree::selectedAttributes()
{
    QVERIFY(m_tree->getListOfSelectedAttributeValues().isEmpty());
    KQDesignViewTreeItem *height = m_tree->addAttributeName("Height");
    m_tree->addAttributeValue("Height", "5mm", height)->setSelected(true);
    m_tree->addAttributeValue("Width", "2mm")->setSelected(true);
    m_tree->addAttributeName("Colour")->setSelected(true);
    // false lists only Colour, which is selected itself; true adds the names that have a selected
    // value.
    QCOMPARE(m_tree->getListOfSelectedAttributeNames(false), QStringList { "Colour" });
    QCOMPARE(m_tree->getListOfSelectedAttributeNames(true), QStringList({ "Colour", "Height", "Width" }));
    QCOMPARE(m_tree->getListOfSelectedAttributeNameItems(true).size(), 3);
    const QMap<QString, QStringList> values { { "Height", { "5mm" } }, { "Width", { "2mm" } } };
    QCOMPARE(m_tree->getListOfSelectedAttributeValues(), values);
}

void tst_KQDesignViewTree::allNamesLists()
{
    m_tree->addNet("E2", "N5");
    m_tree->addNet("E1", "N2");
    m_tree->addNet("E1", "N1");
    m_tree->addNet("N10");
    m_tree->addPowerNet("VCC");
    m_tree->addPowerNet("GND");
    QCOMPARE(m_tree->getListOfAllNets(), QStringList({ "N1", "N2", "N5", "N10" }));
    QCOMPARE(m_tree->getListOfAllPowerNets(), QStringList({ "GND", "VCC" }));
    QVERIFY(m_tree->getListOfAllComponents().isEmpty());
}

void tst_KQDesignViewTree::insertItemAndFinders()
{
    QVERIFY(!m_tree->findComponent("U1"));
    QVERIFY(!m_tree->findAttributeName("Height"));
    KQDesignViewTreeItem *bus = m_tree->addBus("B1");
    KQDesignViewTreeItem *root = bus->parent();
    // The existing child whatever its type; otherwise a new untyped one.
    QCOMPARE(m_tree->insertItem(root, "B1"), bus);
    // A new name becomes an untyped child with no icon, sorted before B1.
    KQDesignViewTreeItem *plain = m_tree->insertItem(root, "A0");
    QCOMPARE(plain->type(), designview_root);
    QVERIFY(plain->icon().isNull());
    QCOMPARE(childNames(root), QStringList({ "A0", "B1" }));
    KQDesignViewTreeItem *pin = m_tree->addComponentPin("U1", "1", 0);
    QCOMPARE(pin->parent(), m_tree->findComponent("U1"));
    KQDesignViewTreeItem *value = m_tree->addAttributeValue("Height", "1");
    QCOMPARE(value->parent(), m_tree->findAttributeName("Height"));
    // Lookups are case-sensitive.
    QVERIFY(!m_tree->findComponent("u1"));
}

void tst_KQDesignViewTree::rootSelection()
{
    QVERIFY(!m_tree->isBusRootSelected());
    m_tree->setBusRootSelected(true); // absent: nothing to select
    m_tree->addBus("B1");
    m_tree->addComponent("U1", 5);
    m_tree->setBusRootSelected(true);
    QVERIFY(m_tree->isBusRootSelected());
    QVERIFY(!m_tree->isComponentRootSelected());
    // Selecting a category root selects the category's row in the widget.
    QCOMPARE(widgetSelection(m_tree), QStringList { "Busses" });
    m_tree->setBusRootSelected(false);
    QVERIFY(!m_tree->isBusRootSelected());
}

void tst_KQDesignViewTree::commentField()
{
    // The tree starts with one column headed "Items"; the comment field adds a "Comment" column,
    // and text set on the model item reaches the widget once the item is shown.
    QCOMPARE(m_tree->columnCount(), 1);
    QCOMPARE(m_tree->headerItem()->text(0), QStringLiteral("Items"));
    m_tree->setCommentField(true);
    QCOMPARE(m_tree->columnCount(), 2);
    QCOMPARE(m_tree->headerItem()->text(1), QStringLiteral("Comment"));
    KQDesignViewTreeItem *bus = m_tree->addBus("B1");
    bus->setText(1, "wide");
    m_tree->topLevelItem(0)->setExpanded(true);
    QCOMPARE(bus->item()->text(1), QStringLiteral("wide"));
    m_tree->setCommentField(false);
    QCOMPARE(m_tree->columnCount(), 1);
}

void tst_KQDesignViewTree::clearKeepsExpandedStates()
{
    m_tree->addBus("B1");
    m_tree->topLevelItem(0)->setExpanded(true);
    // clear keeps the expanded states, so Busses comes back expanded and B2 gets a widget item
    // straight away.
    m_tree->clear();
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    KQDesignViewTreeItem *bus = m_tree->addBus("B2");
    QVERIFY(m_tree->topLevelItem(0)->isExpanded());
    QVERIFY(bus->item());
}

KQT_TEST_MAIN(tst_KQDesignViewTree)
#include "tst_kqdesignviewtree.moc"
