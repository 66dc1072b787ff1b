// SPDX-License-Identifier: BSD-3-Clause
// Benchmark of KQDesignViewTree on a large generated design, against a plain
// QTreeWidget holding the same items fully materialised.
//
// Without --variant the program runs itself once per variant, each in a fresh
// process (so resident memory is measured cleanly), alternating, three times
// (--repeat N), and prints the best figures and their ratios. --short uses a
// small design and one round; it is registered as a ctest test so that the
// benchmark keeps building and running. --no-removal leaves out the removal
// of pins (6), whose plain baseline takes most of a full run.

#include "app/kqapplication.h"
#include "designtree/kqdesignviewtree.h"
#include "designtree/kqdesignviewtreehelper.h"
#include "text/kqnaturalorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QItemSelection>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegExp>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

namespace {

// The counts of a generated design. `removedComponents` is how many of the shuffled components
// lose all their pins in step (6).
struct DesignSize
{
    int components;
    int enets;
    int busses;
    int removedComponents;
};

// 100000 components times 8 pins gives 800000 pin items in the library's tree and in the plain
// tree.
const DesignSize fullSize { 100000, 20000, 5000, 10000 };
const DesignSize shortSize { 2000, 400, 100, 200 };
// Every component gets the same pins, named "1" to "8".
constexpr int PinsPerComponent = 8;

struct Component
{
    QString name;
    // Ranges from 0 to 5. It is passed to addComponent and picks the icon from loadComponentIcons.
    int componentClass;
};

struct ENet
{
    QString name;
    QStringList nets;
};

struct Design
{
    QList<Component> components; // in the order the host adds them
    QList<ENet> enets;
    QStringList busses;
    // One shared list of pin names, used for every component.
    QStringList pins;
};

// A deterministic design: component references with the usual prefixes,
// electrical nets of 2 to 4 nets, busses; everything in shuffled order.
Design generateDesign(const DesignSize &size)
{
    // The fixed seed makes each child process build the same design, so the counts the driver
    // compares come from identical input.
    std::mt19937 random(1);
    Design design;
    struct Prefix
    {
        const char *text;
        int percent;
        int componentClass;
    };
    // The percentages add up to 100. At full size this gives 40000 R, 30000 C, 15000 U and 5000
    // each of L, D and J; both sizes divide evenly, so `components_shown` can equal
    // `size.components`.
    const Prefix prefixes[]
        = { { "R", 40, 0 }, { "C", 30, 1 }, { "U", 15, 5 }, { "L", 5, 2 }, { "D", 5, 3 }, { "J", 5, 4 } };
    for (const Prefix &prefix : prefixes) {
        const int count = size.components * prefix.percent / 100;
        for (int i = 1; i <= count; ++i)
            design.components.append({ QLatin1String(prefix.text) + QString::number(i), prefix.componentClass });
    }
    // Shuffled so that neither tree receives the names already in order.
    std::shuffle(design.components.begin(), design.components.end(), random);
    for (int i = 1; i <= size.enets; ++i) {
        ENet enet { QStringLiteral("SIG%1").arg(i), {} };
        // `2 + i % 3` nets per electrical net: SIG1 gets 3, SIG2 gets 4 and SIG3 gets 2.
        for (int n = 0; n < 2 + i % 3; ++n)
            enet.nets.append(QStringLiteral("SIG%1_N%2").arg(i).arg(n + 1));
        design.enets.append(enet);
    }
    std::shuffle(design.enets.begin(), design.enets.end(), random);
    for (int i = 1; i <= size.busses; ++i)
        design.busses.append(QStringLiteral("BUS%1").arg(i));
    std::shuffle(design.busses.begin(), design.busses.end(), random);
    for (int pin = 1; pin <= PinsPerComponent; ++pin)
        design.pins.append(QString::number(pin));
    return design;
}

// The VmRSS value of /proc/self/status in KiB. It is 0 when the file cannot be opened or has no
// such line.
long residentKiB()
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long value = 0;
    while (std::fgets(line, sizeof line, status)) {
        // atol skips the spaces after "VmRSS:" and stops at " kB".
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            value = std::atol(line + 6);
    }
    std::fclose(status);
    return value;
}

// The bytes handed out by malloc and still in use (glibc's uordblks), in KiB; freed memory kept by
// the allocator is not counted.
long heapKiB()
{
    return long(mallinfo2().uordblks / 1024);
}

// Bitmaps for the tree icons, so that both trees carry real icons.
void writeBitmaps(const QString &programs)
{
    QDir(programs).mkpath(QStringLiteral("resources/bitmaps"));
    // Each file gets its own hue, so the icons of the two trees can be told apart.
    const char *files[] = { "enet_folder.bmp", "tree_enet.bmp", "tree_enet_2.bmp", "tree_net.bmp", "bus_folder.bmp",
        "bus_16.bmp", "comp_folder.bmp", "resistor.bmp", "capacitor.bmp", "inductor.bmp", "diode.bmp",
        "pin_connector.bmp", "tree_comp.bmp", "pin_power.bmp", "pin_gnd.bmp", "pin_driver.bmp", "pin_receiver.bmp",
        "pin_bidir.bmp", "pin_tri_driver.bmp", "pin_unknown.bmp" };
    int index = 0;
    for (const char *file : files) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 3; y < 13; ++y) {
            for (int x = 3; x < 13; ++x)
                image.setPixelColor(x, y, QColor::fromHsv(index * 17 % 360, 200, 200));
        }
        // Written under the folder that main exports as tav_programs before the application is
        // constructed.
        image.save(programs + QStringLiteral("/resources/bitmaps/") + QLatin1String(file), "BMP");
        ++index;
    }
}

// Loads through KQDesignViewTree::loadPixmap with the same relative path, so the plain trees carry
// the same pixmaps as the library's tree.
QIcon loadIcon(const char *file)
{
    QPixmap pixmap;
    KQDesignViewTree::loadPixmap(&pixmap, QStringLiteral("/resources/bitmaps/") + QLatin1String(file));
    return QIcon(pixmap);
}

// CPU time of the whole process, all threads included.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times are CPU time of the process (the machines are shared, and wall time
// then measures the neighbours); wall time is reported beside it.
class Report
{
public:
    // Each figure is one "key value" line on stdout; runVariant splits these lines back into its
    // hash.
    void add(const char *key, double value) { std::printf("%s %.3f\n", key, value); }
    // Prints two figures, `key` in CPU ms and `key_wall` in wall ms. A nested call such as
    // `plain_sort_ms` is also counted inside the outer figure.
    template <typename Function> void time(const char *key, Function function)
    {
        QElapsedTimer wall;
        wall.start();
        const double cpu = cpuMilliseconds();
        function();
        add(key, cpuMilliseconds() - cpu);
        add((QByteArray(key) + "_wall").constData(), double(wall.nsecsElapsed()) / 1e6);
    }
};

// ---- the library's tree ----

void runDesignTree(const Design &design, const DesignSize &size)
{
    Report report;
    KQDesignViewTree tree;
    tree.resize(400, 800);
    tree.show();
    // Showing the window is finished before the baselines are taken, so its cost stays out of
    // `build_ms` and the memory figures.
    QCoreApplication::processEvents();

    const long rss0 = residentKiB();
    const long heap0 = heapKiB();
    report.time("build_ms", [&] {
        for (const ENet &enet : design.enets) {
            for (const QString &net : enet.nets)
                tree.addNet(enet.name, net);
        }
        for (const Component &component : design.components) {
            // Pins get 0, 3, 6 … 21 as their third argument, and the component's item is passed so
            // the tree need not look it up again.
            KQDesignViewTreeItem *item = tree.addComponent(component.name, component.componentClass);
            for (int pin = 0; pin < design.pins.size(); ++pin)
                tree.addComponentPin(component.name, design.pins.at(pin), pin * 3, item);
        }
        for (const QString &bus : design.busses)
            tree.addBus(bus);
        // Work the tree leaves to the event loop is done inside the timing, so it counts toward
        // `build_ms`.
        QCoreApplication::processEvents();
    });
    report.add("rss_kib", residentKiB() - rss0);
    report.add("heap_kib", heapKiB() - heap0);

    // The user types "C*" into the wildcard bar and presses "+".
    KQDesignViewTreeHelper bar;
    bar.setTree(&tree);
    bar.findChild<QLineEdit *>()->setText(QStringLiteral("C*"));
    QPushButton *add = bar.findChildren<QPushButton *>().value(0);
    // Counts itemSelectionChanged emissions. The driver requires exactly one per select from the
    // library's tree.
    QSignalSpy spy(&tree, &QTreeWidget::itemSelectionChanged);
    // Records four figures per select: the time of the "+" click, the emissions it caused, the
    // time of selectedItems() and the count that call returned.
    const auto selectAndRead
        = [&](const char *selectKey, const char *signalKey, const char *readKey, const char *countKey) {
              spy.clear();
              report.time(selectKey, [&] { add->click(); });
              report.add(signalKey, spy.count());
              qsizetype count = 0;
              report.time(readKey, [&] { count = tree.selectedItems().size(); });
              report.add(countKey, double(count));
          };
    selectAndRead(
        "select_collapsed_ms", "select_collapsed_signals", "selected_collapsed_ms", "selected_collapsed_count");
    // Cleared so that the select after expanding starts from no selection and counts the same
    // items again.
    report.time("clear_selection_ms", [&] { tree.clearSelection(); });

    report.time("expand_ms", [&] {
        tree.getComponentRoot()->item()->setExpanded(true);
        QCoreApplication::processEvents();
    });
    selectAndRead("select_expanded_ms", "select_expanded_signals", "selected_expanded_ms", "selected_expanded_count");
    // The qualified call reaches QTreeWidget's own selectedItems, not any version KQDesignViewTree
    // declares; it counts the widget items that really are selected.
    report.add("widget_selected_count", double(tree.QTreeWidget::selectedItems().size()));

    // Bulk changes go in a batch, as the tree's documentation asks.
    report.time("remove_ms", [&] {
        tree.start_batch();
        // The first `removedComponents` of the shuffled list, so the removals are spread over the
        // whole natural order.
        for (int c = 0; c < size.removedComponents; ++c) {
            for (const QString &pin : design.pins)
                tree.removeComponentPin(design.components.at(c).name, pin);
        }
        tree.end_batch();
        QCoreApplication::processEvents();
    });
    // Compared with the plain tree's figure, so both must have removed the same components.
    report.add("components_left", tree.getComponentRoot()->childCount());
}

// ---- the plain QTreeWidget ----

// The indices of `count` names in natural order, the way a plain tree
// would have to order them: each 8-bit key made once.
template <typename NameOf> QList<int> naturalOrder(qsizetype count, NameOf nameOf)
{
    // Each name's key is made once, n keys in all; the sort then compares stored keys instead of
    // building two per comparison.
    QList<QByteArray> keys;
    keys.reserve(count);
    QList<int> order;
    order.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        keys.append(kqNaturalOrderKey(nameOf(i)));
        order.append(int(i));
    }
    std::sort(order.begin(), order.end(),
        [&keys](int a, int b) { return kqNaturalCompare(QByteArrayView(keys.at(a)), QByteArrayView(keys.at(b))) < 0; });
    return order;
}

// A plain tree set up and shown as the library's tree is.
void showPlainTree(QTreeWidget &tree)
{
    // MultiSelection, so a select() adds to the selection as in the library's tree.
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    tree.setHeaderLabels({ QStringLiteral("Items") });
    tree.resize(400, 800);
    tree.show();
}

// The icon of each component class, by class.
std::array<QIcon, 6> loadComponentIcons()
{
    // Ordered by component class: 0 R, 1 C, 2 L, 3 D, 4 J and 5 U, as the prefixes in
    // generateDesign assign them.
    return { loadIcon("resistor.bmp"), loadIcon("capacitor.bmp"), loadIcon("inductor.bmp"), loadIcon("diode.bmp"),
        loadIcon("pin_connector.bmp"), loadIcon("tree_comp.bmp") };
}

// The item has no parent yet; it belongs to the caller until it is added to a parent or the tree.
QTreeWidgetItem *plainItem(const QString &text, const QIcon &icon)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, icon);
    return item;
}

void runPlainTree(const Design &design, const DesignSize &size)
{
    Report report;
    QTreeWidget tree;
    showPlainTree(tree);
    QCoreApplication::processEvents();

    // The icons are loaded before timing starts, so only the building of items is measured.
    const QIcon enetIcon = loadIcon("tree_enet_2.bmp");
    const QIcon netIcon = loadIcon("tree_net.bmp");
    const QIcon busIcon = loadIcon("bus_16.bmp");
    const std::array<QIcon, 6> componentIcons = loadComponentIcons();
    const QIcon pinIcon = loadIcon("pin_driver.bmp");

    QTreeWidgetItem *enets = nullptr;
    QTreeWidgetItem *components = nullptr;
    QTreeWidgetItem *busses = nullptr;
    const long rss0 = residentKiB();
    const long heap0 = heapKiB();
    report.time("build_ms", [&] {
        // The same order as the library's tree shows: natural name order.
        QList<int> enetOrder;
        QList<int> componentOrder;
        QList<int> busOrder;
        // The sort is timed on its own as well; its time is also part of `build_ms`.
        report.time("plain_sort_ms", [&] {
            enetOrder = naturalOrder(design.enets.size(), [&](qsizetype i) { return design.enets.at(i).name; });
            componentOrder
                = naturalOrder(design.components.size(), [&](qsizetype i) { return design.components.at(i).name; });
            busOrder = naturalOrder(design.busses.size(), [&](qsizetype i) { return design.busses.at(i); });
        });
        enets = plainItem(QStringLiteral("Electrical Nets"), loadIcon("enet_folder.bmp"));
        for (int e : std::as_const(enetOrder)) {
            const ENet &enet = design.enets.at(e);
            QTreeWidgetItem *enetItem = plainItem(enet.name, enetIcon);
            for (const QString &net : enet.nets)
                enetItem->addChild(plainItem(net, netIcon));
            enets->addChild(enetItem);
        }
        components = plainItem(QStringLiteral("Components"), loadIcon("comp_folder.bmp"));
        for (int c : std::as_const(componentOrder)) {
            const Component &component = design.components.at(c);
            QTreeWidgetItem *item = plainItem(component.name, componentIcons[component.componentClass]);
            for (const QString &pin : design.pins)
                item->addChild(plainItem(pin, pinIcon));
            components->addChild(item);
        }
        busses = plainItem(QStringLiteral("Busses"), loadIcon("bus_folder.bmp"));
        for (int b : std::as_const(busOrder))
            busses->addChild(plainItem(design.busses.at(b), busIcon));
        // The three folders enter the widget at the end in one call, in the same top-level order
        // runFloor uses.
        tree.addTopLevelItems({ enets, busses, components });
        QCoreApplication::processEvents();
    });
    report.add("rss_kib", residentKiB() - rss0);
    report.add("heap_kib", heapKiB() - heap0);

    // The same candidates and rules as the library's kind 0, applied well:
    // contiguous rows merged into ranges, one select() call.
    const auto selectC = [&] {
        const QString pattern = QStringLiteral("C*");
        const QRegExp wildcard(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
        QItemSelection selection;
        const auto addMatches = [&](QTreeWidgetItem *parent) {
            // The folder's model index, through which each child row is addressed.
            const QModelIndex parentIndex = tree.model()->index(tree.indexOfTopLevelItem(parent), 0);
            int first = -1;
            int last = -1;
            // Adds the open range of rows to the selection and resets it. Matching rows 3, 4, 5
            // and 9, for example, give the two ranges 3–5 and 9–9.
            const auto close = [&] {
                if (first >= 0)
                    selection.select(
                        tree.model()->index(first, 0, parentIndex), tree.model()->index(last, 0, parentIndex));
                first = last = -1;
            };
            for (int row = 0; row < parent->childCount(); ++row) {
                const QString name = parent->child(row)->text(0);
                // A row matches when its name equals "C*" ignoring case or fits the
                // case-insensitive wildcard, so "C12" and "c7" match while "SIG3" does not.
                if (name.compare(pattern, Qt::CaseInsensitive) != 0 && !wildcard.exactMatch(name))
                    continue;
                if (first >= 0 && row == last + 1) {
                    last = row;
                } else {
                    close();
                    first = last = row;
                }
            }
            close();
        };
        addMatches(enets);
        // Every net is tested though none can match, so the plain tree does the same matching work
        // as the library's rule.
        for (int i = 0; i < enets->childCount(); ++i) {
            QTreeWidgetItem *enet = enets->child(i);
            for (int n = 0; n < enet->childCount(); ++n)
                wildcard.exactMatch(enet->child(n)->text(0)); // nets: candidates too, none match
        }
        addMatches(components);
        addMatches(busses);
        // One select() call for all ranges, whole rows, so a single itemSelectionChanged results.
        tree.selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };

    QSignalSpy spy(&tree, &QTreeWidget::itemSelectionChanged);
    const auto selectAndRead
        = [&](const char *selectKey, const char *signalKey, const char *readKey, const char *countKey) {
              spy.clear();
              report.time(selectKey, selectC);
              report.add(signalKey, spy.count());
              qsizetype count = 0;
              report.time(readKey, [&] { count = tree.selectedItems().size(); });
              report.add(countKey, double(count));
          };
    selectAndRead(
        "select_collapsed_ms", "select_collapsed_signals", "selected_collapsed_ms", "selected_collapsed_count");
    report.time("clear_selection_ms", [&] { tree.clearSelection(); });

    report.time("expand_ms", [&] {
        components->setExpanded(true);
        QCoreApplication::processEvents();
    });
    selectAndRead("select_expanded_ms", "select_expanded_signals", "selected_expanded_ms", "selected_expanded_count");
    report.add("widget_selected_count", double(tree.selectedItems().size()));

    // Built outside the timing, so `remove_ms` measures deletion rather than lookup.
    QHash<QString, QTreeWidgetItem *> byName;
    for (int i = 0; i < components->childCount(); ++i)
        byName.insert(components->child(i)->text(0), components->child(i));
    report.time("remove_ms", [&] {
        for (int c = 0; c < size.removedComponents; ++c) {
            QTreeWidgetItem *component = byName.value(design.components.at(c).name);
            for (const QString &pin : design.pins) {
                // A linear search of the component's children for the pin's text. Deleting the
                // child removes it from its parent, and the loop then breaks.
                for (int i = 0; i < component->childCount(); ++i) {
                    if (component->child(i)->text(0) == pin) {
                        delete component->child(i);
                        break;
                    }
                }
            }
            // A component left with no pins is deleted. With all 8 pins gone, each of the
            // `removedComponents` leaves the tree, and `components_left` drops by that many.
            if (component->childCount() == 0)
                delete component;
        }
        QCoreApplication::processEvents();
    });
    report.add("components_left", components->childCount());
}

// ---- Qt's own part of expanding ----

// The widget items the library's tree must make when "Components" is
// expanded, made by the plainest code Qt allows: an item per component that
// reads its name and icon from where they are kept, each with the one
// "<Dummy Item>" child that gives it an expand indicator. No library code
// runs: its time is what Qt itself takes for the items that a tree making
// them on expansion, with a placeholder under each collapsed item, must make.
class FloorItem final : public QTreeWidgetItem
{
public:
    // Keeps pointers to a name and an icon held elsewhere, so the item stores no text or icon of
    // its own.
    FloorItem(const QString *name, const QIcon *icon)
        : m_name(name)
        , m_icon(icon)
    {
    }
    QVariant data(int column, int role) const override
    {
        // Only column 0 answers for display, edit and decoration; every other request goes to
        // QTreeWidgetItem.
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return *m_name;
        if (column == 0 && role == Qt::DecorationRole)
            return *m_icon;
        return QTreeWidgetItem::data(column, role);
    }

private:
    const QString *m_name;
    const QIcon *m_icon;
};

// The only child of a collapsed item. It gives that item an expand indicator.
class FloorPlaceholder final : public QTreeWidgetItem
{
public:
    QVariant data(int column, int role) const override
    {
        // One static string shared by every placeholder.
        static const QString text = QStringLiteral("<Dummy Item>");
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return text;
        return QTreeWidgetItem::data(column, role);
    }
};

void runFloor(const Design &design)
{
    Report report;
    QTreeWidget tree;
    showPlainTree(tree);
    const std::array<QIcon, 6> componentIcons = loadComponentIcons();
    const QList<int> order
        = naturalOrder(design.components.size(), [&](qsizetype i) { return design.components.at(i).name; });
    QTreeWidgetItem *components = plainItem(QStringLiteral("Components"), loadIcon("comp_folder.bmp"));
    // Each folder starts collapsed with a placeholder, as in the library's tree before expansion.
    components->addChild(new FloorPlaceholder);
    QTreeWidgetItem *enets = plainItem(QStringLiteral("Electrical Nets"), loadIcon("enet_folder.bmp"));
    enets->addChild(new FloorPlaceholder);
    QTreeWidgetItem *busses = plainItem(QStringLiteral("Busses"), loadIcon("bus_folder.bmp"));
    busses->addChild(new FloorPlaceholder);
    tree.addTopLevelItems({ enets, busses, components });
    QCoreApplication::processEvents();

    report.time("expand_ms", [&] {
        // The folder's placeholder is dropped before the real children arrive.
        delete components->takeChild(0);
        // In runs, as the library's tree adds them.
        QList<QTreeWidgetItem *> run;
        run.reserve(256);
        for (int c : order) {
            const Component &component = design.components.at(c);
            auto *item = new FloorItem(&component.name, &componentIcons[component.componentClass]);
            item->addChild(new FloorPlaceholder);
            run.append(item);
            // Adds every 256 items, and after the loop the rest. For 2000 components that is 7
            // runs of 256 and one of 208; for 100000 it is 390 runs and one of 160.
            if (run.size() == 256) {
                components->addChildren(run);
                run.clear();
            }
        }
        components->addChildren(run);
        components->setExpanded(true);
        QCoreApplication::processEvents();
    });
    // The driver requires this to equal `size.components`.
    report.add("components_shown", components->childCount());
}

// ---- the driver ----

QHash<QString, double> runVariant(const QString &variant, const QStringList &arguments, bool *ok)
{
    // Runs this program again with `--variant`, a fresh process per variant. Its stderr is
    // forwarded, and its stdout is read once it ends.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments + QStringList { "--variant", variant });
    QHash<QString, double> figures;
    *ok = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Lines that are not exactly "key value", such as the empty line after the last newline,
        // are skipped.
        if (parts.size() == 2)
            figures.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toDouble());
    }
    return figures;
}

// Keeps the smaller value of each figure: on a shared machine the least
// disturbed run is the best estimate.
void keepMinimum(QHash<QString, double> &best, const QHash<QString, double> &run)
{
    for (auto it = run.cbegin(); it != run.cend(); ++it) {
        if (!best.contains(it.key()) || it.value() < best.value(it.key()))
            best.insert(it.key(), it.value());
    }
}

int drive(const QStringList &arguments, const DesignSize &size, int repeats)
{
    QHash<QString, double> kq;
    QHash<QString, double> plain;
    QHash<QString, double> floor;
    // Each round runs kq, then plain, then floor, so a busy moment on the machine hits all three
    // alike.
    for (int run = 0; run < repeats; ++run) {
        bool kqOk = false;
        bool plainOk = false;
        bool floorOk = false;
        keepMinimum(kq, runVariant(QStringLiteral("kq"), arguments, &kqOk));
        keepMinimum(plain, runVariant(QStringLiteral("plain"), arguments, &plainOk));
        keepMinimum(floor, runVariant(QStringLiteral("floor"), arguments, &floorOk));
        // A failed variant ends the round. Its figures have already been merged into the minima.
        if (!kqOk || !plainOk || !floorOk) {
            std::fprintf(stderr, "bench_designtree: a variant failed\n");
            return 1;
        }
    }
    std::printf("design: %d components x %d pins, %d electrical nets (2-4 nets each), %d busses\n", size.components,
        PinsPerComponent, size.enets, size.busses);
    std::printf("best of %d alternating runs of each variant; times in CPU milliseconds\n", repeats);
    std::printf("%-44s %12s %12s %8s  %s\n", "figure", "KQDesignView", "QTreeWidget", "ratio", "target");
    // The ratio is library over plain. It is 0 when the plain figure is 0 or absent, since value()
    // gives 0 for a missing key.
    const auto row = [&](const char *label, const char *key, const char *target = "") {
        const double a = kq.value(QLatin1String(key));
        const double b = plain.value(QLatin1String(key));
        std::printf("%-44s %12.1f %12.1f %8.3f  %s\n", label, a, b, b > 0 ? a / b : 0.0, target);
    };
    row("(1) build, ms", "build_ms", "ratio <= 0.5");
    row("    of which sorting the plain tree's input, ms", "plain_sort_ms");
    row("(2) resident memory, KiB", "rss_kib", "ratio <= 0.3");
    row("    heap in use, KiB", "heap_kib");
    row("(4a) select \"C*\", never expanded, ms", "select_collapsed_ms", "< 500 ms");
    row("(5a) selectedItems() after it, ms", "selected_collapsed_ms", "< 500 ms");
    row("     clearSelection(), ms", "clear_selection_ms");
    row("(3) expand \"Components\", ms", "expand_ms", "ratio <= 2");
    const double floorExpand = floor.value(QStringLiteral("expand_ms"));
    const double plainExpand = plain.value(QStringLiteral("expand_ms"));
    // The floor time over the plain tree's expand time: plain Qt making the same lazy items,
    // against making them all up front.
    std::printf("%-44s %12.1f %12.1f %8.3f  %s\n", "    the same items made by plain Qt code, ms", floorExpand,
        plainExpand, plainExpand > 0 ? floorExpand / plainExpand : 0.0, "for comparison");
    row("(4b) select \"C*\", expanded, ms", "select_expanded_ms", "< 500 ms");
    row("(5b) selectedItems() after it, ms", "selected_expanded_ms", "< 500 ms");
    row("(6) remove all pins of components, ms", "remove_ms");
    row("    itemSelectionChanged per select (a)", "select_collapsed_signals");
    row("    itemSelectionChanged per select (b)", "select_expanded_signals");
    row("    selected items", "selected_expanded_count");
    std::printf("wall-clock milliseconds (interactive operations)\n");
    row("(3) expand \"Components\"", "expand_ms_wall");
    row("(4a) select \"C*\", never expanded", "select_collapsed_ms_wall");
    row("(5a) selectedItems() after it", "selected_collapsed_ms_wall");
    row("(4b) select \"C*\", expanded", "select_expanded_ms_wall");
    row("(5b) selectedItems() after it", "selected_expanded_ms_wall");

    // The two trees must have done the same work.
    const bool same = kq.value("selected_collapsed_count") == plain.value("selected_collapsed_count")
        && kq.value("selected_expanded_count") == plain.value("selected_expanded_count")
        && kq.value("widget_selected_count") == plain.value("widget_selected_count")
        && kq.value("components_left") == plain.value("components_left") && kq.value("select_collapsed_signals") == 1
        && kq.value("select_expanded_signals") == 1 && kq.value("selected_collapsed_count") > 0
        && floor.value("components_shown") == size.components;
    // Equal counts, one emission per select, a non-empty selection and every component shown by
    // the floor variant; anything else fails the run.
    if (!same) {
        std::fprintf(stderr, "bench_designtree: the variants disagree\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a chosen platform the program runs offscreen, so it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir programs;
    // The bitmaps are written only when tav_programs is not already set. Children inherit the
    // variable and reuse the parent's folder, which is removed when the parent's main returns.
    if (!qEnvironmentVariableIsSet("tav_programs") && programs.isValid()) {
        writeBitmaps(programs.path());
        qputenv("tav_programs", programs.path().toLocal8Bit());
    }
    KQApplication app(argc, argv, "english", "bench_designtree", 1, 0);
    // The program path is dropped. The remaining arguments go unchanged to each child, so it sees
    // the same `--short` and `--no-removal`.
    QStringList arguments = app.arguments().mid(1);
    const bool isShort = arguments.contains(QStringLiteral("--short"));
    DesignSize size = isShort ? shortSize : fullSize;
    // Leaves out (6), whose plain baseline takes most of the run's time.
    if (arguments.contains(QStringLiteral("--no-removal")))
        size.removedComponents = 0;
    const qsizetype variantAt = arguments.indexOf(QStringLiteral("--variant"));
    if (variantAt < 0) {
        const qsizetype repeatAt = arguments.indexOf(QStringLiteral("--repeat"));
        // `--repeat` followed by a missing or non-numeric value gives 0 from toInt, which qMax
        // raises to 1.
        const int repeats = repeatAt >= 0 ? qMax(1, arguments.value(repeatAt + 1).toInt()) : (isShort ? 1 : 3);
        return drive(arguments, size, repeats);
    }

    const QString variant = arguments.value(variantAt + 1);
    // Only a child process generates the design; the driver never builds one.
    const Design design = generateDesign(size);
    if (variant == QLatin1String("kq"))
        runDesignTree(design, size);
    else if (variant == QLatin1String("plain"))
        runPlainTree(design, size);
    else if (variant == QLatin1String("floor"))
        runFloor(design);
    else
        return 2;
    // Flushed before returning, so the parent reads every figure from the pipe.
    std::fflush(stdout);
    return 0;
}
