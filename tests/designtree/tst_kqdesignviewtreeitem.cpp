// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtree.h"
#include "designtree/kqdesignviewtreeitem.h"

#include "designtreebitmaps.h"
#include "kqtestmain.h"

#include <QFont>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidgetItem>

namespace {

// File-scope counters for the cursor hooks. They keep their values between test functions, so
// realisingShowsTheWaitCursor resets them before binding.
int cursorSets = 0;
int cursorRestores = 0;
// Passed as the fourth argument of KQApplication::bindToLegacyGUIS. It only counts how often it is
// called and returns 1.
int countCursorSet()
{
    ++cursorSets;
    return 1;
}
int countCursorRestored()
{
    ++cursorRestores;
    return 1;
}

// Collects the column-0 texts of the direct children of a widget item, in widget order. This shows
// both the "<Dummy Item>" placeholder and the children once they are shown.
QStringList widgetChildTexts(const QTreeWidgetItem *widgetItem)
{
    QStringList texts;
    for (int i = 0; i < widgetItem->childCount(); ++i)
        texts.append(widgetItem->child(i)->text(0));
    return texts;
}

// Reads what the widget shows, not the item's own bold() state. An item with no widget item yet
// counts as not bold, and only exact QFont::Bold weight counts.
bool isBoldShown(const KQDesignViewTreeItem *item)
{
    return item->item() && item->item()->font(0).weight() == QFont::Bold;
}

} // namespace

// Items are exercised on a real KQDesignViewTree: roots need a tree widget.
class tst_KQDesignViewTreeItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstChildAddsOnePlaceholder();
    void realisingShowsChildrenInOrder();
    void realisingShowsTheWaitCursor();
    void childSelectedWhileInvisibleIsShownSelected();
    void textColumns();
    void childOutOfRange_data();
    void childOutOfRange();
    void boldMarksFollowTheSelection();
    void selectionCollectedInPreOrder();
    void childAddedToRealParentIsShownInPlace();
    void nullAfterPlacesChildFirst();
    void copyIsDetachedSnapshot();
    void destroyingTakesSubtreeAndWidgetItems();

private:
    // Built in init and deleted in cleanup. init fails the test early if the bitmap set is not
    // valid.
    DesignTreeBitmaps *m_bitmaps = nullptr;
    KQDesignViewTree *m_tree = nullptr;
    // Created with a null after on m_tree and deleted with the tree in cleanup.
    // destroyingTakesSubtreeAndWidgetItems deletes it itself and nulls this pointer.
    KQDesignViewTreeItem *m_root = nullptr;
};

void tst_KQDesignViewTreeItem::init()
{
    m_bitmaps = new DesignTreeBitmaps;
    QVERIFY(m_bitmaps->isValid());
    m_tree = new KQDesignViewTree;
    // The root gets its widget item at once. Its children stay unshown until it is realised.
    m_root = new KQDesignViewTreeItem(m_tree, nullptr);
    m_root->setText(0, QStringLiteral("Root"));
}

void tst_KQDesignViewTreeItem::cleanup()
{
    delete m_tree; // destroys the items too
    m_tree = nullptr;
    delete m_bitmaps;
    m_bitmaps = nullptr;
    // Clears every hook bound through KQApplication, so the counting cursor callbacks from one
    // test never reach a later one.
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void tst_KQDesignViewTreeItem::firstChildAddsOnePlaceholder()
{
    QVERIFY(m_root->item());
    QCOMPARE(m_root->item()->treeWidget(), m_tree);
    QCOMPARE(m_root->item()->childCount(), 0);

    // The arguments are the parent, then the sibling to insert after. Passing the parent itself as
    // after puts the child first. The child gets no widget item; instead the parent's widget item
    // gains one placeholder child.
    auto *first = new KQDesignViewTreeItem(m_root, m_root);
    QVERIFY(!first->item());
    QCOMPARE(widgetChildTexts(m_root->item()), QStringList { "<Dummy Item>" });

    // A second unshown child does not add a second placeholder. The widget keeps one child while
    // the item list counts two.
    new KQDesignViewTreeItem(m_root, first);
    QCOMPARE(widgetChildTexts(m_root->item()), QStringList { "<Dummy Item>" });
    QCOMPARE(m_root->childCount(), 2);
}

void tst_KQDesignViewTreeItem::realisingShowsChildrenInOrder()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    a->setText(0, "A");
    a->setText(1, "first");
    a->setIcon(m_tree->getPixmapForPinClass(1));
    auto *b = new KQDesignViewTreeItem(m_root, a);
    b->setText(0, "B");
    b->setBold(true);
    auto *grandchild = new KQDesignViewTreeItem(b, b);
    grandchild->setText(0, "B.1");

    // makeChildrenReal replaces the placeholder with one widget item per child, in list order. It
    // carries over the text columns, the icon and the bold mark.
    m_root->makeChildrenReal();

    QCOMPARE(widgetChildTexts(m_root->item()), QStringList({ "A", "B" }));
    QCOMPARE(a->item(), m_root->item()->child(0));
    QCOMPARE(a->item()->text(1), QStringLiteral("first"));
    // The icon for pin class 1 is expected to come from the file pin_power.bmp. fileOf maps the
    // shown icon back to its file name.
    QCOMPARE(DesignTreeBitmaps::fileOf(a->item()->icon(0)), QStringLiteral("pin_power.bmp"));
    QVERIFY(!isBoldShown(a));
    QVERIFY(isBoldShown(b));
    // B has children that are not shown yet: it carries a placeholder.
    QCOMPARE(widgetChildTexts(b->item()), QStringList { "<Dummy Item>" });
    QVERIFY(!grandchild->item());

    // Realising twice changes nothing.
    m_root->makeChildrenReal();
    // A second call must not append duplicates: there are still exactly two widget children.
    QCOMPARE(m_root->item()->childCount(), 2);
}

void tst_KQDesignViewTreeItem::realisingShowsTheWaitCursor()
{
    new KQDesignViewTreeItem(m_root, m_root);
    // Only the fourth and fifth hooks are bound. Each should fire once for a single realising
    // pass.
    cursorSets = cursorRestores = 0;
    KQApplication::bindToLegacyGUIS(nullptr, nullptr, nullptr, countCursorSet, countCursorRestored, nullptr);
    m_root->makeChildrenReal();
    QCOMPARE(cursorSets, 1);
    QCOMPARE(cursorRestores, 1);
    // Any override cursor pushed while realising must be popped again afterwards.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_KQDesignViewTreeItem::childSelectedWhileInvisibleIsShownSelected()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    a->setText(0, "A");
    auto *b = new KQDesignViewTreeItem(m_root, a);
    b->setText(0, "B");
    // The selection is set while b has no widget item, so it can only be kept on the item itself.
    b->setSelected(true);
    QVERIFY(b->isSelected());
    QVERIFY(!a->isSelected());

    // The user expands the root.
    m_root->item()->setExpanded(true);
    // Expanding the root's widget item realises its children. b's stored selection is then copied
    // onto its new widget item, and a stays unselected.
    QVERIFY(b->item());
    QVERIFY(b->item()->isSelected());
    QVERIFY(!a->item()->isSelected());
    QVERIFY(b->isSelected());
}

void tst_KQDesignViewTreeItem::textColumns()
{
    auto *child = new KQDesignViewTreeItem(m_root, m_root);
    child->setText(0, "Name");
    child->setText(1, "Comment");
    // Only columns 0 and 1 are stored on the item. Text for column 2 given before realising is
    // dropped and reads back empty.
    child->setText(2, "lost");
    QCOMPARE(child->text(0), QStringLiteral("Name"));
    QCOMPARE(child->text(1), QStringLiteral("Comment"));
    QCOMPARE(child->text(2), QString());

    m_root->makeChildrenReal();
    // Once the child is shown, column 2 goes straight to the widget item but is still not stored,
    // so text(2) stays empty.
    child->setText(2, "shown");
    QCOMPARE(child->item()->text(2), QStringLiteral("shown"));
    QCOMPARE(child->text(2), QString());
    child->setText(0, "Renamed");
    QCOMPARE(child->item()->text(0), QStringLiteral("Renamed"));
}

void tst_KQDesignViewTreeItem::childOutOfRange_data()
{
    QTest::addColumn<int>("index");
    // Three indexes outside a two-child list: below zero, exactly the count, and far past it. Each
    // must give null.
    QTest::newRow("negative") << -1;
    QTest::newRow("count") << 2;
    QTest::newRow("far beyond") << 1000;
}

void tst_KQDesignViewTreeItem::childOutOfRange()
{
    QFETCH(int, index);
    // With no children, even index 0 gives null.
    QVERIFY(!m_root->child(0));
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    auto *b = new KQDesignViewTreeItem(m_root, a);
    QCOMPARE(m_root->child(0), a);
    QCOMPARE(m_root->child(1), b);
    QVERIFY(!m_root->child(index));
}

void tst_KQDesignViewTreeItem::boldMarksFollowTheSelection()
{
    // Two pins go on U1 and a separate component U2 is added. This shows that the bold mark climbs
    // to ancestors but does not spread to a sibling component.
    KQDesignViewTreeItem *pin = m_tree->addComponentPin("U1", "3", 0);
    m_tree->addComponentPin("U1", "4", 0);
    m_tree->addComponent("U2", 5);
    KQDesignViewTreeItem *component = pin->parent();
    KQDesignViewTreeItem *root = m_tree->getComponentRoot();

    // Selecting the pin marks its component and the component root bold, both in state and in the
    // shown font. U2 and the unrelated m_root stay plain.
    pin->setSelected(true);
    QCOMPARE(m_tree->selectedItems(), QList<KQDesignViewTreeItem *> { pin });
    QVERIFY(component->bold());
    QVERIFY(root->bold());
    QVERIFY(isBoldShown(root));
    QVERIFY(!m_tree->findComponent("U2")->bold());
    QVERIFY(!m_root->bold());

    // Deselecting the last selected item clears every mark it had set.
    pin->setSelected(false);
    QVERIFY(m_tree->selectedItems().isEmpty());
    QVERIFY(!component->bold());
    QVERIFY(!root->bold());
    QVERIFY(!isBoldShown(root));
}

void tst_KQDesignViewTreeItem::selectionCollectedInPreOrder()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    auto *a1 = new KQDesignViewTreeItem(a, a);
    auto *b = new KQDesignViewTreeItem(m_root, a);
    auto *b1 = new KQDesignViewTreeItem(b, b);
    b1->setSelected(true);
    a->setSelected(true);
    a1->setSelected(true);
    m_root->setSelected(true);

    // Pre-order means a node before its children and siblings in list order. b itself is not
    // selected, so it is missing from the list while its child b1 appears.
    const QList<KQDesignViewTreeItem *> expected { m_root, a, a1, b1 };
    QCOMPARE(m_root->processSelectedItemsAndSubItems(), expected);
    // Each child is bold exactly when its subtree holds a selection.
    QVERIFY(a->bold());
    QVERIFY(a1->bold());
    QVERIFY(b->bold());
    QVERIFY(b1->bold());
    // Calling the collector again after b1 is deselected drops b1 and clears the marks on b and
    // b1. The marks are worked out anew by each call.
    b1->setSelected(false);
    QCOMPARE(m_root->processSelectedItemsAndSubItems(), QList<KQDesignViewTreeItem *>({ m_root, a, a1 }));
    QVERIFY(!b->bold());
    QVERIFY(!b1->bold());
}

void tst_KQDesignViewTreeItem::childAddedToRealParentIsShownInPlace()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    a->setText(0, "A");
    auto *c = new KQDesignViewTreeItem(m_root, a);
    c->setText(0, "C");
    m_root->makeChildrenReal();

    // Children added after realising get widget items at once, placed after their after sibling. b
    // after a lands at index 2, between A and C; with m_root as after, first lands at 0.
    auto *b = new KQDesignViewTreeItem(m_root, a);
    b->setText(0, "B");
    auto *first = new KQDesignViewTreeItem(m_root, m_root);
    first->setText(0, "0");
    QCOMPARE(widgetChildTexts(m_root->item()), QStringList({ "0", "A", "B", "C" }));
    QCOMPARE(m_root->child(2), b);
    QCOMPARE(first->item()->treeWidget(), m_tree);
    QCOMPARE(m_root->item()->child(0), first->item());
}

// A null `after` would leave a child out of its parent's list; it goes first.
void tst_KQDesignViewTreeItem::nullAfterPlacesChildFirst()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    auto *b = new KQDesignViewTreeItem(m_root, nullptr);
    QCOMPARE(m_root->childCount(), 2);
    QCOMPARE(m_root->child(0), b);
    QCOMPARE(m_root->child(1), a);
    // Deleting b takes it out of its parent's list, so the count drops back to 1.
    delete b;
    QCOMPARE(m_root->childCount(), 1);
}

void tst_KQDesignViewTreeItem::copyIsDetachedSnapshot()
{
    auto *original = new KQDesignViewTreeItem(m_root, m_root);
    original->setText(0, "Original");
    original->setText(1, "note");
    original->setType(designview_component);
    original->setSelected(true);
    auto *child = new KQDesignViewTreeItem(original, original);
    child->setText(0, "kept");
    m_root->makeChildrenReal();

    {
        // The copy takes the texts, the type and the selection. It gets no parent, widget item,
        // tree or children.
        const KQDesignViewTreeItem copy(*original);
        QCOMPARE(copy.text(0), QStringLiteral("Original"));
        QCOMPARE(copy.text(1), QStringLiteral("note"));
        QCOMPARE(copy.type(), designview_component);
        QVERIFY(copy.isSelected());
        QVERIFY(!copy.parent());
        QVERIFY(!copy.item());
        QVERIFY(!copy.getTree());
        QCOMPARE(copy.childCount(), 0);
        // A snapshot can be changed on its own.
        KQDesignViewTreeItem other(copy);
        other.setSelected(false);
        other.setText(0, "Changed");
        QVERIFY(!other.isSelected());
        QVERIFY(copy.isSelected());
        QCOMPARE(original->text(0), QStringLiteral("Original"));
    }
    // Destroying the copies leaves the original's child list, its child and its widget item
    // intact.
    QCOMPARE(original->childCount(), 1);
    QCOMPARE(original->child(0), child);
    QCOMPARE(child->text(0), QStringLiteral("kept"));
    QCOMPARE(m_root->childCount(), 1);
    QVERIFY(original->item());
}

void tst_KQDesignViewTreeItem::destroyingTakesSubtreeAndWidgetItems()
{
    auto *a = new KQDesignViewTreeItem(m_root, m_root);
    a->setText(0, "A");
    auto *b = new KQDesignViewTreeItem(m_root, a);
    b->setText(0, "B");
    auto *b1 = new KQDesignViewTreeItem(b, b);
    b1->setText(0, "B1");
    m_root->item()->setExpanded(true);
    // Expanding both levels realises b1, so it has a widget item that can carry the selection.
    b->item()->setExpanded(true);
    QVERIFY(b1->item());
    b1->setSelected(true);
    QCOMPARE(m_tree->selectedItems().size(), 1);

    // The QPointer turns null if m_tree is deleted. This checks that deleting the root leaves the
    // tree alive.
    const QPointer<QObject> guard(m_tree);
    // Deleting b also removes b1, their widget items and the tree's record of b1's selection.
    delete b;
    QCOMPARE(m_root->childCount(), 1);
    QCOMPARE(widgetChildTexts(m_root->item()), QStringList { "A" });
    QVERIFY(m_tree->selectedItems().isEmpty());

    // Deleting the root removes its top-level widget item. The pointer is nulled so nothing later
    // holds the freed object.
    delete m_root;
    m_root = nullptr;
    QCOMPARE(m_tree->topLevelItemCount(), 0);
    QVERIFY(guard);
}

KQT_TEST_MAIN(tst_KQDesignViewTreeItem)
#include "tst_kqdesignviewtreeitem.moc"
