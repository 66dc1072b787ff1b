// kqt-run: plays KQt macro scripts as a CI suite.
//
//   kqt-run [--jobs N] [--timeout S] [--junit FILE] [--artifacts DIR] [--shard I/N] [--xvfb]
//           [--host "PROGRAM ARGS"] SCRIPT_OR_DIR...
//   kqt-run --merge OUT.xml IN.xml...
//
// Exit status: 0 when every script passed, 1 when one did not, 2 on a usage
// or set-up error, 130 when interrupted.
#include "junitreport.h"
#include "progressprinter.h"
#include "runoptions.h"
#include "screengrab.h"
#include "scriptsuite.h"
#include "suiterunner.h"
#include "unixsignalwatcher.h"
#include "xvfbserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

enum ExitCode { AllPassed = 0, SomeFailed = 1, SetupError = 2, Interrupted = 130 };

int fail(const QString &message)
{
    std::fprintf(stderr, "kqt-run: %s\n", qPrintable(message));
    return SetupError;
}

int mergeReports(const RunOptions &options)
{
    QString error;
    if (!JUnitReport::merge(options.outputFile, options.inputs, &error))
        return fail(error);
    return AllPassed;
}

int runSuite(const RunOptions &options)
{
    QStringList missing;
    QStringList scripts = ScriptSuite::collect(options.inputs, &missing);
    if (!missing.isEmpty())
        return fail(QStringLiteral("no such script or folder: %1").arg(missing.join(QStringLiteral(", "))));
    if (scripts.isEmpty())
        return fail(QStringLiteral("no *.py scripts in %1").arg(options.inputs.join(QStringLiteral(", "))));
    if (options.xvfb && !XvfbServer::available())
        return fail(QStringLiteral("--xvfb needs the Xvfb program (Debian package xvfb)"));
    QString suiteName = QStringLiteral("kqt-run");
    if (options.sharded()) {
        const int total = int(scripts.size());
        scripts = ScriptSuite::shard(scripts, options.shardIndex, options.shardCount);
        suiteName += QStringLiteral(" shard ") + options.shardText();
        std::printf("shard %s: %d of %d scripts\n", qPrintable(options.shardText()), int(scripts.size()), total);
    }

    ProgressPrinter progress(int(scripts.size()), stdout);
    SuiteRunner runner(options, scripts, &progress);
    bool interrupted = false;
    UnixSignalWatcher watcher;
    QObject::connect(&watcher, &UnixSignalWatcher::terminationRequested, &runner, [&runner, &interrupted] {
        interrupted = true;
        runner.abort();
    });
    QObject::connect(&runner, &SuiteRunner::finished, QCoreApplication::instance(), &QCoreApplication::quit);

    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!runner.start(&error))
        return fail(error);
    QCoreApplication::exec();

    const QList<ScriptResult> &results = runner.results();
    progress.summary(results);
    if (!options.junitFile.isEmpty()) {
        const JUnitReport::Suite suite { suiteName, started, double(clock.elapsed()) / 1000.0, results };
        if (!JUnitReport::write(options.junitFile, suite, &error))
            return fail(error);
    }
    if (interrupted)
        return Interrupted;
    const bool allPassed
        = std::all_of(results.begin(), results.end(), [](const ScriptResult &r) { return r.passed(); });
    if (!allPassed && !options.artifactsDir.isEmpty())
        std::printf("Evidence of the failed scripts is in %s\n", qPrintable(options.artifactsDir));
    return allPassed ? AllPassed : SomeFailed;
}

} // namespace

int main(int argc, char *argv[])
{
    // Only the screen grabber talks to a display; the runner itself must
    // work on a machine without one.
    const bool grabbing
        = std::any_of(argv + 1, argv + argc, [](const char *arg) { return std::strcmp(arg, "--grab-screen") == 0; });
    std::unique_ptr<QCoreApplication> app;
    if (grabbing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kqt-run"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KQT_RUN_VERSION));

    RunOptions options;
    QString error;
    if (!parseRunOptions(QCoreApplication::arguments(), &options, &error)) {
        std::fprintf(stderr, "kqt-run: %s\nTry 'kqt-run --help'.\n", qPrintable(error));
        return SetupError;
    }
    switch (options.mode) {
    case RunOptions::GrabScreen:
        return grabScreen(options.outputFile);
    case RunOptions::Merge:
        return mergeReports(options);
    case RunOptions::Run:
        break;
    }
    return runSuite(options);
}
