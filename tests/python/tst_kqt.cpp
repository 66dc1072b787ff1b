// SPDX-License-Identifier: BSD-3-Clause
// Python.h (through pybind11) must come before any Qt header.
#include <pybind11/embed.h>

#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scriptinginterpreter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace py = pybind11;

namespace {

// Notes whether the presses that reach one widget come marked as window-system input.
class PressWatcher : public QObject
{
public:
    // The filter goes on the application, so every event passes through it and the receiver check
    // narrows it to one widget.
    explicit PressWatcher(QObject *watched)
        : m_watched(watched)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter here keeps the application from calling a watcher that no longer exists.
    ~PressWatcher() override { qApp->removeEventFilter(this); }
    // One entry per mouse press on the watched object, in arrival order; true when Qt marked the
    // press as spontaneous, that is, coming from the window system.
    QList<bool> spontaneousPresses;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (receiver == m_watched && event->type() == QEvent::MouseButtonPress)
            spontaneousPresses << event->spontaneous();
        // Only observes: returning false lets every event carry on to its receiver.
        return false;
    }

private:
    QObject *m_watched;
};

// The key presses and releases that reach one widget, as "+Control", "-C".
class KeyWatcher : public QObject
{
public:
    explicit KeyWatcher(QObject *watched)
        : m_watched(watched)
    {
        // Unlike PressWatcher, this filter sits on the widget itself, so it sees only events sent
        // to that widget.
        m_watched->installEventFilter(this);
    }
    ~KeyWatcher() override { m_watched->removeEventFilter(this); }
    // Each entry is '+' for a press or '-' for a release, followed by the key's portable name, for
    // example "+Control", "+Home", "-Home".
    QStringList keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A QKeySequence built from a lone modifier key prints its name in portable form, so a
            // held Ctrl is recorded as "Control".
            keys << (event->type() == QEvent::KeyPress ? QLatin1Char('+') : QLatin1Char('-'))
                    + QKeySequence(key->key()).toString(QKeySequence::PortableText);
        }
        return false;
    }

private:
    QObject *m_watched;
};

} // namespace

// Drives the kqt Python module against one main window that is rebuilt for every test function,
// checking lookups, waits, input, recording, menus, tables, modal dialogs and screenshots.
class tst_Kqt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each row gives a kqt target as Python literal text and the object it must find.
    void targets_data();
    void targets();
    void lookupErrorNamesCandidates_data();
    void lookupErrorNamesCandidates();
    // A wait must keep running the event loop, so timers keep firing while a script waits.
    void waitsKeepTheInterfaceLive();
    void waitForSomethingThatAppearsLate();
    void clickIsWindowSystemInput();
    void recorderSeesScriptInput();
    // Clicking a disabled target must wait for the timeout and then raise, without ever clicking.
    void disabledTargetWaitsThenFails();
    void typeTextUnicode();
    void keySequenceReachesShortcut();
    void keySequenceHoldsModifierKeys();
    void select_data();
    void select();
    void checkAndVerify();
    void activateMenu();
    void setCell_data();
    void setCell();
    void modalDialogAnsweredFromTheScript();
    // A statement that opens a modal dialog and keeps going must get the dialog rejected and
    // report it.
    void modalDialogInsideOneStatementIsReported();
    void screenshots();

private:
    // Runs script text in __main__ (with kqt imported) and returns the global
    // `result` as str(), or "ExceptionType: message" when the script raised.
    QString run(const QString &script);
    // Builds the editor window with a menu bar and a central widget holding one widget of each
    // kind the tests touch, then shows and activates it.
    void buildWindow();
    // Connects Apply so that clicking it runs a modal Confirm dialog and writes "accepted" or
    // "rejected" through the pointer.
    void openConfirmDialogOnApply(QString *answer);

    std::unique_ptr<ScriptingInterpreter> m_python;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
    // This pointer and the ones after it point at children of m_window, so they are valid only
    // from init until cleanup deletes the window.
    QPushButton *m_ok = nullptr;
    QPushButton *m_apply = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_units = nullptr;
    QCheckBox *m_snap = nullptr;
    QListWidget *m_layers = nullptr;
    QTreeWidget *m_nets = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_parts = nullptr;
    QLabel *m_status = nullptr;
    QAction *m_quit = nullptr;
};

void tst_Kqt::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
    // Checks kqt's built-in default timeout of 20 seconds before init lowers it for each test.
    QCOMPARE(run("import kqt\nresult = kqt.default_timeout"), QStringLiteral("20.0"));
}

void tst_Kqt::cleanupTestCase()
{
    m_python.reset();
}

void tst_Kqt::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    buildWindow();
    // Input and lookups start only once the new window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The timeout is kqt module state that lasts across tests, so init puts it back to 2 seconds,
    // which also undoes the 0.3 that some tests set.
    QCOMPARE(run("kqt.default_timeout = 2.0\nresult = 'ok'"), QStringLiteral("ok"));
}

void tst_Kqt::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

QString tst_Kqt::run(const QString &script)
{
    py::dict globals = py::module_::import("__main__").attr("__dict__");
    try {
        // Every script gets "import kqt" in front of it, so test scripts can call kqt without
        // importing it.
        py::exec("import kqt\n" + script.toStdString(), globals);
        return QString::fromStdString(py::str(globals["result"]).cast<std::string>());
    } catch (const py::error_already_set &e) {
        // The exception's class name and str() form a line such as "TimeoutError: wait_until
        // never: still false after 0.3 s".
        return QString::fromStdString(py::str(e.type().attr("__name__")).cast<std::string>()) + QStringLiteral(": ")
            + QString::fromStdString(py::str(e.value()).cast<std::string>());
    }
}

void tst_Kqt::buildWindow()
{
    m_window = std::make_unique<QMainWindow>();
    m_window->setObjectName(QStringLiteral("editor"));
    m_window->setWindowTitle(QStringLiteral("Board editor"));
    // The menus carry object names so that errors can name them, as in "QMenu 'fileMenu'".
    QMenu *file = m_window->menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QMenu *recent = file->addMenu(QStringLiteral("&Recent"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    // Choosing File/Recent/main.pcb sets the status text, which activateMenu then waits to see.
    recent->addAction(QStringLiteral("main.pcb"), [this] { m_status->setText(QStringLiteral("opened main.pcb")); });
    m_quit = file->addAction(QStringLiteral("&Quit"));
    // Named so that a lookup by type and text reports the name "quitAction".
    m_quit->setObjectName(QStringLiteral("quitAction"));

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QVBoxLayout(central);
    m_title = new QLineEdit(central);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_units = new QComboBox(central);
    m_units->setObjectName(QStringLiteral("units"));
    m_units->addItems({ QStringLiteral("mm"), QStringLiteral("mil"), QStringLiteral("inch") });
    // The mnemonic '&' is part of the text; lookups by the text "Snap to grid" must match without
    // it.
    m_snap = new QCheckBox(QStringLiteral("&Snap to grid"), central);
    m_snap->setObjectName(QStringLiteral("snapToGrid"));
    m_layers = new QListWidget(central);
    m_layers->setObjectName(QStringLiteral("layers"));
    m_layers->addItems({ QStringLiteral("Top"), QStringLiteral("Inner1"), QStringLiteral("Bottom") });
    m_nets = new QTreeWidget(central);
    m_nets->setObjectName(QStringLiteral("nets"));
    // GND holds C1 and a second child with a non-ASCII name, and VCC stands at the top level;
    // selecting that second child gives the value 1, its index under GND.
    auto *gnd = new QTreeWidgetItem(m_nets, { QStringLiteral("GND") });
    new QTreeWidgetItem(gnd, { QStringLiteral("C1") });
    new QTreeWidgetItem(gnd, { QStringLiteral("R\u00e9sistance 2") });
    new QTreeWidgetItem(m_nets, { QStringLiteral("VCC") });
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("pages"));
    m_tabs->addTab(new QLabel(QStringLiteral("first page")), QStringLiteral("&General"));
    m_tabs->addTab(new QLabel(QStringLiteral("second page")), QStringLiteral("Advanced"));
    // Three rows named R1, R2 and C1 in the first column, so set_cell and select can find row 2 by
    // the text 'C1'.
    m_parts = new QTableWidget(3, 2, central);
    m_parts->setObjectName(QStringLiteral("parts"));
    m_parts->setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Value") });
    const char *names[] = { "R1", "R2", "C1" };
    for (int row = 0; row < 3; ++row) {
        m_parts->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(names[row])));
        m_parts->setItem(row, 1, new QTableWidgetItem(QStringLiteral("10k")));
    }
    // With '&OK' as the text, the target {'text': 'OK'} must still find this button.
    m_ok = new QPushButton(QStringLiteral("&OK"), central);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // Left without an object name, so lookups report it as "QPushButton Apply".
    m_apply = new QPushButton(QStringLiteral("Apply"), central);
    // Without an object name, lookups report this widget by type and text, as "QLineEdit 4k7".
    auto *value = new QLineEdit(QStringLiteral("4k7"), central); // named only by its placeholder
    value->setPlaceholderText(QStringLiteral("Part value"));
    m_status = new QLabel(QStringLiteral("ready"), central);
    m_status->setObjectName(QStringLiteral("status"));
    // The order in which widgets are added here sets the order of matches: the check box comes
    // before OK, so the first QAbstractButton under central is snapToGrid, and Apply is the second
    // QPushButton.
    for (QWidget *widget : { static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_units),
             static_cast<QWidget *>(m_snap), static_cast<QWidget *>(m_layers), static_cast<QWidget *>(m_nets),
             static_cast<QWidget *>(m_tabs), static_cast<QWidget *>(m_parts), static_cast<QWidget *>(m_ok),
             static_cast<QWidget *>(m_apply), static_cast<QWidget *>(value), static_cast<QWidget *>(m_status) })
        layout->addWidget(widget);
    m_window->setCentralWidget(central);
    m_window->resize(500, 900);
    m_window->show();
    // init then waits for the window to become active before any test goes on.
    m_window->activateWindow();
}

void tst_Kqt::targets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected"); // object name, or the class and text of an unnamed widget

    // A full recorded path, compared segment by segment.
    QTest::newRow("recorded path") << "'[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton'"
                                   << "okButton";
    QTest::newRow("name") << "{'name': 'boardTitle'}"
                          << "boardTitle";
    QTest::newRow("text without its mnemonic") << "{'text': 'OK'}"
                                               << "okButton";
    QTest::newRow("base class matches a subclass") << "{'type': 'QAbstractButton', 'text': 'Apply'}"
                                                   << "QPushButton Apply";
    QTest::newRow("second occurrence in path order") << "{'type': 'QPushButton', 'occurrence': 2}"
                                                     << "QPushButton Apply";
    // A QCheckBox counts as a QAbstractButton, and it comes before OK in the layout, so occurrence
    // 1 is snapToGrid.
    QTest::newRow("occurrence counts subclasses") << "{'type': 'QAbstractButton', 'parent': {'name': 'central'}, "
                                                     "'occurrence': 1}"
                                                  << "snapToGrid";
    QTest::newRow("window by title") << "{'name': 'status', 'window': {'text': 'Board editor'}}"
                                     << "status";
    // The stacked widget numbers the page shown last first: ordinals in paths decide.
    QTest::newRow("parent is any container") << "{'type': 'QLabel', 'parent': {'name': 'pages'}, 'occurrence': 2}"
                                             << "QLabel first page";
    QTest::newRow("a shown match before a hidden one") << "{'type': 'QAbstractButton'}"
                                                       << "snapToGrid";
    QTest::newRow("action by text") << "{'type': 'QAction', 'text': 'Quit'}"
                                    << "quitAction";
    QTest::newRow("Qt property") << "{'type': 'QComboBox', 'currentText': 'mm'}"
                                 << "units";
    // The line edit has no label widget; the placeholder text stands in for one here.
    QTest::newRow("field by its label") << "{'type': 'QLineEdit', 'label': 'Part value'}"
                                        << "QLineEdit 4k7";
    // boardTitle has a name, so the empty name leaves only the nameless line edit.
    QTest::newRow("an empty name matches nameless objects only") << "{'type': 'QLineEdit', 'name': ''}"
                                                                 << "QLineEdit 4k7";
}

void tst_Kqt::targets()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);
    // timeout=0 makes find look only once; the script then reports the name, or type and text when
    // there is no name, and exists must agree with find.
    QCOMPARE(run(QStringLiteral("o = kqt.find(%1, timeout=0)\n"
                                "result = o.name or o.type + ' ' + o.text\n"
                                "assert kqt.exists(%1)\n")
                     .arg(target)),
        expected);
}

void tst_Kqt::lookupErrorNamesCandidates_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("candidate");

    // A misspelt name lists the closest objects, each with its path, type and text.
    QTest::newRow("misspelt name") << "{'name': 'okButon'}"
                                   << "LookupError: find {'name': 'okButon'}: nothing matches after 0 s; "
                                      "closest candidates:"
                                   << "[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton (QPushButton, "
                                      "text 'OK')";
    QTest::newRow("misspelt path") << "'[1]editor:QMainWindow/[1]central:QWidget/[1]okButon:QPushButton'"
                                   << "LookupError: find '[1]editor:QMainWindow/[1]central:QWidget/"
                                      "[1]okButon:QPushButton': nothing matches after 0 s; closest candidates:"
                                   << "[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton";
    // Asking for a third QPushButton fails, and Apply is offered as a candidate.
    QTest::newRow("occurrence beyond the matches") << "{'type': 'QPushButton', 'occurrence': 3}"
                                                   << "LookupError: find {'type': 'QPushButton', 'occurrence': 3}: "
                                                      "nothing matches after 0 s; closest candidates:"
                                                   << "(QPushButton, text 'Apply')";
}

void tst_Kqt::lookupErrorNamesCandidates()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(QString, candidate);
    const QString answer = run(QStringLiteral("result = kqt.find(%1, timeout=0)").arg(target));
    QVERIFY2(answer.startsWith(message), qPrintable(answer));
    QVERIFY2(answer.contains(candidate), qPrintable(answer));
    // When nothing matches, exists returns False instead of raising.
    QCOMPARE(run(QStringLiteral("result = kqt.exists(%1)").arg(target)), QStringLiteral("False"));
}

void tst_Kqt::waitsKeepTheInterfaceLive()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // A tick every 20 ms: during a 0.3 s wait that runs the event loop about 15 can fire, and the
    // check asks for only 5 to leave slack for a busy machine.
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(run("result = kqt.wait_until(lambda: False, timeout=0.3, message='never')"),
        QStringLiteral("TimeoutError: wait_until never: still false after 0.3 s"));
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));

    ticks = 0;
    // A wait_for of 0.2 s must likewise let at least 3 ticks through.
    QVERIFY(run("result = kqt.wait_for({'name': 'nowhere'}, timeout=0.2)")
                .startsWith(QLatin1String("TimeoutError: wait_for {'name': 'nowhere'}: nothing matches after 0.2 s")));
    QVERIFY(ticks >= 3);

    // The predicate sees what timers change meanwhile; a LookupError inside it means "not yet".
    QTimer::singleShot(100, m_status, [this] { m_status->setText(QStringLiteral("R99 loaded")); });
    // The inner find raises LookupError until the timer changes the status text after 100 ms, and
    // wait_until treats that as "not yet" within the 2 s set in init.
    QCOMPARE(run("result = kqt.wait_until(lambda: kqt.find({'text': 'R99 loaded'}, timeout=0).name)"),
        QStringLiteral("status"));
}

void tst_Kqt::waitForSomethingThatAppearsLate()
{
    m_apply->hide();
    m_ok->setEnabled(false);
    // Apply stays hidden until 150 ms and OK stays disabled until 250 ms, so both wait_for calls
    // must wait.
    QTimer::singleShot(150, m_apply, &QWidget::show);
    QTimer::singleShot(250, m_ok, [this] { m_ok->setEnabled(true); });
    QCOMPARE(run("result = kqt.wait_for({'text': 'Apply'}).text + ' ' + kqt.wait_for('"
                 "[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton').name"),
        QStringLiteral("Apply okButton"));
    // Confirms the wait on OK's path ended only after the button had been enabled.
    QVERIFY(m_ok->isEnabled());
}

void tst_Kqt::clickIsWindowSystemInput()
{
    QSignalSpy clicked(m_ok, &QPushButton::clicked);
    PressWatcher watcher(m_ok);
    QCOMPARE(run("result = kqt.click({'name': 'okButton'}).name"), QStringLiteral("okButton"));
    // The click signal can come after run returns, so QTRY keeps running events while it waits.
    QTRY_COMPARE(clicked.count(), 1);
    // A single press, marked as coming from the window system.
    QCOMPARE(watcher.spontaneousPresses, QList<bool> { true });

    // The same while the engine plays: the application object marks it and lets it through.
    QVERIFY(KeltaQtMacro::getInstance()->startPlayback());
    // A double click brings one MouseButtonPress, since Qt delivers the second press as a
    // double-click event, so the list grows to two entries.
    run("kqt.double_click({'name': 'okButton'})\nresult = ''");
    QTRY_COMPARE(watcher.spontaneousPresses.size(), 2);
    // Playback stops before the comparison so that it cannot stay on for later tests.
    KeltaQtMacro::getInstance()->stopPlayback();
    QCOMPARE(watcher.spontaneousPresses, (QList<bool> { true, true }));
}

void tst_Kqt::recorderSeesScriptInput()
{
    const QString file = m_dir->filePath(QStringLiteral("recorded.py"));
    // The recorder takes a file name in the local 8-bit encoding, which QFile::encodeName
    // produces.
    QVERIFY(macroplayControl::getInstance()->recordEventsToFile(QFile::encodeName(file).constData()));
    run("kqt.click({'name': 'okButton'})\nkqt.exists('x')\nresult = ''");
    // Recording stops before the file is read.
    macroplayControl::getInstance()->stop();
    QFile recorded(file);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QByteArray text = recorded.readAll();
    // The script's click must appear in the recording as a MouseButtonPress on the OK button's
    // path.
    QVERIFY2(text.contains("'eventName'        :'MouseButtonPress'"), text.constData());
    QVERIFY(text.contains("[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton"));
}

void tst_Kqt::disabledTargetWaitsThenFails()
{
    QSignalSpy clicked(m_ok, &QPushButton::clicked);
    m_ok->setEnabled(false);
    QElapsedTimer clock;
    clock.start();
    // The timeout is lowered to 0.3 s, so the click gives up after that long and raises a
    // TimeoutError that names the path.
    const QString answer = run("kqt.default_timeout = 0.3\nresult = kqt.click({'name': 'okButton'})");
    QCOMPARE(answer,
        QStringLiteral(
            "TimeoutError: click {'name': 'okButton'}: "
            "[1]editor:QMainWindow/[1]central:QWidget/[1]okButton:QPushButton is still disabled after 0.3 s"));
    QVERIFY(clock.elapsed() >= 300);
    // Gives a queued click 50 ms to arrive before confirming that none came.
    QTest::qWait(50);
    QCOMPARE(clicked.count(), 0);
}

void tst_Kqt::typeTextUnicode()
{
    // Mixes accented Latin, characters outside Latin-1, a character above U+FFFF that takes two
    // UTF-16 units, and plain ASCII.
    const QString text = QStringLiteral("R\u00e9sistance \u8a2d\u5b9a \U0001F600 R42");
    // The script spells the text with Python escapes, so the script source itself is plain ASCII;
    // '\\' in C++ gives '\' in Python.
    QCOMPARE(run(QStringLiteral("kqt.type_text({'name': 'boardTitle'}, %1)\n"
                                "result = kqt.find({'name': 'boardTitle'}).value")
                     .arg(QStringLiteral("'R\\u00e9sistance \\u8a2d\\u5b9a \\U0001F600 R42'"))),
        text);
    QCOMPARE(m_title->text(), text);
}

void tst_Kqt::keySequenceReachesShortcut()
{
    auto *save = new QAction(QStringLiteral("Save"), m_window.get());
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    m_window->addAction(save);
    QSignalSpy triggered(save, &QAction::triggered);
    // The key goes to boardTitle yet must reach the Ctrl+S shortcut that belongs to the window.
    run("kqt.key({'name': 'boardTitle'}, 'Ctrl+S')\nresult = ''");
    QTRY_COMPARE(triggered.count(), 1);

    // "Ctrl+Q+Z" does not parse as a key sequence, so key raises a RuntimeError that gives
    // examples.
    QCOMPARE(run("kqt.key({'name': 'boardTitle'}, 'Ctrl+Q+Z')\nresult = ''"),
        QStringLiteral("RuntimeError: key {'name': 'boardTitle'}: 'Ctrl+Q+Z' is not a key sequence (examples: "
                       "'Ctrl+S', 'Return', 'Alt+F4')"));
}

// Widgets that track a held Ctrl themselves (the property grid's block copy)
// see the modifier keys go down before the key and up after it.
void tst_Kqt::keySequenceHoldsModifierKeys()
{
    KeyWatcher watcher(m_title);
    run("kqt.key({'name': 'boardTitle'}, 'Ctrl+Shift+Home')\nresult = ''");
    // QTRY lets the queued key events arrive: modifiers are pressed first and released last, in
    // reverse order.
    QTRY_COMPARE(watcher.keys,
        QStringList({ QStringLiteral("+Control"), QStringLiteral("+Shift"), QStringLiteral("+Home"),
            QStringLiteral("-Home"), QStringLiteral("-Shift"), QStringLiteral("-Control") }));
}

void tst_Kqt::select_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    // The value kqt reports afterwards: the current text for a combo box or a tab, and an index
    // for a list, a tree child under its parent, or a table row.
    QTest::addColumn<QString>("value"); // kqt's value of the target afterwards

    QTest::newRow("combo box") << "units"
                               << "inch"
                               << "inch";
    QTest::newRow("list item") << "layers"
                               << "Bottom"
                               << "2";
    // Tree items are given as a path of texts joined by '/'; the escape is decoded by Python in
    // the script.
    QTest::newRow("tree child") << "nets"
                                << "GND/R\\u00e9sistance 2"
                                << "1";
    QTest::newRow("tab") << "pages"
                         << "Advanced"
                         << "Advanced";
    QTest::newRow("table row by first column") << "parts"
                                               << "C1"
                                               << "2";
}

void tst_Kqt::select()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, value);
    // select may take effect later, so the script waits up to 2 s for str(value) to match.
    QCOMPARE(run(QStringLiteral("kqt.select({'name': '%1'}, '%2')\n"
                                "result = kqt.wait_until(lambda: str(kqt.find({'name': '%1'}).value) == '%3', "
                                "timeout=2, message='value')")
                     .arg(target, text, value)),
        QStringLiteral("True"));
    // A text that is not there raises a RuntimeError that starts with "select ...: no ".
    const QString missing = run(QStringLiteral("result = kqt.select({'name': '%1'}, 'Nope')").arg(target));
    QVERIFY2(missing.startsWith(QStringLiteral("RuntimeError: select {'name': '%1'}: no ").arg(target)),
        qPrintable(missing));
}

void tst_Kqt::checkAndVerify()
{
    // check ticks the box; verify finds it by its text without the mnemonic and reads 'value' as
    // True.
    QCOMPARE(run("kqt.check({'name': 'snapToGrid'})\nresult = kqt.verify({'text': 'Snap to grid'}, 'value', True)"),
        QStringLiteral("True"));
    QVERIFY(m_snap->isChecked());
    // Checking again with True leaves the box checked instead of toggling it.
    QCOMPARE(
        run("kqt.check({'name': 'snapToGrid'}, True)\nresult = kqt.verify({'name': 'snapToGrid'}, 'checked', True)"),
        QStringLiteral("True"));
    // A mismatch raises an AssertionError that shows both the expected and the actual value.
    QCOMPARE(run("result = kqt.verify({'name': 'status'}, 'text', 'done')"),
        QStringLiteral("AssertionError: verify {'name': 'status'} text: expected 'done', got 'ready'"));
    // An unknown property raises an AttributeError that names the object's path and class.
    QCOMPARE(run("result = kqt.verify({'name': 'status'}, 'colour', 'red')"),
        QStringLiteral("AttributeError: verify: [1]editor:QMainWindow/[1]central:QWidget/[1]status:QLabel (QLabel) "
                       "has no property 'colour'"));
}

void tst_Kqt::activateMenu()
{
    QSignalSpy quit(m_quit, &QAction::triggered);
    // Menu paths are texts without mnemonics, joined by '/'.
    run("kqt.activate_menu('File/Quit')\nresult = ''");
    QTRY_COMPARE(quit.count(), 1);
    QCOMPARE(run("kqt.activate_menu('File/Recent/main.pcb', window={'name': 'editor'})\n"
                 "result = kqt.wait_until(lambda: kqt.find({'name': 'status'}).value == 'opened main.pcb')"),
        QStringLiteral("True"));
    const QString missing = run("result = kqt.activate_menu('File/Save')");
    // A missing entry raises a RuntimeError that lists the entries the menu does have.
    QVERIFY2(missing.startsWith(QLatin1String("RuntimeError: activate_menu 'File/Save': no entry 'Save' in QMenu "
                                              "'fileMenu'; its entries: 'Recent', 'Quit'")),
        qPrintable(missing));
}

void tst_Kqt::setCell_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    // The table row the edit must land in: row 0 when given by number, row 2 when given as 'C1'.
    QTest::addColumn<int>("rowNumber");

    QTest::newRow("numbers") << "0"
                             << "1" << 0;
    // Rows and columns can be given as header texts, so 'C1' and 'Value' select row 2, column 1.
    QTest::newRow("texts") << "'C1'"
                           << "'Value'" << 2;
}

void tst_Kqt::setCell()
{
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(int, rowNumber);
    // set_cell edits through a QLineEdit inside the table; once no such editor is left under the
    // table, the edit has been committed.
    QCOMPARE(run(QStringLiteral("kqt.set_cell({'name': 'parts'}, %1, %2, '4k7 \\u03a9')\n"
                                "result = kqt.wait_until(lambda: not kqt.exists({'type': 'QLineEdit', 'parent': "
                                "{'name': 'parts'}}), timeout=2)")
                     .arg(row, column)),
        QStringLiteral("True"));
    // Both rows target column 1, the Value column.
    QCOMPARE(m_parts->item(rowNumber, 1)->text(), QStringLiteral("4k7 \u03a9"));
    // An unknown row raises a RuntimeError that lists the vertical header labels, '1' to '3'.
    QCOMPARE(run("result = kqt.set_cell({'name': 'parts'}, 'R9', 'Value', 'x')"),
        QStringLiteral("RuntimeError: set_cell {'name': 'parts'}: no row 'R9' in QTableWidget 'parts'; its row "
                       "headers: '1', '2', '3'"));
}

void tst_Kqt::openConfirmDialogOnApply(QString *answer)
{
    // The connection lasts until cleanup deletes the window, and every click on Apply after that
    // point runs the dialog again.
    connect(m_apply, &QPushButton::clicked, this, [this, answer] {
        QDialog dialog(m_window.get());
        dialog.setWindowTitle(QStringLiteral("Confirm"));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        (new QVBoxLayout(&dialog))->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        *answer = dialog.exec() == QDialog::Accepted ? QStringLiteral("accepted") : QStringLiteral("rejected");
    });
}

void tst_Kqt::modalDialogAnsweredFromTheScript()
{
    QString answer;
    openConfirmDialogOnApply(&answer);
    // Like two statements of a script: the click returns before the dialog's
    // loop starts; the next statement runs inside that loop.
    QCOMPARE(run("kqt.click({'text': 'Apply'})\nresult = 'posted'"), QStringLiteral("posted"));
    QString second;
    QTimer::singleShot(0, this,
        [this, &second] { second = run("result = kqt.click({'text': 'OK', 'window': {'text': 'Confirm'}}).path"); });
    // QTRY keeps processing events, which lets the first click open the dialog and the queued
    // script answer it.
    QTRY_COMPARE(answer, QStringLiteral("accepted"));
    // The click returns the target, so .path ends with the OK button's class.
    QVERIFY2(second.endsWith(QLatin1String(":QPushButton")), qPrintable(second));
}

// A statement that opens a modal dialog and then waits is buried below the
// dialog's loop: the dialog is rejected after the timeout and the statement fails.
void tst_Kqt::modalDialogInsideOneStatementIsReported()
{
    QString answer;
    openConfirmDialogOnApply(&answer);
    // The click and the exists call are one statement, so the dialog opens while that statement is
    // still running; after the 0.3 s timeout the dialog is rejected and a RuntimeError explains
    // how to split the script.
    QCOMPARE(run("kqt.default_timeout = 0.3\nkqt.click({'text': 'Apply'})\nresult = kqt.exists({'text': 'Confirm'})"),
        QStringLiteral("RuntimeError: the modal dialog QDialog 'Confirm' opened while this statement went on, so the "
                       "statement could not answer it and it was rejected; end the statement with the action that "
                       "opens a modal dialog, and answer it in the next one"));
    // The rejection really reached the dialog, through the answer pointer.
    QCOMPARE(answer, QStringLiteral("rejected"));
}

void tst_Kqt::screenshots()
{
    const QString baseline = m_dir->filePath(QStringLiteral("title.png"));
    const QString script = QStringLiteral("result = kqt.compare_screenshot({'name': 'boardTitle'}, BASELINE)");
    // BASELINE is set directly in __main__, because this run takes no names.
    py::module_::import("__main__").attr("BASELINE") = baseline.toStdString();

    // A missing baseline is written from the current picture, and the call still raises so that
    // someone checks it.
    QCOMPARE(run(script),
        QStringLiteral("AssertionError: compare_screenshot {'name': 'boardTitle'}: baseline %1 was missing; it has "
                       "been written from this run's picture, check it and keep it")
            .arg(baseline));
    QVERIFY(QFile::exists(baseline));
    // Compared with the baseline it has just written, the picture differs by 0.0.
    QCOMPARE(run(script), QStringLiteral("0.0"));

    m_title->setText(QStringLiteral("changed"));
    const QString failed = run(script);
    QVERIFY2(failed.startsWith(QLatin1String("AssertionError: compare_screenshot {'name': 'boardTitle'}: ")),
        qPrintable(failed));
    // After the text changes, the failure names a difference picture saved next to the baseline as
    // title-diff.png.
    QVERIFY(failed.contains(QStringLiteral("difference picture %1").arg(m_dir->filePath("title-diff.png"))));
    QVERIFY(QFile::exists(m_dir->filePath("title-diff.png")));
    // chopped(1) drops the closing parenthesis so that tolerance=1.0 can be added; with that
    // tolerance the call returns the difference instead of raising.
    QCOMPARE(run(script.chopped(1) + QStringLiteral(", tolerance=1.0)")).toDouble() > 0.0, true);

    const QString picture = m_dir->filePath(QStringLiteral("ok.png"));
    py::module_::import("__main__").attr("PICTURE") = picture.toStdString();
    QCOMPARE(run("kqt.screenshot({'name': 'okButton'}, PICTURE)\nresult = 'ok'"), QStringLiteral("ok"));
    // The saved screenshot has exactly the widget's size.
    QCOMPARE(QImage(picture).size(), m_ok->size());
}

KQT_TEST_MAIN(tst_Kqt)

#include "tst_kqt.moc"
