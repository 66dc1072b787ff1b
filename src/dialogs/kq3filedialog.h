// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFileDialog>

#include "kqt_export.h"

// The Qt 3-style static signatures of the macro-aware file dialogs, for
// hosts written against them. Only single-file open and save take part in
// macro work; the other statics always show the real dialog.
class KQT_EXPORT KQ3FileDialog : public QFileDialog
{
    Q_OBJECT
public:
    KQ3FileDialog(const QString &dirName, const QString &filter = QString(), QWidget *parent = nullptr,
        const char *name = nullptr, bool modal = false);
    KQ3FileDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);

    static QString getOpenFileName(const QString &startWith = QString(), const QString &filter = QString(),
        QWidget *parent = nullptr, const char *name = nullptr, const QString &caption = QString(),
        QString *selectedFilter = nullptr, bool resolveSymlinks = true);
    static QString getSaveFileName(const QString &startWith = QString(), const QString &filter = QString(),
        QWidget *parent = nullptr, const char *name = nullptr, const QString &caption = QString(),
        QString *selectedFilter = nullptr, bool resolveSymlinks = true);
    static QStringList getOpenFileNames(const QString &filter = QString(), const QString &dir = QString(),
        QWidget *parent = nullptr, const char *name = nullptr, const QString &caption = QString(),
        QString *selectedFilter = nullptr, bool resolveSymlinks = true);
    static QString getExistingDirectory(const QString &dir = QString(), QWidget *parent = nullptr,
        const char *name = nullptr, const QString &caption = QString(), bool dirOnly = true,
        bool resolveSymlinks = true);
};
