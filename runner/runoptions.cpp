// SPDX-License-Identifier: BSD-3-Clause
#include "runoptions.h"

#include "cishard.h"
#include "scriptselection.h"
#include "scriptsuite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The timeout ends up in a millisecond timer of int range.
constexpr int kMaxTimeoutSeconds = 1000000;

// Accepts only text that toInt reads as a whole int within the inclusive range [minimum, maximum].
// On refusal *value is left untouched, so a field keeps its default. For example, "0" with minimum
// 1 is refused, and "abc" or "3.5" fail toInt.
bool parseCount(const QString &text, int minimum, int maximum, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

bool parseShard(const QString &text, const QProcessEnvironment &env, RunOptions *options, QString *error)
{
    static const QRegularExpression fixed(QStringLiteral("^(\\d+)/(\\d+)$"));
    static const QRegularExpression automatic(QStringLiteral("^auto(?:/(\\d+))?$"));
    if (const QRegularExpressionMatch match = automatic.match(text); match.hasMatch()) {
        const int given = match.captured(1).toInt();
        // A bare "auto" has no capture, so `given` stays 0 and is passed on as is. Only an
        // explicit N such as "auto/0" is refused here.
        if (match.hasCaptured(1) && given < 1) {
            *error = QStringLiteral("--shard auto/N needs N >= 1, not \"%1\"").arg(text);
            return false;
        }
        CiShard shard;
        // On failure CiShard has already written *error, so no message is added.
        if (!CiShard::fromEnvironment(env, given, &shard, error))
            return false;
        options->shardIndex = shard.index;
        options->shardCount = shard.count;
        options->shardEngine = shard.engine;
        options->shardStatusFile = shard.statusFile;
        return true;
    }
    const QRegularExpressionMatch match = fixed.match(text);
    // Both captures are read before hasMatch is checked. On a failed match they are empty and read
    // as 0, which the test below refuses too.
    const int index = match.captured(1).toInt();
    const int count = match.captured(2).toInt();
    // "5/4" fails with index > count, "0/4" with index < 1, and "x/4" with no match. A number too
    // large for int reads as 0 and is refused the same way.
    if (!match.hasMatch() || count < 1 || index < 1 || index > count) {
        *error = QStringLiteral("--shard needs I/N with 1 <= I <= N, or auto, not \"%1\"").arg(text);
        return false;
    }
    // "2/4" is stored as shardIndex 1 and shardCount 4.
    options->shardIndex = index - 1;
    options->shardCount = count;
    return true;
}

// A name without '/' is searched on PATH. One with '/' must be an executable file and is returned
// absolute, so it still points to the same file from the host's own working folder. Returns empty
// when nothing fits.
QString resolveProgram(const QString &program)
{
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// A program of this project: beside kqt-run, in its build tree, else on PATH.
QString ownProgram(const QString &name, const QString &buildFolder)
{
    // Tries two places in order: beside the running binary, then the sibling build folder. With
    // kqt-run in build/runner, it tries build/runner/kqt-host and then
    // build/runner/../host/kqt-host. canonicalFilePath resolves the "..". Only when neither is an
    // executable file does it fall back to PATH.
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
        { here.filePath(name), here.filePath(QStringLiteral("../%1/%2").arg(buildFolder, name)) }) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

// --attach "PROGRAM ARGS": kqt-attach is the host, the program follows the script.
bool resolveAttached(const QString &commandLine, RunOptions *options, QString *error)
{
    // splitCommand honours quotes, so "prog --x 'a b'" gives three elements.
    options->attachedProgram = QProcess::splitCommand(commandLine);
    if (options->attachedProgram.isEmpty()) {
        *error = QStringLiteral("--attach needs a program");
        return false;
    }
    const QString program = resolveProgram(options->attachedProgram.first());
    if (program.isEmpty()) {
        *error = QStringLiteral("program to attach to not found: %1").arg(options->attachedProgram.first());
        return false;
    }
    // The program is kept by absolute path. ScriptRun appends attachedProgram after "--play
    // SCRIPT", so the attached program's arguments follow the script.
    options->attachedProgram.first() = program;
    const QString attach = ownProgram(QStringLiteral("kqt-attach"), QStringLiteral("attach"));
    if (attach.isEmpty()) {
        *error = QStringLiteral("kqt-attach is neither beside kqt-run, nor in its build tree, nor on PATH");
        return false;
    }
    // The host is kqt-attach alone, with no arguments of its own; all the attached program's words
    // live in attachedProgram.
    options->hostCommand = { attach };
    return true;
}

bool resolveHost(const QString &commandLine, bool given, RunOptions *options, QString *error)
{
    // Without --host, the command is kqt-host found by defaultHostCommand.
    if (!given) {
        options->hostCommand = defaultHostCommand();
        if (options->hostCommand.isEmpty()) {
            *error = QStringLiteral("kqt-host is neither beside kqt-run, nor in its build tree, nor on PATH; "
                                    "name a host with --host");
            return false;
        }
        return true;
    }
    // Reached even for an empty --host "", which is refused below rather than falling back to the
    // default.
    options->hostCommand = QProcess::splitCommand(commandLine);
    if (options->hostCommand.isEmpty()) {
        *error = QStringLiteral("--host needs a program");
        return false;
    }
    // Hosts start in their own working folder: a relative path would be
    // looked up there.
    const QString program = resolveProgram(options->hostCommand.first());
    if (program.isEmpty()) {
        *error = QStringLiteral("host program not found: %1").arg(options->hostCommand.first());
        return false;
    }
    // Only the program word is replaced; its own arguments stay as given.
    options->hostCommand.first() = program;
    return true;
}

} // namespace

QString RunOptions::shardText() const
{
    // Turns the zero-based index back into what the user typed: index 1 of 4 prints "2/4".
    return QStringLiteral("%1/%2").arg(shardIndex + 1).arg(shardCount);
}

// A one-element list holding the kqt-host path, or an empty list when ownProgram finds none.
QStringList defaultHostCommand()
{
    const QString host = ownProgram(QStringLiteral("kqt-host"), QStringLiteral("host"));
    return host.isEmpty() ? QStringList() : QStringList { host };
}

// Checks run in this order: special modes, then option values, then host resolution. Any failure
// returns false with *error set, and fields set before it keep their new values.
bool parseRunOptions(const QStringList &arguments, const QProcessEnvironment &env, RunOptions *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays KQt macro scripts, each in its own headless host process (Qt's offscreen platform, as\n"
                       "-platform offscreen gives it; no display needed), and reports the results.\n"
                       "Exit status: 0 when every script passed, 1 when one failed, 2 on a usage or set-up error,\n"
                       "5 when -k or -m selected no script, 130 when interrupted."));
    // Registers -h and --help. They are answered below with a help text of our own, not through
    // process().
    const QCommandLineOption help = parser.addHelpOption();
    // Only the long form: -v is verbose, as in pytest and CTest.
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Displays version information."));
    parser.addPositionalArgument(QStringLiteral("scripts"),
        QStringLiteral("Scripts to play; a folder stands for the files below it that match --pattern."),
        QStringLiteral("SCRIPT_OR_DIR..."));

    // One table of options: a new one is a line here and a case below.
    const QCommandLineOption host(QStringLiteral("host"),
        QStringLiteral("Host program and its own arguments, as one quoted string "
                       "(\"prog --x\"); it is run as PROGRAM ARGS --play SCRIPT. "
                       "Default: kqt-host beside kqt-run, in its build tree, else on PATH."),
        QStringLiteral("command"));
    const QCommandLineOption attach(QStringLiteral("attach"),
        QStringLiteral("A Qt program built without KQt and its own arguments, as one quoted string; "
                       "each script is played in it through kqt-attach (kqt-attach --play SCRIPT PROGRAM ARGS)."),
        QStringLiteral("command"));
    const QCommandLineOption jobs({ QStringLiteral("j"), QStringLiteral("jobs") },
        QStringLiteral("Scripts played at once (default 1)."), QStringLiteral("N"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
        QStringLiteral("Seconds a script may run before it is stopped as hung "
                       "(default 300, 0 for no limit)."),
        QStringLiteral("S"));
    const QCommandLineOption pattern(QStringLiteral("pattern"),
        QStringLiteral("Which files below a folder are scripts (default *.py); other *.py files "
                       "(helper modules) are listed as skipped and stay importable."),
        QStringLiteral("glob"));
    const QCommandLineOption junit(
        QStringLiteral("junit"), QStringLiteral("Write a JUnit XML report."), QStringLiteral("file"));
    const QCommandLineOption html(QStringLiteral("html"),
        QStringLiteral("Write a self-contained HTML report (failures first, evidence pictures)."),
        QStringLiteral("file"));
    const QCommandLineOption artifacts(QStringLiteral("artifacts"),
        QStringLiteral("Keep the evidence of every failed script in this folder."), QStringLiteral("dir"));
    const QCommandLineOption shard(QStringLiteral("shard"),
        QStringLiteral("Play only part I of the suite split into N parts; auto takes the part from GitLab "
                       "(CI_NODE_INDEX), Bazel (TEST_SHARD_INDEX) or a Kubernetes Indexed Job "
                       "(JOB_COMPLETION_INDEX, as auto/N)."),
        QStringLiteral("I/N|auto|auto/N"));
    const QCommandLineOption durations(QStringLiteral("durations"),
        QStringLiteral("Balance the shards by the script durations in this earlier JUnit report."),
        QStringLiteral("junit"));
    const QCommandLineOption rerun(QStringLiteral("rerun-failures"),
        QStringLiteral("Play a script that did not pass up to N more times; one that then passes is "
                       "reported as flaky."),
        QStringLiteral("N"));
    const QCommandLineOption flakyFails(
        QStringLiteral("flaky-fails"), QStringLiteral("Exit with status 1 when a script was flaky."));
    const QCommandLineOption xvfb(QStringLiteral("xvfb"),
        QStringLiteral("Play each script under its own private Xvfb display "
                       "instead of the offscreen platform."));
    const QCommandLineOption strict(QStringLiteral("strict"),
        QStringLiteral("Fail a script whose object paths needed more than the exact name+class pass; "
                       "the report says which pass and rules resolved them."));
    const QCommandLineOption merge(QStringLiteral("merge"),
        QStringLiteral("Merge the JUnit files given as arguments into one file."), QStringLiteral("out.xml"));
    // Not const, because setFlags must be called on it after construction.
    QCommandLineOption grabScreen(QStringLiteral("grab-screen"),
        QStringLiteral("Internal: save the X display's root window as a PNG."), QStringLiteral("file"));
    grabScreen.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption verbose({ QStringLiteral("v"), QStringLiteral("verbose") },
        QStringLiteral("Name every script as it finishes and in the summary, passed ones too."));
    const QCommandLineOption keyword(QStringLiteral("k"),
        QStringLiteral("Play only the scripts whose path holds the words of EXPR (ignoring case), joined by "
                       "and, or, not and parentheses, as in pytest: -k 'dialog and not slow'."),
        QStringLiteral("EXPR"));
    const QCommandLineOption marker(QStringLiteral("m"),
        QStringLiteral("Play only the scripts whose markers (a header comment line \"# markers: slow, smoke\") "
                       "match EXPR: -m 'smoke and not slow'."),
        QStringLiteral("EXPR"));
    const QCommandLineOption lastFailed({ QStringLiteral("lf"), QStringLiteral("last-failed") },
        QStringLiteral("Play only the scripts that did not pass in the last run (all when none did)."));
    const QCommandLineOption failedFirst({ QStringLiteral("ff"), QStringLiteral("failed-first") },
        QStringLiteral("Play the scripts that did not pass in the last run first, then the others."));
    const QCommandLineOption exitFirst({ QStringLiteral("x"), QStringLiteral("exitfirst") },
        QStringLiteral("Start no more scripts once one did not pass."));
    const QCommandLineOption maxFail(
        QStringLiteral("maxfail"), QStringLiteral("Start no more scripts once N did not pass."), QStringLiteral("N"));
    const QCommandLineOption collectOnly(QStringLiteral("collect-only"),
        QStringLiteral("List the scripts that would play, one per line, and play none."));
    const QCommandLineOption cacheDir(QStringLiteral("cache-dir"),
        QStringLiteral("Where the failures of the last run are kept for --lf and --ff (default .kqt-run-cache)."),
        QStringLiteral("dir"));
    // An option missing from this list is rejected by parse() as unknown, even though its object
    // exists above.
    parser.addOptions({ version, verbose, host, attach, jobs, timeout, pattern, junit, html, artifacts, shard,
        durations, rerun, flakyFails, xvfb, strict, keyword, marker, lastFailed, failedFirst, exitFirst, maxFail,
        collectOnly, cacheDir, merge, grabScreen });

    // parse() is used instead of process(), so a usage error reaches the caller through *error
    // rather than ending the program here.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(help)) {
        // Named as people type it, not by the path it was started from.
        const QString text = parser.helpText();
        // helpText starts with "Usage: " and the path the binary was started by. Cutting at "
        // [options]" and printing "kqt-run" in its place keeps the rest of the text unchanged.
        std::printf("Usage: kqt-run%s", qPrintable(text.mid(text.indexOf(QLatin1String(" [options]")))));
        std::exit(0);
    }
    // showVersion prints the version and exits the process.
    if (parser.isSet(version))
        parser.showVersion();

    // Read before the mode checks because both Merge and Run take their inputs from the positional
    // arguments.
    options->inputs = parser.positionalArguments();
    // Checked first, so --grab-screen wins over every other option, and none of them are validated
    // in this mode.
    if (parser.isSet(grabScreen)) {
        options->mode = RunOptions::GrabScreen;
        options->outputFile = parser.value(grabScreen);
        return true;
    }
    // Merge needs no host and no script options, so it returns before any of those checks.
    if (parser.isSet(merge)) {
        options->mode = RunOptions::Merge;
        options->outputFile = parser.value(merge);
        if (options->inputs.isEmpty()) {
            *error = QStringLiteral("--merge needs the JUnit files to merge");
            return false;
        }
        return true;
    }

    // Mistakes in the options come before whether a host can be found, so
    // that one message never hides another.
    if (options->inputs.isEmpty()) {
        *error = QStringLiteral("no scripts given");
        return false;
    }
    // Left at the default of 1 when -j is not given.
    if (parser.isSet(jobs) && !parseCount(parser.value(jobs), 1, 256, &options->jobs)) {
        *error = QStringLiteral("--jobs needs a whole number from 1 to 256, not \"%1\"").arg(parser.value(jobs));
        return false;
    }
    // The ceiling keeps the millisecond value in int range: ScriptRun starts its timer with
    // timeoutSeconds * 1000, which for 1000000 s gives 1000000000, below INT_MAX (2147483647).
    if (parser.isSet(timeout) && !parseCount(parser.value(timeout), 0, kMaxTimeoutSeconds, &options->timeoutSeconds)) {
        *error
            = QStringLiteral("--timeout needs whole seconds (0 for no limit), not \"%1\"").arg(parser.value(timeout));
        return false;
    }
    // The minimum is 1 because 0 is kept for no limit, the default.
    if (parser.isSet(maxFail) && !parseCount(parser.value(maxFail), 1, INT_MAX, &options->maxFail)) {
        *error = QStringLiteral("--maxfail needs a whole number from 1, not \"%1\"").arg(parser.value(maxFail));
        return false;
    }
    // Runs after --maxfail, so "-x --maxfail 3" ends up with maxFail 1.
    if (parser.isSet(exitFirst))
        options->maxFail = 1;
    // -k and -m share one path: each pair links an option to the field that stores its text.
    for (const auto &[option, target] :
        { std::pair { &keyword, &options->keywordExpression }, std::pair { &marker, &options->markerExpression } }) {
        if (!parser.isSet(*option))
            continue;
        *target = parser.value(*option);
        QString why;
        // The expression is parsed only to validate it here; the field keeps the raw text. The
        // message names the option by its first name, for example "-k \"a and\": ...".
        if (!ScriptSelection::Expression::parse(*target, &why)) {
            *error = QStringLiteral("-%1 \"%2\": %3").arg(option->names().first(), *target, why);
            return false;
        }
    }
    options->verbose = parser.isSet(verbose);
    options->lastFailedOnly = parser.isSet(lastFailed);
    options->failedFirst = parser.isSet(failedFirst);
    options->collectOnly = parser.isSet(collectOnly);
    // The default is a relative path, so it resolves against the current directory.
    options->cacheDir = parser.isSet(cacheDir) ? parser.value(cacheDir) : QStringLiteral(".kqt-run-cache");
    if (parser.isSet(rerun) && !parseCount(parser.value(rerun), 0, 100, &options->rerunFailures)) {
        *error = QStringLiteral("--rerun-failures needs a whole number from 0 to 100, not \"%1\"")
                     .arg(parser.value(rerun));
        return false;
    }
    // parseShard writes its own message into *error.
    if (parser.isSet(shard) && !parseShard(parser.value(shard), env, options, error))
        return false;
    // Empty when --durations is not given.
    options->durationsFile = parser.value(durations);
    // Keyed on --shard being given, not on sharded(), so "--shard 1/1 --durations f" is accepted.
    if (!options->durationsFile.isEmpty() && !parser.isSet(shard)) {
        *error = QStringLiteral("--durations balances shards; give --shard too");
        return false;
    }
    options->pattern = parser.isSet(pattern) ? parser.value(pattern) : ScriptSuite::kDefaultPattern;
    // Matched against bare file names, so a '/' could never match, and an empty pattern would
    // select nothing.
    if (options->pattern.isEmpty() || options->pattern.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("--pattern matches file names: it must be non-empty and hold no '/'");
        return false;
    }
    // Refused here with its reason, rather than a warning for every file.
    if (const QRegularExpression wildcard = QRegularExpression::fromWildcard(options->pattern, Qt::CaseSensitive);
        !wildcard.isValid()) {
        *error
            = QStringLiteral("--pattern %1 is no wildcard pattern: %2").arg(options->pattern, wildcard.errorString());
        return false;
    }
    // The three report destinations are empty when not given; elsewhere an empty value means the
    // report is not written.
    options->junitFile = parser.value(junit);
    options->htmlFile = parser.value(html);
    options->artifactsDir = parser.value(artifacts);
    options->xvfb = parser.isSet(xvfb);
    options->strict = parser.isSet(strict);
    options->flakyFails = parser.isSet(flakyFails);
    // Host choice comes last, so every option error above is reported before a missing program.
    if (parser.isSet(attach)) {
        if (parser.isSet(host)) {
            *error = QStringLiteral("give --host or --attach, not both");
            return false;
        }
        return resolveAttached(parser.value(attach), options, error);
    }
    // isSet is passed separately, so an explicitly empty --host is refused rather than replaced by
    // the default.
    return resolveHost(parser.value(host), parser.isSet(host), options, error);
}
