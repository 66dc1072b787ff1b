// Object lookup: resolving 10,000 recorded object paths in a window of about
// 5,000 widgets, with exact name and class (mode 1) and with every pass up
// to the special cases (mode 3), as a ratio to QObject::findChild by name for
// the same objects in the same run. Writing the paths is measured too.
//
//   bench_lookup [--short]
//
// --short resolves 1,000 paths once (for CI); otherwise 10,000, best of
// three. Figures are printed, never asserted; the exit code reports a lookup
// that found the wrong object.
#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>
#include "benchtiming.h"

#include <functional>

namespace {

// The one-mode lookup is protected.
class Lookup : public KeltaQtMacro
{
public:
    using KeltaQtMacro::convertStringToQTObject;
};

// 50 group boxes of 100 widgets: named buttons and line edits, which are the
// targets, between unnamed labels, which only make the search longer.
struct Window
{
    QWidget window;
    QList<QWidget *> targets;
    int widgets = 0;

    Window()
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

void report(const char *what, double ns, double baselineNs, int count)
{
    std::printf("%-34s %8.2f us/lookup   findChild %8.2f us/lookup   ratio %6.2f\n", what, ns / 1000.0 / count,
        baselineNs / 1000.0 / count, baselineNs > 0 ? ns / baselineNs : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const int count = quick ? 1000 : 10000;
    const int runs = quick ? 1 : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KQApplication app(argc, argv, "english", "KQtBench", 1, 0);
    Window w;

    QRandomGenerator random(42);
    QList<QWidget *> objects;
    for (int i = 0; i < count; ++i)
        objects << w.targets.at(int(random.bounded(quint32(w.targets.size()))));
    QStringList paths;
    QStringList names;
    const double writing = bestOf(runs, [&] {
        paths.clear();
        for (QWidget *object : objects)
            paths << KeltaQtMacro::convertQTObjectToString(object);
    });
    for (QWidget *object : objects)
        names << object->objectName();

    bool correct = true;
    const double baseline = bestOf(runs, [&] {
        for (int i = 0; i < count; ++i)
            correct = correct && w.window.findChild<QWidget *>(names.at(i)) == objects.at(i);
    });
    const auto lookup = [&](int mode) {
        return bestOf(runs, [&] {
            QEvent none(QEvent::None);
            for (int i = 0; i < count; ++i) {
                QObject *found = nullptr;
                correct = correct && Lookup::convertStringToQTObject(paths.at(i), &none, mode, &found) == 1
                    && found == objects.at(i);
            }
        });
    };
    const double mode1 = lookup(1);
    const double mode3 = lookup(3);

    std::printf("%d paths to %d objects of %d widgets (%d top-level widgets), e.g. %s\n", count, int(w.targets.size()),
        w.widgets, int(QApplication::topLevelWidgets().size()), qPrintable(paths.first()));
    report("lookup, mode 1 (name and class)", mode1, baseline, count);
    report("lookup, mode 3 (all passes)", mode3, baseline, count);
    report("writing the path", writing, baseline, count);
    if (!correct)
        std::printf("WRONG RESULT: a lookup found another object\n");
    return correct ? 0 : 1;
}
