// SPDX-License-Identifier: BSD-3-Clause
#include "macro/keltaqtmacro.h"

#include "kqtestmain.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace pcb {
// Q_OBJECT gives this subclass its own meta-object, so its class name reads "pcb::NetEditor"
// rather than "QWidget". That makes it both a namespaced name and a class distinct from its base.
class NetEditor : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
} // namespace pcb

// Each private slot is run by QtTest as a separate test function. Every object is built on the
// stack or parented to one, so Qt's parent ownership frees the tree when the slot returns.
class tst_ObjectPath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unnamedAndNamedWidgets();
    void likeSiblingsAreNumberedInChildOrder();
    void longOrdinalsAndNamesOutsideAscii();
    void subclassAndBaseNumberedIndependently();
    void topLevelWindowsOfTheSameName();
    void applicationObjectAndParentlessObjects();
    void namespacedClass();
    void renameAndReparentChangeThePath();
};

void tst_ObjectPath::unnamedAndNamedWidgets()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("mainWindow"));
    auto *central = new QWidget(&window);
    window.setCentralWidget(central);
    auto *ok = new QPushButton(QStringLiteral("OK"), central);
    ok->setObjectName(QStringLiteral("okButton"));
    // The path lists each level from the top-level object down, joined by "/". Each level is
    // written as "[ordinal]objectName:ClassName", and an unnamed object leaves nothing between "]"
    // and ":".
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(central), QStringLiteral("[1]mainWindow:QMainWindow/[1]:QWidget"));
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(ok),
        QStringLiteral("[1]mainWindow:QMainWindow/[1]:QWidget/[1]okButton:QPushButton"));
}

void tst_ObjectPath::likeSiblingsAreNumberedInChildOrder()
{
    QWidget parent;
    parent.setObjectName(QStringLiteral("p"));
    auto *b1 = new QPushButton(&parent);
    auto *b2 = new QPushButton(&parent);
    auto *label = new QLabel(&parent);
    auto *b3 = new QPushButton(&parent);
    auto *named = new QPushButton(&parent);
    named->setObjectName(QStringLiteral("n"));
    // Ordinals count earlier siblings that share both class and object name. The QLabel between b2
    // and b3 therefore does not shift b3 off 3. The label and the named button each start their
    // own count at 1.
    QCOMPARE(KeltaQtMacro::findNumbering(b1), 1);
    QCOMPARE(KeltaQtMacro::findNumbering(b2), 2);
    QCOMPARE(KeltaQtMacro::findNumbering(b3), 3);
    QCOMPARE(KeltaQtMacro::findNumbering(label), 1);
    QCOMPARE(KeltaQtMacro::findNumbering(named), 1);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(b3), QStringLiteral("[1]p:QWidget/[3]:QPushButton"));
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(label), QStringLiteral("[1]p:QWidget/[1]:QLabel"));
}

// Every level's text is measured before the path is written: ordinals of
// several digits and names beyond Latin-1 come out whole.
void tst_ObjectPath::longOrdinalsAndNamesOutsideAscii()
{
    QWidget parent;
    parent.setObjectName(QStringLiteral("K\u00e4se\u65e5\u672c"));
    QList<QPushButton *> buttons;
    // Twelve buttons push ordinals into two digits: buttons.at(9) is the tenth child and must
    // print as [10], not [1].
    for (int i = 0; i < 12; ++i)
        buttons << new QPushButton(&parent);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(buttons.at(9)),
        QStringLiteral("[1]K\u00e4se\u65e5\u672c:QWidget/[10]:QPushButton"));
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(buttons.last()),
        QStringLiteral("[1]K\u00e4se\u65e5\u672c:QWidget/[12]:QPushButton"));
    // A null object yields an empty string rather than a path.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(nullptr), QString());
}

void tst_ObjectPath::subclassAndBaseNumberedIndependently()
{
    QWidget parent;
    auto *plain = new QWidget(&parent);
    auto *derived = new pcb::NetEditor(&parent);
    auto *plain2 = new QWidget(&parent);
    // Class matching is exact. The NetEditor is not counted with its QWidget siblings, so plain2
    // is the second QWidget (2), not the third child (3).
    QCOMPARE(KeltaQtMacro::findNumbering(plain), 1);
    QCOMPARE(KeltaQtMacro::findNumbering(derived), 1);
    QCOMPARE(KeltaQtMacro::findNumbering(plain2), 2);
}

void tst_ObjectPath::topLevelWindowsOfTheSameName()
{
    QWidget first;
    QWidget second;
    first.setObjectName(QStringLiteral("twin"));
    second.setObjectName(QStringLiteral("twin"));
    QList<QWidget *> twins;
    // The twins are taken in the order topLevelWidgets() returns them. The expected [1] and [2]
    // follow that list rather than construction order.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("twin"))
            twins << w;
    }
    QCOMPARE(twins.size(), 2);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(twins.at(0)), QStringLiteral("[1]twin:QWidget"));
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(twins.at(1)), QStringLiteral("[2]twin:QWidget"));
}

void tst_ObjectPath::applicationObjectAndParentlessObjects()
{
    // The application object has no parent and is numbered 1 under its runtime class name.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(theQApp), QStringLiteral("[1]:KQApplication"));
    QObject loose;
    QObject looseTwin;
    // looseTwin has the same class and empty name as loose, yet still gets 1. Parentless
    // non-widgets have no sibling list to count against.
    QCOMPARE(KeltaQtMacro::findNumbering(&looseTwin), 1); // not a widget: never among the top levels
    auto *child = new QObject(&loose);
    child->setObjectName(QStringLiteral("model"));
    // The parentless owner still appears as the path's first level.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(child), QStringLiteral("[1]:QObject/[1]model:QObject"));
}

void tst_ObjectPath::namespacedClass()
{
    QWidget parent;
    parent.setObjectName(QStringLiteral("p"));
    auto *editor = new pcb::NetEditor(&parent);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(editor), QStringLiteral("[1]p:QWidget/[1]:pcb::NetEditor"));
}

void tst_ObjectPath::renameAndReparentChangeThePath()
{
    QWidget left;
    QWidget right;
    left.setObjectName(QStringLiteral("left"));
    right.setObjectName(QStringLiteral("right"));
    auto *a = new QPushButton(&left);
    auto *b = new QPushButton(&left);
    auto *c = new QPushButton(&right);
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(b), QStringLiteral("[1]left:QWidget/[2]:QPushButton"));
    a->setObjectName(QStringLiteral("renamed"));
    // Ordinals are recomputed on every call. Once a is renamed, b is the only unnamed QPushButton
    // under left, so it drops from 2 to 1.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(b), QStringLiteral("[1]left:QWidget/[1]:QPushButton"));
    b->setParent(&right);
    // Reparenting appends b after c in right's children, so b becomes the second unnamed
    // QPushButton there.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(b), QStringLiteral("[1]right:QWidget/[2]:QPushButton"));
    QCOMPARE(KeltaQtMacro::findNumbering(c), 1);
    // A name holding "/" cannot be read back: it reads as an extra level.
    c->setObjectName(QStringLiteral("a/b"));
    // The string "[1]right:QWidget/[1]a/b:QPushButton" splits into three pieces though c sits only
    // two levels deep.
    QCOMPARE(KeltaQtMacro::convertQTObjectToString(c).split(QLatin1Char('/')).size(), 3);
}

KQT_TEST_MAIN(tst_ObjectPath)
#include "tst_objectpath.moc"
