// SPDX-License-Identifier: BSD-3-Clause
// Object paths: parsing and lookup of arbitrary text on a fixture tree that
// holds every shape the matching rules know (scroll-area containers, tab
// widgets, message box buttons, the library's tables, like siblings, like
// top-level windows, a class inside a namespace).
//
// Checks, besides the sanitizers: a found object is a live object of the
// tree (or the clipboard or application), and the path the engine writes for
// it resolves to that same object again with exact name and class.
#include "fuzzapp.h"

#include "app/kqapplication.h"
#include "macro/keltaqtmacro.h"
#include "tables/kqtablewidget.h"
#include "tables/kqtablewidgetplus.h"

#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace FuzzFixture {

// A class name with "::" in it.
class Panel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace FuzzFixture

namespace {

// The one-mode lookup is protected.
class Lookup : public KeltaQtMacro
{
public:
    using KeltaQtMacro::convertStringToQTObject;
};

struct Fixture
{
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> twin; // a second window with the window's name and class
    std::unique_ptr<QMessageBox> box;
    QSet<QObject *> objects;

    Fixture()
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("fuzzWindow"));
        auto *layout = new QVBoxLayout(window.get());
        for (int i = 0; i < 3; ++i) {
            layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)));
            if (i == 1)
                layout->addWidget(new QLabel(QStringLiteral("between")));
        }
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("okButton"));
        layout->addWidget(ok);
        auto *list = new QListWidget;
        list->setObjectName(QStringLiteral("list"));
        for (int i = 0; i < 40; ++i)
            list->addItem(QStringLiteral("item %1").arg(i));
        layout->addWidget(list);
        auto *tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("tabs"));
        tabs->addTab(new QWidget, QStringLiteral("One"));
        tabs->addTab(new FuzzFixture::Panel, QStringLiteral("Two"));
        layout->addWidget(tabs);
        auto *plus = new KQTableWidgetPlus(4, 3);
        plus->setObjectName(QStringLiteral("attrTable"));
        layout->addWidget(plus);
        auto *table = new KQTableWidget(3, 3, nullptr);
        table->setObjectName(QStringLiteral("layerTable"));
        layout->addWidget(table);
        auto *tree = new QTreeWidget;
        tree->setObjectName(QStringLiteral("tree"));
        layout->addWidget(tree);
        auto *combo = new QComboBox;
        combo->addItems({ QStringLiteral("a"), QStringLiteral("b") });
        layout->addWidget(combo);
        // Containers named like Qt's scroll-bar containers, nested: the
        // look-through rules must still come to an end.
        auto *outer = new QWidget(list);
        outer->setObjectName(QStringLiteral("qt_scrollarea_hcontainer"));
        auto *inner = new QWidget(outer);
        inner->setObjectName(QStringLiteral("qt_scrollarea_hcontainer"));
        window->resize(400, 900);
        window->show();
        combo->showPopup(); // creates the pop-up container and its list view
        combo->hidePopup();

        twin = std::make_unique<QWidget>();
        twin->setObjectName(QStringLiteral("fuzzWindow"));
        new QPushButton(QStringLiteral("twin"), twin.get());

        box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
            QMessageBox::Yes | QMessageBox::No);
        // A message box of the window: a top-level widget too, but its path
        // goes through the window, so it must not count among the parentless
        // boxes.
        new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Careful"), QMessageBox::Ok, window.get());

        collect(window.get());
        collect(twin.get());
        collect(box.get());
        objects.insert(theQApp);
        objects.insert(QGuiApplication::clipboard());
    }

    void collect(QObject *object)
    {
        objects.insert(object);
        for (QObject *child : object->children())
            collect(child);
        // A combo box's pop-up is a window of its own, parented to the combo.
    }
};

Fixture *fixture = nullptr;

QEvent *lookupEvent(int kind)
{
    static QEvent none(QEvent::None);
    static QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    static QKeyEvent backspaceKey(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    static QEvent deactivate(QEvent::WindowDeactivate);
    QEvent *events[] = { &none, &deleteKey, &backspaceKey, &deactivate };
    return events[kind & 3];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KQtFuzz::startApplication({});
    fixture = new Fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the mode (mode 4 writes to stderr, so rarely) and
    // the event the lookup looks at; the rest is the path.
    const int mode = 1 + (data[0] & 3) % 3 + ((data[0] & 0x83) == 0x83 ? 1 : 0);
    QEvent *event = lookupEvent(data[0] >> 2);
    const QString path = KQtFuzz::latin1(data + 1, size - 1);

    QObject *found = nullptr;
    const int result = Lookup::convertStringToQTObject(path, event, mode, &found);
    if (result < 1 || result > 3)
        KQtFuzz::fail("lookup result out of range", path);
    if (result == 1 && !fixture->objects.contains(found))
        KQtFuzz::fail("lookup returned an object outside the tree", path);
    if (result != 1 && found)
        KQtFuzz::fail("a failed lookup set its result", path);

    QObject *resolved = nullptr;
    if (KeltaQtMacro::convertStringToQTObject(path, &resolved)) {
        if (!fixture->objects.contains(resolved))
            KQtFuzz::fail("lookup returned an object outside the tree", path);
        const QString own = KeltaQtMacro::convertQTObjectToString(resolved);
        QObject *again = nullptr;
        static QEvent none(QEvent::None);
        if (Lookup::convertStringToQTObject(own, &none, 1, &again) != 1 || again != resolved)
            KQtFuzz::fail("the path written for a found object does not lead back to it",
                path + QStringLiteral("\nfound: ") + own);
    }
    return 0;
}

#include "fuzz_objectpath.moc"
