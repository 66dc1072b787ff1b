// SPDX-License-Identifier: BSD-3-Clause
// Whole-process replay: `kqt-host --play` of a recorded session on the host
// window repeated to 10,000 events, against a plain host (the same window,
// no script, no interpreter) giving the same input with QTest and running
// the event loop after each event; then the same replay with regeneration
// on, which kqt-run turns on for every script. CPU time (user and system) of
// each process from start to exit, which the shared machine's other work
// changes far less than the wall time printed beside it. The three alternate
// and the best of each counts.
//
//   bench_hostplay [--short]
//
// --short repeats the session to 400 events once (for CI). Figures are
// printed, never asserted; the exit code reports a replay that did not end in
// the state the plain host reached. The program is its own baseline host:
//   bench_hostplay --plain ROUNDS STATEFILE
#include "app/kqapplication.h"
#include "macro/macroplaycontrol.h"

#include "benchtiming.h"
#include "hostwindow.h"
#include "replayscript.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One round of user input: to the Board page, three letters at the start of
// the board name, the grid check box, Apply, to the Layers page and a layer chosen.
// With `letGuiRun`, the event loop runs after each event, as it does between
// the events a player replays.
void playRound(HostWindow &window, bool letGuiRun)
{
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("mainTabs"));
    QTabBar *bar = tabs->tabBar();
    auto *name = window.findChild<QLineEdit *>(QStringLiteral("boardName"));
    auto *grid = window.findChild<QCheckBox *>(QStringLiteral("showGrid"));
    auto *apply = window.findChild<QPushButton *>(QStringLiteral("applyButton"));
    auto *layers = window.findChild<QListWidget *>(QStringLiteral("layerList"));
    const auto settle = [letGuiRun] {
        if (letGuiRun)
            QCoreApplication::processEvents();
    };
    const auto click = [&](QWidget *widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        settle();
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        settle();
    };
    const auto tab = [&](const QString &text) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text)
                click(bar, bar->tabRect(i).center());
        }
    };
    tab(QStringLiteral("Board"));
    click(name, QPoint(2, name->height() / 2));
    // The whole name replaced, so every round leaves the same value and the
    // recorded edit check holds in each.
    QTest::keyPress(name, Qt::Key_A, Qt::ControlModifier);
    settle();
    QTest::keyRelease(name, Qt::Key_A, Qt::ControlModifier);
    settle();
    for (char key : { 'k', 'q', 't' }) {
        QTest::keyPress(name, key);
        settle();
        QTest::keyRelease(name, key);
        settle();
    }
    click(grid, grid->rect().center());
    click(apply, apply->rect().center());
    tab(QStringLiteral("Layers"));
    click(layers->viewport(), layers->visualItemRect(layers->item(2)).center());
}

bool writeState(const QString &fileName, const HostWindow &window)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(window.state().join(QLatin1Char('\n')).toUtf8() + '\n');
    return true;
}

// The baseline host: the window, shown, and the rounds given with QTest.
int plainHost(int argc, char **argv)
{
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    HostWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    const int rounds = QString::fromLatin1(argv[2]).toInt();
    for (int i = 0; i < rounds; ++i)
        playRound(window, true);
    return writeState(QString::fromLocal8Bit(argv[3]), window) ? 0 : 2;
}

// One round recorded on the host window, the script's events repeated
// `rounds` times, without pauses.
QString recordedSession(const QString &fileName, int *eventsPerRound)
{
    HostWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QString();
    macroplayControl *control = macroplayControl::getInstance();
    control->recordEventsToFile(QFile::encodeName(fileName).constData());
    playRound(window, true);
    control->stop();
    const QString recorded = unpaced(readText(fileName));
    *eventsPerRound = countEvents(recorded);
    return recorded;
}

// The recorded round's event blocks `rounds` times between its header and
// its closing `macroplay.stop()`.
QString repeated(const QString &recorded, int rounds)
{
    const qsizetype first = recorded.indexOf(QLatin1String("#------------------- EVENT "));
    const qsizetype footer = recorded.lastIndexOf(QLatin1String("macroplay.stop()"));
    const QString events = recorded.mid(first, footer - first);
    return recorded.left(first) + events.repeated(rounds) + recorded.mid(footer);
}

double childrenCpuNanoseconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ns = [](const timeval &time) { return double(time.tv_sec) * 1e9 + double(time.tv_usec) * 1e3; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

struct Times
{
    double cpu = -1;
    double wall = -1;
};

// The CPU and wall time of one process to its exit.
Times runProcess(
    const QString &program, const QStringList &arguments, const QProcessEnvironment &environment, bool *succeeded)
{
    const double cpuBefore = childrenCpuNanoseconds();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const bool finished = process.waitForFinished(600000);
    Times times;
    times.wall = double(timer.nsecsElapsed());
    times.cpu = childrenCpuNanoseconds() - cpuBefore;
    *succeeded = *succeeded && finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return times;
}

void keepBestTimes(Times *best, const Times &times)
{
    keepBest(&best->cpu, times.cpu);
    keepBest(&best->wall, times.wall);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--plain") == 0)
        return plainHost(argc, argv);

    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int wanted = quick ? 400 : 10000;
    const int runs = quick ? 1 : 3;
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("session.py"));
    int perRound = 0;
    const QString recorded = recordedSession(fileName, &perRound);
    if (perRound == 0) {
        std::fprintf(stderr, "bench_hostplay: nothing was recorded\n");
        return 2;
    }
    const int rounds = std::max(1, int(std::lround(double(wanted) / perRound)));
    writeText(fileName, repeated(recorded, rounds));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
    environment.remove(QStringLiteral("qt_macros_regen"));
    environment.remove(QStringLiteral("KQT_RESULT_FILE"));
    QProcessEnvironment regenerating = environment;
    regenerating.insert(QStringLiteral("qt_macros_regen"), QStringLiteral("1"));

    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString plainState = dir.filePath(QStringLiteral("plain.state"));
    const QString playState = dir.filePath(QStringLiteral("play.state"));
    const QString regenState = dir.filePath(QStringLiteral("regen.state"));
    const QStringList plainArguments { QStringLiteral("--plain"), QString::number(rounds), plainState };
    const auto hostArguments = [&](const QString &state) {
        return QStringList { QStringLiteral("--play"), fileName, QStringLiteral("--state-out"), state };
    };

    Times plain;
    Times play;
    Times regen;
    bool ran = true;
    for (int i = 0; i < runs; ++i) {
        keepBestTimes(&plain, runProcess(self, plainArguments, environment, &ran));
        keepBestTimes(&play, runProcess(QStringLiteral(KQT_HOST), hostArguments(playState), environment, &ran));
        keepBestTimes(&regen, runProcess(QStringLiteral(KQT_HOST), hostArguments(regenState), regenerating, &ran));
    }
    const QString expected = readText(plainState);
    const int regenerated = countEvents(readText(fileName + QLatin1String(".regen")));
    const bool same = ran && !expected.isEmpty() && readText(playState) == expected && readText(regenState) == expected
        && regenerated == rounds * perRound;
    if (!same)
        std::fprintf(stderr,
            "bench_hostplay: a host failed: %s; plain state %s; --play state %s; regenerating state %s; %d of %d "
            "events regenerated\n",
            ran ? "no" : "yes", expected.isEmpty() ? "missing" : "written",
            readText(playState) == expected ? "the plain one" : "differs",
            readText(regenState) == expected ? "the plain one" : "differs", regenerated, rounds * perRound);

    std::printf("%d events (%d rounds of %d recorded events)\n", rounds * perRound, rounds, perRound);
    std::printf("CPU time (wall time)\n");
    std::printf("plain QTest host                       %9.1f ms (%.1f ms)\n", plain.cpu / 1e6, plain.wall / 1e6);
    std::printf("kqt-host --play                        %9.1f ms (%.1f ms)\n", play.cpu / 1e6, play.wall / 1e6);
    std::printf("kqt-host --play, regenerating          %9.1f ms (%.1f ms)\n", regen.cpu / 1e6, regen.wall / 1e6);
    std::printf("--play / plain host                    %9.2f   (target <= 1.1)%s\n", play.cpu / plain.cpu,
        same ? "" : "   WRONG RESULT");
    std::printf("regenerating / --play                  %9.2f   (target <= 1.1)\n", regen.cpu / play.cpu);
    return same ? 0 : 1;
}
