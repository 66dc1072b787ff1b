// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFileDialog>

#include <functional>

#include "kqt_export.h"

// File dialogs that cooperate with macro recording and playback.
//
// Outside macro work the statics are QFileDialog's. While recording they show
// no file dialog: the tester types the path (environment references allowed)
// and it is written into the script as a "FILEBROWSER" event. While playing
// they show nothing and return the path the script supplies.
class KQT_EXPORT KQFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    KQFileDialog(QWidget *parent, const QString &caption = QString(), const QString &directory = QString(),
        const QString &filter = QString());
    KQFileDialog(QWidget *parent, Qt::WindowFlags flags);

    static QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
        const QString &dir = QString(), const QString &filter = QString(), QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
        const QString &dir = QString(), const QString &filter = QString(), QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    // Not supported during macro work: warns and returns an empty list.
    static QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
        const QString &dir = QString(), const QString &filter = QString(), QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
        const QString &dir = QString(), QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Asks the tester for a path, records it unexpanded, returns it expanded.
    static QString writeMacroplayFileBrowserPath();
    // Plays the script on until it supplies a path; returns it expanded, or an
    // empty path when the run ends first.
    static QString readMacroplayFileBrowserPath();

    // The path a macro-aware static answers with, when macro work is going
    // on; false when the real dialog must be shown.
    static bool macroPath(QString *path);

    // How recording and playback answer the prompts; the macro engine
    // installs these. Paths are handed over unexpanded.
    struct MacroHooks
    {
        std::function<bool()> isPlaying;
        std::function<bool()> isRecording;
        // Asks the tester for a path and records it.
        std::function<QString()> recordPath;
        // Plays the script on until it supplies a path; empty when the run
        // ends first.
        std::function<QString()> playedPath;
    };
    static void setMacroHooks(MacroHooks hooks);
};
