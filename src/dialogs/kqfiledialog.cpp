// SPDX-License-Identifier: BSD-3-Clause
#include "kqfiledialog.h"

#include "dialogs/expandenvironmentvariables.h"

#include <QMessageBox>

namespace {

// Holds the hooks installed by setMacroHooks in a function-local static; until then every member
// is an empty std::function, which the helpers below treat as "no macro work" and "no path".
KQFileDialog::MacroHooks &macroHooks()
{
    static KQFileDialog::MacroHooks hooks;
    return hooks;
}

// The hook is tested before it is called, so an uninstalled hook counts as false instead of
// throwing std::bad_function_call.
bool macroPlaying()
{
    return macroHooks().isPlaying && macroHooks().isPlaying();
}

bool macroRecording()
{
    return macroHooks().isRecording && macroHooks().isRecording();
}

} // namespace

KQFileDialog::KQFileDialog(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
    : QFileDialog(parent, caption, directory, filter)
{
}

KQFileDialog::KQFileDialog(QWidget *parent, Qt::WindowFlags flags)
    : QFileDialog(parent, flags)
{
}

void KQFileDialog::setMacroHooks(MacroHooks hooks)
{
    macroHooks() = std::move(hooks);
}

// Playback is tested before recording, so when both hooks report true the path comes from the
// script. The result is true even when the path obtained is empty.
bool KQFileDialog::macroPath(QString *path)
{
    if (macroPlaying()) {
        *path = readMacroplayFileBrowserPath();
        return true;
    }
    if (macroRecording()) {
        *path = writeMacroplayFileBrowserPath();
        return true;
    }
    return false;
}

QString KQFileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    QString path;
    if (macroPath(&path))
        return path;
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString KQFileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    QString path;
    if (macroPath(&path))
        return path;
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QStringList KQFileDialog::getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
    const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    // In either macro mode no dialog is shown and the empty list returned looks to the caller like
    // a cancelled QFileDialog.
    if (macroPlaying() || macroRecording()) {
        QMessageBox::warning(nullptr, QStringLiteral("WARNING"),
            QStringLiteral("getOpenFileNames not yet supported for AUTOTEST"), QMessageBox::Ok);
        return QStringList();
    }
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

// No macro check here: directory choice always shows the real dialog, even while recording or
// playing.
QString KQFileDialog::getExistingDirectory(
    QWidget *parent, const QString &caption, const QString &dir, QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString KQFileDialog::writeMacroplayFileBrowserPath()
{
    // The hook records the path as typed; only the returned copy has its environment references
    // expanded.
    const QString path = macroHooks().recordPath ? macroHooks().recordPath() : QString();
    return expandEnvironmentVariables(path);
}

QString KQFileDialog::readMacroplayFileBrowserPath()
{
    const QString path = macroHooks().playedPath ? macroHooks().playedPath() : QString();
    // An empty played path is passed back unexpanded, so the caller still sees an empty result
    // when the run ended first.
    return path.isEmpty() ? QString() : expandEnvironmentVariables(path);
}
