// SPDX-License-Identifier: BSD-3-Clause
#include "keltaqtmacro.h"

#include <QApplication>
#include <QWidget>

void KeltaQtMacro::enumerateQObjectHierarchy(ObjectVisitor callback, void *context, QObject *root, int level)
{
    if (!callback || !root)
        return;
    callback(context, root, level);
    for (QObject *child : root->children()) {
        if (child)
            enumerateQObjectHierarchy(callback, context, child, level + 1);
    }
}

void KeltaQtMacro::enumerateAllQObjects(ObjectVisitor callback, void *context)
{
    // Parented windows (dialogs with an owner, pop-ups) are reached through
    // their parent's children, so only parentless ones start a walk.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (!widget->parent())
            enumerateQObjectHierarchy(callback, context, widget, 0);
    }
}
