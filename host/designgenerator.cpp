// SPDX-License-Identifier: BSD-3-Clause
#include "designgenerator.h"

#include "designtree/kqdesignviewtree.h"

void generateDesign(KQDesignViewTree *tree, int components, bool variant)
{
    // Every addition below falls between start_batch and end_batch, so the tree receives the whole
    // design as one batch.
    tree->start_batch();
    struct Kind
    {
        char prefix;
        int componentClass;
        int pins;
    };
    // Each kind gives a name prefix, a class number for addComponent and a pin count. With
    // components = 2 the loop adds C1, C2, R1, R2, U1 and U2, with 2, 2 and 8 pins each, which is
    // 24 pin rows in all.
    const Kind kinds[] = { { 'C', 1, 2 }, { 'R', 0, 2 }, { 'U', 5, 8 } };
    for (const Kind &kind : kinds) {
        for (int i = 1; i <= components; ++i) {
            const QString name = QStringLiteral("%1%2").arg(kind.prefix).arg(i);
            KQDesignViewTreeItem *item = tree->addComponent(name, kind.componentClass);
            for (int pin = 1; pin <= kind.pins; ++pin)
                tree->addComponentPin(name, QString::number(pin), 1, item);
        }
    }
    // Each index yields three addNet calls. For i = 3 these are ENET3 with N3A, ENET3 with N3B,
    // and a plain SIG3.
    for (int i = 1; i <= components; ++i) {
        tree->addNet(QStringLiteral("ENET%1").arg(i), QStringLiteral("N%1A").arg(i));
        tree->addNet(QStringLiteral("ENET%1").arg(i), QStringLiteral("N%1B").arg(i));
        tree->addNet(QStringLiteral("SIG%1").arg(i));
    }
    tree->addTemplate(QStringLiteral("Default"));
    if (variant) {
        // Only the variant adds these nine L parts, with class 2 and no pins. It also adds the
        // power nets and the differential pair instead of the two busses.
        for (int i = 1; i <= 9; ++i)
            tree->addComponent(QStringLiteral("L%1").arg(i), 2);
        tree->addPowerNet(QStringLiteral("GND"));
        tree->addPowerNet(QStringLiteral("VCC"));
        tree->addDiffPair(QStringLiteral("USB_D"));
    } else {
        tree->addBus(QStringLiteral("DATA[0..7]"));
        tree->addBus(QStringLiteral("ADDR[0..15]"));
    }
    tree->end_batch();
}
