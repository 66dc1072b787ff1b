// SPDX-License-Identifier: BSD-3-Clause
// Diagnostic dumps of the whole widget tree.
#include "keltaqtmacro.h"

#include "app/kq8bittext.h"
#include "kqtlogging.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace {

// The roots of the object tree: top-level widgets without a parent. A
// parented dialog is reached through its parent instead.
QWidgetList parentlessTopLevelWidgets()
{
    QWidgetList roots;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        // Top-level widgets with a parent are skipped here. The recursion reaches them from that
        // parent, so each is listed once.
        if (!widget->parent())
            roots << widget;
    }
    return roots;
}

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

void traceLines(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Only a final empty piece, left by a closing newline, is dropped. For example, "a\n\nb\n"
        // logs "a", an empty line, and "b".
        if (i == lines.size() - 1 && lines.at(i).isEmpty())
            break;
        qCDebug(lcMacro).noquote() << lines.at(i);
    }
}

} // namespace

void KeltaQtMacro::dumpAllObjects()
{
    // Nothing is built when the category's debug output is off.
    if (!lcMacro().isDebugEnabled())
        return;
    qCDebug(lcMacro).noquote() << "DUMP OF ALL QT OBJECTS";
    qCDebug(lcMacro).noquote() << "----------------------";
    const QWidgetList roots = parentlessTopLevelWidgets();
    for (QWidget *root : roots) {
        qCDebug(lcMacro).noquote()
            << QStringLiteral("TOP LEVEL - NAME = %1 CLASS = %2").arg(root->objectName(), className(root));
        dumpSubObjects(root, 0);
    }
}

void KeltaQtMacro::dumpSubObjects(QObject *object, int level)
{
    if (!object)
        return;
    // The bar grows with depth: level 0 gives "|--" and level 1 gives "|----".
    const QString prefix = QLatin1Char('|') + QString(2 * (level + 1), QLatin1Char('-'));
    const QObjectList children = object->children();
    for (QObject *child : children) {
        qCDebug(lcMacro).noquote() << QStringLiteral("%1(%2) NAME %3 CLASS %4")
                                          .arg(prefix, QString::number(level), child->objectName(), className(child));
        // Depth first, so a child's descendants follow its own line.
        dumpSubObjects(child, level + 1);
    }
}

void KeltaQtMacro::dumpVisibilityOfAllObjects(const char *fileName)
{
    QString out = QStringLiteral("DUMP OF VISIBLE QT OBJECTS\n--------------------------\n");
    const QWidgetList roots = parentlessTopLevelWidgets();
    for (QWidget *root : roots) {
        // Only the containers that embed Qt widgets in native host windows.
        if (qstrcmp(root->metaObject()->className(), "QWinWidget") == 0)
            dumpVisibilityOfSubObjects(out, root, 0);
    }
    // Without a file name the dump is logged instead.
    if (fileName) {
        QFile file(KQ8BitText::toUnicode(fileName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(KQ8BitText::fromUnicode(out));
            // A written file means nothing is logged.
            return;
        }
        // If the file cannot be opened, the failure is warned about and the dump falls back to the
        // log.
        qCWarning(lcMacro) << "cannot create the visibility dump" << file.fileName() << file.errorString();
    }
    traceLines(out);
}
