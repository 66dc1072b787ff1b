// SPDX-License-Identifier: BSD-3-Clause
#include "hostcommandline.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

// This name is used in usage, help and version output, because no application object exists yet to
// supply a program name.
const char kProgram[] = "kqt-host";

// The command-line options of QGuiApplication and QApplication: accepted,
// kept out of --help, and left in argv for the application to take.
void acceptQtOptions(QCommandLineParser &parser)
{
    // These options take a value, so the parser consumes the following word, as in "-platform
    // offscreen". Otherwise "offscreen" would be left as a positional argument and rejected below
    // as unexpected.
    for (const char *name :
        { "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
            "session", "display", "geometry", "title", "icon", "name", "style", "stylesheet", "qmljsdebugger" }) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // These Qt options are plain switches, so they are registered without a value name.
    for (const char *name : { "reverse", "widgetcount", "nograb", "dograb", "testability" }) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Prints the message and a --help hint to standard error. The returned result has only exitStatus
// set, to 2, because main returns at once when exitStatus holds a value.
HostCommandLine usageError(const QString &error)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, qPrintable(error), kProgram);
    HostCommandLine result;
    result.exitStatus = 2;
    return result;
}

} // namespace

HostCommandLine HostCommandLine::parse(int argc, char **argv)
{
    // Each argument is converted from the local 8-bit encoding. argv[0] stays first because
    // QCommandLineParser::parse treats the first entry as the program name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // Qt's options are words after one dash: "-platform offscreen".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Demonstration host of the KQt macro engine: a window to record sessions on and play scripts in.\n"
        "It needs a display; without one, add -platform offscreen (or set QT_QPA_PLATFORM=offscreen).\n"
        "Qt's own options (-platform, -style, -display, -geometry, ...) are accepted too.\n"
        "Exit status: 0 passed, 1 failed, 2 could not start (a usage error, no display, a script that "
        "cannot be opened), 128+N ended by signal N."));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?") }, QStringLiteral("Show this help."));
    // --help-all is accepted but hidden, and it is answered exactly like --help below.
    QCommandLineOption helpAll(QStringLiteral("help-all"));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Show the version."));
    const QCommandLineOption play(
        QStringLiteral("play"), QStringLiteral("Play a recorded script."), QStringLiteral("script"));
    const QCommandLineOption record(QStringLiteral("record"),
        QStringLiteral("Record into a script until the window closes or SIGTERM."), QStringLiteral("script"));
    const QCommandLineOption readable(QStringLiteral("readable"),
        QStringLiteral("With --record: write a readable script (one kqt call per user action) and names.py beside "
                       "it."));
    const QCommandLineOption keepRaw(
        QStringLiteral("keep-raw"), QStringLiteral("With --readable: keep the raw recording as SCRIPT.raw."));
    const QCommandLineOption state(
        QStringLiteral("state-out"), QStringLiteral("Write the final window state to a file."), QStringLiteral("file"));
    const QCommandLineOption altLayout(
        QStringLiteral("alt-layout"), QStringLiteral("Arrange the window differently (tabs, sizes, extra widgets)."));
    const QCommandLineOption map(QStringLiteral("widget-map"),
        QStringLiteral("Write where widgets are on screen; again on SIGUSR2."), QStringLiteral("file"));
    // The default "40" makes parser.value(design) return "40" when the option is absent, so the
    // range check below passes without it.
    const QCommandLineOption design(QStringLiteral("design-size"),
        QStringLiteral("Parts of each kind in the generated design, 1 to 1000000 (default 40)."),
        QStringLiteral("count"), QStringLiteral("40"));
    parser.addOptions({ help, helpAll, version, play, record, readable, keepRaw, state, altLayout, map, design });
    acceptQtOptions(parser);

    // parse fails on an unknown option or a missing option value, and its errorText becomes a
    // status-2 usage error.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    HostCommandLine result;
    if (parser.isSet(help) || parser.isSet(helpAll)) {
        // The parser names the program from the application object, which
        // does not exist yet: the usage line is written here.
        const QString text = parser.helpText();
        // section('\n', 1) keeps everything after the first newline. That drops the parser's own
        // first line and puts the usage line written here in its place.
        std::printf("Usage: %s [options]\n%s", kProgram, qPrintable(text.section(QLatin1Char('\n'), 1)));
        result.exitStatus = 0;
        return result;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", kProgram, KQT_PROGRAM_VERSION);
        result.exitStatus = 0;
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    // values() counts every occurrence. So "--play a --play b" and "--play a --record b" both sum
    // to 2 and are rejected, which a check with isSet alone would miss.
    if (parser.values(play).size() + parser.values(record).size() > 1)
        return usageError(QStringLiteral("give one --play or --record, not several"));
    // Together with the next check this forms a chain: --keep-raw requires --readable, which
    // requires --record.
    if (parser.isSet(readable) && !parser.isSet(record))
        return usageError(QStringLiteral("--readable goes with --record"));
    if (parser.isSet(keepRaw) && !parser.isSet(readable))
        return usageError(QStringLiteral("--keep-raw goes with --readable"));
    // toInt clears `number` for text such as "abc" or "12x". "0" and "1000001" parse as numbers
    // but fail the range check, and all of these end with status 2.
    bool number = false;
    result.designSize = parser.value(design).toInt(&number);
    if (!number || result.designSize < 1 || result.designSize > 1000000) {
        return usageError(
            QStringLiteral("--design-size needs a whole number from 1 to 1000000, not '%1'").arg(parser.value(design)));
    }
    // --play, --record, --readable and --keep-raw are only validated here; the result holds none
    // of them. An absent --state-out or --widget-map leaves an empty string, which main treats as
    // "write nothing".
    result.alternativeLayout = parser.isSet(altLayout);
    result.stateFile = parser.value(state);
    result.widgetMapFile = parser.value(map);
    return result;
}
