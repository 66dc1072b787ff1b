// SPDX-License-Identifier: BSD-3-Clause
#include "designtree/kqdesignviewtree.h"
#include "designtree/kqdesignviewtreehelper.h"

#include "kqtestmain.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Collects column-0 text of each item in list order, so a selection can be compared as one string
// list where order matters.
QStringList names(const QList<KQDesignViewTreeItem *> &items)
{
    QStringList result;
    for (const KQDesignViewTreeItem *item : items)
        result.append(item->text(0));
    return result;
}

} // namespace

// Drives KQDesignViewTreeHelper through its child line edit and push buttons against a real
// KQDesignViewTree, so the tests cover both the pattern engine in selectItems() and how the bar
// turns typed text into calls.
class tst_KQDesignViewTreeHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void patternRules_data();
    void patternRules();
    void candidateKinds_data();
    void candidateKinds();
    void typedPrefixes_data();
    void typedPrefixes();
    void toggleTwiceRestores();
    void netPrefixFindsNetsEverywhere();
    void selectionByList();
    void removeButtonDeselects();
    void barTextsAndCompleter();
    void withoutTreeNothingHappens();

private:
    // Replaces the bar's line-edit text by simulated key presses, then checks the edit holds
    // exactly that text.
    void type(const QString &text);
    // Clicks the bar button whose label equals the argument; fails the test if no button has that
    // label.
    void click(const QString &label);

    // Recreated by init() before each test function and each data row, so no row sees items or
    // selection left by another.
    KQDesignViewTree *m_tree = nullptr;
    KQDesignViewTreeHelper *m_bar = nullptr;
};

void tst_KQDesignViewTreeHelper::init()
{
    m_tree = new KQDesignViewTree;
    m_bar = new KQDesignViewTreeHelper;
    // Links the bar to the tree; without this call the bar acts on nothing, as
    // withoutTreeNothingHappens shows.
    m_bar->setTree(m_tree);
}

void tst_KQDesignViewTreeHelper::cleanup()
{
    // The bar is deleted first; m_tree may already be null here when a test deleted the tree
    // itself.
    delete m_bar;
    m_bar = nullptr;
    delete m_tree;
    m_tree = nullptr;
}

void tst_KQDesignViewTreeHelper::type(const QString &text)
{
    auto *edit = m_bar->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Clearing first matters because type() may be called more than once on the same bar within
    // one test.
    edit->clear();
    QTest::keyClicks(edit, text);
    // Guards against the edit changing the typed text, so a later failure points at selection
    // logic rather than input.
    QCOMPARE(edit->text(), text);
}

void tst_KQDesignViewTreeHelper::click(const QString &label)
{
    for (QPushButton *button : m_bar->findChildren<QPushButton *>()) {
        if (button->text() == label) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // Reached only when no button matched, which would mean the bar's labels changed.
    QFAIL(qPrintable("no button " + label));
}

// Rows show the pattern rules: matching is case-insensitive and covers the whole name. A bracketed
// range compares numbers, so R05 gives 5, which lies in 1..10, and reversed bounds such as [10-1]
// still take 5. A bracket with letters is a set of letters. An exact bracketed name such as bus[3]
// matches literally, and BUS[1-5] also matches the name BUS[3]. A star after a range never
// matches, while a star before the bracket does.
void tst_KQDesignViewTreeHelper::patternRules_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << "U1"
                           << "U1" << true;
    QTest::newRow("exact, other case") << "u1"
                                       << "U1" << true;
    QTest::newRow("name with brackets, exact") << "bus[3]"
                                               << "BUS[3]" << true;
    QTest::newRow("range low end") << "R[1-10]"
                                   << "R1" << true;
    QTest::newRow("range high end") << "R[1-10]"
                                    << "R10" << true;
    QTest::newRow("range leading zero") << "R[1-10]"
                                        << "R05" << true;
    QTest::newRow("range above") << "R[1-10]"
                                 << "R11" << false;
    QTest::newRow("range below") << "R[1-10]"
                                 << "R0" << false;
    QTest::newRow("range, trailing letter") << "R[1-10]"
                                            << "R1A" << false;
    QTest::newRow("range, no number") << "R[1-10]"
                                      << "RA" << false;
    QTest::newRow("range, other prefix") << "R[1-10]"
                                         << "C5" << false;
    QTest::newRow("range, lower-case pattern") << "r[1-3]"
                                               << "R2" << true;
    QTest::newRow("reversed bounds") << "R[10-1]"
                                     << "R5" << true;
    QTest::newRow("single value") << "R[7]"
                                  << "R7" << true;
    QTest::newRow("single value, other") << "R[7]"
                                         << "R8" << false;
    QTest::newRow("range then text") << "U[1-3]A"
                                     << "U2A" << true;
    QTest::newRow("range then other text") << "U[1-3]A"
                                           << "U2B" << false;
    QTest::newRow("two ranges") << "A[1-2]B[3-4]"
                                << "A2B3" << true;
    QTest::newRow("two ranges, second out") << "A[1-2]B[3-4]"
                                            << "A2B5" << false;
    QTest::newRow("range over a bracketed name") << "BUS[1-5]"
                                                 << "BUS[3]" << true;
    QTest::newRow("range over a bracketed name, out") << "BUS[1-5]"
                                                      << "BUS[6]" << false;
    QTest::newRow("no wildcard after a range") << "U[1-3]*"
                                               << "U2X" << false;
    QTest::newRow("no wildcard after a range, bare") << "U[1-3]*"
                                                     << "U2" << false;
    QTest::newRow("wildcard before the bracket") << "*[1-5]"
                                                 << "R3" << true;
    QTest::newRow("letter set") << "C[AB]"
                                << "CA" << true;
    QTest::newRow("letter set, other case") << "C[AB]"
                                            << "cb" << true;
    QTest::newRow("letter set, miss") << "C[AB]"
                                      << "CC" << false;
    QTest::newRow("star") << "add*"
                          << "ADDR1" << true;
    QTest::newRow("star, miss") << "add*"
                                << "XADD" << false;
    QTest::newRow("question mark") << "R?"
                                   << "R7" << true;
    QTest::newRow("question mark, too long") << "R?"
                                             << "R17" << false;
    QTest::newRow("whole name only") << "R1"
                                     << "R10" << false;
}

// Each row on a tree holding just that name, so a match selects it.
void tst_KQDesignViewTreeHelper::patternRules()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    // The second argument to addComponent is passed through and not examined by these checks.
    m_tree->addComponent(name, 5);
    m_tree->selectItems(pattern, 0, 3);
    QCOMPARE(m_tree->getListOfSelectedComponents(false), matches ? QStringList { name } : QStringList {});
}

void tst_KQDesignViewTreeHelper::candidateKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("selected");
    // Every object is named X<something>; selectedItems() lists them in
    // display order.
    QTest::newRow("0 all") << 0 << QStringList { "XE", "XEN", "XN", "XB", "XD", "XP", "XC", "XR", "XPA", "XT" };
    QTest::newRow("1 electrical nets") << 1 << QStringList { "XE" };
    QTest::newRow("2 nets") << 2 << QStringList { "XEN", "XN", "XP" };
    QTest::newRow("3 components") << 3 << QStringList { "XC" };
    QTest::newRow("4 differential pairs") << 4 << QStringList { "XD" };
    QTest::newRow("5 busses") << 5 << QStringList { "XB" };
    QTest::newRow("6 areas") << 6 << QStringList { "XR", "XPA" };
    QTest::newRow("7 templates") << 7 << QStringList { "XT" };
    QTest::newRow("8 nothing") << 8 << QStringList {};
    QTest::newRow("-1 nothing") << -1 << QStringList {};
}

void tst_KQDesignViewTreeHelper::candidateKinds()
{
    QFETCH(int, kind);
    QFETCH(QStringList, selected);
    // XEN is added under the electrical net XE, so kind 2 reaches nets nested under e-nets as well
    // as top-level and power nets.
    m_tree->addNet("XE", "XEN");
    m_tree->addNet("XN");
    m_tree->addBus("XB");
    m_tree->addDiffPair("XD");
    m_tree->addPowerNet("XP");
    m_tree->addComponentPin("XC", "X1", 0);
    m_tree->addRoutingArea("XR");
    m_tree->addPlacementArea("XPA");
    m_tree->addTemplate("XT");
    m_tree->addAttributeValue("XA", "XV");
    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->selectItems(QStringLiteral("x*"), 0, kind);
    // A single pattern call emits exactly one itemSelectionChanged however many items it changes,
    // even when it changes none, as with kind 8.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(names(m_tree->selectedItems()), selected);
}

void tst_KQDesignViewTreeHelper::typedPrefixes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("selected");
    // A leading kind letter needs exactly one space after it. EADD* has no space and is a plain
    // pattern that matches only EADDR. With two spaces the rest keeps its leading space and
    // matches nothing. XADD never matches ADD* because the star only extends the end.
    QTest::newRow("upper-case prefix") << "E ADD*" << QStringList { "ADD1", "add2" };
    QTest::newRow("lower-case prefix") << "e add*" << QStringList { "ADD1", "add2" };
    QTest::newRow("no space: all kinds") << "EADD*" << QStringList { "EADDR" };
    QTest::newRow("no prefix: all kinds") << "ADD*" << QStringList { "ADD1", "add2", "ADD9" };
    QTest::newRow("component prefix") << "C ADD*" << QStringList { "ADD9" };
    QTest::newRow("rest not trimmed") << "E  ADD*" << QStringList {};
}

void tst_KQDesignViewTreeHelper::typedPrefixes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, selected);
    // Names differ only in case, ADD1 versus add2, to show that the prefix path is also
    // case-insensitive.
    m_tree->addENet("ADD1");
    m_tree->addENet("add2");
    m_tree->addENet("XADD");
    m_tree->addENet("EADDR");
    m_tree->addComponent("ADD9", 5);
    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    type(text);
    // The "+" button adds the typed pattern to the selection, with one selection signal for the
    // whole change.
    click("+");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(names(m_tree->selectedItems()), selected);
}

void tst_KQDesignViewTreeHelper::toggleTwiceRestores()
{
    for (int i = 1; i <= 5; ++i)
        m_tree->addComponent(QStringLiteral("R%1").arg(i), 0);
    // A net also named R2 makes the toggle show that matching spans kinds. On the first T,
    // component R2 goes off, while the net R2, R1 and R3 come on. The second T reverses each of
    // those, leaving R2 and R5 as before.
    m_tree->addNet("R2");
    m_tree->getComponentRoot()->item()->setExpanded(true);
    m_tree->findComponent("R2")->setSelected(true);
    m_tree->findComponent("R5")->setSelected(true);

    type("R[1-3]");
    click("T");
    // The net R2 is listed before the components because selectedItems() follows display order,
    // with nets ahead of components.
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "R2", "R1", "R3", "R5" }));
    click("T");
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "R2", "R5" }));
}

void tst_KQDesignViewTreeHelper::netPrefixFindsNetsEverywhere()
{
    // "n N1" should pick the nets named N1 under E1 and E2, the top-level net and the power net,
    // which makes 4. The e-net and the component with the same name are left out.
    m_tree->addNet("E1", "N1");
    m_tree->addNet("E2", "N1");
    m_tree->addNet("E2", "N2");
    m_tree->addNet("N1");
    m_tree->addPowerNet("N1");
    m_tree->addENet("N1");
    m_tree->addComponent("N1", 5);
    type("n N1");
    click("+");
    QList<KQDesignViewTreeItem *> selected = m_tree->selectedItems();
    QCOMPARE(selected.size(), 4);
    for (const KQDesignViewTreeItem *item : selected) {
        QCOMPARE(item->text(0), QStringLiteral("N1"));
        // The type check confirms that the four hits are only net or power-net items and not the
        // same-named e-net or component.
        QVERIFY(item->type() == designview_net || item->type() == designview_powernet);
    }
}

void tst_KQDesignViewTreeHelper::selectionByList()
{
    for (const char *name : { "U1", "U2", "U3" })
        m_tree->addComponent(name, 5);
    m_tree->addBus("u1");
    // List entries match names case-insensitively. With kind 3, the bus u1 is ignored even though
    // its name equals an entry.
    m_tree->selectItems(QStringList { "u1", "U2" }, 0, 3);
    QCOMPARE(m_tree->getListOfSelectedComponents(false), QStringList({ "U1", "U2" }));
    QVERIFY(m_tree->getListOfSelectedBusses().isEmpty());
    // Kind 0 takes every kind: the bus u1 is toggled on, the component off.
    m_tree->selectItems(QStringList { "U1" }, 2, 0);
    // Mode 2 flips each match, and the bus u1 is listed ahead of U2 by display order.
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "u1", "U2" }));
    // Mode 1 with kind 5 clears the bus u1 again, which is why it is missing from the later lists.
    m_tree->selectItems(QStringList { "U1" }, 1, 5);

    // Outside batch mode each change of a shown item is announced.
    m_tree->getComponentRoot()->item()->setExpanded(true);
    QSignalSpy spy(m_tree, &QTreeWidget::itemSelectionChanged);
    m_tree->selectItems(QStringList { "U1", "U3" }, 0, 3);
    // Two signals, one for U1 and one for U3; the already selected U2 adds none. Compare this with
    // the single signal a pattern call gives.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(names(m_tree->selectedItems()), QStringList({ "U1", "U2", "U3" }));
    QCOMPARE(m_tree->getListOfSelectedComponents(false), QStringList({ "U1", "U2", "U3" }));
}

void tst_KQDesignViewTreeHelper::removeButtonDeselects()
{
    for (const char *name : { "C1", "C2", "R1" })
        m_tree->addComponent(name, 5)->setSelected(true);
    type("c*");
    // The "-" button deselects the matches of c*, so C1 and C2 drop and R1 stays selected.
    click("-");
    QCOMPARE(names(m_tree->selectedItems()), QStringList { "R1" });
}

void tst_KQDesignViewTreeHelper::barTextsAndCompleter()
{
    auto *edit = m_bar->findChild<QLineEdit *>();
    QCOMPARE(edit->toolTip(), QStringLiteral("Wildcard text, select ? for more information."));
    const QStringList whatsThis = edit->whatsThis().split(QLatin1Char('\n'));
    QCOMPARE(whatsThis.size(), 4);
    QCOMPARE(whatsThis.at(0), QStringLiteral("Type the wild card for selection here."));
    QCOMPARE(whatsThis.at(3), QStringLiteral("e.g. Typing \"E ADD*\" will work on all e-nets that start with ADD."));

    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    // Exactly three buttons, found in the order "+", "-", "T", each at most 24 pixels wide, with
    // "+" as the default button.
    QCOMPARE(buttons.size(), 3);
    QStringList labels;
    for (QPushButton *button : buttons) {
        labels << button->text();
        QVERIFY(button->maximumWidth() <= 24);
    }
    QCOMPARE(labels, QStringList({ "+", "-", "T" }));
    QVERIFY(buttons.at(0)->isDefault());
    QCOMPARE(buttons.at(1)->whatsThis(), QStringLiteral("Remove From selection."));

    QVERIFY(!edit->completer());
    // No completer exists until completion text is set, and it matches without regard to case.
    m_bar->setCompletionText({ "Alpha", "Beta" });
    const QPointer<QCompleter> first = edit->completer();
    QVERIFY(first);
    QCOMPARE(first->caseSensitivity(), Qt::CaseInsensitive);
    m_bar->setCompletionText({ "Gamma" });
    // Setting new completion text destroys the previous completer, shown by the guarded pointer
    // going null, and installs a new one holding only the new strings.
    QVERIFY(!first);
    QVERIFY(edit->completer());
    QCOMPARE(edit->completer()->model()->rowCount(), 1);

    buttons.at(0)->setDefault(false);
    // A key press in the edit makes "+" the default button again after it was turned off.
    QTest::keyClick(edit, Qt::Key_A);
    QVERIFY(buttons.at(0)->isDefault());
}

void tst_KQDesignViewTreeHelper::withoutTreeNothingHappens()
{
    m_tree->addComponent("U1", 5);
    // This bar never had setTree() called, so typing and clicking "+" must leave the tree's
    // selection untouched.
    KQDesignViewTreeHelper bar;
    auto *edit = bar.findChild<QLineEdit *>();
    QTest::keyClicks(edit, "U1");
    QTest::mouseClick(bar.findChildren<QPushButton *>().at(0), Qt::LeftButton);
    QVERIFY(m_tree->selectedItems().isEmpty());

    // A tree that goes away is forgotten.
    delete m_tree;
    m_tree = nullptr;
    type("U1");
    click("+");
}

KQT_TEST_MAIN(tst_KQDesignViewTreeHelper)
#include "tst_kqdesignviewtreehelper.moc"
