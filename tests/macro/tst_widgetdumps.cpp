// SPDX-License-Identifier: BSD-3-Clause
#include "app/kq8bittext.h"
#include "app/qwinwidget.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplaycontrol.h"
#include "stderrcapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

// Stands in for the host program's text browser, which the visibility dump
// writes in its own way; hosts give it a text property.
class KQTextBrowser : public QTextBrowser
{
    Q_OBJECT
    Q_PROPERTY(QString text READ toPlainText)
public:
    using QTextBrowser::QTextBrowser;
};

namespace {

// Reaches the protected helpers that take widgets directly.
class InspectionProbe : public KeltaQtMacro
{
public:
    using KeltaQtMacro::dumpVisibilityOfSubObjects;
    using KeltaQtMacro::getDialogProperties;
    using KeltaQtMacro::getTableProperties;
    using KeltaQtMacro::getValue;
};

// Gives an object's path as the 8-bit bytes that the controller queries take. The conversion goes
// through KQ8BitText, so once eightBitText sets a codec, paths follow that codec too.
QByteArray pathOf(QObject *object)
{
    return KQ8BitText::fromUnicode(KeltaQtMacro::convertQTObjectToString(object));
}

// Runs a controller query and returns its 8-bit answer, freed again.
template <typename... Args> QByteArray query(char *(macroplayControl::*function)(Args...), Args... args)
{
    // Args is deduced both from the member pointer and from the passed arguments, so the two must
    // agree exactly. For example, getPropertyValue with two const char * arguments deduces <const
    // char *, const char *>.
    char *result = (macroplayControl::getInstance()->*function)(args...);
    // Copies the answer up to its first NUL before it is freed. A null answer would give an empty
    // array.
    const QByteArray bytes(result);
    // Freed by the controller's own function, which pairs with the allocation on its side. The
    // copy on the line above has to come first.
    macroplayControl::freeStringResult(result);
    return bytes;
}

// Shorthand for the queries that take only a path. The bytes behind constData() stay valid because
// the caller keeps `path` alive for the whole call.
QByteArray textQuery(char *(macroplayControl::*function)(const char *), const QByteArray &path)
{
    return query(function, path.constData());
}

// Collects the trace lines of the macro engine while it lives, with the
// traces switched on or, to prove they cost nothing, left off.
class TraceCapture
{
public:
    // Clears the lines shared by all captures, forces the debug level of the kqt.macro category on
    // or off, and then installs its own handler. Two captures alive at once would share one list,
    // and the newer one would wipe the older one's lines.
    explicit TraceCapture(bool tracesOn = true)
    {
        s_lines.clear();
        // setFilterRules replaces the whole rule set; the destructor puts back an empty one.
        QLoggingCategory::setFilterRules(QLatin1String(tracesOn ? "kqt.macro.debug=true" : "kqt.macro.debug=false"));
        // The previous handler is kept only so that the destructor can reinstall it. It is not
        // called for the messages this handler drops.
        m_previous = qInstallMessageHandler(&TraceCapture::handler);
    }
    // Restores the previous handler and clears the rules, so later tests do not run with kqt.macro
    // debug output forced on or off.
    ~TraceCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const { return s_lines; }

private:
    // Keeps only debug messages of the "kqt.macro" category. Every other message is swallowed
    // while a capture lives.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg && qstrcmp(context.category, "kqt.macro") == 0)
            s_lines << text;
    }
    // Static because a QtMessageHandler is a plain function with no object to write into.
    static QStringList s_lines;
    // Handler that was active before this capture; reinstalled on destruction.
    QtMessageHandler m_previous = nullptr;
};
QStringList TraceCapture::s_lines;

} // namespace

// Each slot builds one top-level fixture, usually owned by m_window. The queries reach that
// fixture through its path string, as a macro would.
class tst_WidgetDumps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Run by QtTest after every test function and every data row.
    void cleanup();

    void visibilityDump();
    void dialogStatus();
    void dialogRecordsFromWidget();
    void table();
    void tableRecordsCountAndOrder();
    void tabs();
    void tree();
    void propertyValue_data();
    void propertyValue();
    void nullPropertyName();
    void setComboBox();
    void pathFindsNothing_data();
    void pathFindsNothing();
    void valuesAndUnnamedWidgets();
    void eightBitText_data();
    void eightBitText();
    void dumpAllObjects();
    void visibilityOfAllObjects();

private:
    // Builds the dialog that visibilityDump, dialogStatus and dialogRecordsFromWidget all read.
    // Their expected texts depend on the exact order in which widgets are added here.
    QDialog *buildSettingsDialog();
    // Builds the two-by-three table that both table tests read.
    QTableWidget *buildPartsTable();
    // The current test's top-level fixture. Resetting it deletes the window together with every
    // child parented to it.
    std::unique_ptr<QWidget> m_window;
};

// Runs after every test and data row, so each one starts from an empty set of top-level windows
// and the default codec.
void tst_WidgetDumps::cleanup()
{
    // Deletes the fixture before the check below, which would otherwise always see it.
    m_window.reset();
    // Drops the Shift-JIS codec that a row of eightBitText may have set, so later paths and dumps
    // are converted as before.
    KQ8BitText::setCodec(nullptr);
    // Fixtures created on the stack are already destroyed when their function returns. A window
    // left behind with the same name and class could shift the [1] ordinals that the expected
    // paths spell out.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a fixture window outlived its test");
}

// A shown dialog with every kind of widget the dumps distinguish.
QDialog *tst_WidgetDumps::buildSettingsDialog()
{
    // Parentless, so it is a top-level window; every widget below is its child and dies with it.
    auto *dialog = new QDialog;
    // Hands ownership to m_window at once, so the dialog is deleted even if a later step fails.
    m_window.reset(dialog);
    dialog->setObjectName(QStringLiteral("settingsDialog"));
    dialog->setWindowTitle(QStringLiteral("Settings"));
    // The layout fixes the order of the children, and the dumps list children in that same order.
    auto *layout = new QVBoxLayout(dialog);
    // Names the widget, lays it out and returns it, so callers can chain setEnabled or cast it. An
    // empty name leaves the widget unnamed, and the dumps then list it by its path.
    auto add = [&](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        layout->addWidget(widget);
        return widget;
    };
    // Disabled, so its dump line ends in "disabled" and its status reads "Enabled Status: false".
    add(new QPushButton(QStringLiteral("OK"), dialog), "okButton")->setEnabled(false);
    add(new QPushButton(QStringLiteral("Cancel"), dialog), "cancelButton");
    // Unnamed, so the dumps show "[1]settingsDialog:QDialog/[1]:QPushButton" where a name would
    // go.
    add(new QPushButton(QStringLiteral("Unnamed"), dialog), "");
    // The visibility dump lists the label with no text ("(descriptionField)"), while the status
    // dump gives its text as "Label".
    add(new QLabel(QStringLiteral("Explains the settings"), dialog), "descriptionField");

    // The group box gets no line of its own; only its checked box appears, one level deeper at
    // (2).
    auto *options = static_cast<QGroupBox *>(add(new QGroupBox(QStringLiteral("Options"), dialog), "optionsGroup"));
    auto *fast = new QCheckBox(QStringLiteral("Fast"), options);
    fast->setObjectName(QStringLiteral("fastCheck"));
    fast->setChecked(true);
    (new QVBoxLayout(options))->addWidget(fast);

    // Hidden explicitly before the dialog is shown, so it stays hidden. Neither the group nor
    // innerButton appears in any dump.
    auto *hidden = static_cast<QGroupBox *>(add(new QGroupBox(QStringLiteral("Hidden"), dialog), "hiddenGroup"));
    auto *inner = new QPushButton(QStringLiteral("Inner"), hidden);
    inner->setObjectName(QStringLiteral("innerButton"));
    hidden->hide();

    // Named edit, listed by its content "abc".
    add(new QLineEdit(QStringLiteral("abc"), dialog), "nameEdit");
    // Unnamed edit, listed by "[1]settingsDialog:QDialog/[1]:QLineEdit".
    add(new QLineEdit(QStringLiteral("xyz"), dialog), "");

    // Index 1 makes "inch" its visible text, and in the status it becomes "mm, *selected* inch".
    auto *units = static_cast<QComboBox *>(add(new QComboBox(dialog), "unitsCombo"));
    units->addItems({ QStringLiteral("mm"), QStringLiteral("inch") });
    units->setCurrentIndex(1);

    // Absent from the visibility dump but present in the status, which marks each item's check
    // state.
    auto *layers = static_cast<QListWidget *>(add(new QListWidget(dialog), "layerList"));
    // Qt::Checked and Qt::PartiallyChecked are both non-negative, so -1 cannot collide with a real
    // state.
    const struct
    {
        const char *text;
        // Sentinel for an item that gets no check state at all.
        int state; // -1: cannot be checked
    } layerItems[] = { { "Top", Qt::Checked }, { "Inner", Qt::PartiallyChecked }, { "Bottom", -1 } };
    // Adds Top, Inner and Bottom in that order, matching the order of the status line.
    for (const auto &entry : layerItems) {
        // Passing the list as parent appends the item to it.
        auto *item = new QListWidgetItem(QLatin1String(entry.text), layers);
        // With its user-checkable flag removed, "Bottom" is listed bare, while Top and Inner carry
        // "*checked*" and "*partially checked*".
        if (entry.state >= 0)
            item->setCheckState(Qt::CheckState(entry.state));
        else // list items are user-checkable by default
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }

    // The tab widget itself is not listed; each tab is listed at (2) and the current one is
    // marked.
    auto *tabs = static_cast<QTabWidget *>(add(new QTabWidget(dialog), "pageTabs"));
    // addTab takes over the parentless page widget.
    tabs->addTab(new QWidget, QStringLiteral("General"));
    tabs->addTab(new QWidget, QStringLiteral("Advanced"));
    // Makes "Advanced" the tab marked "<=== current focus".
    tabs->setCurrentIndex(1);

    // The visibility dump writes this class in its own form: the name first, then the class name.
    add(new KQTextBrowser(dialog), "helpBrowser")->setEnabled(false);

    // A child dialog that is never shown. It is still listed as "DIALOG (innerDialog)", since
    // child dialogs are always listed.
    auto *innerDialog = new QDialog(dialog);
    innerDialog->setObjectName(QStringLiteral("innerDialog"));

    // The dumps skip what is not visible, so the dialog must be shown before any query.
    dialog->show();
    // A dialog that is never exposed only produces a warning here; the comparisons that follow
    // then report the difference.
    if (!QTest::qWaitForWindowExposed(dialog))
        qWarning("the settings dialog was not exposed");
    // Still owned by m_window; callers must not delete it.
    return dialog;
}

// The same dialog gives the same text through the 8-bit controller and through the QString entry
// point.
void tst_WidgetDumps::visibilityDump()
{
    QDialog *dialog = buildSettingsDialog();
    // Hidden group box and its button and widgets without a text or value
    // are left out; unnamed widgets are listed by their path, a combo box by
    // its current text; tabs and child dialogs are always listed.
    const QByteArray expected = "|-(0) DIALOG (QDialog) Title (Settings)\n"
                                "|--(1) OK (okButton) disabled\n"
                                "|--(1) Cancel (cancelButton) \n"
                                "|--(1) Unnamed ([1]settingsDialog:QDialog/[1]:QPushButton) \n"
                                "|--(1) (descriptionField) \n"
                                "|---(2) Fast (fastCheck) \n"
                                "|--(1) abc (nameEdit) \n"
                                "|--(1) xyz ([1]settingsDialog:QDialog/[1]:QLineEdit) \n"
                                "|--(1) inch (unitsCombo) \n"
                                "|---(2) General (Tab)\n"
                                "|---(2) Advanced (Tab) <=== current focus\n"
                                "|--(1) helpBrowser (KQTextBrowser) disableda\n"
                                "|--(1) DIALOG (innerDialog)\n";
    // Compares the controller's 8-bit answer byte for byte.
    QCOMPARE(textQuery(&macroplayControl::getDlg, pathOf(dialog)), expected);
    // The expected text is pure ASCII, so decoding it as Latin-1 gives the exact QString that
    // dumpDlg must return.
    QCOMPARE(KeltaQtMacro::dumpDlg(pathOf(dialog).constData()), QString::fromLatin1(expected));

    // Only dialogs are dumped.
    QCOMPARE(
        textQuery(&macroplayControl::getDlg, pathOf(dialog->findChild<QPushButton *>("cancelButton"))), QByteArray());
}

// Blocks are separated by "-----------". Line edits, buttons and check boxes each get a different
// set of lines.
void tst_WidgetDumps::dialogStatus()
{
    // In this dump the check box gets "Check Status", the label does not, and the tab widget,
    // hidden group and child dialog are left out.
    QDialog *dialog = buildSettingsDialog();
    // The lines "Label" and "Value" come after the classic ones; unnamed
    // widgets that show something come by their path.
    const QByteArray expected = "\n=======\nDialog:\n=======\n\n"
                                "Text: okButton\nCheck Status: false\nEnabled Status: false\nLabel: OK\n-----------\n"
                                "Text: cancelButton\nCheck Status: false\nEnabled Status: true\nLabel: Cancel\n"
                                "-----------\n"
                                "Path: [1]settingsDialog:QDialog/[1]:QPushButton\nCheck Status: false\n"
                                "Enabled Status: true\nLabel: Unnamed\n-----------\n"
                                "Text: descriptionField\nEnabled Status: true\nLabel: Explains the settings\n"
                                "-----------\n"
                                "Text: fastCheck\nCheck Status: true\nEnabled Status: true\nLabel: Fast\n-----------\n"
                                "Text: nameEdit\nEnabled Status: true\nTextBox Contents: abc\n-----------\n"
                                "Path: [1]settingsDialog:QDialog/[1]:QLineEdit\nEnabled Status: true\n"
                                "TextBox Contents: xyz\n-----------\n"
                                "Text: unitsCombo\nEnabled Status: true\nEditable Status: false\n"
                                "ComboBox Text: mm, *selected* inch\n-----------\n"
                                "Text: layerList\nEnabled Status: true\n"
                                "ListWidget Contents: *checked* Top, *partially checked* Inner, Bottom\n-----------\n"
                                "Text: helpBrowser\nEnabled Status: false\n-----------\n";
    // The whole answer is compared, which pins both the order of the blocks and their count.
    QCOMPARE(textQuery(&macroplayControl::getDlgStatus, pathOf(dialog)), expected);
}

// Reads the records behind the status dump by passing a widget directly rather than a path.
void tst_WidgetDumps::dialogRecordsFromWidget()
{
    QDialog *dialog = buildSettingsDialog();
    // A list of string hashes, one per widget. The keys stand for the status lines: "text" for
    // Text, "content" for TextBox Contents, and so on.
    KeltaQtMacro::PropertyRecords records;
    // The probe makes the protected helper callable.
    InspectionProbe::getDialogProperties(dialog, &records);

    // Records come in pre-order, one per visible widget, named or not.
    auto recordOf = [&](const QString &text) {
        // Plain search, with no assumption about position.
        for (const auto &record : records) {
            if (record.value(QStringLiteral("text")) == text)
                return record;
        }
        // An empty hash lets the last check below test for absence with isEmpty().
        return QHash<QString, QString>();
    };
    // Unnamed widgets have no "text", so they are left out of this list; the list only fixes the
    // order of the named ones.
    QStringList named;
    // Walks the records in the order they were produced.
    for (const auto &record : records) {
        if (!record.value(QStringLiteral("text")).isEmpty())
            named << record.value(QStringLiteral("text"));
    }
    // Pre-order: fastCheck sits inside optionsGroup and comes between descriptionField and
    // nameEdit.
    QCOMPARE(named,
        QStringList({ "okButton", "cancelButton", "descriptionField", "fastCheck", "nameEdit", "unitsCombo",
            "layerList", "helpBrowser" }));
    // The combo box's record has exactly these four keys; QHash comparison ignores order but not
    // extra keys.
    QCOMPARE(recordOf(QStringLiteral("unitsCombo")),
        (QHash<QString, QString> { { "text", "unitsCombo" }, { "enabled", "true" },
            { "comboBox", "mm, *selected* inch" }, { "editable", "false" } }));
    // A line edit gets "content" and no check or editable key.
    QCOMPARE(recordOf(QStringLiteral("nameEdit")),
        (QHash<QString, QString> { { "text", "nameEdit" }, { "enabled", "true" }, { "content", "abc" } }));

    // The unnamed line edit still has a record, with its content but no text.
    bool sawUnnamedEdit = false;
    // An unnamed record lacks the "text" key entirely rather than holding an empty value.
    for (const auto &record : records)
        sawUnnamedEdit |= record.value(QStringLiteral("content")) == QLatin1String("xyz")
            && !record.contains(QStringLiteral("text"));
    // Fails if no record matched both conditions.
    QVERIFY(sawUnnamedEdit);
    // Nothing inside the hidden group box.
    QVERIFY(recordOf(QStringLiteral("innerButton")).isEmpty());
}

// Two rows of three cells: plain, checkable, combo box, read-only, missing and coloured.
QTableWidget *tst_WidgetDumps::buildPartsTable()
{
    // Parentless and owned by m_window. Rows and columns are counted from zero here, but the dump
    // counts rows from 1.
    auto *table = new QTableWidget(2, 3);
    m_window.reset(table);
    // The name gives the table a path that pathOf can return.
    table->setObjectName(QStringLiteral("partsTable"));
    // Header labels become the "column" values of the dump.
    table->setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Unit") });

    // The tooltip produces the "Tooltip: resistor" line; no other cell has one.
    auto *name = new QTableWidgetItem(QStringLiteral("R1"));
    name->setToolTip(QStringLiteral("resistor"));
    table->setItem(0, 0, name);

    // The item is given a text, and it will also carry a check state.
    auto *value = new QTableWidgetItem(QStringLiteral("10"));
    // Without ItemIsEditable the dump reads "Editable: false"; with ItemIsUserCheckable a check
    // state is written.
    value->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // Gives "Check Status: checked".
    value->setCheckState(Qt::Checked);
    table->setItem(0, 1, value);

    // A cell widget: the table takes it over, and its record shows "ComboBox: Ohm, *selected*
    // kOhm" in place of a text.
    auto *unit = new QComboBox;
    unit->addItems({ QStringLiteral("Ohm"), QStringLiteral("kOhm") });
    unit->setCurrentIndex(1);
    // Editable, so its record reads "Editable: true" whatever the cell's flags are.
    unit->setEditable(true);
    table->setCellWidget(0, 2, unit);

    // Read-only cell, built from the same kind of item as the others.
    auto *readOnly = new QTableWidgetItem(QStringLiteral("C1"));
    // Neither editable nor user-checkable, so row 2 Name has no "Check Status" line.
    readOnly->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(1, 0, readOnly);

    // (1, 1) has no item.

    auto *coloured = new QTableWidgetItem(QStringLiteral("pF"));
    // Only selectable, not enabled, so the dump reads "Enabled: false" and "Editable: false".
    coloured->setFlags(Qt::ItemIsSelectable);
    // Red background, written as "#ff0000"; cells with no brush set show "#000000".
    coloured->setBackground(QColor(Qt::red));
    // Blue text, written as "#0000ff".
    coloured->setForeground(QColor(Qt::blue));
    // Placed in the last cell, row 2 Unit.
    table->setItem(1, 2, coloured);

    // Shown without waiting for exposure; the table queries do not check visibility.
    table->show();
    return table;
}

// Every cell gets a block, including (1, 1), which has no item and reads "Editable: true" and
// "Check Status: unchecked".
void tst_WidgetDumps::table()
{
    // The same fixture as tableRecordsCountAndOrder.
    QTableWidget *table = buildPartsTable();
    // Qt gives every default item, and a cell without one, a user-checkable flag.
    const QByteArray expected = "\n=======\nTable:\n=======\n\n"
                                "row: 1\ncolumn: Name\nText: R1\nTooltip: resistor\nEditable: true\nEnabled: true\n"
                                "Check Status: unchecked\nText Colour: #000000\nBack Colour: #000000\n-----------\n"
                                "row: 1\ncolumn: Value\nText: 10\nEditable: false\nEnabled: true\n"
                                "Check Status: checked\nText Colour: #000000\nBack Colour: #000000\n-----------\n"
                                "row: 1\ncolumn: Unit\nComboBox: Ohm, *selected* kOhm\nEditable: true\nEnabled: true\n"
                                "Check Status: unchecked\nText Colour: #000000\nBack Colour: #000000\n-----------\n"
                                "row: 2\ncolumn: Name\nText: C1\nEditable: false\nEnabled: true\n"
                                "Text Colour: #000000\nBack Colour: #000000\n-----------\n"
                                "row: 2\ncolumn: Value\nEditable: true\nEnabled: true\n"
                                "Check Status: unchecked\nText Colour: #000000\nBack Colour: #000000\n-----------\n"
                                "row: 2\ncolumn: Unit\nText: pF\nEditable: false\nEnabled: false\n"
                                "Text Colour: #0000ff\nBack Colour: #ff0000\n-----------\n";
    // The row is counted from 1 and the column is named by its header.
    QCOMPARE(textQuery(&macroplayControl::getTable, pathOf(table)), expected);
}

// Six cells give six records, in row-major order, including the empty cell.
void tst_WidgetDumps::tableRecordsCountAndOrder()
{
    // Builds the table again for this test.
    QTableWidget *table = buildPartsTable();
    // Looks the table up by path, just as the controller does.
    const KeltaQtMacro::PropertyRecords records = KeltaQtMacro::dumpTable(pathOf(table).constData());
    // Two rows times three columns.
    QCOMPARE(records.size(), 6);
    // Each entry has the form "row/column", for example "1/Name".
    QStringList cells;
    // The records are read in the order they were produced.
    for (const auto &record : records)
        cells << record.value(QStringLiteral("row")) + QLatin1Char('/') + record.value(QStringLiteral("column"));
    // Row-major: all of row 1 comes before any of row 2.
    QCOMPARE(cells, QStringList({ "1/Name", "1/Value", "1/Unit", "2/Name", "2/Value", "2/Unit" }));

    // A combo box cell speaks for its own state.
    qobject_cast<QComboBox *>(table->cellWidget(0, 2))->setEnabled(false);
    // A fresh list, so index 2 is again row 1 Unit.
    KeltaQtMacro::PropertyRecords again;
    // Reads the records again after the combo box has been disabled.
    InspectionProbe::getTableProperties(table, &again);
    // The combo box was disabled above, and its record follows it.
    QCOMPARE(again.at(2).value(QStringLiteral("enabled")), QStringLiteral("false"));
    // Editable still comes from the combo box itself, not from the cell.
    QCOMPARE(again.at(2).value(QStringLiteral("editable")), QStringLiteral("true"));
}

// A tooltip line appears only for the one tab that has one.
void tst_WidgetDumps::tabs()
{
    // Parentless, so the tab widget is a top-level window owned by m_window.
    auto *tabs = new QTabWidget;
    m_window.reset(tabs);
    tabs->setObjectName(QStringLiteral("pageTabs"));
    tabs->addTab(new QWidget, QStringLiteral("General"));
    // Gives the first tab its "Tooltip" line.
    tabs->setTabToolTip(0, QStringLiteral("Common settings"));
    tabs->addTab(new QWidget, QStringLiteral("Advanced"));
    // Disabled tab, written as "Enabled: false".
    tabs->setTabEnabled(1, false);
    tabs->addTab(new QWidget, QStringLiteral("Expert"));
    tabs->show();

    // Written even when there is nothing to list.
    const QByteArray heading = "\n=======\nTab Bar\n=======\n\n";
    // One block per tab, in tab order.
    QCOMPARE(textQuery(&macroplayControl::getTabs, pathOf(tabs)),
        heading
            + "Text: General\nEnabled: true\nTooltip: Common settings\n-----------\n"
              "Text: Advanced\nEnabled: false\n-----------\n"
              "Text: Expert\nEnabled: true\n-----------\n");

    // A tab bar alone, inside the tab widget or on its own, gives only the heading.
    QCOMPARE(textQuery(&macroplayControl::getTabs, pathOf(tabs->tabBar())), heading);
    // A parentless tab bar with one tab still gives only the heading. It is destroyed when the
    // function returns, before cleanup checks for leftover windows.
    QTabBar bare;
    bare.setObjectName(QStringLiteral("bareBar"));
    bare.addTab(QStringLiteral("One"));
    bare.show();
    QCOMPARE(textQuery(&macroplayControl::getTabs, pathOf(&bare)), heading);
}

// Checks how rows, cells and depth appear in the tree dump.
void tst_WidgetDumps::tree()
{
    // Owned by m_window, like the other fixtures.
    auto *tree = new QTreeWidget;
    m_window.reset(tree);
    tree->setObjectName(QStringLiteral("netTree"));
    // The header labels follow "HEADER" in the first line.
    tree->setHeaderLabels({ QStringLiteral("Net"), QStringLiteral("Pins") });
    // A top-level row with two children.
    auto *ground = new QTreeWidgetItem(tree, { QStringLiteral("GND"), QStringLiteral("3") });
    new QTreeWidgetItem(ground, { QStringLiteral("C1"), QStringLiteral("1") });
    auto *c2 = new QTreeWidgetItem(ground, { QStringLiteral("C2"), QStringLiteral("2") });
    // An empty second cell still gives a line, "|----(3) " with a trailing space.
    new QTreeWidgetItem(c2, { QStringLiteral("C2.1"), QString() });
    new QTreeWidgetItem(tree, { QStringLiteral("VCC"), QStringLiteral("1") });
    // Shown before the tree is queried.
    tree->show();

    // Every subtree once, after the first cell of its row, as the view shows it.
    const QByteArray expected = "|-(0) TREE (QTreeWidget) HEADER Net Pins\n"
                                "|--(1) GND\n"
                                "|---(2) C1\n"
                                "|---(2) 1\n"
                                "|---(2) C2\n"
                                "|----(3) C2.1\n"
                                "|----(3) \n"
                                "|---(2) 2\n"
                                "|--(1) 3\n"
                                "|--(1) VCC\n"
                                "|--(1) 1\n";
    // Each row writes its first cell at its own depth, then its children's rows, then its other
    // cells at its own depth. So GND, then C1 and 1, C2, C2.1 and its empty cell, C2's 2, and only
    // then GND's 3.
    QCOMPARE(textQuery(&macroplayControl::getTree, pathOf(tree)), expected);

    // Stack-allocated, so it is gone before cleanup.
    QTableWidget notATree(1, 1);
    notATree.setObjectName(QStringLiteral("notATree"));
    // Anything other than a tree gives an empty answer.
    QCOMPARE(textQuery(&macroplayControl::getTree, pathOf(&notATree)), QByteArray());
}

// The answer has the form "name: value\n"; a property that cannot be found keeps the name with a
// warning in place of the value.
void tst_WidgetDumps::propertyValue_data()
{
    // Name of the property to ask for.
    QTest::addColumn<QByteArray>("name");
    // Full expected answer, including the trailing newline.
    QTest::addColumn<QByteArray>("expected");
    // The button is disabled in the test, so "enabled" reads false.
    QTest::newRow("disabled") << QByteArray("enabled") << QByteArray("enabled: false\n");
    QTest::newRow("text") << QByteArray("text") << QByteArray("text: OK\n");
    // The fixed width set in the test makes the width property 120.
    QTest::newRow("number") << QByteArray("width") << QByteArray("width: 120\n");
    QTest::newRow("missing property") << QByteArray("colour")
                                      << QByteArray("colour: WARNING: Unable to find the property\n");
    // hostTag is set with setProperty in the test, so it exists only as a dynamic property.
    QTest::newRow("dynamic properties are not looked at")
        << QByteArray("hostTag") << QByteArray("hostTag: WARNING: Unable to find the property\n");
}

// One button, queried once per data row.
void tst_WidgetDumps::propertyValue()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    // Parentless, so it is a top-level window owned by m_window.
    auto *button = new QPushButton(QStringLiteral("OK"));
    m_window.reset(button);
    button->setObjectName(QStringLiteral("okButton"));
    // Dynamic property; the lookup does not find it.
    button->setProperty("hostTag", 7);
    button->setEnabled(false);
    // Makes the width 120 without the button being shown.
    button->setFixedWidth(120);
    // Both arguments are const char *, matching getPropertyValue.
    QCOMPARE(query(&macroplayControl::getPropertyValue, pathOf(button).constData(), name.constData()), expected);
}

// A null name gives the same warning at all three levels, and the controller adds its "name: "
// prefix with an empty name.
void tst_WidgetDumps::nullPropertyName()
{
    // Stack-allocated, so it is destroyed before cleanup runs.
    QLabel label(QStringLiteral("x"));
    label.setObjectName(QStringLiteral("label"));
    // Typed so that query deduces const char * for this argument; a bare nullptr would deduce
    // std::nullptr_t and fail to match the member pointer.
    const char *noName = nullptr;
    // Widget-level helper, reached through the probe.
    QCOMPARE(InspectionProbe::getValue(&label, noName), QStringLiteral("WARNING: No property name has been passed"));
    // Path-level entry point.
    QCOMPARE(KeltaQtMacro::getPropertyValue(pathOf(&label).constData(), noName),
        QStringLiteral("WARNING: No property name has been passed"));
    // Controller level, where the empty name still gets its ": " prefix.
    QCOMPARE(query(&macroplayControl::getPropertyValue, pathOf(&label).constData(), noName),
        QByteArray(": WARNING: No property name has been passed\n"));
}

// Only a visible combo box is set. A hidden one and a widget of another class are refused, and
// their state is left unchanged.
void tst_WidgetDumps::setComboBox()
{
    // The host window owns all three children.
    auto *window = new QWidget;
    m_window.reset(window);
    window->setObjectName(QStringLiteral("comboHost"));
    // Three items, so valid indexes run from 0 to 2.
    auto *shown = new QComboBox(window);
    shown->setObjectName(QStringLiteral("shown"));
    shown->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // Hidden explicitly before the window is shown, so it stays hidden.
    auto *hidden = new QComboBox(window);
    hidden->setObjectName(QStringLiteral("hidden"));
    // Its first item is current, and must still be current after the refused call.
    hidden->addItems({ QStringLiteral("a"), QStringLiteral("b") });
    hidden->hide();
    // Not a combo box at all.
    auto *edit = new QLineEdit(window);
    edit->setObjectName(QStringLiteral("edit"));
    // Shown so that the first combo box counts as visible.
    window->show();

    // The answer is the text "true" or "false".
    QCOMPARE(query(&macroplayControl::setComboBox, pathOf(shown).constData(), 2), QByteArray("true"));
    // The index was applied.
    QCOMPARE(shown->currentIndex(), 2);
    // Out of range is Qt's business: the selection is cleared.
    QCOMPARE(query(&macroplayControl::setComboBox, pathOf(shown).constData(), 7), QByteArray("true"));
    // -1 means no current item.
    QCOMPARE(shown->currentIndex(), -1);

    // Refused because the combo box is hidden.
    QCOMPARE(query(&macroplayControl::setComboBox, pathOf(hidden).constData(), 1), QByteArray("false"));
    // Unchanged: still the first item.
    QCOMPARE(hidden->currentIndex(), 0);
    // Refused because the widget is a line edit, not a combo box.
    QCOMPARE(query(&macroplayControl::setComboBox, pathOf(edit).constData(), 1), QByteArray("false"));
}

// Three paths that resolve to nothing: an unknown window, an unknown child of a known window, and
// an empty path.
void tst_WidgetDumps::pathFindsNothing_data()
{
    // The path as bytes, passed unchanged to every query.
    QTest::addColumn<QByteArray>("path");
    // No window has this name.
    QTest::newRow("unknown window") << QByteArray("[1]noSuchWindow:QDialog");
    // The host window exists, but it has no such child.
    QTest::newRow("unknown child") << QByteArray("[1]host:QWidget/[1]noSuchChild:QTableWidget");
    // A null QByteArray, whose constData() is an empty string.
    QTest::newRow("empty path") << QByteArray();
}

// Each query keeps its usual empty form and writes exactly one warning line to stderr.
void tst_WidgetDumps::pathFindsNothing()
{
    QFETCH(QByteArray, path);
    // The window exists so that the unknown-child row fails only on its last step.
    auto *host = new QWidget;
    m_window.reset(host);
    host->setObjectName(QStringLiteral("host"));
    host->show();

    // Points into `path`, which outlives every use below.
    const char *p = path.constData();
    // Collects stderr while it lives; everything the queries print is compared below.
    StderrCapture stderrCapture;
    // getDlg and getTree answer with nothing.
    QCOMPARE(textQuery(&macroplayControl::getDlg, path), QByteArray());
    // The status dump still writes its heading.
    QCOMPARE(textQuery(&macroplayControl::getDlgStatus, path), QByteArray("\n=======\nDialog:\n=======\n\n"));
    QCOMPARE(textQuery(&macroplayControl::getTable, path), QByteArray("\n=======\nTable:\n=======\n\n"));
    QCOMPARE(textQuery(&macroplayControl::getTabs, path), QByteArray("\n=======\nTab Bar\n=======\n\n"));
    QCOMPARE(textQuery(&macroplayControl::getTree, path), QByteArray());
    // The property query keeps the name and leaves the value empty.
    QCOMPARE(query(&macroplayControl::getPropertyValue, p, "enabled"), QByteArray("enabled: \n"));
    // setComboBox reports failure.
    QCOMPARE(query(&macroplayControl::setComboBox, p, 0), QByteArray("false"));
    // The old answers stay; one warning line per query says that the path found nothing.
    QByteArray warnings;
    // In call order, one line per query, with the path quoted as given; for the empty path the
    // quotes are empty.
    for (const char *name :
        { "getDlg", "getDlgStatus", "getTable", "getTabs", "getTree", "getPropertyValue", "setComboBox" })
        warnings += "QT MACRO: WARNING " + QByteArray(name) + " finds nothing at '" + path + "' Line 0 File \n";
    // The whole stderr text must match, so no other line may appear.
    QCOMPARE(stderrCapture.text(), warnings);

    // A null path is no path either.
    const char *none = nullptr;
    // Empty QString for a null path.
    QCOMPARE(KeltaQtMacro::dumpDlg(none), QString());
    // No records for a null path.
    QVERIFY(KeltaQtMacro::dumpTable(none).isEmpty());
}

// Values that no text property shows, unnamed widgets by their path, and a
// message box's texts and buttons.
void tst_WidgetDumps::valuesAndUnnamedWidgets()
{
    // Each widget here shows a value rather than a text property, or has no name.
    auto *dialog = new QDialog;
    m_window.reset(dialog);
    dialog->setObjectName(QStringLiteral("boardDialog"));
    dialog->setWindowTitle(QStringLiteral("Board"));
    auto *layout = new QVBoxLayout(dialog);
    // No index is set, so the first item "mm" is current.
    auto *units = new QComboBox(dialog);
    units->setObjectName(QStringLiteral("units"));
    units->addItems({ QStringLiteral("mm"), QStringLiteral("inch") });
    // Disabled with value 6, so the dump reads "6 (layers) disabled" and the status "Value: 6".
    auto *layers = new QSpinBox(dialog);
    layers->setObjectName(QStringLiteral("layers"));
    layers->setValue(6);
    layers->setEnabled(false);
    // Unnamed slider, listed by path with its value 40.
    auto *zoom = new QSlider(Qt::Horizontal, dialog);
    zoom->setValue(40);
    // Listed by its plain text.
    auto *notes = new QTextEdit(dialog);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setPlainText(QStringLiteral("keep out"));
    // Unnamed label, listed by its text and its path.
    auto *hint = new QLabel(QStringLiteral("Name:"), dialog);
    // Unnamed button, listed by its text and its path.
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    // Each element is cast to QWidget * so the braced list has one type and deduces an
    // initializer_list.
    for (QWidget *widget :
        { static_cast<QWidget *>(units), static_cast<QWidget *>(layers), static_cast<QWidget *>(zoom),
            static_cast<QWidget *>(notes), static_cast<QWidget *>(hint), static_cast<QWidget *>(ok) })
        layout->addWidget(widget);
    // Shown so the children are visible to the dump.
    dialog->show();

    // Only containment is checked, so neither the order nor the other lines are pinned.
    const QByteArray dump = textQuery(&macroplayControl::getDlg, pathOf(dialog));
    for (const QByteArray &line : { QByteArray("|--(1) mm (units) \n"), QByteArray("|--(1) 6 (layers) disabled\n"),
             QByteArray("|--(1) 40 ([1]boardDialog:QDialog/[1]:QSlider) \n"), QByteArray("|--(1) keep out (notes) \n"),
             QByteArray("|--(1) Name: ([1]boardDialog:QDialog/[1]:QLabel) \n"),
             QByteArray("|--(1) OK ([1]boardDialog:QDialog/[1]:QPushButton) \n") })
        QVERIFY2(dump.contains(line), dump.constData());

    // Whole status blocks for the spin box, the unnamed slider and the unnamed button.
    const QByteArray status = textQuery(&macroplayControl::getDlgStatus, pathOf(dialog));
    for (const QByteArray &block : { QByteArray("Text: layers\nEnabled Status: false\nValue: 6\n-----------\n"),
             QByteArray("Path: [1]boardDialog:QDialog/[1]:QSlider\nEnabled Status: true\nValue: 40\n-----------\n"),
             QByteArray("Path: [1]boardDialog:QDialog/[1]:QPushButton\nCheck Status: false\nEnabled Status: true\n"
                        "Label: OK\n-----------\n") })
        QVERIFY2(status.contains(block), status.constData());

    // Parented to the dialog, so its own path and its buttons' paths run through boardDialog.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Clear Notes"), QStringLiteral("Clear all notes?"),
        QMessageBox::Yes | QMessageBox::No, dialog);
    // The informative text gets a dump line of its own.
    box.setInformativeText(QStringLiteral("They are gone for good."));
    // Shown so its contents appear in the dump.
    box.show();
    // Taken while the box is shown, so its texts and buttons are included.
    const QByteArray question = textQuery(&macroplayControl::getDlg, pathOf(&box));
    // A main window is dumped like a dialog, with its menus' actions.
    QMainWindow shell;
    // The name gives the paths of its menu actions their first step.
    shell.setObjectName(QStringLiteral("shell"));
    shell.setWindowTitle(QStringLiteral("Shell"));
    // The mnemonic stays in the dump line but is dropped from the status "Label".
    shell.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    // Shown so the main window appears in the dump.
    shell.show();
    // Taken while the main window is shown.
    const QByteArray shellDump = textQuery(&macroplayControl::getDlg, pathOf(&shell));
    // Its heading has the same form as a dialog's.
    QVERIFY2(shellDump.startsWith("|-(0) DIALOG (QMainWindow) Title (Shell)\n"), shellDump.constData());
    // The action is listed by its text as set, "&Quit", followed by its path.
    QVERIFY2(shellDump.contains(") &Quit ([1]shell:QMainWindow/"), shellDump.constData());
    // The status gives the label without the ampersand.
    QVERIFY2(
        textQuery(&macroplayControl::getDlgStatus, pathOf(&shell)).contains("Label: Quit\n"), shellDump.constData());

    // Buttons show their text as it is set, with the mnemonic ("&Yes").
    for (const char *text : { ") Clear all notes? (", ") They are gone for good. (", "Yes ([1]boardDialog:QDialog/",
             "No ([1]boardDialog:QDialog/" })
        QVERIFY2(question.contains(text), question.constData());
}

// An empty codec leaves the default conversion, which gives Latin-1 bytes here. Each expected
// array is the exact output under its row's codec.
void tst_WidgetDumps::eightBitText_data()
{
    // Codec name; an empty value means no codec is set.
    QTest::addColumn<QByteArray>("codec");
    // Window title, which becomes the "Title" of the dump's first line.
    QTest::addColumn<QString>("title");
    // Text of the one button, listed on the second line.
    QTest::addColumn<QString>("buttonText");
    // The full dump, in the bytes of that codec.
    QTest::addColumn<QByteArray>("expected");
    // "\xdf" is closed off with a string break; otherwise the hex escape would also take the
    // following "e".
    QTest::newRow("Latin-1") << QByteArray() << QStringLiteral("R\u00e9glages") << QStringLiteral("Schlie\u00dfen")
                             << QByteArray("|-(0) DIALOG (QDialog) Title (R\xe9glages)\n"
                                           "|--(1) Schlie\xdf"
                                           "en (closeButton) \n");
    // A codec name that QTextCodec::codecForName looks up.
    QTest::newRow("Japanese") << QByteArray("Shift-JIS") << QStringLiteral("\u8a2d\u5b9a")
                              << QStringLiteral("\u9589\u3058\u308b")
                              << QByteArray("|-(0) DIALOG (QDialog) Title (\x90\xdd\x92\xe8)\n"
                                            "|--(1) \x95\xc2\x82\xb6\x82\xe9 (closeButton) \n");
}

// Dump text and property values are both converted to 8-bit with the codec set for the row.
void tst_WidgetDumps::eightBitText()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, title);
    QFETCH(QString, buttonText);
    QFETCH(QByteArray, expected);
    // Rows without a codec keep the state that cleanup left.
    if (!codec.isEmpty()) {
        // Returns null when the codec is not available, which fails the row below.
        QTextCodec *textCodec = QTextCodec::codecForName(codec);
        // Stops the row if the codec could not be found.
        QVERIFY(textCodec);
        // Affects every conversion until cleanup clears it, including pathOf.
        KQ8BitText::setCodec(textCodec);
    }
    // The fixture is built after the codec is chosen.
    auto *dialog = new QDialog;
    m_window.reset(dialog);
    dialog->setObjectName(QStringLiteral("localDialog"));
    dialog->setWindowTitle(title);
    auto *button = new QPushButton(buttonText, dialog);
    button->setObjectName(QStringLiteral("closeButton"));
    // Shown so the dialog and its button appear in the dump.
    dialog->show();

    // Both the title and the button text must come out in the row's bytes.
    QCOMPARE(textQuery(&macroplayControl::getDlg, pathOf(dialog)), expected);
    // Property values are converted the same way.
    QCOMPARE(query(&macroplayControl::getPropertyValue, pathOf(button).constData(), "text"),
        QByteArray("text: ") + KQ8BitText::fromUnicode(buttonText) + '\n');
}

// The dump goes only to the kqt.macro debug channel; with that level off, nothing is written.
void tst_WidgetDumps::dumpAllObjects()
{
    // The only top-level window left, since cleanup has checked that none survive.
    auto *root = new QWidget;
    m_window.reset(root);
    root->setObjectName(QStringLiteral("dumpRoot"));
    (new QPushButton(root))->setObjectName(QStringLiteral("a"));
    // A nested child, so the dump shows one level of depth.
    auto *panel = new QWidget(root);
    panel->setObjectName(QStringLiteral("panel"));
    (new QLabel(panel))->setObjectName(QStringLiteral("b"));

    // The lines are copied out before the capture ends.
    QStringList lines;
    {
        // Scoped, so the handler and the rules are restored before the second capture.
        TraceCapture capture;
        // Written through the captured channel.
        KeltaQtMacro::dumpAllObjects();
        lines = capture.lines();
    }
    // Checked first, so mid() below has both heading lines to compare.
    QVERIFY(lines.size() >= 2);
    // Two heading lines, then one line per object.
    QCOMPARE(lines.mid(0, 2), QStringList({ "DUMP OF ALL QT OBJECTS", "----------------------" }));
    // Direct children of the top-level window are at depth (0); panel's label is at (1).
    const QStringList expected = { "TOP LEVEL - NAME = dumpRoot CLASS = QWidget", "|--(0) NAME a CLASS QPushButton",
        "|--(0) NAME panel CLASS QWidget", "|----(1) NAME b CLASS QLabel" };
    // Everything after the two heading lines.
    QCOMPARE(lines.mid(2), expected);

    // With the traces off nothing is written.
    TraceCapture quiet(false);
    // Called again with the debug level off.
    KeltaQtMacro::dumpAllObjects();
    // Nothing reaches the handler.
    QCOMPARE(quiet.lines(), QStringList());
}

// Only widgets in the container are listed, and the dump goes to a file or, failing that, to the
// trace channel.
void tst_WidgetDumps::visibilityOfAllObjects()
{
    // A container without a native host window, as on a platform that has none.
    auto *container = new QWinWidget(0);
    // Owned by m_window and deleted in cleanup.
    m_window.reset(container);
    container->setObjectName(QStringLiteral("hostContainer"));
    // The one widget the dump is expected to list.
    auto *apply = new QPushButton(QStringLiteral("Apply"), container);
    apply->setObjectName(QStringLiteral("applyButton"));
    // Shown so its button counts as visible.
    container->show();
    // Plain top-level windows are not part of this dump.
    QWidget plain;
    // A plain top-level window; its button must stay out of the dump.
    plain.setObjectName(QStringLiteral("plain"));
    auto *other = new QPushButton(QStringLiteral("Other"), &plain);
    other->setObjectName(QStringLiteral("otherButton"));
    // Shown, so only its kind of window keeps it out of the dump, not visibility.
    plain.show();

    // Listed at depth (0) as a direct child of the container.
    const QByteArray expected = "DUMP OF VISIBLE QT OBJECTS\n"
                                "--------------------------\n"
                                "|-(0) Apply (applyButton) \n";
    // Removes the directory and its files when it goes out of scope.
    QTemporaryDir dir;
    // Stops the test if the directory could not be made.
    QVERIFY(dir.isValid());
    // The file the dump must write.
    const QString fileName = dir.filePath(QStringLiteral("visible.txt"));
    {
        // Closed at the end of this block, before the dump opens the file.
        QFile stale(fileName);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // Longer than the dump, so any leftover bytes would show in the comparison below.
        stale.write("an older, longer dump that must not survive\n");
    }
    // The file name is passed as 8-bit bytes, like a path.
    KeltaQtMacro::dumpVisibilityOfAllObjects(KQ8BitText::fromUnicode(fileName).constData());
    QFile file(fileName);
    // Reads back what the dump wrote.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Equal only if the file was truncated before writing.
    QCOMPARE(file.readAll(), expected);

    // No file, or one that cannot be created: the trace channel gets it.
    const QStringList expectedLines = QString::fromLatin1(expected).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A null target, then a file in a subdirectory that does not exist.
    for (const QByteArray &target : { QByteArray(), KQ8BitText::fromUnicode(dir.filePath("missing/visible.txt")) }) {
        // A fresh capture for each target, so the lines of one pass do not mix with the next.
        TraceCapture capture;
        // The null QByteArray is passed on as a real null pointer.
        KeltaQtMacro::dumpVisibilityOfAllObjects(target.isNull() ? nullptr : target.constData());
        // Each target falls back to the trace channel with the same lines.
        QCOMPARE(capture.lines(), expectedLines);
    }
    // The failed target did not create the missing directory.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

KQT_TEST_MAIN(tst_WidgetDumps)

#include "tst_widgetdumps.moc"
