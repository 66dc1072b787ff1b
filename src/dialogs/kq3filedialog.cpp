// SPDX-License-Identifier: BSD-3-Clause
#include "kq3filedialog.h"

#include "dialogs/kqfiledialog.h"

namespace {

QFileDialog::Options symlinkOptions(bool resolveSymlinks)
{
    // Symlinks are resolved by default, and only a false value adds DontResolveSymlinks.
    return resolveSymlinks ? QFileDialog::Options() : QFileDialog::DontResolveSymlinks;
}

void applyName(QFileDialog *dialog, const char *name)
{
    // A null name leaves the object name as it was.
    if (name)
        dialog->setObjectName(QString::fromLatin1(name));
}

} // namespace

KQ3FileDialog::KQ3FileDialog(
    const QString &dirName, const QString &filter, QWidget *parent, const char *name, bool modal)
    : QFileDialog(parent, QString(), dirName, filter)
{
    applyName(this, name);
    setModal(modal);
}

KQ3FileDialog::KQ3FileDialog(QWidget *parent, const char *name, bool modal)
    : QFileDialog(parent)
{
    applyName(this, name);
    setModal(modal);
}

QString KQ3FileDialog::getOpenFileName(const QString &startWith, const QString &filter, QWidget *parent, const char *,
    const QString &caption, QString *selectedFilter, bool resolveSymlinks)
{
    QString path;
    // When macroPath supplies a path, it is returned without showing any dialog. The name argument
    // is ignored, and the arguments are reordered to match QFileDialog.
    if (KQFileDialog::macroPath(&path))
        return path;
    return QFileDialog::getOpenFileName(
        parent, caption, startWith, filter, selectedFilter, symlinkOptions(resolveSymlinks));
}

QString KQ3FileDialog::getSaveFileName(const QString &startWith, const QString &filter, QWidget *parent, const char *,
    const QString &caption, QString *selectedFilter, bool resolveSymlinks)
{
    QString path;
    if (KQFileDialog::macroPath(&path))
        return path;
    return QFileDialog::getSaveFileName(
        parent, caption, startWith, filter, selectedFilter, symlinkOptions(resolveSymlinks));
}

QStringList KQ3FileDialog::getOpenFileNames(const QString &filter, const QString &dir, QWidget *parent, const char *,
    const QString &caption, QString *selectedFilter, bool resolveSymlinks)
{
    // Filter comes before dir here, and they are swapped into the order QFileDialog expects.
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, symlinkOptions(resolveSymlinks));
}

QString KQ3FileDialog::getExistingDirectory(
    const QString &dir, QWidget *parent, const char *, const QString &caption, bool dirOnly, bool resolveSymlinks)
{
    QFileDialog::Options options = symlinkOptions(resolveSymlinks);
    // dirOnly adds ShowDirsOnly on top of the symlink option.
    if (dirOnly)
        options |= QFileDialog::ShowDirsOnly;
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}
