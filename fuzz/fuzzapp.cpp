// SPDX-License-Identifier: BSD-3-Clause
#include "fuzzapp.h"

#include "app/kqapplication.h"
#include "python/kqpythonmodules.h"

#include <pybind11/embed.h>

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace KQtFuzz {

void startApplication(const Setup &setup)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Warnings about the inputs themselves (an unknown event name, a script
    // that cannot be opened) would come for nearly every input.
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.*=false;kqt.*.warning=false");
    if (setup.autotest)
        qputenv("AUTOTEST", "1");
    else
        qunsetenv("AUTOTEST");
    // Never the user's settings; the folder goes when the process ends.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("HOME", QFile::encodeName(config.path()));

    // Qt keeps references to these for the life of the application; libFuzzer
    // keeps its own argument vector to itself.
    static int argc = 1;
    static char name[] = "kqt-fuzz";
    static char *argv[] = { name, nullptr };
    // Never deleted: the inputs run until the process exits.
    new KQApplication(argc, argv, "english", "KQtFuzz", 1, 0);

    if (setup.python) {
        pybind11::initialize_interpreter(false);
        QString error;
        if (!KQPythonModules::install(&error))
            fail("cannot install the Python modules", error);
    }
}

void settle(const QWidget *keep)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    theQApp->deleteDeferredObjects();
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &widget : windows) {
        // Pop-ups of the fixture's own widgets (combo lists) stay with them.
        if (widget && widget != keep && (!widget->parent() || qobject_cast<QDialog *>(widget)))
            delete widget.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "kqt-fuzz: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace KQtFuzz

// fontconfig keeps its configuration in memory that nothing points to once
// Qt has its fonts; that is no leak of the library's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
