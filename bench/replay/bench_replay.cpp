// SPDX-License-Identifier: BSD-3-Clause
// Replay throughput: a recorded script of 1,000 events (clicks on buttons and
// key presses in a line edit, all delays 0) played through the controller,
// with the embedded interpreter and the library's Python modules, as a ratio
// to the same input injected directly with QTest in the same run: alone, with
// the event loop given a turn after each event (as a player gives it), and
// with that and the focus moved as a user's input moves it. The script
// plays in five forms: as the recorder wrote it, and saved with CRLF line
// ends, as editors on Windows save it (the player reads both itself); and
// three forms of event calls written by hand, which Python runs: literals in
// double quotes, the event type named by a variable, and the type given by a
// call. Last, the same session as `kqt` actions in a loop, as a test is
// written by hand (one click or one typed character per step). Python's
// compiled code of the hand-written forms is kept between
// runs, as it is for a script run again; a fourth hand-written form differs
// in a comment each run, so it is compiled (and kept) every time, as a
// script run for the first time is.
//
// Then, measured alone: resident memory over a recording 100 times as long,
// and the time of one suspend and resume of the fiber scripts run in.
//
//   bench_replay [--short]
//
// --short plays 200 events once (for CI); otherwise 1,000 events, the ten
// variants alternating, best of fifteen: a run takes some 35 ms, and on a
// shared machine single runs spread over a twentieth. Times are CPU time of
// the thread (the player, the interpreter and the widgets all run on it).
// Figures are printed, never asserted; the exit code reports a replay that
// did not end where the direct input did.
#include "app/kqapplication.h"
#include "macro/macroplaycontrol.h"
#include "macro/scriptfiber_p.h"
#include "python/kqpythonmodules.h"

#include "benchtiming.h"
#include "replayscript.h"

#include <pybind11/embed.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

struct Fixture
{
    QWidget window;
    QList<QPushButton *> buttons;
    QLineEdit *edit = nullptr;
    QList<int> clicks;

    Fixture()
    {
        window.setObjectName(QStringLiteral("benchWindow"));
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < 10; ++i) {
            auto *button = new QPushButton(QStringLiteral("Button %1").arg(i));
            button->setObjectName(QStringLiteral("button%1").arg(i));
            layout->addWidget(button);
            buttons << button;
            clicks << 0;
            QObject::connect(button, &QPushButton::clicked, button, [this, i] { ++clicks[i]; });
        }
        edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edit"));
        layout->addWidget(edit);
        window.show();
        QCoreApplication::processEvents();
    }

    void reset()
    {
        edit->clear();
        for (int &count : clicks)
            count = 0;
    }

    QString state() const
    {
        QStringList counts;
        for (int count : clicks)
            counts << QString::number(count);
        return counts.join(QLatin1Char(',')) + QLatin1Char(' ') + edit->text();
    }
};

// How the direct session runs.
struct Direct
{
    // The event loop runs once after each event, as it does between the
    // events a player replays (repaints included).
    bool letGuiRun = false;
    // The line edit is given the focus before each key, as a user's click or
    // Tab gives it (QTest types into a widget without focus).
    bool focusAsAUser = false;
};

// Each step is two events: a click's press and release, or a key's press and
// release.
void session(Fixture &fixture, int events, Direct how = {})
{
    const auto afterEvent = [&how] {
        if (how.letGuiRun)
            QCoreApplication::processEvents();
    };
    for (int i = 0; i < events / 2; ++i) {
        if (i % 2 == 0) {
            QPushButton *button = fixture.buttons.at((i / 2) % fixture.buttons.size());
            QTest::mousePress(button, Qt::LeftButton);
            afterEvent();
            QTest::mouseRelease(button, Qt::LeftButton);
            afterEvent();
        } else {
            if (how.focusAsAUser)
                fixture.edit->setFocus(Qt::OtherFocusReason);
            const char key = char('a' + (i / 2) % 26);
            QTest::keyPress(fixture.edit, key);
            afterEvent();
            QTest::keyRelease(fixture.edit, key);
            afterEvent();
        }
    }
}

// The session as `kqt` actions: what a test written by hand does.
QString kqtActions(int events)
{
    return QStringLiteral("import kqt\n"
                          "import macroplay\n"
                          "for i in range(%1):\n"
                          "    if i % 2 == 0:\n"
                          "        kqt.click({'name': 'button%d' % ((i // 2) % 10)})\n"
                          "    else:\n"
                          "        kqt.type_text({'name': 'edit'}, chr(ord('a') + (i // 2) % 26))\n"
                          "macroplay.stop()\n")
        .arg(events / 2);
}

// The same statements with double-quoted literals (the bench's values hold
// no quotes of either kind).
QString doubleQuoted(const QString &script)
{
    QStringList lines = script.split(QLatin1Char('\n'));
    bool inEvent = false;
    for (QString &line : lines) {
        inEvent = inEvent || line.startsWith(QLatin1String("macroplay.event("));
        if (inEvent)
            line.replace(QLatin1Char('\''), QLatin1Char('"'));
        inEvent = inEvent && line != QLatin1String("})");
    }
    return lines.join(QLatin1Char('\n'));
}

// Each event statement with its type given by `type` instead of 'QT',
// after the lines `definitions`.
QString typeGiven(const QString &script, QLatin1String type, QLatin1String definitions = QLatin1String())
{
    QString given = script;
    given.replace(QLatin1String("macroplay.event('QT', {"), QLatin1String("macroplay.event(%1, {").arg(type));
    const qsizetype body = given.indexOf(QLatin1String("#------------------- EVENT "));
    return given.left(body) + definitions + given.mid(body);
}

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:").
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// How far the peak of resident memory rises above where it was while `file`
// plays (the kernel's peak is reset first).
long peakGrowthKb(macroplayControl *control, const QByteArray &file)
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return -1;
    clearRefs.close();
    const long before = statusKb("VmRSS:");
    control->startPlayback(file.constData());
    return statusKb("VmHWM:") - before;
}

// The recorded blocks of `script` without the values they check, which a
// session played again from its end state no longer has.
QString withoutEffectChecks(const QString &script)
{
    QStringList lines = script.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) {
        return line.startsWith(QLatin1String(",'edited")) || line.startsWith(QLatin1String("'edited"));
    });
    return lines.join(QLatin1Char('\n'));
}

// The CPU time of one suspend of a fiber and the resume that ends it.
double switchNanoseconds(int switches)
{
    KQtScriptFiber fiber([switches] {
        for (int i = 0; i < switches; ++i)
            KQtScriptFiber::current()->suspend(0);
    });
    return cpuNanoseconds([&] {
        while (!fiber.finished())
            fiber.resume();
    }) / switches;
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int events = quick ? 200 : 1000;
    const int runs = quick ? 1 : 15;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("AUTOTEST", "1");
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    pybind11::scoped_interpreter python(false);
    QString error;
    if (!KQPythonModules::install(&error)) {
        std::fprintf(stderr, "bench_replay: %s\n", qPrintable(error));
        return 2;
    }
    macroplayControl *control = macroplayControl::getInstance();
    QTemporaryDir dir;
    // Compiled scripts are kept here, not in the user's cache, whatever
    // PYTHONDONTWRITEBYTECODE says.
    pybind11::module_ sys = pybind11::module_::import("sys");
    sys.attr("pycache_prefix") = dir.path().toStdString();
    sys.attr("dont_write_bytecode") = false;
    const QString fileName = dir.filePath(QStringLiteral("session.py"));
    const QByteArray file = QFile::encodeName(fileName);

    Fixture fixture;
    control->recordEventsToFile(file.constData());
    session(fixture, events);
    control->stop();
    const QString script = unpaced(readText(fileName));
    writeText(fileName, script);
    const QString quotedName = dir.filePath(QStringLiteral("quoted.py"));
    const QByteArray quotedFile = QFile::encodeName(quotedName);
    writeText(quotedName, doubleQuoted(script));
    const QString namedName = dir.filePath(QStringLiteral("named.py"));
    const QByteArray namedFile = QFile::encodeName(namedName);
    writeText(namedName, typeGiven(script, QLatin1String("QT"), QLatin1String("QT = 'QT'\n\n")));
    const QString compiledName = dir.filePath(QStringLiteral("compiled.py"));
    const QByteArray compiledFile = QFile::encodeName(compiledName);
    writeText(compiledName, typeGiven(script, QLatin1String("str('QT')")));
    const QString freshName = dir.filePath(QStringLiteral("fresh.py"));
    const QByteArray freshFile = QFile::encodeName(freshName);
    const QString actionsName = dir.filePath(QStringLiteral("actions.py"));
    const QByteArray actionsFile = QFile::encodeName(actionsName);
    writeText(actionsName, kqtActions(events));
    const QString crlfName = dir.filePath(QStringLiteral("crlf.py"));
    const QByteArray crlfFile = QFile::encodeName(crlfName);
    writeText(crlfName, QString(script).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    const int recorded = countEvents(script);

    // The ten variants alternate, and the best run of each counts.
    double direct = -1;
    double directWithGui = -1;
    double directWithFocus = -1;
    double replay = -1;
    double quoted = -1;
    double named = -1;
    double compiled = -1;
    double crlf = -1;
    double fresh = -1;
    double actions = -1;
    double compileQuoted = -1;
    bool same = true;
    for (int i = 0; i < runs; ++i) {
        fixture.reset();
        keepBest(&direct, cpuNanoseconds([&] {
            session(fixture, events);
            QCoreApplication::processEvents();
        }));
        const QString expected = fixture.state();

        fixture.reset();
        keepBest(&directWithGui, cpuNanoseconds([&] { session(fixture, events, { true, false }); }));
        same = same && fixture.state() == expected;

        fixture.reset();
        keepBest(&directWithFocus, cpuNanoseconds([&] { session(fixture, events, { true, true }); }));
        same = same && fixture.state() == expected;

        fixture.reset();
        keepBest(&replay, cpuNanoseconds([&] { control->startPlayback(file.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        keepBest(&quoted, cpuNanoseconds([&] { control->startPlayback(quotedFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        keepBest(&named, cpuNanoseconds([&] { control->startPlayback(namedFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        keepBest(&compiled, cpuNanoseconds([&] { control->startPlayback(compiledFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        writeText(freshName, doubleQuoted(script) + QStringLiteral("# run %1\n").arg(i));
        keepBest(&fresh, cpuNanoseconds([&] { control->startPlayback(freshFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        keepBest(&actions, cpuNanoseconds([&] { control->startPlayback(actionsFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        fixture.reset();
        keepBest(&crlf, cpuNanoseconds([&] { control->startPlayback(crlfFile.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;

        // What Python's compiler alone costs of the hand-written form.
        pybind11::dict scope;
        scope["name"] = quotedName.toStdString();
        pybind11::exec("text = open(name, encoding='utf-8').read()", scope);
        keepBest(&compileQuoted, cpuNanoseconds([&] { pybind11::exec("compile(text, name, 'exec')", scope); }));
    }

    const auto rate = [recorded](double ns) { return recorded / (ns / 1e9); };
    std::printf("%d recorded events (%d lines)\n", recorded, int(script.count(QLatin1Char('\n'))));
    std::printf("direct QTest injection                   %9.0f events/s\n", rate(direct));
    std::printf("  the same, GUI running between events   %9.0f events/s\n", rate(directWithGui));
    std::printf("  and the focus given as a user gives it %9.0f events/s\n", rate(directWithFocus));
    std::printf("replay, the recorder's form              %9.0f events/s\n", rate(replay));
    std::printf("replay, double quotes                    %9.0f events/s\n", rate(quoted));
    std::printf("replay, type named                       %9.0f events/s\n", rate(named));
    std::printf("replay, type from a call (an expression) %9.0f events/s\n", rate(compiled));
    std::printf("replay, the recorder's form with CRLF    %9.0f events/s\n", rate(crlf));
    std::printf("recorder's form / direct time            %9.3f   (target <= 1.2)%s\n", replay / direct,
        same ? "" : "   WRONG RESULT");
    std::printf("CRLF line ends / direct time             %9.3f   (target <= 1.2)\n", crlf / direct);
    std::printf("by hand, double quotes / direct time     %9.3f   (target <= 1.5)\n", quoted / direct);
    std::printf("by hand, type named / direct time        %9.3f   (target <= 1.5)\n", named / direct);
    std::printf("by hand, type from a call / direct time  %9.3f   (target <= 1.5)\n", compiled / direct);
    std::printf("by hand, run for the first time / direct %9.3f\n", fresh / direct);
    std::printf("kqt actions in a loop / direct time      %9.3f   (target <= 1.5)\n", actions / direct);
    std::printf("  of which Python compiling the script   %9.3f\n", compileQuoted / direct);
    // A player gives the event loop a turn between events; so do these
    // baselines.
    std::printf("recorder's form / direct with GUI        %9.3f\n", replay / directWithGui);
    std::printf("by hand, double quotes / direct with GUI %9.3f\n", quoted / directWithGui);
    std::printf("kqt actions / direct, GUI and user focus %9.3f\n", actions / directWithFocus);

    // The same recording a hundred times over: the player keeps only the
    // block it plays, so memory stays where the short one leaves it.
    const QString unchecked = withoutEffectChecks(script);
    const qsizetype blocks = unchecked.indexOf(QLatin1String("#------------------- EVENT "));
    const qsizetype stop = unchecked.lastIndexOf(QLatin1String("macroplay.stop()"));
    const QString shortName = dir.filePath(QStringLiteral("short.py"));
    const QString longName = dir.filePath(QStringLiteral("long.py"));
    writeText(shortName, unchecked);
    {
        // Written piece by piece, so that making it takes no memory either.
        QFile longFile(longName);
        if (!longFile.open(QIODevice::WriteOnly))
            return 2;
        longFile.write(unchecked.left(blocks).toLatin1());
        const QByteArray body = unchecked.mid(blocks, stop - blocks).toLatin1();
        for (int i = 0; i < 100; ++i)
            longFile.write(body);
        longFile.write(unchecked.mid(stop).toLatin1());
    }
    // Typed text would grow a hundred times longer, and laying it out would
    // be most of the time: the line edit keeps a few characters.
    fixture.edit->setMaxLength(8);
    fixture.reset();
    const long shortGrowth = peakGrowthKb(control, QFile::encodeName(shortName));
    same = same && !control->runFailed();
    fixture.reset();
    const long longGrowth = peakGrowthKb(control, QFile::encodeName(longName));
    same = same && !control->runFailed();
    fixture.edit->setMaxLength(32767);
    fixture.reset();
    std::printf("peak memory growth, %6d events          %9ld kB\n", recorded, shortGrowth);
    std::printf("peak memory growth, %6d events          %9ld kB   (target: flat)%s\n", recorded * 100, longGrowth,
        same ? "" : "   WRONG RESULT");

    const int switches = quick ? 20000 : 1000000;
    double fiberSwitch = -1;
    for (int i = 0; i < (quick ? 1 : 5); ++i)
        keepBest(&fiberSwitch, switchNanoseconds(switches));
    std::printf("suspend and resume of the script's fiber %9.3f us   (target < 2)\n", fiberSwitch / 1000);
    return same ? 0 : 1;
}
