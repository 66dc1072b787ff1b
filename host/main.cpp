// SPDX-License-Identifier: BSD-3-Clause
// kqt-host: the library's demonstration host program.
//
//   kqt-host [Qt options] [--play SCRIPT | --record SCRIPT [--readable [--keep-raw]]] [--state-out FILE]
//            [--alt-layout] [--widget-map FILE] [--design-size COUNT]
//   kqt-host --help | --version
//
// Scripted runs, signals and the exit status are KQHostSession's; see its
// header. A usage error and a display that cannot be used end the program
// with status 2 before anything else.
#include "hostcommandline.h"
#include "hostwindow.h"
#include "platformstartguard.h"
#include "unixsignalwatcher.h"
#include "widgetmap.h"

#include "app/kqapplication.h"
#include "python/kqhostsession.h"

#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

bool writeState(const QString &path, const HostWindow &window)
{
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kqt-host: cannot write %s\n", qPrintable(path));
        return false;
    }
    file.write(window.state().join(QLatin1Char('\n')).toUtf8() + '\n');
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const HostCommandLine options = HostCommandLine::parse(argc, argv);
    if (options.exitStatus)
        return *options.exitStatus;

    auto platformGuard = std::make_unique<PlatformStartGuard>("kqt-host");
    KQApplication app(argc, argv, "english", "kqt-host", 1, 0);
    platformGuard.reset();

    HostWindow window(
        options.alternativeLayout ? HostWindow::AlternativeLayout : HostWindow::StandardLayout, options.designSize);
    // For SIGUSR2; the session, constructed later, takes SIGINT and SIGTERM over.
    UnixSignalWatcher watcher;
    std::unique_ptr<WidgetMap> map;
    if (!options.widgetMapFile.isEmpty()) {
        map = std::make_unique<WidgetMap>(options.widgetMapFile);
        QObject::connect(&watcher, &UnixSignalWatcher::widgetMapRequested, &app, [&map] { map->write(); });
        QTimer::singleShot(0, &app, [&map] { map->write(); });
    }
    window.show();

    KQHostSession session;
    int result = session.exec();
    if (!writeState(options.stateFile, window) && result == KQHostSession::Passed)
        result = KQHostSession::Failed;
    return result;
}
