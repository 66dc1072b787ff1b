#include "runoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

// The timeout ends up in a millisecond timer of int range.
constexpr int kMaxTimeoutSeconds = 1000000;

bool parseCount(const QString &text, int minimum, int maximum, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

bool parseShard(const QString &text, RunOptions *options)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int index = match.captured(1).toInt();
    const int count = match.captured(2).toInt();
    if (count < 1 || index < 1 || index > count)
        return false;
    options->shardIndex = index - 1;
    options->shardCount = count;
    return true;
}

QString resolveProgram(const QString &program)
{
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

QString RunOptions::shardText() const
{
    return QStringLiteral("%1/%2").arg(shardIndex + 1).arg(shardCount);
}

QStringList defaultHostCommand()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kqt-host"));
    if (QFileInfo(beside).isExecutable())
        return { beside };
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("kqt-host"));
    return onPath.isEmpty() ? QStringList() : QStringList { onPath };
}

bool parseRunOptions(const QStringList &arguments, RunOptions *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays KQt macro scripts, each in its own headless host process, and reports the results.\n"
                       "Exit status: 0 when every script passed, 1 when one failed, 2 on a usage or set-up error."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("scripts"),
        QStringLiteral("Scripts to play; a folder stands for every *.py below it."),
        QStringLiteral("SCRIPT_OR_DIR..."));

    // One table of options: a new one is a line here and a case below.
    const QCommandLineOption host(QStringLiteral("host"),
        QStringLiteral("Host program and its own arguments, as one quoted string "
                       "(\"prog --x\"); it is run as PROGRAM ARGS --play SCRIPT. "
                       "Default: kqt-host beside kqt-run, else on PATH."),
        QStringLiteral("command"));
    const QCommandLineOption jobs({ QStringLiteral("j"), QStringLiteral("jobs") },
        QStringLiteral("Scripts played at once (default 1)."), QStringLiteral("N"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
        QStringLiteral("Seconds a script may run before it is stopped as hung "
                       "(default 300, 0 for no limit)."),
        QStringLiteral("S"));
    const QCommandLineOption junit(
        QStringLiteral("junit"), QStringLiteral("Write a JUnit XML report."), QStringLiteral("file"));
    const QCommandLineOption artifacts(QStringLiteral("artifacts"),
        QStringLiteral("Keep the evidence of every failed script in this folder."), QStringLiteral("dir"));
    const QCommandLineOption shard(QStringLiteral("shard"),
        QStringLiteral("Play only part I of the suite split into N parts."), QStringLiteral("I/N"));
    const QCommandLineOption xvfb(QStringLiteral("xvfb"),
        QStringLiteral("Play each script under its own private Xvfb display "
                       "instead of the offscreen platform."));
    const QCommandLineOption strict(QStringLiteral("strict"),
        QStringLiteral("Fail a script whose object paths needed more than the exact name+class pass; "
                       "the report says which pass and rules resolved them."));
    const QCommandLineOption merge(QStringLiteral("merge"),
        QStringLiteral("Merge the JUnit files given as arguments into one file."), QStringLiteral("out.xml"));
    QCommandLineOption grabScreen(QStringLiteral("grab-screen"),
        QStringLiteral("Internal: save the X display's root window as a PNG."), QStringLiteral("file"));
    grabScreen.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({ host, jobs, timeout, junit, artifacts, shard, xvfb, strict, merge, grabScreen });

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    options->inputs = parser.positionalArguments();
    if (parser.isSet(grabScreen)) {
        options->mode = RunOptions::GrabScreen;
        options->outputFile = parser.value(grabScreen);
        return true;
    }
    if (parser.isSet(merge)) {
        options->mode = RunOptions::Merge;
        options->outputFile = parser.value(merge);
        if (options->inputs.isEmpty()) {
            *error = QStringLiteral("--merge needs the JUnit files to merge");
            return false;
        }
        return true;
    }

    if (options->inputs.isEmpty()) {
        *error = QStringLiteral("no scripts given");
        return false;
    }
    if (parser.isSet(host)) {
        options->hostCommand = QProcess::splitCommand(parser.value(host));
        if (options->hostCommand.isEmpty()) {
            *error = QStringLiteral("--host needs a program");
            return false;
        }
        // Hosts start in their own working folder: a relative path would
        // be looked up there.
        const QString program = resolveProgram(options->hostCommand.first());
        if (program.isEmpty()) {
            *error = QStringLiteral("host program not found: %1").arg(options->hostCommand.first());
            return false;
        }
        options->hostCommand.first() = program;
    } else {
        options->hostCommand = defaultHostCommand();
        if (options->hostCommand.isEmpty()) {
            *error = QStringLiteral("kqt-host is neither beside kqt-run nor on PATH; name a host with --host");
            return false;
        }
    }
    if (parser.isSet(jobs) && !parseCount(parser.value(jobs), 1, 256, &options->jobs)) {
        *error = QStringLiteral("--jobs needs a whole number from 1 to 256, not \"%1\"").arg(parser.value(jobs));
        return false;
    }
    if (parser.isSet(timeout) && !parseCount(parser.value(timeout), 0, kMaxTimeoutSeconds, &options->timeoutSeconds)) {
        *error
            = QStringLiteral("--timeout needs whole seconds (0 for no limit), not \"%1\"").arg(parser.value(timeout));
        return false;
    }
    if (parser.isSet(shard) && !parseShard(parser.value(shard), options)) {
        *error = QStringLiteral("--shard needs I/N with 1 <= I <= N, not \"%1\"").arg(parser.value(shard));
        return false;
    }
    options->junitFile = parser.value(junit);
    options->artifactsDir = parser.value(artifacts);
    options->xvfb = parser.isSet(xvfb);
    options->strict = parser.isSet(strict);
    return true;
}
