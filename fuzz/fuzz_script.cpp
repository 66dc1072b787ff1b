// SPDX-License-Identifier: BSD-3-Clause
// The script player: arbitrary script text read line by line by the playback
// controller, classified (by its bracket scanner, or by
// code.compile_command), gathered into statements
// (events held until their "#ENDEVENT" line) and run by the embedded
// interpreter, whose macroplay module plays the events on a fixture window.
//
// The controller is under test, not Python: the scripts run with a minimal
// set of builtins and no imports, and text that would make Python itself run
// or allocate without bound (loops, repetition, power and shift operators,
// long numbers, double-underscore attributes) is skipped. Time does not pass:
// the fuzzer turns the player's steps itself, retries included, and the
// double-click interval (the longest replay pause) is 1 ms.
//
// Checks: the run ends (by macroplay.stop(), an error report or the end of
// the file) and leaves the controller idle.
#include "fuzzapp.h"

#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "tables/kqtablewidgetplus.h"

#include <pybind11/embed.h>

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace py = pybind11;

namespace {

const char windowPath[] = "[1]fuzzWindow:QWidget";

std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("fuzzWindow"));
    auto *layout = new QVBoxLayout(window.get());
    auto *button = new QPushButton(QStringLiteral("OK"));
    button->setObjectName(QStringLiteral("okButton"));
    auto *edit = new QLineEdit(QStringLiteral("text"));
    edit->setObjectName(QStringLiteral("edit"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("list"));
    list->addItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    auto *tabs = new QTabBar;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(QStringLiteral("One"));
    tabs->addTab(QStringLiteral("Two"));
    auto *grid = new KQTableWidgetPlus(3, 2);
    grid->setObjectName(QStringLiteral("grid"));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            grid->setItem(r, c, item);
        }
    }
    auto *scroll = new QScrollBar(Qt::Horizontal);
    scroll->setObjectName(QStringLiteral("scroll"));
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({ QStringLiteral("first"), QStringLiteral("second") });
    for (QWidget *widget : std::initializer_list<QWidget *> { button, edit, list, tabs, grid, scroll, combo })
        layout->addWidget(widget);
    window->resize(300, 500);
    window->show();
    return window;
}

// Text Python could spend unbounded time or memory on, or use to reach
// beyond the sandbox. Event header lines carry an eight-digit number.
bool runnable(const QString &script)
{
    static const QRegularExpression header(QStringLiteral("^#------------------- EVENT \\d+ -------------------$"));
    static const QRegularExpression unbounded(QStringLiteral("while|for|\\*|<<|__|0[xXoObB]|\\d_|\\d{5}"));
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        if (!header.match(line).hasMatch() && unbounded.match(line).hasMatch())
            return false;
    }
    return true;
}

// Returns a function that makes a fresh "macroplay" for the scripts: only
// what plays and inspects, nothing that writes files; fresh for every input,
// so that a script that rebinds one of its names does not change the next.
py::object prepareSandbox()
{
    py::dict scope;
    py::exec(R"(
import builtins, types, __main__
real = __main__.macroplay
allowed_modules = {'code', '__main__'}
def guarded_import(name, globals=None, locals=None, fromlist=(), level=0):
    if name in allowed_modules:
        return builtins.__import__(name, globals, locals, fromlist, level)
    raise ImportError('no module ' + name + ' in the fuzzer')
names = ['None', 'True', 'False', 'Exception', 'ValueError', 'TypeError', 'KeyError', 'NameError',
         'ImportError', 'SyntaxError', 'RuntimeError', 'dict', 'str', 'print']
safe = {name: getattr(builtins, name) for name in names}
safe['__import__'] = guarded_import
__main__.__builtins__ = safe
play = ['event', 'stop', 'suspend', 'setMaxRetries', 'getDlg', 'getDlgStatus', 'getTable', 'getTabs',
        'getTree', 'getPropertyValue', 'setComboBox']
def make_macroplay():
    return types.SimpleNamespace(**{name: getattr(real, name) for name in play})
)",
        scope);
    return scope["make_macroplay"];
}

// The interpreter's main namespace as the sandbox left it: each input
// starts from it, whatever the script before bound there.
struct MainNamespace
{
    py::dict baseline;
    py::object makeMacroplay;

    void reset()
    {
        py::dict main = py::module_::import("__main__").attr("__dict__");
        main.clear();
        for (const auto &item : baseline)
            main[item.first] = item.second;
        main["macroplay"] = makeMacroplay();
    }
};

MainNamespace *mainNamespace = nullptr;
QTemporaryDir *folder = nullptr;

} // namespace

extern "C" const char *__asan_default_options()
{
    // A script may ask for more memory than there is; Python reports that.
    // Python keeps objects in arenas of its own that LeakSanitizer does not
    // scan, so whatever they point to would be reported as leaked: leaks are
    // looked for by the sanitizer and valgrind runs of the host instead.
    // A script's fiber is a greenlet, which saves a suspended fiber's stack
    // by copying it, redzones included: the copy (in greenlet, which is not
    // instrumented) is not checked.
    return "allocator_may_return_null=1:detect_leaks=0:replace_intrin=0";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KQtFuzz::startApplication({ true, true });
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
    py::gil_scoped_acquire gil;
    py::object makeMacroplay = prepareSandbox();
    mainNamespace
        = new MainNamespace { py::module_::import("__main__").attr("__dict__").attr("copy")(), makeMacroplay };
    mainNamespace->reset();
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray script(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!runnable(QString::fromLatin1(script)))
        return 0;
    const QString fileName = folder->filePath(QStringLiteral("script.py"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        KQtFuzz::fail("cannot write the script", fileName);
    file.close();

    auto window = makeWindow();
    macroplayControl *control = macroplayControl::getInstance();
    control->setMaxRetries(1);
    if (!control->dialogPlayback(windowPath, QFile::encodeName(fileName).constData()))
        KQtFuzz::fail("the run did not start", QString::fromLatin1(script));
    // The engine finds the window from the event loop and starts the run
    // (which a short script may finish right there).
    for (int i = 0; i < 10 && control->isPlaying() && !KeltaQtMacro::getInstance()->isPlaying(); ++i)
        QCoreApplication::processEvents();
    if (control->isPlaying() && !KeltaQtMacro::getInstance()->isPlaying())
        KQtFuzz::fail("the engine never found the window", QString::fromLatin1(script));

    // A line or a retry per step; retries are bounded by the script's own
    // setMaxRetries (at most 9999 with five digits).
    const int limit = 4 * int(script.count('\n')) + 20000;
    int steps = 0;
    while (control->isPlaying() && steps++ < limit) {
        control->playNextEvent();
        QCoreApplication::processEvents();
    }
    if (control->isPlaying())
        KQtFuzz::fail("the run did not end", QString::fromLatin1(script));
    if (KeltaQtMacro::getInstance()->isPlaying())
        KQtFuzz::fail("the engine still plays after the run ended", QString::fromLatin1(script));

    window.reset();
    KQtFuzz::settle();
    py::gil_scoped_acquire gil;
    mainNamespace->reset();
    return 0;
}
