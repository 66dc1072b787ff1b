// Replay throughput: a recorded script of 1,000 events (clicks on buttons and
// key presses in a line edit, all delays 0) played through the controller,
// with the embedded interpreter and the library's Python modules, as a ratio
// to the same input injected directly with QTest in the same run.
//
//   bench_replay [--short]
//
// --short plays 200 events once (for CI); otherwise 1,000 events, best of
// three. Figures are printed, never asserted; the exit code reports a replay
// that did not end where the direct input did.
#include "app/kqapplication.h"
#include "macro/macroplaycontrol.h"
#include "python/kqpythonmodules.h"

#include "benchtiming.h"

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

// Each step is two events: a click's press and release, or a key's press and
// release. With `letGuiRun`, the event loop runs once after each step, as it
// does between the events a player replays (repaints included).
void session(Fixture &fixture, int events, bool letGuiRun = false)
{
    for (int i = 0; i < events / 2; ++i) {
        if (i % 2 == 0)
            QTest::mouseClick(fixture.buttons.at((i / 2) % fixture.buttons.size()), Qt::LeftButton);
        else
            QTest::keyClick(fixture.edit, char('a' + (i / 2) % 26));
        if (letGuiRun)
            QCoreApplication::processEvents();
    }
}

int countEvents(const QByteArray &script)
{
    return int(script.count("#ENDEVENT"));
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int events = quick ? 200 : 1000;
    const int runs = quick ? 1 : 3;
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
    const QString fileName = dir.filePath(QStringLiteral("session.py"));
    const QByteArray file = QFile::encodeName(fileName);

    Fixture fixture;
    control->recordEventsToFile(file.constData());
    session(fixture, events);
    control->stop();
    // No pauses: the replay's pacing would sleep only for gaps anyway.
    QFile script(fileName);
    script.open(QIODevice::ReadOnly);
    QString unpaced = QString::fromLatin1(script.readAll());
    script.close();
    QStringList lines = unpaced.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("'delay'")) || line.startsWith(QLatin1String(",'delay'")))
            line = line.left(line.indexOf(QLatin1String(":'")) + 2) + QLatin1String("0'");
    }
    unpaced = lines.join(QLatin1Char('\n'));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write(unpaced.toLatin1());
    script.close();
    const int recorded = countEvents(unpaced.toLatin1());

    // The three variants alternate, and the best run of each counts.
    double direct = -1;
    double directWithGui = -1;
    double replay = -1;
    bool same = true;
    for (int i = 0; i < runs; ++i) {
        fixture.reset();
        keepBest(&direct, bestOf(1, [&] {
            session(fixture, events);
            QCoreApplication::processEvents();
        }));
        const QString expected = fixture.state();

        fixture.reset();
        keepBest(&directWithGui, bestOf(1, [&] { session(fixture, events, true); }));
        same = same && fixture.state() == expected;

        fixture.reset();
        keepBest(&replay, bestOf(1, [&] { control->startPlayback(file.constData()); }));
        same = same && !control->runFailed() && fixture.state() == expected;
    }

    const auto rate = [recorded](double ns) { return recorded / (ns / 1e9); };
    std::printf("%d recorded events (%d lines)\n", recorded, int(unpaced.count(QLatin1Char('\n'))));
    std::printf("direct QTest injection                 %9.0f events/s\n", rate(direct));
    std::printf("  the same, GUI running between events %9.0f events/s\n", rate(directWithGui));
    std::printf("replay through the player              %9.0f events/s\n", rate(replay));
    std::printf("replay/direct time ratio               %9.1f%s\n", replay / direct, same ? "" : "   WRONG RESULT");
    std::printf("replay/direct with GUI running ratio   %9.1f\n", replay / directWithGui);
    return same ? 0 : 1;
}
