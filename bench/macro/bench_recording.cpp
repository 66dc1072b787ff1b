// SPDX-License-Identifier: BSD-3-Clause
// What recording costs, each figure a ratio to a baseline measured in the
// same run:
//
//  1. 100,000 synthetic (not written) events delivered to a window of a few
//     hundred widgets, recording on against recording off, in all and by
//     kind, and hover moves, which are written for widgets with tracking;
//  2. one written event: macroplayControl::writeEvent (one checked write of
//     the whole block to the locked file, after checking that its name still
//     leads to it, so the file is complete after each) against the same
//     blocks written through one buffered FILE, and against fwrite of the
//     ready-made bytes;
//  3. recorded user input (QTest, spontaneous) end to end, recording on
//     against off: clicks, keys typed into a line edit, drag moves;
//  4. the parts of one written event: describing, formatting, the checked
//     write, and the system calls of that write.
//
//   bench_recording [--short] [--input]
//
// --short measures once with fewer events (for CI); otherwise the best of
// five runs is reported; times are CPU time of the thread. --input measures
// parts 3 and 4 only. Figures are printed, never asserted.
#include "app/kqapplication.h"
#include "eventrecord/macroplayevent.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "macro/recordedtext_p.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "benchtiming.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// CPU time of this thread, its system calls included: on the shared machine
// wall time measures the neighbours.
double threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double bestCpuOf(int runs, const std::function<void()> &measured)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuNs();
        measured();
        keepBest(&best, threadCpuNs() - start);
    }
    return best;
}

// Ten group boxes of buttons, line edits, check boxes, labels and a list.
struct Tree
{
    QWidget window;
    QList<QWidget *> targets;

    Tree()
    {
        window.setObjectName(QStringLiteral("benchWindow"));
        auto *layout = new QVBoxLayout(&window);
        for (int g = 0; g < 10; ++g) {
            auto *group = new QGroupBox(QStringLiteral("Group %1").arg(g));
            group->setObjectName(QStringLiteral("group%1").arg(g));
            layout->addWidget(group);
            auto *inner = new QVBoxLayout(group);
            for (int i = 0; i < 5; ++i) {
                auto *button = new QPushButton(QStringLiteral("Button %1").arg(i));
                auto *edit = new QLineEdit(QStringLiteral("text"));
                auto *check = new QCheckBox(QStringLiteral("Check %1").arg(i));
                inner->addWidget(new QLabel(QStringLiteral("Label %1").arg(i)));
                for (QWidget *widget : std::initializer_list<QWidget *> { button, edit, check }) {
                    inner->addWidget(widget);
                    targets << widget;
                }
            }
            auto *list = new QListWidget;
            for (int i = 0; i < 20; ++i)
                list->addItem(QStringLiteral("item %1").arg(i));
            inner->addWidget(list);
            targets << list->viewport();
        }
        window.show();
        QCoreApplication::processEvents();
    }
};

enum class Kind { Mixed, Drag, Polish, ModifierKey, Custom, Hover };

// Events of the kinds that flow all the time without being written (drag
// moves, polish requests, key presses of a modifier, custom events; Mixed
// takes them in turn) and hover moves, which the recorder writes for
// widgets with mouse tracking (line edits, item view viewports) even when
// they are synthetic.
void deliverSynthetic(const Tree &tree, int count, Kind kind)
{
    const int targets = int(tree.targets.size());
    for (int i = 0; i < count; ++i) {
        QWidget *target = tree.targets.at(i % targets);
        const Kind now = kind == Kind::Mixed ? Kind(1 + i % 4) : kind;
        switch (now) {
        case Kind::Drag:
        case Kind::Hover: {
            const Qt::MouseButtons held = now == Kind::Drag ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3 + i % 7), QPointF(), Qt::NoButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
            break;
        }
        case Kind::Polish: {
            QEvent polish(QEvent::PolishRequest);
            QCoreApplication::sendEvent(target, &polish);
            break;
        }
        case Kind::ModifierKey: {
            QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QCoreApplication::sendEvent(target, &shift);
            break;
        }
        case Kind::Custom:
        case Kind::Mixed: {
            QEvent user(QEvent::User);
            QCoreApplication::sendEvent(target, &user);
            break;
        }
        }
    }
}

// A mouse press as the recorder writes it on a table viewport.
macroplayEvent typicalEvent()
{
    macroplayEvent event(QStringLiteral("QT"));
    const char *const params[][2] = { { "button", "LeftButton" }, { "buttons", "LeftButton" }, { "delay", "335" },
        { "eventName", "MouseButtonPress" }, { "modifiers", "0" },
        { "object",
            "[1]kqtHostWindow:HostWindow/[1]mainSplitter:QSplitter/[1]designTree:QTreeWidget/"
            "[1]qt_scrollarea_viewport:QWidget" },
        { "viewCol", "0" }, { "viewH", "14" }, { "viewParent", "0" }, { "viewParentText", "Components" },
        { "viewRow", "2" }, { "viewText", "R2" }, { "viewW", "214" }, { "viewX", "40" }, { "viewY", "42" },
        { "x", "146" }, { "y", "48" } };
    for (const auto &param : params)
        event.addParam(QLatin1String(param[0]), QLatin1String(param[1]));
    return event;
}

// Best time of `count` writeEvent() calls into a recording; starting the
// recording and stopping it (which flushes the file to the disk) are not
// timed.
double writingEvents(macroplayControl *control, const QByteArray &file, macroplayEvent *event, int count, int runs)
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        control->recordEventsToFile(file.constData());
        keepBest(&best, bestCpuOf(1, [&] {
            for (int i = 0; i < count; ++i)
                control->writeEvent(event);
        }));
        control->stop();
    }
    return best;
}

void report(const char *what, double ns, double baselineNs, int count, const char *baselineName)
{
    std::printf("%-44s %10.2f us/event   %-30s %10.2f us/event   ratio %6.2f\n", what, ns / 1000.0 / count,
        baselineName, baselineNs / 1000.0 / count, baselineNs > 0 ? ns / baselineNs : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    bool quick = false;
    bool inputOnly = false;
    for (int i = 1; i < argc; ++i) {
        quick = quick || std::strcmp(argv[i], "--short") == 0;
        inputOnly = inputOnly || std::strcmp(argv[i], "--input") == 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    macroplayControl *control = macroplayControl::getInstance();
    QTemporaryDir dir;
    const QByteArray recording = QFile::encodeName(dir.filePath(QStringLiteral("recording.py")));
    const int runs = quick ? 1 : 5;

    // 1. Synthetic deliveries.
    if (!inputOnly) {
        Tree tree;
        const int count = quick ? 10000 : 100000;
        deliverSynthetic(tree, count / 10, Kind::Mixed); // warm up
        struct Case
        {
            const char *name;
            Kind kind;
            int count;
        };
        const Case cases[] = { { "  all four kinds in turn", Kind::Mixed, count },
            { "  drag moves", Kind::Drag, count / 4 }, { "  polish requests", Kind::Polish, count / 4 },
            { "  modifier key presses", Kind::ModifierKey, count / 4 }, { "  custom events", Kind::Custom, count / 4 },
            { "  hover moves (some written)", Kind::Hover, count / 20 } };
        std::printf("synthetic events to %d widgets, not written unless said\n", int(tree.targets.size()));
        for (const Case &c : cases) {
            double off = -1;
            double on = -1;
            // Alternated, so that a busy moment of the machine hits both.
            for (int i = 0; i < runs; ++i) {
                keepBest(&off, bestCpuOf(1, [&] { deliverSynthetic(tree, c.count, c.kind); }));
                control->recordEventsToFile(recording.constData());
                keepBest(&on, bestCpuOf(1, [&] { deliverSynthetic(tree, c.count, c.kind); }));
                control->stop();
            }
            char label[64];
            std::snprintf(label, sizeof label, "%s (%d)", c.name, c.count);
            report(label, on, off, c.count, "recording off");
        }
    }

    // 2. One written event.
    if (!inputOnly) {
        const int count = quick ? 500 : 5000;
        macroplayEvent event = typicalEvent();
        const double perEvent = writingEvents(control, recording, &event, count, runs);
        const QByteArray buffered = QFile::encodeName(dir.filePath(QStringLiteral("buffered.py")));
        const double oneFile = bestCpuOf(runs, [&] {
            FILE *file = std::fopen(buffered.constData(), "w");
            for (int i = 0; i < count; ++i) {
                const QByteArray written = KQtRecordedText::eventBlock(event, i + 1);
                std::fwrite(written.constData(), 1, size_t(written.size()), file);
            }
            std::fclose(file);
        });
        QFile blockFile(QString::fromLocal8Bit(buffered));
        blockFile.open(QIODevice::ReadOnly);
        const QByteArray block = blockFile.read(blockFile.size() / count);
        const double plainFwrite = bestCpuOf(runs, [&] {
            FILE *file = std::fopen(buffered.constData(), "w");
            for (int i = 0; i < count; ++i)
                std::fwrite(block.constData(), 1, size_t(block.size()), file);
            std::fclose(file);
        });
        std::printf("%d written events of %d bytes\n", count, int(block.size()));
        report("  writeEvent (checked whole block)", perEvent, oneFile, count, "one buffered FILE");
        report("  writeEvent (checked whole block)", perEvent, plainFwrite, count, "fwrite of ready bytes");
    }

    // 3. Recorded user input, end to end: the throughput with recording on
    // as a share of the throughput with recording off (target: at least
    // 0.5), the two alternating.
    {
        QWidget window;
        window.setObjectName(QStringLiteral("inputWindow"));
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("OK"));
        button->setObjectName(QStringLiteral("okButton"));
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("nameEdit"));
        layout->addWidget(button);
        layout->addWidget(edit);
        window.show();
        QCoreApplication::processEvents();
        const int count = quick ? 200 : 2000;
        const auto clicks = [&] {
            for (int i = 0; i < count; ++i)
                QTest::mouseClick(button, Qt::LeftButton);
        };
        // A word at a time, so that the edit's own cost stays that of a
        // short line.
        const auto keys = [&] {
            for (int i = 0; i < count; ++i) {
                if (i % 10 == 0)
                    edit->clear();
                QTest::keyClick(edit, char('a' + i % 26));
            }
        };
        // Drags of 50 moves each, selecting text in the line edit.
        const auto drags = [&] {
            edit->setText(QStringLiteral("some text to select by dragging"));
            for (int done = 0; done < count;) {
                QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(2, 5));
                for (int i = 0; i < 50 && done < count; ++i, ++done)
                    QTest::mouseMove(edit, QPoint(3 + i % 40, 5));
                QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(43, 5));
            }
        };
        struct Input
        {
            const char *name;
            std::function<void()> run;
        };
        const Input inputs[] = { { "clicks on a push button (press and release)", clicks },
            { "keys typed into a line edit", keys }, { "drag moves in a line edit", drags } };
        std::printf("%d recorded user inputs of each kind (QTest, spontaneous, written)\n", count);
        for (const Input &input : inputs) {
            input.run(); // warm up
            double off = -1;
            double on = -1;
            for (int i = 0; i < runs; ++i) {
                keepBest(&off, bestCpuOf(1, input.run));
                control->recordEventsToFile(recording.constData());
                keepBest(&on, bestCpuOf(1, input.run));
                control->stop();
            }
            std::printf("  %-44s %8.2f us on  %8.2f us off  throughput ratio %5.2f  (target >= 0.5)\n", input.name,
                on / 1000.0 / count, off / 1000.0 / count, on > 0 ? off / on : 0.0);
            std::fflush(stdout);
        }
    }

    // 4. The parts of one written event: describing it (the receiver's
    // path and the kind's facts), formatting the block, and the checked
    // write, against the two system calls that write it (the limit).
    {
        QWidget window;
        window.setObjectName(QStringLiteral("partsWindow"));
        auto *group = new QGroupBox(&window);
        group->setObjectName(QStringLiteral("group"));
        auto *button = new QPushButton(QStringLiteral("OK"), group);
        button->setObjectName(QStringLiteral("okButton"));
        window.show();
        QCoreApplication::processEvents();
        const int count = quick ? 1000 : 20000;
        const KQWidgetKind *kind = KQWidgetKinds::kindFor(button);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(5, 5), QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        const double describe = bestCpuOf(runs, [&] {
            for (int i = 0; i < count; ++i) {
                macroplayEvent record(QStringLiteral("QT"));
                KQWidgetKind::Recording facts { record, button, &press, [] {} };
                kind->describe(facts);
                record.addParam(QStringLiteral("object"), KeltaQtMacro::convertQTObjectToString(button));
            }
        });
        macroplayEvent event = typicalEvent();
        QByteArray block;
        const double format = bestCpuOf(runs, [&] {
            for (int i = 0; i < count; ++i)
                block = event.formatEventAscii();
        });
        const double written = writingEvents(control, recording, &event, count, runs);
        const double syscalls = bestCpuOf(runs, [&] {
            const int fd = ::open(recording.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
            struct stat status = {};
            for (int i = 0; i < count; ++i) {
                ::stat(recording.constData(), &status);
                if (::write(fd, block.constData(), size_t(block.size())) != block.size())
                    std::perror("write");
            }
            ::close(fd);
        });
        std::printf("the parts of one written event (%d each, %d bytes)\n", count, int(block.size()));
        std::printf("  %-44s %8.2f us\n", "describing a button press (facts, path)", describe / 1000.0 / count);
        std::printf("  %-44s %8.2f us\n", "formatting the block (escaping, 8-bit)", format / 1000.0 / count);
        std::printf("  %-44s %8.2f us\n", "writeEvent (formatting and checked write)", written / 1000.0 / count);
        std::printf("  %-44s %8.2f us\n", "  of it the checked write", (written - format) / 1000.0 / count);
        std::printf("  %-44s %8.2f us\n", "stat and write of the ready block (limit)", syscalls / 1000.0 / count);
    }
    return 0;
}
