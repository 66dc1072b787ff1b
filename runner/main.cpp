// SPDX-License-Identifier: BSD-3-Clause
// kqt-run: plays KQt macro scripts as a CI suite.
//
//   kqt-run [options] SCRIPT_OR_DIR...      (kqt-run --help lists them)
//   kqt-run --merge OUT.xml IN.xml...
//
// Exit status: 0 when every script passed, 1 when one did not, 2 on a usage
// or set-up error, 5 when -k/-m selected no script, 130 when interrupted.
#include "childprocess.h"
#include "displaytext.h"
#include "htmlreport.h"
#include "junitreport.h"
#include "outputtargets.h"
#include "progressprinter.h"
#include "runoptions.h"
#include "screengrab.h"
#include "scriptselection.h"
#include "scriptsuite.h"
#include "suiterunner.h"
#include "unixsignalwatcher.h"
#include "xvfbserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The values are the process exit statuses listed at the top of the file; 130 follows the shell
// convention of 128 plus the number of SIGINT.
enum ExitCode { AllPassed = 0, SomeFailed = 1, SetupError = 2, NoneSelected = 5, Interrupted = 130 };

// Where notes on the selection go: with --collect-only, standard output
// holds the list of scripts alone.
FILE *notes(const RunOptions &options)
{
    // Selection notes and the shard line go through this, so that a --collect-only listing on
    // standard output can be piped on its own.
    return options.collectOnly ? stderr : stdout;
}

// Prints to standard error with the program's prefix and returns SetupError, so that callers can
// write "return fail(...)" as their exit status.
int fail(const QString &message)
{
    std::fprintf(stderr, "kqt-run: %s\n", qPrintable(message));
    return SetupError;
}

// --merge mode: combines the input reports into the output file, exiting 0 on success or 2 with
// the merge error.
int mergeReports(const RunOptions &options)
{
    QString error;
    if (!JUnitReport::merge(options.outputFile, options.inputs, &error))
        return fail(error);
    return AllPassed;
}

// Every report target is tried before the first script plays.
bool checkTargets(const RunOptions &options, QString *error)
{
    // The && chain stops at the first check that fails, which leaves its message in error. An
    // empty option counts as passing. --html is compared with --junit only when --html is given,
    // and checkDistinct itself accepts an empty --junit.
    return (options.junitFile.isEmpty()
               || (OutputTargets::checkFile(options.junitFile, QStringLiteral("--junit"), error)
                   && OutputTargets::checkReplaceable(options.junitFile, QStringLiteral("--junit"), error)))
        && (options.htmlFile.isEmpty()
            || (OutputTargets::checkFile(options.htmlFile, QStringLiteral("--html"), error)
                && OutputTargets::checkReplaceable(options.htmlFile, QStringLiteral("--html"), error)
                && OutputTargets::checkDistinct(
                    options.htmlFile, QStringLiteral("--html"), options.junitFile, QStringLiteral("--junit"), error)))
        && (options.artifactsDir.isEmpty()
            || OutputTargets::checkFolder(options.artifactsDir, QStringLiteral("--artifacts"), error));
}

// Cuts the selected scripts down to this shard's part. It prints one note with the count before
// and after the split.
bool selectShard(const RunOptions &options, QStringList *scripts, QString *error)
{
    // Bazel runs the suite once per shard and wants to know that the
    // runner honours the split.
    if (!options.shardStatusFile.isEmpty()) {
        // Opening in Append mode creates the status file when it is missing and keeps any content
        // already there; the QFile closes it when it leaves scope.
        if (!OutputTargets::checkFile(options.shardStatusFile, QStringLiteral("TEST_SHARD_STATUS_FILE"), error))
            return false;
        QFile status(options.shardStatusFile);
        if (!status.open(QIODevice::Append)) {
            *error = QStringLiteral("cannot touch TEST_SHARD_STATUS_FILE %1").arg(options.shardStatusFile);
            return false;
        }
    }
    // Counted before the split, so the note can say "N of total scripts".
    const int total = int(scripts->size());
    // Without a durations report, the plain split is used. With one, each script's seconds are
    // looked up by its test case key, and scripts missing from that report simply have no entry in
    // byScript when balancedShard divides them.
    if (options.durationsFile.isEmpty()) {
        *scripts = ScriptSuite::shard(*scripts, options.shardIndex, options.shardCount);
    } else {
        QHash<QString, double> byCase;
        if (!JUnitReport::readDurations(options.durationsFile, &byCase, error))
            return false;
        QHash<QString, double> byScript;
        for (const QString &script : std::as_const(*scripts)) {
            const auto it = byCase.constFind(JUnitReport::caseKey(script));
            if (it != byCase.constEnd())
                byScript.insert(script, it.value());
        }
        *scripts = ScriptSuite::balancedShard(*scripts, byScript, options.shardIndex, options.shardCount);
    }
    // Builds a suffix for the note, for example ", balanced by durations" when only a durations
    // file is given.
    QString origin;
    if (!options.shardEngine.isEmpty())
        origin += QStringLiteral(" from ") + options.shardEngine;
    if (!options.durationsFile.isEmpty())
        origin += QStringLiteral(", balanced by durations");
    std::fprintf(notes(options), "shard %s%s: %d of %d scripts\n", qPrintable(options.shardText()), qPrintable(origin),
        int(scripts->size()), total);
    return true;
}

// -k, -m and --lf, before the suite is split, so that every shard
// agrees on the selection.
bool selectScripts(const RunOptions &options, QStringList *scripts, QString *error)
{
    // Counted before -k and -m filter anything; used both in the error and in the "N of M
    // selected" note.
    const int collected = int(scripts->size());
    QString why;
    if (!options.keywordExpression.isEmpty()) {
        const auto expression = ScriptSelection::Expression::parse(options.keywordExpression, &why);
        scripts->removeIf(
            [&expression](const QString &script) { return !ScriptSelection::keywordMatches(*expression, script); });
    }
    if (!options.markerExpression.isEmpty()) {
        const auto expression = ScriptSelection::Expression::parse(options.markerExpression, &why);
        scripts->removeIf([&expression](const QString &script) {
            return !ScriptSelection::markersMatch(*expression, ScriptSelection::markersOf(script));
        });
    }
    // Only -k and -m can empty the list. The caller turns this into exit status 5. --lf runs after
    // this check and never empties the list.
    if (scripts->isEmpty()) {
        *error = QStringLiteral("-k/-m selected none of the %1 scripts").arg(collected);
        return false;
    }
    // --lf keeps the scripts that failed last time. When none of the current scripts did, it plays
    // them all instead of playing nothing.
    if (options.lastFailedOnly) {
        const QStringList failed = ScriptSelection::lastFailed(options.cacheDir);
        QStringList chosen = *scripts;
        chosen.removeIf([&failed](const QString &script) { return !failed.contains(script); });
        if (chosen.isEmpty()) {
            std::fprintf(
                notes(options), "--lf: none of these scripts failed last time; playing all %d\n", int(scripts->size()));
        } else {
            std::fprintf(notes(options), "--lf: playing the %d scripts that failed last time\n", int(chosen.size()));
            *scripts = chosen;
        }
    }
    // The note appears only when something was filtered out.
    if (int(scripts->size()) < collected)
        std::fprintf(notes(options), "%d of %d scripts selected\n", int(scripts->size()), collected);
    return true;
}

// --ff: the last run's failures first, each group in suite order.
void failedFirst(const RunOptions &options, QStringList *scripts)
{
    // stable_partition moves the failed scripts to the front and keeps the suite order inside both
    // groups. For example, a, b, c, d with c and a failed last time becomes a, c, b, d.
    const QStringList failed = ScriptSelection::lastFailed(options.cacheDir);
    std::stable_partition(
        scripts->begin(), scripts->end(), [&failed](const QString &script) { return failed.contains(script); });
}

// Hands both the played and the failed scripts to the cache for --lf and --ff. A cache that cannot
// be written gives only a warning and leaves the exit status alone.
void rememberFailures(const RunOptions &options, const QList<ScriptResult> &results)
{
    QStringList played;
    QStringList failed;
    for (const ScriptResult &result : results) {
        played.append(result.script);
        if (result.problem())
            failed.append(result.script);
    }
    QString error;
    if (!ScriptSelection::rememberFailed(options.cacheDir, played, failed, &error))
        std::fprintf(stderr, "kqt-run: warning: %s\n", qPrintable(error));
}

// Shown with the reports, so a result can be told from its setting.
QList<std::pair<QString, QString>> runEnvironment(const RunOptions &options)
{
    // Rebuilds the host command line as shown in the reports, with SCRIPT as a placeholder for
    // each script. A word containing a space is wrapped in double quotes, so "my app" is shown as
    // "\"my app\"".
    QStringList host;
    // Quoted as --host takes it (QProcess::splitCommand).
    for (const QString &word : options.hostCommand + QStringList { QStringLiteral("--play"), QStringLiteral("SCRIPT") }
            + options.attachedProgram)
        host.append(word.contains(QLatin1Char(' ')) ? QStringLiteral("\"%1\"").arg(word) : word);
    // Name and value pairs, kept in this order for the reports.
    return {
        { QStringLiteral("KQt"), QStringLiteral(KQT_RUN_VERSION) },
        { QStringLiteral("Qt"), QString::fromLatin1(qVersion()) },
        { QStringLiteral("platform"),
            QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture() },
        { QStringLiteral("display"),
            options.xvfb ? QStringLiteral("a private Xvfb per script") : QStringLiteral("offscreen") },
        { QStringLiteral("host"), host.join(QLatin1Char(' ')) },
    };
}

// The order matters: inputs and set-up are checked, skipped files are listed, then the scripts are
// selected, split into shards and reordered. Only after that does the suite play, and the reports
// are written at the end.
int runSuite(const RunOptions &options)
{
    ScriptSuite::Collected suite = ScriptSuite::collect(options.inputs, options.pattern);
    // Missing inputs stop the run before Xvfb or the report targets are even looked at.
    if (!suite.missing.isEmpty())
        return fail(QStringLiteral("no such script or folder: %1").arg(suite.missing.join(QStringLiteral(", "))));
    QString error;
    if (options.xvfb && !XvfbServer::available())
        return fail(QStringLiteral("--xvfb needs the Xvfb program (Debian package xvfb)"));
    if (!checkTargets(options, &error))
        return fail(error);
    ProgressPrinter::printSkipped(notes(options), suite.skipped);
    QStringList scripts = suite.scripts;
    // No scripts collected at all is a set-up error (2), unlike a -k/-m selection that matches
    // none (5).
    if (scripts.isEmpty())
        return fail(QStringLiteral("no scripts matching %1 in %2")
                        .arg(options.pattern, options.inputs.join(QStringLiteral(", "))));
    if (!selectScripts(options, &scripts, &error)) {
        std::fprintf(stderr, "kqt-run: %s\n", qPrintable(error));
        return NoneSelected;
    }
    QString suiteName = QStringLiteral("kqt-run");
    // Sharding is applied when a shard split is set or when a shard engine was detected. The suite
    // name then carries the shard, so merged reports keep shards apart.
    if (options.sharded() || !options.shardEngine.isEmpty()) {
        if (!selectShard(options, &scripts, &error))
            return fail(error);
        suiteName += QStringLiteral(" shard ") + options.shardText();
    }
    // Applied after the split, so --ff only reorders scripts within this shard and never moves
    // them between shards.
    if (options.failedFirst)
        failedFirst(options, &scripts);
    // --collect-only lists what would play, after selection, sharding and ordering, and exits with
    // 0.
    if (options.collectOnly) {
        for (const QString &script : std::as_const(scripts))
            std::printf("%s\n", qPrintable(DisplayText::name(script)));
        return AllPassed;
    }

    ProgressPrinter progress(int(scripts.size()), stdout, options.verbose);
    SuiteRunner runner(options, scripts, &progress);
    // Set by the signal handler so the exit status can report the interruption after the loop
    // returns. abort() ends the run, and the finished signal below then quits the event loop.
    bool interrupted = false;
    UnixSignalWatcher watcher;
    QObject::connect(&watcher, &UnixSignalWatcher::terminationRequested, &runner, [&runner, &interrupted] {
        interrupted = true;
        runner.abort();
    });
    // exec() returns only through this connection, once the runner reports finished.
    QObject::connect(&runner, &SuiteRunner::finished, QCoreApplication::instance(), &QCoreApplication::quit);

    // The wall-clock start goes into the report. The monotonic timer measures the duration, so a
    // change to the system clock does not affect it.
    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer clock;
    clock.start();
    // Nothing has been played yet when start fails, so it is treated as a set-up error.
    if (!runner.start(&error))
        return fail(error);
    QCoreApplication::exec();

    const QList<ScriptResult> &results = runner.results();
    progress.summary(results);
    // notStarted() is greater than zero only when --maxfail stopped the suite early. The first %d
    // is the --maxfail limit.
    if (runner.notStarted() > 0)
        std::printf("Stopped after %d scripts did not pass (--maxfail %d); %d not played\n", options.maxFail,
            options.maxFail, runner.notStarted());
    // Failures are remembered, and the reports written, even for an interrupted run, so the
    // partial results are kept.
    rememberFailures(options, results);
    // Milliseconds become seconds: 83450 ms gives 83.45.
    const SuiteResult report { suiteName, started, double(clock.elapsed()) / 1000.0, results, suite.skipped,
        runEnvironment(options) };
    // A report that cannot be written makes the run exit with 2, even if every script passed.
    if (!options.junitFile.isEmpty() && !JUnitReport::write(options.junitFile, report, &error))
        return fail(error);
    if (!options.htmlFile.isEmpty() && !HtmlReport::write(options.htmlFile, report, &error))
        return fail(error);
    // An interruption takes precedence over the pass or fail verdict.
    if (interrupted)
        return Interrupted;
    // A flaky script, one that passed on a rerun, fails the suite only when flakyFails is set.
    const bool failing = std::any_of(results.begin(), results.end(), [&options](const ScriptResult &r) {
        return r.problem() || (r.outcome == ScriptResult::Flaky && options.flakyFails);
    });
    if (failing && !options.artifactsDir.isEmpty())
        std::printf("Evidence of the failed scripts is in %s\n", qPrintable(options.artifactsDir));
    return failing ? SomeFailed : AllPassed;
}

} // namespace

// Scans argv for --grab-screen before any application object exists, because the choice between
// QGuiApplication, which needs a display, and QCoreApplication must be made before one is
// constructed.
int main(int argc, char *argv[])
{
    // Only the screen grabber talks to a display; the runner itself must
    // work on a machine without one.
    const bool grabbing
        = std::any_of(argv + 1, argv + argc, [](const char *arg) { return std::strcmp(arg, "--grab-screen") == 0; });
    if (grabbing && qEnvironmentVariableIsEmpty("DISPLAY"))
        return fail(QStringLiteral("--grab-screen needs an X display, and DISPLAY is not set"));
    // Runs before the application object is created, and only in runs that are not grabbing the
    // screen.
    if (!grabbing)
        ChildProcess::startGuard();
    std::unique_ptr<QCoreApplication> app;
    if (grabbing)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kqt-run"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KQT_RUN_VERSION));

    RunOptions options;
    QString error;
    // Bad options exit with 2 and point to --help.
    if (!parseRunOptions(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), &options, &error)) {
        std::fprintf(stderr, "kqt-run: %s\nTry 'kqt-run --help'.\n", qPrintable(error));
        return SetupError;
    }
    // Screen grabbing and merging return directly; only Run falls through to play the suite.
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
