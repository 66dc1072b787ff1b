// SPDX-License-Identifier: BSD-3-Clause
// kqt-run's overhead over starting the same hosts by hand, and kqt-host's
// start-up over a bare Qt application.
//
//   bench_runner [--short] [--repeat N]
//
// Throughput: 100 one-event scripts played two at a time by
// `kqt-run --jobs 2` against the same kqt-host processes started by
// `xargs -P2`. Start-up: `kqt-host --play` of one one-event script against
// bench_bareclick (QApplication, a window, one QTest click). Then the parts
// of the host's start-up, to show where the time goes: the host's window
// alone is bench_hostplay's plain host giving no input. Best of N rounds,
// the variants alternating. --short (for ctest) plays 6 scripts once.
// Beside each wall time, the CPU time (user and system) of the processes
// measured: on a shared machine it shows the work done, whatever the
// neighbours do to the wall time; the targets are for the wall time.
#include "../benchtiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace {

const QByteArray kOneEvent = R"(macroplay.event('QT', {
'button'            :'NoButton'
,'buttons'          :'NoButton'
,'delay'            :'0'
,'eventName'        :'MouseMove'
,'modifiers'        :'0'
,'object'           :'[1]kqtHostWindow:HostWindow/[1]:QMenuBar'
,'x'                :'20'
,'y'                :'9'
})
macroplay.stop()
)";

QProcessEnvironment hostEnvironment(const QString &tempDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), tempDir);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tempDir + QStringLiteral("/config"));
    return env;
}

// CPU time, in nanoseconds, of the ended children and everything they
// waited for.
double childrenCpuTime()
{
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e9
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e3;
}

// A variant's best wall time and best CPU time, each over its runs.
struct Best
{
    double wall = -1;
    double cpu = -1;
};

// Runs a program to its end; aborts the benchmark when it fails, as a
// figure of a failing run would mean nothing.
void runOrDie(const QString &program, const QStringList &arguments, const QString &workDir, const QString &tempDir)
{
    QProcess process;
    process.setProcessEnvironment(hostEnvironment(tempDir));
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "bench_runner: %s %s failed:\n%s\n", qPrintable(program), qPrintable(arguments.join(' ')),
            process.readAll().right(4000).constData());
        std::exit(1);
    }
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

double ms(double ns)
{
    return ns / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--short"));
    const int repeatAt = int(args.indexOf(QStringLiteral("--repeat")));
    const int rounds = quick ? 1 : (repeatAt > 0 ? args.value(repeatAt + 1).toInt() : 3);
    const int scripts = quick ? 6 : 100;
    const int startups = quick ? 1 : 10;

    QTemporaryDir dir;
    const QString suite = dir.filePath(QStringLiteral("suite"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(suite);
    QDir().mkpath(tmp);
    for (int i = 0; i < scripts; ++i)
        writeFile(QStringLiteral("%1/event%2.py").arg(suite).arg(i, 3, 10, QLatin1Char('0')), kOneEvent);
    const QString one = dir.filePath(QStringLiteral("one.py"));
    const QString stopOnly = dir.filePath(QStringLiteral("stop.py"));
    writeFile(one, kOneEvent);
    writeFile(stopOnly, "macroplay.stop()\n");

    const QString quotedHost = QStringLiteral("\"" KQT_HOST "\"");
    // One run of `program`, its wall and CPU time kept in `best`.
    auto measure = [&](Best *best, const QString &program, const QStringList &arguments, const QString &workDir) {
        const double cpuBefore = childrenCpuTime();
        keepBest(&best->wall, bestOf(1, [&] { runOrDie(program, arguments, workDir, tmp); }));
        keepBest(&best->cpu, childrenCpuTime() - cpuBefore);
    };
    Best viaXargs;
    Best viaRunner;
    for (int round = 0; round < rounds; ++round) {
        measure(&viaXargs, QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("ls *.py | xargs -P2 -n1 %1 --play").arg(quotedHost) }, suite);
        measure(&viaRunner, QStringLiteral(KQT_RUN),
            { QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--host"), quotedHost, suite }, dir.path());
    }

    // Start-up, alternated, best of each.
    struct Variant
    {
        const char *name;
        QString program;
        QStringList arguments;
    };
    std::vector<Variant> variants {
        { "bare QApplication, window, one QTest click", QStringLiteral(BENCH_BARECLICK), {} },
        { "kqt-host --play, one event", QStringLiteral(KQT_HOST), { QStringLiteral("--play"), one } },
        { "kqt-host --play, macroplay.stop() only", QStringLiteral(KQT_HOST), { QStringLiteral("--play"), stopOnly } },
        { "kqt-host --design-size 1 --play, one event", QStringLiteral(KQT_HOST),
            { QStringLiteral("--design-size"), QStringLiteral("1"), QStringLiteral("--play"), one } },
        // The host's own window, shown, without the library's session,
        // player or script: what the library adds to the host is the rest.
        { "the host's window alone (no session)", QStringLiteral(BENCH_HOSTPLAY),
            { QStringLiteral("--plain"), QStringLiteral("0"), dir.filePath(QStringLiteral("plain.state")) } },
        { "python3 -c pass (an interpreter alone)", QStringLiteral("python3"),
            { QStringLiteral("-c"), QStringLiteral("pass") } },
    };
    std::vector<Best> bests(variants.size());
    for (int i = 0; i < startups; ++i) {
        for (size_t v = 0; v < variants.size(); ++v)
            measure(&bests[v], variants[v].program, variants[v].arguments, dir.path());
    }

    std::printf("Throughput, %d one-event scripts, two at a time (best of %d; wall, CPU):\n", scripts, rounds);
    std::printf("  xargs -P2 kqt-host --play   %8.0f ms %8.0f ms\n", ms(viaXargs.wall), ms(viaXargs.cpu));
    std::printf("  kqt-run --jobs 2            %8.0f ms %8.0f ms\n", ms(viaRunner.wall), ms(viaRunner.cpu));
    std::printf("  runner overhead per script  %8.1f ms %8.1f ms\n", ms(viaRunner.wall - viaXargs.wall) / scripts,
        ms(viaRunner.cpu - viaXargs.cpu) / scripts);
    std::printf("  throughput ratio (xargs time / kqt-run time): %.2f (target >= 0.9); by CPU time %.2f\n",
        viaXargs.wall / viaRunner.wall, viaXargs.cpu / viaRunner.cpu);
    std::printf("\nStart-up to the first event and exit (best of %d; wall, CPU):\n", startups);
    for (size_t i = 0; i < variants.size(); ++i)
        std::printf("  %-46s %7.1f ms %7.1f ms\n", variants[i].name, ms(bests[i].wall), ms(bests[i].cpu));
    std::printf("  start-up ratio (kqt-host / bare application): %.2f (target <= 1.5); by CPU time %.2f\n",
        bests.at(1).wall / bests.at(0).wall, bests.at(1).cpu / bests.at(0).cpu);
    std::printf("  kqt-host / the host's window alone: %.2f; by CPU time %.2f\n", bests.at(1).wall / bests.at(4).wall,
        bests.at(1).cpu / bests.at(4).cpu);
    return 0;
}
