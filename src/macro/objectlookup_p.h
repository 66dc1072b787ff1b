// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Object path parsing and the "likely alternatives" listing shared by the
// lookup and the replay diagnostics. Library-internal.
namespace KQT::Lookup {

// Paths longer or names wider than this are not object paths.
constexpr int MaxComponents = 64;
constexpr int MaxNameLength = 511;

// One level of an object path: "[ordinal]name:Class".
struct PathComponent
{
    QString name;
    QString className;
    QByteArray classLatin1; // for QObject::inherits()
    int ordinal = 0; // text that is no number gives 0, which never matches an ordinal
};

// Splits a path into its components. False when the text is not an object
// path: no component, a component without "[", "]" or ":", an empty class,
// more than MaxComponents components or a name or class wider than
// MaxNameLength.
bool parseObjectPath(const QString &path, QList<PathComponent> *components);

// The path of every live object whose object name and class name equal the
// arguments exactly, each followed by "\n", in enumeration order.
QString pathsOfObjectsNamed(const QString &name, const QString &className);

// What the not-found report lists as likely alternatives for a path: the
// paths of all live objects named and classed like its last component, one
// per line ("\n" after each); empty when none exists or the path cannot be
// parsed. The same text that a mode 4 lookup writes to standard error.
QString likelyAlternatives(const QString &path);

// What made the components of the most recent lookup qualify beyond exact
// names and classes: "name+subclass" and the special-case rules ("#003"), in
// the order they first matched. Empty after an exact lookup.
QStringList lastMatchRules();

// The rule noted when a level's ordinal is beyond its like siblings and the
// last of them stands in for it.
constexpr char nearestSiblingRule[] = "nearest sibling";
// True when the most recent lookup took such a stand-in: a query finds
// nothing then, and a replayed event needs its facts to confirm it.
bool tookNearestSibling();

} // namespace KQT::Lookup
