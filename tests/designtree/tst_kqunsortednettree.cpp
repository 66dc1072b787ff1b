// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqunsortednettree.h"

#include "designtreebitmaps.h"
#include "kqtestmain.h"

namespace {

// Returns the texts of the children of the first top-level item, which is the "Nets" folder, in
// tree order. The loop condition also checks `root`, so an empty tree gives an empty list instead
// of a null dereference.
QStringList netTexts(const QTreeWidget *tree)
{
    QStringList texts;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        texts.append(root->child(i)->text(0));
    return texts;
}

} // namespace

class tst_KQUnsortedNetTree : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newNetsGoFirst();
    void afterCurrentItem();
    void afterGivenItem();
    void duplicatesAndClear();
};

void tst_KQUnsortedNetTree::newNetsGoFirst()
{
    // Constructed before the tree and kept for the whole test. This is the only test here that
    // checks icons through `DesignTreeBitmaps::fileOf`.
    DesignTreeBitmaps bitmaps;
    KQUnsortedNetTree tree;
    QCOMPARE(tree.columnCount(), 1);
    QCOMPARE(tree.headerItem()->text(0), QStringLiteral("Items"));
    QCOMPARE(tree.topLevelItemCount(), 0);
    // With `false`, each net goes in at the top of the folder, so adding N1, N2, N3 leaves them as
    // N3, N2, N1. Only one "Nets" root is ever created.
    for (const char *net : { "N1", "N2", "N3" })
        tree.addNet(net, false);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Nets"));
    QVERIFY(root->isExpanded());
    QCOMPARE(DesignTreeBitmaps::fileOf(root->icon(0)), QStringLiteral("pnet_folder.bmp"));
    QCOMPARE(DesignTreeBitmaps::fileOf(root->child(0)->icon(0)), QStringLiteral("tree_net.bmp"));
    QCOMPARE(netTexts(&tree), QStringList({ "N3", "N2", "N1" }));
    // Nets added through `addNet` are not reported here: the list stays empty with three nets in
    // the tree.
    QVERIFY(tree.getListOfNets().isEmpty());
}

void tst_KQUnsortedNetTree::afterCurrentItem()
{
    KQUnsortedNetTree tree;
    QTreeWidgetItem *n1 = tree.addNet("N1", true); // no current item: first
    tree.addNet("N2", false);
    tree.setCurrentItem(n1);
    // The current item N1 sits at index 1 (N2, N1), so N3 is inserted straight after it, giving
    // N2, N1, N3.
    tree.addNet("N3", true);
    QCOMPARE(netTexts(&tree), QStringList({ "N2", "N1", "N3" }));
    // The root is not a net, so with it current the next net goes to the top of the folder, as if
    // nothing were current.
    tree.setCurrentItem(tree.topLevelItem(0)); // the root: to the top
    tree.addNet("N4", true);
    QCOMPARE(netTexts(&tree), QStringList({ "N4", "N2", "N1", "N3" }));
}

void tst_KQUnsortedNetTree::afterGivenItem()
{
    KQUnsortedNetTree tree;
    QTreeWidgetItem *a = tree.addNet("A", nullptr);
    QTreeWidgetItem *b = tree.addNet("B", a);
    QTreeWidgetItem *c = tree.addNet("C", b);
    // A2 lands directly after A and before B. The new item goes right after the given one, not
    // after the run that follows it.
    tree.addNet("A2", a);
    QTreeWidgetItem stranger;
    tree.addNet("Z", &stranger); // not one of the nets: first
    QCOMPARE(netTexts(&tree), QStringList({ "Z", "A", "A2", "B", "C" }));
    // Items returned by earlier calls stay valid and unchanged after later inserts.
    QCOMPARE(c->text(0), QStringLiteral("C"));
}

void tst_KQUnsortedNetTree::duplicatesAndClear()
{
    KQUnsortedNetTree tree;
    tree.addNet("N1", false);
    // The same name is not merged: two separate N1 items are kept.
    tree.addNet("N1", false);
    QCOMPARE(netTexts(&tree), QStringList({ "N1", "N1" }));
    // `clear()` removes the "Nets" root as well, and the next `addNet` creates it again.
    tree.clear();
    QCOMPARE(tree.topLevelItemCount(), 0);
    tree.addNet("N2", false);
    QCOMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("Nets"));
    QCOMPARE(netTexts(&tree), QStringList { "N2" });
}

KQT_TEST_MAIN(tst_KQUnsortedNetTree)
#include "tst_kqunsortednettree.moc"
