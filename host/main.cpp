// kqt-host: the library's demonstration host program.
//
//   kqt-host [Qt options] [--play SCRIPT | --record SCRIPT] [--state-out FILE]
//            [--alt-layout] [--widget-map FILE]
//
// --play exits 0 only when the script reached macroplay.stop() with no
// failure report and no uncaught Python exception.
#include <pybind11/embed.h>

#include "hostwindow.h"
#include "unixsignalwatcher.h"
#include "widgetmap.h"

#include "app/kqapplication.h"
#include "macro/failureevidence.h"
#include "macro/macroplaycontrol.h"
#include "python/kqpythonmodules.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

enum ExitCode { Passed = 0, Failed = 1, CannotStart = 2 };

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

int play(const QString &script)
{
    macroplayControl *control = macroplayControl::getInstance();
    if (!control->startPlayback(QFile::encodeName(script).constData())) {
        std::fprintf(stderr, "kqt-host: cannot play %s\n", qPrintable(script));
        return CannotStart;
    }
    if (control->runFailed()) {
        std::fprintf(stderr, "kqt-host: %s failed:\n", qPrintable(script));
        for (const QString &report : control->failureReports())
            std::fprintf(stderr, "  %s\n", qPrintable(report.trimmed()));
        return Failed;
    }
    return Passed;
}

int record(const QString &script)
{
    macroplayControl *control = macroplayControl::getInstance();
    if (!control->recordEventsToFile(QFile::encodeName(script).constData())) {
        std::fprintf(stderr, "kqt-host: cannot record into %s\n", qPrintable(script));
        return CannotStart;
    }
    QApplication::exec();
    if (control->isRecording())
        control->stop();
    return Passed;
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
    const QCommandLineOption playOption(QStringLiteral("play"), QStringLiteral("Play a recorded script."),
                                        QStringLiteral("script"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("Record into a script until the window closes or SIGTERM."),
                                          QStringLiteral("script"));
    const QCommandLineOption stateOption(QStringLiteral("state-out"),
                                         QStringLiteral("Write the final window state to a file."), QStringLiteral("file"));
    const QCommandLineOption altLayoutOption(QStringLiteral("alt-layout"),
                                             QStringLiteral("Arrange the window differently (tabs, sizes, extra widgets)."));
    const QCommandLineOption mapOption(QStringLiteral("widget-map"),
                                       QStringLiteral("Write where widgets are on screen; again on SIGUSR2."),
                                       QStringLiteral("file"));
    const QCommandLineOption designOption(QStringLiteral("design-size"),
                                          QStringLiteral("Parts of each kind in the generated design (default 40)."),
                                          QStringLiteral("count"), QStringLiteral("40"));
    parser.addOptions({playOption, recordOption, stateOption, altLayoutOption, mapOption, designOption});
    parser.process(app);

    // Ctrl+C and SIGTERM stay with the host, not with Python.
    pybind11::scoped_interpreter python(false);
    QString error;
    if (!KQPythonModules::install(&error)) {
        std::fprintf(stderr, "kqt-host: cannot install the Python modules: %s\n", qPrintable(error));
        return CannotStart;
    }
    KQFailureEvidence::installFromEnvironment();

    HostWindow window(parser.isSet(altLayoutOption) ? HostWindow::AlternativeLayout : HostWindow::StandardLayout,
                      qBound(1, parser.value(designOption).toInt(), 1000000));
    const bool playing = parser.isSet(playOption);
    // A replayed close only hides the window: the script decides when a run
    // ends. Otherwise closing the window ends the session (and a recording).
    auto endSession = [] {
        if (macroplayControl::getInstance()->isRecording())
            macroplayControl::getInstance()->stop();
        QCoreApplication::quit();
    };
    if (playing)
        QObject::connect(&window, &HostWindow::closeRequested, &window, &QWidget::hide);
    else
        QObject::connect(&window, &HostWindow::closeRequested, &app, endSession);

    UnixSignalWatcher watcher;
    QObject::connect(&watcher, &UnixSignalWatcher::terminationRequested, &app, endSession);
    std::unique_ptr<WidgetMap> map;
    if (parser.isSet(mapOption)) {
        map = std::make_unique<WidgetMap>(parser.value(mapOption));
        QObject::connect(&watcher, &UnixSignalWatcher::widgetMapRequested, &app, [&map] { map->write(); });
        QTimer::singleShot(0, &app, [&map] { map->write(); });
    }
    window.show();

    int result = Passed;
    if (playing)
        result = play(parser.value(playOption));
    else if (parser.isSet(recordOption))
        result = record(parser.value(recordOption));
    else
        QApplication::exec();
    if (!writeState(parser.value(stateOption), window) && result == Passed)
        result = Failed;
    return result;
}
