// SPDX-License-Identifier: BSD-3-Clause
// kqt-host: the library's demonstration host program.
//
//   kqt-host [Qt options] [--play SCRIPT | --record SCRIPT [--readable [--keep-raw]]] [--state-out FILE]
//            [--alt-layout] [--widget-map FILE] [--design-size COUNT]
//
// Scripted runs, signals and the exit status are KQHostSession's; see its
// header.
#include "hostwindow.h"
#include "unixsignalwatcher.h"
#include "widgetmap.h"

#include "app/kqapplication.h"
#include "python/kqhostsession.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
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
    // Help needs no display: it is shown on the offscreen platform.
    const char *const helpOptions[] = { "-h", "--help", "--help-all", "-?" };
    if (std::any_of(argv + 1, argv + argc, [&helpOptions](const char *arg) {
            return std::any_of(std::begin(helpOptions), std::end(helpOptions),
                [arg](const char *help) { return std::strcmp(arg, help) == 0; });
        })) {
        std::puts("kqt-host shows a window; without a display, add -platform offscreen "
                  "(or set QT_QPA_PLATFORM=offscreen).\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    KQApplication app(argc, argv, "english", "kqt-host", 1, 0);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demonstration host of the KQt macro engine"));
    parser.addHelpOption();
    // Read by KQHostSession; listed here for --help and so that the parser
    // accepts them.
    const QCommandLineOption playOption(
        QStringLiteral("play"), QStringLiteral("Play a recorded script."), QStringLiteral("script"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
        QStringLiteral("Record into a script until the window closes or SIGTERM."), QStringLiteral("script"));
    const QCommandLineOption readableOption(QStringLiteral("readable"),
        QStringLiteral("Record a readable script (one kqt call per user action) and names.py beside it."));
    const QCommandLineOption keepRawOption(
        QStringLiteral("keep-raw"), QStringLiteral("With --readable: keep the raw recording as SCRIPT.raw."));
    const QCommandLineOption stateOption(
        QStringLiteral("state-out"), QStringLiteral("Write the final window state to a file."), QStringLiteral("file"));
    const QCommandLineOption altLayoutOption(
        QStringLiteral("alt-layout"), QStringLiteral("Arrange the window differently (tabs, sizes, extra widgets)."));
    const QCommandLineOption mapOption(QStringLiteral("widget-map"),
        QStringLiteral("Write where widgets are on screen; again on SIGUSR2."), QStringLiteral("file"));
    const QCommandLineOption designOption(QStringLiteral("design-size"),
        QStringLiteral("Parts of each kind in the generated design (default 40)."), QStringLiteral("count"),
        QStringLiteral("40"));
    parser.addOptions({ playOption, recordOption, readableOption, keepRawOption, stateOption, altLayoutOption,
        mapOption, designOption });
    parser.process(app);

    HostWindow window(parser.isSet(altLayoutOption) ? HostWindow::AlternativeLayout : HostWindow::StandardLayout,
        qBound(1, parser.value(designOption).toInt(), 1000000));
    // For SIGUSR2; the session, constructed later, takes SIGINT and SIGTERM over.
    UnixSignalWatcher watcher;
    std::unique_ptr<WidgetMap> map;
    if (parser.isSet(mapOption)) {
        map = std::make_unique<WidgetMap>(parser.value(mapOption));
        QObject::connect(&watcher, &UnixSignalWatcher::widgetMapRequested, &app, [&map] { map->write(); });
        QTimer::singleShot(0, &app, [&map] { map->write(); });
    }
    window.show();

    KQHostSession session;
    int result = session.exec();
    if (!writeState(parser.value(stateOption), window) && result == KQHostSession::Passed)
        result = KQHostSession::Failed;
    return result;
}
