// kqt-host: the library's demonstration host program.
//
//   kqt-host [Qt options] [--play SCRIPT | --record SCRIPT] [--state-out FILE]
//
// --play exits 0 only when the script reached macroplay.stop() with no
// failure report and no uncaught Python exception.
#include <pybind11/embed.h>

#include "hostwindow.h"
#include "unixsignalwatcher.h"

#include "app/kqapplication.h"
#include "macro/failureevidence.h"
#include "macro/macroplaycontrol.h"
#include "python/kqpythonmodules.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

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

int play(const QString &script, HostWindow &window)
{
    macroplayControl *control = macroplayControl::getInstance();
    // A replayed close only hides the window: the script decides when the run ends.
    QObject::connect(&window, &HostWindow::closeRequested, &window, &QWidget::hide);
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

int record(const QString &script, HostWindow &window)
{
    macroplayControl *control = macroplayControl::getInstance();
    if (!control->recordEventsToFile(QFile::encodeName(script).constData())) {
        std::fprintf(stderr, "kqt-host: cannot record into %s\n", qPrintable(script));
        return CannotStart;
    }
    auto finish = [control] {
        if (control->isRecording())
            control->stop();
        QCoreApplication::quit();
    };
    QObject::connect(&window, &HostWindow::closeRequested, finish);
    UnixSignalWatcher watcher;
    QObject::connect(&watcher, &UnixSignalWatcher::terminationRequested, finish);
    QApplication::exec();
    if (control->isRecording())
        control->stop();
    return Passed;
}

} // namespace

int main(int argc, char *argv[])
{
    KQApplication app(argc, argv, "english", "kqt-host", 1, 0);
    QCoreApplication::setApplicationName(QStringLiteral("kqt-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demonstration host of the KQt macro engine"));
    parser.addHelpOption();
    const QCommandLineOption playOption(QStringLiteral("play"), QStringLiteral("Play a recorded script."), QStringLiteral("script"));
    const QCommandLineOption recordOption(QStringLiteral("record"), QStringLiteral("Record into a script until the window closes."),
                                          QStringLiteral("script"));
    const QCommandLineOption stateOption(QStringLiteral("state-out"), QStringLiteral("Write the final window state to a file."),
                                         QStringLiteral("file"));
    parser.addOptions({playOption, recordOption, stateOption});
    parser.process(app);

    // Ctrl+C and SIGTERM stay with the host, not with Python.
    pybind11::scoped_interpreter python(false);
    QString error;
    if (!KQPythonModules::install(&error)) {
        std::fprintf(stderr, "kqt-host: cannot install the Python modules: %s\n", qPrintable(error));
        return CannotStart;
    }
    KQFailureEvidence::installFromEnvironment();

    HostWindow window;
    window.show();

    int result = Passed;
    if (parser.isSet(playOption)) {
        result = play(parser.value(playOption), window);
    } else if (parser.isSet(recordOption)) {
        result = record(parser.value(recordOption), window);
    } else {
        QObject::connect(&window, &HostWindow::closeRequested, &app, &QCoreApplication::quit);
        UnixSignalWatcher watcher;
        QObject::connect(&watcher, &UnixSignalWatcher::terminationRequested, &app, &QCoreApplication::quit);
        QApplication::exec();
    }
    if (!writeState(parser.value(stateOption), window) && result == Passed)
        result = Failed;
    return result;
}
