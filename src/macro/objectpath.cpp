#include "keltaqtmacro.h"

#include "macro/toplevelwindows_p.h"

#include <QApplication>
#include <QVarLengthArray>
#include <QWidget>

namespace {

void appendDecimal(QString &text, int value)
{
    // Ordinals are nearly always one digit.
    if (value >= 0 && value < 10)
        text += QLatin1Char(char('0' + value));
    else
        text += QString::number(value);
}

} // namespace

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
    // Built in one string, top level first: the recorder writes one path
    // per event.
    QVarLengthArray<QObject *, 16> levels;
    for (QObject *level = object; level; level = level->parent())
        levels.append(level);
    QString path;
    path.reserve(48 * levels.size());
    for (qsizetype i = levels.size() - 1; i >= 0; --i) {
        QObject *level = levels.at(i);
        if (i != levels.size() - 1)
            path += QLatin1Char('/');
        path += QLatin1Char('[');
        appendDecimal(path, findNumbering(level));
        path += QLatin1Char(']');
        path += level->objectName();
        path += QLatin1Char(':');
        path += QLatin1String(level->metaObject()->className());
    }
    return path;
}
