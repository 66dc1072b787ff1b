#pragma once

#include "app/kq8bittext.h"
#include "macro/keltaqtmacro.h"

#include <QObject>
#include <QString>

// Small helpers shared by the text dumps, the property records and the XML
// dump.
namespace KQInspection {

// The live object an 8-bit object path names now, or null.
inline QObject *findObject(const char *path)
{
    if (!path)
        return nullptr;
    QObject *object = nullptr;
    if (!KeltaQtMacro::convertStringToQTObject(KQ8BitText::toUnicode(path), &object))
        return nullptr;
    return object;
}

inline QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace KQInspection
