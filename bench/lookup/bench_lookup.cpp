// SPDX-License-Identifier: BSD-3-Clause
// Object lookup against QObject::findChild in the same run:
//
// 1. 2,000 recorded paths of 3,000 named buttons and line edits in a window
//    of about 5,000 widgets, mode 1 and mode 3, and the writing of the paths;
// 2. a 5-level path among about 2,100 widgets, against a chain of
//    direct-child findChild calls, with the lookup's traces off and on;
// 3. the last of N flat siblings, N = 1,000 to 16,000, against findChild by
//    name, with the growth exponent;
// 4. a target in the last of T parentless windows, T = 10 to 1,000, the
//    other windows holding few or many widgets.
//
//   bench_lookup [--short]
//
// --short makes each part small and runs it once (for CI); otherwise best of
// three, the lookup and its baseline alternating. Times are CPU time of the
// thread: the machines are shared, and wall time then measures the
// neighbours. Figures are printed with their targets, never asserted; the
// exit code reports a lookup that found the wrong object.
#include "app/kqapplication.h"
#include "kqtlogging.h"
#include "macro/keltaqtmacro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRandomGenerator>

#include "benchtiming.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The one-mode lookup is protected.
class Lookup : public KeltaQtMacro
{
public:
    using KeltaQtMacro::convertStringToQTObject;
};

bool s_correct = true;

int lookUp(const QString &path, int mode, QObject *expected)
{
    static QEvent none(QEvent::None);
    QObject *found = nullptr;
    const int outcome = Lookup::convertStringToQTObject(path, &none, mode, &found);
    s_correct = s_correct && outcome == 1 && found == expected;
    return outcome;
}

// Best times of a lookup and its baseline, measured in turn so that a busy
// moment of the shared machine hits both alike.
struct Pair
{
    double lookup = -1;
    double baseline = -1;
};

Pair alternate(int runs, const std::function<void()> &lookup, const std::function<void()> &baseline)
{
    // One round first, untimed: caches, allocator pools and lazily built
    // state are then the same for every timed round.
    baseline();
    lookup();
    Pair best;
    for (int i = 0; i < runs; ++i) {
        keepBest(&best.baseline, cpuNanoseconds(baseline));
        keepBest(&best.lookup, cpuNanoseconds(lookup));
    }
    return best;
}

void report(const char *what, const Pair &pair, int count, const char *baselineName, const char *target)
{
    std::printf("%-44s %9.2f us   %-18s %8.2f us   ratio %6.2f   target %s\n", what, pair.lookup / 1000.0 / count,
        baselineName, pair.baseline / 1000.0 / count, pair.baseline > 0 ? pair.lookup / pair.baseline : 0.0, target);
    std::fflush(stdout);
}

double exponent(double smallNs, double largeNs, double sizeRatio)
{
    return std::log(largeNs / smallNs) / std::log(sizeRatio);
}

// ---- 1. recorded paths in a large window ----

// 50 group boxes of 100 widgets: named buttons and line edits, which are the
// targets, between unnamed labels, which only make the search longer.
struct LargeWindow
{
    QWidget window;
    QList<QWidget *> targets;
    int widgets = 0;

    LargeWindow()
    {
        window.setObjectName(QStringLiteral("benchWindow"));
        auto *layout = new QGridLayout(&window);
        for (int g = 0; g < 50; ++g) {
            auto *group = new QGroupBox(QStringLiteral("Group %1").arg(g));
            group->setObjectName(QStringLiteral("group%1").arg(g));
            auto *inner = new QGridLayout(group);
            for (int i = 0; i < 100; ++i) {
                QWidget *widget = nullptr;
                if (i % 5 == 0) {
                    widget = new QLineEdit;
                    widget->setObjectName(QStringLiteral("edit_%1_%2").arg(g).arg(i));
                    targets << widget;
                } else if (i % 5 == 1 || i % 5 == 3) {
                    widget = new QPushButton(QStringLiteral("B%1").arg(i));
                    widget->setObjectName(QStringLiteral("button_%1_%2").arg(g).arg(i));
                    targets << widget;
                } else {
                    widget = new QLabel(QStringLiteral("L%1").arg(i));
                }
                inner->addWidget(widget, i / 10, i % 10);
                ++widgets;
            }
            layout->addWidget(group, g / 10, g % 10);
            ++widgets;
        }
    }
};

void recordedPaths(bool quick, int runs)
{
    const int count = quick ? 300 : 2000;
    LargeWindow w;
    QRandomGenerator random(42);
    QList<QWidget *> objects;
    for (int i = 0; i < count; ++i)
        objects << w.targets.at(int(random.bounded(quint32(w.targets.size()))));
    QStringList paths;
    QStringList names;
    for (QWidget *object : objects) {
        paths << KeltaQtMacro::convertQTObjectToString(object);
        names << object->objectName();
    }

    const auto findChildren = [&] {
        for (int i = 0; i < count; ++i)
            s_correct = s_correct && w.window.findChild<QWidget *>(names.at(i)) == objects.at(i);
    };
    const auto lookups = [&](int mode) {
        return [&, mode] {
            for (int i = 0; i < count; ++i)
                lookUp(paths.at(i), mode, objects.at(i));
        };
    };
    const auto writing = [&] {
        for (int i = 0; i < count; ++i)
            s_correct = s_correct && KeltaQtMacro::convertQTObjectToString(objects.at(i)) == paths.at(i);
    };

    std::printf("\n1. %d recorded paths to %d objects of a window of %d widgets, e.g. %s\n", count,
        int(w.targets.size()), w.widgets, qPrintable(paths.first()));
    report("lookup, mode 1 (name and class)", alternate(runs, lookups(1), findChildren), count, "findChild", "(none)");
    report("lookup, mode 3 (all passes)", alternate(runs, lookups(3), findChildren), count, "findChild", "(none)");
    report("writing the path", alternate(runs, writing, findChildren), count, "findChild", "(none)");
}

// ---- 2. a 5-level path ----

// main / panelP / sectionS / rowR / go: 10 panels of 10 sections of 10 rows,
// each row with its button: 2,111 widgets.
struct NestedWindow
{
    QWidget window;
    QList<QWidget *> buttons;
    QList<QStringList> names; // the names of each button's chain below the window
    int widgets = 1;

    NestedWindow()
    {
        window.setObjectName(QStringLiteral("main"));
        for (int p = 0; p < 10; ++p) {
            auto *panel = namedChild(&window, QStringLiteral("panel%1").arg(p));
            for (int s = 0; s < 10; ++s) {
                auto *section = namedChild(panel, QStringLiteral("section%1").arg(s));
                for (int r = 0; r < 10; ++r) {
                    auto *row = namedChild(section, QStringLiteral("row%1").arg(r));
                    auto *button = new QPushButton(QStringLiteral("Go"), row);
                    button->setObjectName(QStringLiteral("go"));
                    ++widgets;
                    buttons << button;
                    names << QStringList { panel->objectName(), section->objectName(), row->objectName(),
                        button->objectName() };
                }
            }
        }
    }

    QWidget *namedChild(QWidget *parent, const QString &name)
    {
        auto *child = new QWidget(parent);
        child->setObjectName(name);
        ++widgets;
        return child;
    }
};

// Discards the traces; what is measured is building them.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

void fiveLevels(bool quick, int runs)
{
    const int count = quick ? 2000 : 20000;
    NestedWindow w;
    QRandomGenerator random(7);
    QList<QWidget *> objects;
    QList<QStringList> chains;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const int index = int(random.bounded(quint32(w.buttons.size())));
        objects << w.buttons.at(index);
        chains << w.names.at(index);
        paths << KeltaQtMacro::convertQTObjectToString(w.buttons.at(index));
    }
    const auto findChain = [&] {
        for (int i = 0; i < count; ++i) {
            QObject *level = &w.window;
            for (const QString &name : chains.at(i))
                level = level ? level->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) : nullptr;
            s_correct = s_correct && level == objects.at(i);
        }
    };
    const auto lookups = [&] {
        for (int i = 0; i < count; ++i)
            lookUp(paths.at(i), 1, objects.at(i));
    };

    std::printf("\n2. a 5-level path among %d widgets (%d in the process), e.g. %s\n", w.widgets,
        int(QApplication::allWidgets().size()), qPrintable(paths.first()));
    report("lookup, mode 1", alternate(runs, lookups, findChain), count, "findChild chain", "<= 10 us, <= 20x");

    // Traces: the level alone, and the level with the category switched on
    // (the lines go to a handler that drops them).
    KeltaQtMacro::setDebugLevel(2);
    report("lookup, qt_macros_debug 2, category off", alternate(runs, lookups, findChain), count, "findChild chain",
        "as with tracing off");
    QLoggingCategory::setFilterRules(QStringLiteral("kqt.macro.lookup.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(discardMessage);
    const int traced = quick ? count / 10 : count / 20;
    const auto tracedLookups = [&] {
        for (int i = 0; i < traced; ++i)
            lookUp(paths.at(i), 1, objects.at(i));
    };
    const auto tracedChain = [&] {
        for (int i = 0; i < traced; ++i) {
            QObject *level = &w.window;
            for (const QString &name : chains.at(i))
                level = level ? level->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) : nullptr;
            s_correct = s_correct && level == objects.at(i);
        }
    };
    report("lookup, qt_macros_debug 2, kqt.macro.lookup on", alternate(runs, tracedLookups, tracedChain), traced,
        "findChild chain", "(tracing: no target)");
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    KeltaQtMacro::setDebugLevel(0);
}

// ---- 3. the last of N flat siblings ----

void flatSiblings(bool quick, int runs)
{
    std::printf("\n3. the last of N flat siblings (named item0 ... itemN-1 under one window)\n");
    const std::vector<int> sizes
        = quick ? std::vector<int> { 1000, 2000 } : std::vector<int> { 1000, 2000, 4000, 8000, 16000 };
    double first = 0;
    double last = 0;
    for (int n : sizes) {
        QWidget window;
        window.setObjectName(QStringLiteral("flat"));
        for (int i = 0; i < n; ++i)
            (new QWidget(&window))->setObjectName(QStringLiteral("item%1").arg(i));
        QObject *target = window.children().last();
        const QString name = target->objectName();
        const QString path = KeltaQtMacro::convertQTObjectToString(target);
        const int count = std::max(20, (quick ? 200000 : 2000000) / n);
        const auto lookups = [&] {
            for (int i = 0; i < count; ++i)
                lookUp(path, 1, target);
        };
        const auto findChildren = [&] {
            for (int i = 0; i < count; ++i)
                s_correct = s_correct && window.findChild<QObject *>(name) == target;
        };
        const Pair pair = alternate(runs, lookups, findChildren);
        const QByteArray what = QStringLiteral("N = %1").arg(n).toLatin1();
        report(what.constData(), pair, count, "findChild", "<= 2x");
        if (n == sizes.front())
            first = pair.lookup / count;
        last = pair.lookup / count;
    }
    std::printf("%-44s %9.2f   (target: 1, linear)\n", "growth exponent of the lookup",
        exponent(first, last, double(sizes.back()) / sizes.front()));
}

// ---- 4. the target among T windows ----

// T parentless windows "window0" ... each with `inside` widgets; the target
// is the button "target" in the last window created, which holds nothing
// else, so that only what the other windows hold differs.
struct Windows
{
    std::vector<std::unique_ptr<QWidget>> windows;
    QPushButton *target = nullptr;

    Windows(int count, int inside)
    {
        for (int t = 0; t < count; ++t) {
            auto window = std::make_unique<QWidget>();
            window->setObjectName(QStringLiteral("window%1").arg(t));
            for (int i = 1; i < inside && t + 1 < count; ++i)
                new QLabel(window.get());
            target = new QPushButton(window.get());
            target->setObjectName(QStringLiteral("target"));
            windows.push_back(std::move(window));
        }
    }
};

void manyWindows(bool quick, int runs)
{
    std::printf("\n4. a button in the last of T parentless windows (ratio: lookup / findChild in that window)\n");
    const std::vector<int> counts = quick ? std::vector<int> { 10, 100 } : std::vector<int> { 10, 100, 1000 };
    const int few = 1;
    const int many = quick ? 20 : 50;
    double first = 0;
    double last = 0;
    double widest = 0;
    for (int t : counts) {
        for (int inside : { few, many }) {
            Windows windows(t, inside);
            QWidget *window = windows.windows.back().get();
            const QString path = KeltaQtMacro::convertQTObjectToString(windows.target);
            const int count = std::max(100, (quick ? 20000 : 200000) / t);
            const auto lookups = [&] {
                for (int i = 0; i < count; ++i)
                    lookUp(path, 1, windows.target);
            };
            const auto findChildren = [&] {
                for (int i = 0; i < count; ++i)
                    s_correct = s_correct
                        && window->findChild<QObject *>(QStringLiteral("target"), Qt::FindDirectChildrenOnly)
                            == windows.target;
            };
            const Pair pair = alternate(runs, lookups, findChildren);
            const QByteArray what = QStringLiteral("T = %1, %2 widgets in each other").arg(t).arg(inside).toLatin1();
            report(what.constData(), pair, count, "findChild", "linear in T");
            if (inside == few && t == counts.front())
                first = pair.lookup / count;
            if (inside == few && t == counts.back())
                last = pair.lookup / count;
            if (inside == many && t == counts.back())
                widest = pair.lookup / count;
        }
    }
    std::printf("%-44s %9.2f   (target: at most 1)\n", "growth exponent in T",
        exponent(first, last, double(counts.back()) / counts.front()));
    std::printf(
        "%-44s %9.2f   (target: 1, independent of them)\n", "many / few widgets in the other windows", widest / last);
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int runs = quick ? 1 : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    KeltaQtMacro::setDebugLevel(0);

    std::printf("CPU time per lookup; best of %d, lookup and baseline alternating.\n", runs);
    recordedPaths(quick, runs);
    fiveLevels(quick, runs);
    flatSiblings(quick, runs);
    manyWindows(quick, runs);
    if (!s_correct)
        std::printf("WRONG RESULT: a lookup found another object\n");
    return s_correct ? 0 : 1;
}
