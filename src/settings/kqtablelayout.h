// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <QStringList>

#include "kqt_export.h"

class QAbstractItemModel;
class QAbstractItemView;
class QTableView;
class QTableWidget;
class QTreeView;

// Column layouts of tables and trees, kept from one run to the next in the
// settings group "Tables" as a string list of "<header title>=<width>"
// entries. Columns are found again by their titles, not their positions, so a
// layout survives columns being added, removed or moved by a later release.
//
// Item views store the columns in the order the user sees them, with titles
// normalised (a trailing parenthesised part such as a unit removed, blanks
// simplified), and restoring may also reorder the columns. Table widgets
// store raw titles in logical order and restore widths only.

// The entries of a QTableView or QTreeView; empty for other views or without
// a model.
KQT_EXPORT QStringList KQSettingsGenerateTreeOrTableSetupStringList(QAbstractItemView *view, QAbstractItemModel *model);

KQT_EXPORT void KQSettingsStoreTreeSetup(QTreeView *view, QAbstractItemModel *model, const QString &name);
KQT_EXPORT void KQSettingsStoreTableSetup(QTableView *view, QAbstractItemModel *model, const QString &name);

// `strip` removes a trailing parenthesised part from stored and current
// titles before they are compared. The int* overloads ignore that argument.
KQT_EXPORT void KQSettingsRestoreTreeSetup(QTreeView *view, QAbstractItemModel *model, const QString &name, bool strip);
KQT_EXPORT void KQSettingsRestoreTreeSetup(
    QTreeView *view, QAbstractItemModel *model, const QString &name, int *, bool strip);
KQT_EXPORT void KQSettingsRestoreTableSetup(
    QTableView *view, QAbstractItemModel *model, const QString &name, bool strip);
KQT_EXPORT void KQSettingsRestoreTableSetup(
    QTableView *view, QAbstractItemModel *model, const QString &name, int *, bool strip);

// Table widgets. A stored entry gives its width to every column whose
// "<title>=" it contains (so "AB=50" also matches a column titled B); the
// last matching entry wins.
KQT_EXPORT void KQSettingsStoreTableSetup(QTableWidget *table, const QString &name);
KQT_EXPORT void KQSettingsRestoreTableSetup(QTableWidget *table, const QString &name);
KQT_EXPORT void KQSettingsRestoreTableSetup(QTableWidget *table, const QString &name, int *);
