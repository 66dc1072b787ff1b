// SPDX-License-Identifier: BSD-3-Clause
#include "keltaqtmacro.h"

#include "macro/toplevelwindows_p.h"

#include <QApplication>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <charconv>

int KeltaQtMacro::findNumbering(QObject *object)
{
    if (!object)
        return 1;
    const QString name = object->objectName();
    const char *className = object->metaObject()->className();
    auto isLike = [&](const QObject *candidate) {
        return candidate && candidate->objectName() == name
            && qstrcmp(candidate->metaObject()->className(), className) == 0;
    };

    int counter = 0;
    if (QObject *parent = object->parent()) {
        for (QObject *candidate : parent->children()) {
            if (!isLike(candidate))
                continue;
            ++counter;
            if (candidate == object)
                return counter;
        }
    } else if (object->isWidgetType()) {
        // Like windows are numbered in Qt's order of the top-level widgets,
        // which takes a walk over every widget to learn; a window without
        // like ones is first in any order.
        auto *widget = static_cast<QWidget *>(object);
        if (!KQT::Lookup::isParentlessWindow(widget)
            || KQT::Lookup::parentlessWindowsLike(name, QString::fromLatin1(className), widget).isEmpty())
            return 1;
        // A window with a parent (a dialog of another window) is reached
        // through that parent, so the lookup never counts it here either.
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        for (QWidget *candidate : topLevels) {
            if (candidate->parent() || !isLike(candidate))
                continue;
            ++counter;
            if (candidate == object)
                return counter;
        }
    }
    return 1; // a parentless non-widget, such as the application object
}

QString KeltaQtMacro::convertQTObjectToString(QObject *object)
{
    // Measured first and then written into one allocation, top level first:
    // the recorder writes one path per event.
    struct Level
    {
        QString name;
        const char *className;
        qsizetype classNameSize;
        char ordinal[12];
        qsizetype ordinalSize;
    };
    QVarLengthArray<Level, 16> levels;
    qsizetype size = 0;
    for (QObject *level = object; level; level = level->parent()) {
        Level &entry = levels.emplace_back();
        entry.name = level->objectName();
        entry.className = level->metaObject()->className();
        entry.classNameSize = qsizetype(qstrlen(entry.className));
        const int ordinal = findNumbering(level);
        entry.ordinalSize
            = std::to_chars(entry.ordinal, entry.ordinal + sizeof entry.ordinal, ordinal).ptr - entry.ordinal;
        // "/[n]name:Class"
        size += 4 + entry.ordinalSize + entry.name.size() + entry.classNameSize;
    }
    if (levels.isEmpty())
        return QString();
    QString path(size - 1, Qt::Uninitialized);
    QChar *out = path.data();
    const auto putLatin1 = [&out](const char *text, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            *out++ = QLatin1Char(text[i]);
    };
    for (qsizetype i = levels.size() - 1; i >= 0; --i) {
        const Level &level = levels.at(i);
        if (i != levels.size() - 1)
            *out++ = u'/';
        *out++ = u'[';
        putLatin1(level.ordinal, level.ordinalSize);
        *out++ = u']';
        std::copy_n(level.name.constData(), level.name.size(), out);
        out += level.name.size();
        *out++ = u':';
        putLatin1(level.className, level.classNameSize);
    }
    return path;
}
