#include "kqfiledialog.h"

#include "dialogs/expandenvironmentvariables.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"

#include <QInputDialog>
#include <QMessageBox>

KQFileDialog::KQFileDialog(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
    : QFileDialog(parent, caption, directory, filter)
{
}

KQFileDialog::KQFileDialog(QWidget *parent, Qt::WindowFlags flags)
    : QFileDialog(parent, flags)
{
}

bool KQFileDialog::macroPath(QString *path)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (!engine)
        return false;
    if (engine->isPlaying()) {
        *path = readMacroplayFileBrowserPath();
        return true;
    }
    if (engine->isRecording()) {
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
                                           const QString &filter, QString *selectedFilter,
                                           QFileDialog::Options options)
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    if (engine && (engine->isPlaying() || engine->isRecording())) {
        QMessageBox::warning(nullptr, QStringLiteral("WARNING"),
                             QStringLiteral("getOpenFileNames not yet supported for AUTOTEST"), QMessageBox::Ok);
        return QStringList();
    }
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

QString KQFileDialog::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                                           QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString KQFileDialog::writeMacroplayFileBrowserPath()
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    engine->stopRecording(); // the prompt's own events are not part of the script
    const QString path = QInputDialog::getText(nullptr, QStringLiteral("Recording Autotest"),
                                               QStringLiteral("Enter Path (can use envrionment vars)"),
                                               QLineEdit::Normal, QString());
    engine->logFILEBROWSERInfo(path);
    engine->startRecording();
    return expandEnvironmentVariables(path);
}

QString KQFileDialog::readMacroplayFileBrowserPath()
{
    KeltaQtMacro *engine = KeltaQtMacro::getInstance();
    macroplayControl *control = macroplayControl::getInstance();
    // A run that ends before supplying a path must not leave us spinning.
    while (!engine->isFileBrowserPathValid() && control->isPlaying())
        control->playNextEvent();
    if (!engine->isFileBrowserPathValid())
        return QString();
    return expandEnvironmentVariables(engine->getFileBrowserPath());
}
