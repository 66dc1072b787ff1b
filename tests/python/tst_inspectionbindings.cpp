// SPDX-License-Identifier: BSD-3-Clause
// Python.h (through pybind11) must come before any Qt header.
#include <pybind11/embed.h>

#include "app/kq8bittext.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "scriptinginterpreter.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace py = pybind11;

// Drives the macroplay and mv_autotest Python bindings through one embedded interpreter, against a
// small widget tree built for each test, and compares their text answers with fixed strings or
// with what the controller itself answers.
class tst_InspectionBindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts the interpreter once for the whole class, so every test function runs its scripts in
    // the same __main__ globals.
    void initTestCase();
    void cleanupTestCase();
    // Each test function gets a fresh temporary directory, which cleanup removes again.
    void init();
    // Deletes the window, which takes its children with it, and restores the default 8-bit codec,
    // so a codec set by one test cannot reach the next.
    void cleanup();

    void textQueries();
    void queriesMatchTheController();
    void japaneseMode();
    // Each row pairs an 8-bit codec with a button name that the row's title places outside that
    // codec.
    void namesOutsideThe8BitCodec_data();
    void namesOutsideThe8BitCodec();
    // The three dump constants must be 0, 1 and 2, both under mv_autotest and as bare globals.
    void dumpTypeConstants();
    void dumpQtObjectPath();
    // Wrong argument values and types must raise Python exceptions that a script can catch, not
    // crash or write files.
    void badArguments();

private:
    // Runs script text in __main__ with `names` bound as str globals and
    // returns the global `result`, converted with str().
    QString run(const QString &script, const QHash<QString, QString> &names = {});
    // Gives the recorded path the bindings take as a target, in the form
    // "[1]queryDialog:QDialog/[1]okButton:QPushButton" that the dump test checks.
    QString pathOf(QObject *object) const { return KeltaQtMacro::convertQTObjectToString(object); }
    // Builds, shows and returns a dialog holding a disabled OK button and a two-item combo box;
    // m_window owns it.
    QDialog *buildDialog(const QString &title);

    // Reset only in cleanupTestCase, so the interpreter outlives every window the tests build.
    std::unique_ptr<ScriptingInterpreter> m_python;
    // Owns the top-level widget under test; resetting it deletes the previous one along with all
    // its children.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_InspectionBindings::initTestCase()
{
    m_python = std::make_unique<ScriptingInterpreter>();
    // Stops the whole class with the interpreter's own error text when it failed to start.
    QVERIFY2(m_python->isReady(), qPrintable(m_python->error()));
}

void tst_InspectionBindings::cleanupTestCase()
{
    m_python.reset();
}

void tst_InspectionBindings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_InspectionBindings::cleanup()
{
    m_window.reset();
    m_dir.reset();
    // japaneseMode and namesOutsideThe8BitCodec change the codec; passing nullptr here undoes that
    // before the next test.
    KQ8BitText::setCodec(nullptr);
}

QString tst_InspectionBindings::run(const QString &script, const QHash<QString, QString> &names)
{
    // The globals are __main__'s own dict, so names and `result` stay there between calls; an
    // older `result` survives a script that does not assign one, which is why every script here
    // assigns it.
    py::dict globals = py::module_::import("__main__").attr("__dict__");
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        globals[py::str(it.key().toStdString())] = py::str(it.value().toStdString());
    try {
        py::exec(script.toStdString(), globals);
        // str() turns whatever the script left in `result` into text, so True becomes "True" and
        // the tuple (0, 1, 2) becomes "(0, 1, 2)".
        return QString::fromStdString(py::str(globals["result"]).cast<std::string>());
    } catch (const py::error_already_set &e) {
        // A Python exception becomes text instead of failing the test, so callers can compare
        // error messages; e.what() carries the exception type and message.
        return QStringLiteral("Python error: ") + QString::fromUtf8(e.what());
    }
}

QDialog *tst_InspectionBindings::buildDialog(const QString &title)
{
    auto *dialog = new QDialog;
    // Handing the dialog to m_window means a second buildDialog in the same test deletes the
    // first.
    m_window.reset(dialog);
    // This object name becomes the first segment of every path into the dialog,
    // "[1]queryDialog:QDialog".
    dialog->setObjectName(QStringLiteral("queryDialog"));
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    // Disabled so that getDlg prints "disabled" and getDlgStatus reports "Enabled Status: false"
    // for it.
    ok->setEnabled(false);
    layout->addWidget(ok);
    auto *units = new QComboBox(dialog);
    units->setObjectName(QStringLiteral("unitsCombo"));
    // Two items, so setComboBox(UNITS, 1) has a second item to move to, and getDlgStatus can mark
    // "inch" as selected.
    units->addItems({ QStringLiteral("mm"), QStringLiteral("inch") });
    layout->addWidget(units);
    dialog->show();
    return dialog;
}

void tst_InspectionBindings::textQueries()
{
    // The title holds a non-ASCII character, which getDlg must return decoded.
    QDialog *dialog = buildDialog(QStringLiteral("R\u00e9glages"));
    auto *units = dialog->findChild<QComboBox *>(QStringLiteral("unitsCombo"));
    const QHash<QString, QString> names = { { "DIALOG", pathOf(dialog) },
        { "OK", pathOf(dialog->findChild<QPushButton *>("okButton")) }, { "UNITS", pathOf(units) } };

    // getDlg lists the dialog at depth 0 with its title, then each child at depth 1 by its text or
    // current item and its object name, followed by a state field that is "disabled" for OK and
    // empty, leaving a trailing space, for the combo.
    QCOMPARE(run("result = macroplay.getDlg(DIALOG)", names),
        QStringLiteral(
            "|-(0) DIALOG (QDialog) Title (R\u00e9glages)\n|--(1) OK (okButton) disabled\n|--(1) mm (unitsCombo) \n"));
    QCOMPARE(run("result = macroplay.getPropertyValue(OK, 'enabled')", names), QStringLiteral("enabled: false\n"));
    // An unknown property comes back as a warning line in the answer, not as a Python exception.
    QCOMPARE(run("result = macroplay.getPropertyValue(OK, 'noSuchProperty')", names),
        QStringLiteral("noSuchProperty: WARNING: Unable to find the property\n"));
    // setComboBox answers with the text "true"; the next check confirms that the widget itself
    // moved to index 1.
    QCOMPARE(run("result = macroplay.setComboBox(UNITS, 1)", names), QStringLiteral("true"));
    QCOMPARE(units->currentIndex(), 1);
    // Runs after setComboBox, so "*selected*" now marks "inch", showing that getDlgStatus reads
    // the live state.
    QCOMPARE(run("result = macroplay.getDlgStatus(DIALOG)", names),
        QStringLiteral("\n=======\nDialog:\n=======\n\n"
                       "Text: okButton\nCheck Status: false\nEnabled Status: false\nLabel: OK\n-----------\n"
                       "Text: unitsCombo\nEnabled Status: true\nEditable Status: false\n"
                       "ComboBox Text: mm, *selected* inch\n-----------\n"));

    // A path that finds nothing.
    QCOMPARE(run("result = macroplay.getDlg('[1]gone:QDialog') + '|' + macroplay.setComboBox('[1]gone:QDialog', 0)"),
        QStringLiteral("|false"));
}

// The bindings return exactly what the controller answers, decoded.
void tst_InspectionBindings::queriesMatchTheController()
{
    // The window is owned by m_window and deleted in cleanup along with the table, tabs and tree.
    auto *window = new QWidget;
    m_window.reset(window);
    window->setObjectName(QStringLiteral("mainWindow"));
    auto *layout = new QVBoxLayout(window);
    auto *table = new QTableWidget(2, 2, window);
    table->setObjectName(QStringLiteral("partsTable"));
    table->setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Value") });
    // A non-ASCII cell text, which must come back decoded through the binding as well as through
    // the controller.
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("R\u00e9sistance")));
    auto *tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("pageTabs"));
    tabs->addTab(new QWidget, QStringLiteral("General"));
    tabs->addTab(new QWidget, QStringLiteral("Advanced"));
    auto *tree = new QTreeWidget(window);
    tree->setObjectName(QStringLiteral("netTree"));
    // A root GND with one child, C1, so getTree has more than one level to print.
    new QTreeWidgetItem(new QTreeWidgetItem(tree, { QStringLiteral("GND") }), { QStringLiteral("C1") });
    for (QWidget *widget :
        { static_cast<QWidget *>(table), static_cast<QWidget *>(tabs), static_cast<QWidget *>(tree) })
        layout->addWidget(widget);
    window->show();

    // Pairs each Python function name with the controller method it wraps, so one loop checks
    // every binding against a direct call.
    const struct
    {
        const char *function;
        QObject *object;
        // The controller takes an 8-bit path and returns a char buffer that the caller must hand
        // back to freeStringResult.
        char *(macroplayControl::*query)(const char *);
    } cases[] = {
        { "getTable", table, &macroplayControl::getTable },
        { "getTabs", tabs, &macroplayControl::getTabs },
        { "getTree", tree, &macroplayControl::getTree },
    };
    for (const auto &entry : cases) {
        // The direct call needs the path encoded with the current 8-bit codec, while the binding
        // below gets it as a Unicode str.
        const QByteArray path = KQ8BitText::fromUnicode(pathOf(entry.object));
        char *answer = (macroplayControl::getInstance()->*entry.query)(path.constData());
        // The answer is decoded into a QString before the buffer is freed.
        const QString expected = KQ8BitText::toUnicode(answer);
        macroplayControl::freeStringResult(answer);
        // More than two newlines means the answer lists real rows and not just a heading, so two
        // empty answers cannot match by accident.
        QVERIFY2(expected.count(QLatin1Char('\n')) > 2, entry.function); // a real answer, not a heading
        QCOMPARE(run(QStringLiteral("result = macroplay.%1(PATH)").arg(QLatin1String(entry.function)),
                     { { "PATH", pathOf(entry.object) } }),
            expected);
    }
    // The accented cell text must appear decoded in the binding's table answer.
    QVERIFY(run("result = macroplay.getTable(PATH)", { { "PATH", pathOf(table) } })
                .contains(QStringLiteral("Text: R\u00e9sistance\n")));
}

void tst_InspectionBindings::japaneseMode()
{
    // With Shift-JIS as the codec, a title of characters outside Latin-1 must come back intact in
    // the first line of getDlg.
    KQ8BitText::setCodec(QTextCodec::codecForName("Shift-JIS"));
    QDialog *dialog = buildDialog(QStringLiteral("\u8a2d\u5b9a"));
    QCOMPARE(run("result = macroplay.getDlg(DIALOG).splitlines()[0]", { { "DIALOG", pathOf(dialog) } }),
        QStringLiteral("|-(0) DIALOG (QDialog) Title (\u8a2d\u5b9a)"));
}

void tst_InspectionBindings::namesOutsideThe8BitCodec_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("name");
    QTest::newRow("Japanese name, Latin-1 codec") << QByteArray("ISO-8859-1") << QStringLiteral("\u65e5\u672c");
    QTest::newRow("Japanese name, Shift-JIS codec") << QByteArray("Shift-JIS") << QStringLiteral("\u65e5\u672c");
    QTest::newRow("accented name, Shift-JIS codec") << QByteArray("Shift-JIS") << QStringLiteral("\u00dcbersicht");
}

// A script's str reaches the lookup as Unicode, whatever the 8-bit codec can
// spell, and the answer comes back whole.
void tst_InspectionBindings::namesOutsideThe8BitCodec()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, name);
    // The codec is chosen by name from the row; the last check confirms the queries leave it as
    // they found it.
    KQ8BitText::setCodec(QTextCodec::codecForName(codec));
    QDialog *dialog = buildDialog(QStringLiteral("Names"));
    auto *button = new QPushButton(name, dialog);
    // The name is used as both the text and the object name, so the path and the property answer
    // both carry it.
    button->setObjectName(name);
    button->show();
    const QHash<QString, QString> names = { { "BUTTON", pathOf(button) } };
    // The text property must come back whole even though the codec cannot encode it.
    QCOMPARE(run("result = macroplay.getPropertyValue(BUTTON, 'text')", names), QStringLiteral("text: ") + name + "\n");
    QVERIFY(run("result = macroplay.getDlg(DIALOG)", { { "DIALOG", pathOf(dialog) } }).contains(name));
    QCOMPARE(KQ8BitText::codec(), QTextCodec::codecForName(codec));
}

void tst_InspectionBindings::dumpTypeConstants()
{
    QCOMPARE(run("import mv_autotest\n"
                 "result = (mv_autotest.DUMP_TYPE_OBJECT_ONLY, mv_autotest.DUMP_TYPE_OBJ_PLUS_IMMEDIATES,"
                 " mv_autotest.DUMP_TYPE_RECURSIVE)"),
        QStringLiteral("(0, 1, 2)"));
    // Scripts may use them without the module name.
    QCOMPARE(run("result = (DUMP_TYPE_OBJECT_ONLY, DUMP_TYPE_OBJ_PLUS_IMMEDIATES, DUMP_TYPE_RECURSIVE)"),
        QStringLiteral("(0, 1, 2)"));
}

void tst_InspectionBindings::dumpQtObjectPath()
{
    QDialog *dialog = buildDialog(QStringLiteral("Export"));
    // Not every file name can be spelled in the 8-bit codec; the dump must still land there.
    const QString fileName = m_dir->filePath(QStringLiteral("snapshot-\u8a2d\u5b9a.xml"));
    // MISSING points into a subdirectory that does not exist, so writing there has to fail.
    const QHash<QString, QString> names
        = { { "DIALOG", pathOf(dialog) }, { "FILE", fileName }, { "MISSING", m_dir->filePath("missing/x.xml") } };

    // A recursive dump of an existing dialog returns the Python bool True.
    QCOMPARE(run("import mv_autotest\nresult = mv_autotest.dumpQtObjectPath(DIALOG, FILE, DUMP_TYPE_RECURSIVE)", names),
        QStringLiteral("True"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The XML holds the OK button's path, which shows that the recursive dump reaches the dialog's
    // children.
    QVERIFY(xml.contains("<Path>[1]queryDialog:QDialog/[1]okButton:QPushButton</Path>"));
    file.close();
    // The file is removed so the next check can tell that a failed dump writes nothing.
    QVERIFY(file.remove());

    // An unknown path returns False and must leave no file behind.
    QCOMPARE(run("result = mv_autotest.dumpQtObjectPath('[1]gone:QDialog', FILE, DUMP_TYPE_OBJECT_ONLY)", names),
        QStringLiteral("False"));
    QVERIFY(!QFile::exists(fileName));
    // The dialog exists but the target directory does not, so the dump returns False; 0 is
    // DUMP_TYPE_OBJECT_ONLY.
    QCOMPARE(run("result = mv_autotest.dumpQtObjectPath(DIALOG, MISSING, 0)", names), QStringLiteral("False"));
}

void tst_InspectionBindings::badArguments()
{
    QDialog *dialog = buildDialog(QStringLiteral("Export"));
    const QHash<QString, QString> names = { { "DIALOG", pathOf(dialog) }, { "FILE", m_dir->filePath("x.xml") } };
    // Runs one statement inside try; `result` ends up as "no error", or as the exception's type
    // name and message.
    const QString catchAll = QStringLiteral("import mv_autotest\n"
                                            "try:\n"
                                            "    %1\n"
                                            "    result = 'no error'\n"
                                            "except Exception as error:\n"
                                            "    result = type(error).__name__ + ': ' + str(error)\n");
    // 3 is outside the range of the three constants, so the call raises a ValueError that names
    // them all.
    QCOMPARE(run(catchAll.arg("mv_autotest.dumpQtObjectPath(DIALOG, FILE, 3)"), names),
        QStringLiteral("ValueError: mv_autotest.dumpQtObjectPath: the dump type must be DUMP_TYPE_OBJECT_ONLY, "
                       "DUMP_TYPE_OBJ_PLUS_IMMEDIATES or DUMP_TYPE_RECURSIVE, not 3"));
    // A rejected dump type must not create the file.
    QVERIFY(!QFile::exists(names.value("FILE")));
    // pybind11 argument conversion rejects an int where a path str is expected and raises a
    // TypeError that names the function.
    QVERIFY(run(catchAll.arg("macroplay.getDlg(42)"), names).startsWith(QLatin1String("TypeError: getDlg()")));
    // A missing second argument is also rejected with a TypeError.
    QVERIFY(run(catchAll.arg("macroplay.getPropertyValue(DIALOG)"), names).startsWith(QLatin1String("TypeError: ")));
}

KQT_TEST_MAIN(tst_InspectionBindings)

#include "tst_inspectionbindings.moc"
