// SPDX-License-Identifier: BSD-3-Clause
// kqt-tidy: writes the readable form of a recording, one kqt call per user
// action, and the object map its targets are entries of.
//
//   kqt-tidy RECORDING -o OUT [--map NAMES.py]
//
// Exit status: 0 when converted, 1 when the recording or the map cannot be
// read or written, 2 on a usage error.
#include "macro/readablerecording.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The same three statuses are stated in the help text.
enum ExitCode { Converted = 0, CannotConvert = 1, UsageError = 2 };

// Prints the message and a hint to stderr and returns 2, so main can return its result directly.
int usageError(const QString &message)
{
    std::fprintf(stderr, "kqt-tidy: %s\nTry --help.\n", qPrintable(message));
    return UsageError;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kqt-tidy"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KQT_TIDY_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the readable form of a KQt recording: one kqt call per user action, on targets\n"
                       "named in an object map (a Python module; merged into when it exists). Events no\n"
                       "widget kind reads stay as recorded, each under a comment saying why.\n"
                       "Exit status: 0 when converted, 1 when a file cannot be read or written, 2 on a usage error."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("recording"), QStringLiteral("The recorded script."));
    const QCommandLineOption output({ QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral("The readable script to write."), QStringLiteral("file"));
    const QCommandLineOption map(QStringLiteral("map"),
        QStringLiteral("The object map (default: names.py beside the readable script)."), QStringLiteral("names.py"));
    parser.addOptions({ output, map });

    // parse() rather than process() lets an unknown option or missing value end through usageError
    // with status 2, not through the parser's own exit handling.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // showHelp and showVersion both end the process, so --help wins over --version and over any
    // missing arguments.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    const QStringList recordings = parser.positionalArguments();
    // With no positional argument the message is "give the recording to convert"; with two it is
    // "give one recording, not 2".
    if (recordings.size() != 1)
        return usageError(recordings.isEmpty() ? QStringLiteral("give the recording to convert")
                                               : QStringLiteral("give one recording, not %1").arg(recordings.size()));
    if (!parser.isSet(output))
        return usageError(QStringLiteral("give the readable script to write with -o"));
    const QString out = parser.value(output);
    // Refuses to write the readable form over the recording it reads; sameFile decides whether the
    // two paths name one file.
    if (KQtReadableRecording::sameFile(out, recordings.first()))
        return usageError(QStringLiteral("-o names the recording itself; write the readable form beside it"));
    // Without --map, -o out/readable.py gives out/names.py; the directory is made absolute, so a
    // relative -o still places the map beside the output.
    const QString mapFile
        = parser.isSet(map) ? parser.value(map) : QFileInfo(out).absoluteDir().filePath(QStringLiteral("names.py"));

    const KQtReadableRecording::Result result = KQtReadableRecording::convert(recordings.first(), out, mapFile);
    // On failure only the result's problem text is printed, to stderr, with status 1; no summary
    // goes to stdout.
    if (!result.converted) {
        std::fprintf(stderr, "kqt-tidy: %s\n", qPrintable(result.problem));
        return CannotConvert;
    }
    // The one-line summary goes to stdout only after a successful conversion.
    std::printf("%s: %d lines (recorded: %d), %d kqt calls, %d events kept as recorded; %s: %d new entries\n",
        qPrintable(out), result.readableLines, result.recordedLines, result.calls, result.keptEvents,
        qPrintable(mapFile), result.newMapEntries);
    return Converted;
}
