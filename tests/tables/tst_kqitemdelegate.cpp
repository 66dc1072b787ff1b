// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqitemdelegate.h"
#include "tables/kqtablecombobox.h"
#include "tables/kqtablewidgetplus.h"

#include "kqtestmain.h"
#include "tabletesthelpers.h"

#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace TableTest;

// Each test gets a fresh window holding a KQTableWidgetPlus filled with the 3 x 3 grid a to i, and
// uses the delegate that the table hands out. The tests declare editors for rows, columns or
// single cells on that delegate, then open the editor on a cell and check its type, start entry,
// geometry and what it writes.
class tst_KQItemDelegate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void declarations_data();
    void declarations();
    void comboStartEntry_data();
    void comboStartEntry();
    void editorCoversTheCell();
    void pickingAnEntryPropagates();
    void spinBoxValuePropagates();
    void closingWithoutPickingIsSilent_data();
    void closingWithoutPickingIsSilent();
    void hierarchyModePicks_data();
    void hierarchyModePicks();
    void dummyButtonOpensANormalPopup();
    void comboBoxIgnoresOneHideRequest();

private:
    QWidget *openEditor(int row, int column);
    static QString describe(QWidget *editor);
    void pick(KQTableComboBox *combo, const QString &text);
    QModelIndex index(int row, int column) const { return m_table->model()->index(row, column); }

    QWidget *m_window = nullptr;
    KQTableWidgetPlus *m_table = nullptr;
    KQItemDelegate *m_delegate = nullptr;
};

void tst_KQItemDelegate::init()
{
    // The window is rebuilt for every test, so declarations on the delegate and the hierarchy
    // setting never carry from one test into the next.
    m_window = new QWidget;
    m_window->resize(600, 400);
    m_table = new KQTableWidgetPlus(m_window);
    m_table->resize(600, 400);
    // Every cell gets an item with editable flags, so editItem() can open an editor on any of the
    // nine cells.
    fill(m_table, { "a|b|c", "d|e|f", "g|h|i" });
    // The delegate is taken from the table rather than created here, so declarations made on it
    // apply to the editors that this table opens.
    m_delegate = m_table->itemKQDelegate();
    m_window->show();
    // Popup visibility and editor geometry are only meaningful once the window is on screen, so
    // the test waits for it to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Key clicks sent to the table or to a popup depend on the table having focus.
    m_table->setFocus();
}

void tst_KQItemDelegate::cleanup()
{
    // Deleting the window also deletes the table, because the table is its child; each test starts
    // from init() again.
    delete m_window;
    m_window = nullptr;
}

// Opens the editor through the table's own editItem(), so the delegate chooses the editor, and
// then returns whatever widget the view holds at that index, or null when no editor was opened.
QWidget *tst_KQItemDelegate::openEditor(int row, int column)
{
    m_table->editItem(m_table->item(row, column));
    return m_table->indexWidget(index(row, column));
}

// "KQTableComboBox c1,c2 current=c2", "QSpinBox 12", "QLineEdit e".
QString tst_KQItemDelegate::describe(QWidget *editor)
{
    // A missing editor still yields a string, so a data row can expect "none" instead of crashing
    // on a null pointer.
    if (!editor)
        return QStringLiteral("none");
    if (auto *combo = qobject_cast<KQTableComboBox *>(editor)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The current text is empty when the combo box has no current entry, so "current=" with
        // nothing after it means index -1.
        return QStringLiteral("KQTableComboBox %1 current=%2").arg(items.join(QLatin1Char(',')), combo->currentText());
    }
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        return QStringLiteral("QSpinBox %1").arg(spin->value());
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        return QStringLiteral("QDoubleSpinBox %1").arg(spin->value());
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return QStringLiteral("QLineEdit ") + line->text();
    // Any other editor is reported by its class name alone, which still makes the comparison fail
    // visibly.
    return QString::fromLatin1(editor->metaObject()->className());
}

// The user's pick in the open popup, by keyboard.
void tst_KQItemDelegate::pick(KQTableComboBox *combo, const QString &text)
{
    // The popup may become visible only after the editor has opened, so pick() waits for the list
    // before touching it.
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const int target = combo->findText(text);
    // Fails the test when the requested entry is not one of the combo box's items.
    QVERIFY(target >= 0);
    list->setCurrentIndex(list->model()->index(target, 0));
    // Return on the list's current row activates that row as a user's pick would; a plain
    // setCurrentIndex() on the combo box would not.
    QTest::keyClick(list, Qt::Key_Return);
}

void tst_KQItemDelegate::declarations_data()
{
    // Each step reads "op where type items": where is a row, a column or "row,column"; type is the
    // editor type number; items are comma separated.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("editor");

    // The cell shows "e", which is not among c1 and c2, so the combo box opens with no current
    // entry.
    QTest::newRow("cell entry beats row entry")
        << QStringList { "row 1 0 r1,r2", "cell 1,1 0 c1,c2" } << "KQTableComboBox c1,c2 current=";
    // Here the cell's own text "e" is one of the row's items, so it becomes the current entry.
    QTest::newRow("row entry beats column entry")
        << QStringList { "column 1 2 5", "row 1 0 r1,e" } << "KQTableComboBox r1,e current=e";
    // Type 2 opens a spin box whose start value is the first item, 5.
    QTest::newRow("column entry alone") << QStringList { "column 1 2 5" } << "QSpinBox 5";
    QTest::newRow("a second row entry replaces the first") << QStringList { "row 1 0 a", "row 1 2 7" } << "QSpinBox 7";
    QTest::newRow("removed row entry: standard editor") << QStringList { "row 1 0 a", "remove-row 1" } << "QLineEdit e";
    QTest::newRow("removed cell entry uncovers the row entry")
        << QStringList { "row 1 2 3", "cell 1,1 0 a", "remove-cell 1,1" } << "QSpinBox 3";
    QTest::newRow("removed column entry") << QStringList { "column 1 2 3", "remove-column 1" } << "QLineEdit e";
    // The trailing space leaves an empty fourth part, which SkipEmptyParts turns into an empty
    // item list.
    QTest::newRow("empty item list: standard editor") << QStringList { "row 1 0 " } << "QLineEdit e";
    QTest::newRow("another type: standard editor") << QStringList { "row 1 5 a" } << "QLineEdit e";
    QTest::newRow("type 1 starts at the first item") << QStringList { "row 1 1 2.5,9" } << "QDoubleSpinBox 2.5";
    // The cell shows "e", yet the spin box starts at the first item, 12.
    QTest::newRow("type 2 starts at 12 whatever the cell shows") << QStringList { "row 1 2 12,4" } << "QSpinBox 12";
    QTest::newRow("type 2 start beyond the default range") << QStringList { "row 1 2 150" } << "QSpinBox 150";
    QTest::newRow("type 1 start below zero") << QStringList { "row 1 1 -3.25" } << "QDoubleSpinBox -3.25";
    // "abc" does not parse as a number, and the spin box is expected to start at 0.
    QTest::newRow("start that is not a number") << QStringList { "row 1 2 abc" } << "QSpinBox 0";
    QTest::newRow("set functions are the add functions")
        << QStringList { "set-column 1 0 x", "set-row 1 0 y", "set-cell 1,1 2 8" } << "QSpinBox 8";
}

void tst_KQItemDelegate::declarations()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, editor);

    // Steps run in order, so later declarations and removals act on the earlier ones before the
    // editor is opened.
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const QStringList where = parts[1].split(QLatin1Char(','));
        // value() returns an empty string for a missing part, which toInt() turns into type 0.
        const int type = parts.value(2).toInt();
        const QStringList items = parts.value(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QString op = parts[0];
        if (op == "row")
            m_delegate->addRowToHaveItemRowList(where[0].toInt(), items, type);
        else if (op == "column")
            m_delegate->addColumnToHaveItemColumnList(where[0].toInt(), items, type);
        else if (op == "cell")
            m_delegate->addRowColumnToHaveItemRowColumnList(where[0].toInt(), where[1].toInt(), items, type);
        else if (op == "set-row")
            m_delegate->setRowItems(where[0].toInt(), items, type);
        else if (op == "set-column")
            m_delegate->setColumnItems(where[0].toInt(), items, type);
        else if (op == "set-cell")
            m_delegate->setRowColumnItems(where[0].toInt(), where[1].toInt(), items, type);
        else if (op == "remove-row")
            m_delegate->removeRowFromHaveItemRowList(where[0].toInt());
        else if (op == "remove-column")
            m_delegate->removeColumnFromHaveItemColumnList(where[0].toInt());
        else if (op == "remove-cell")
            m_delegate->removeRowColumnFromHaveItemRowColumnList(where[0].toInt(), where[1].toInt());
        else
            QFAIL(qPrintable(step));
    }
    // Every case is judged by the editor that opens on (1,1), whose cell shows "e".
    QCOMPARE(describe(openEditor(1, 1)), editor);
}

void tst_KQItemDelegate::comboStartEntry_data()
{
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("hierarchy");
    QTest::addColumn<QString>("current");

    QTest::newRow("cell text among the items") << "Beta" << false << false << "Beta";
    QTest::newRow("cell text not among them") << "Gamma" << false << false << "";
    QTest::newRow("comparison is case-sensitive") << "beta" << false << false << "";
    QTest::newRow("hierarchy mode: a cell with an icon counts as empty") << "Beta" << true << true << "";
    QTest::newRow("hierarchy mode: a plain cell keeps its text") << "Beta" << false << true << "Beta";
    QTest::newRow("icons mean nothing outside hierarchy mode") << "Beta" << true << false << "Beta";
}

// Column 1 is declared as a combo box of Alpha and Beta. Whether the cell's text becomes the
// current entry depends on the text, on an icon and on hierarchy mode.
void tst_KQItemDelegate::comboStartEntry()
{
    QFETCH(QString, cellText);
    QFETCH(bool, icon);
    QFETCH(bool, hierarchy);
    QFETCH(QString, current);

    m_table->item(1, 1)->setText(cellText);
    if (icon) {
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        m_table->item(1, 1)->setIcon(QIcon(pixmap));
    }
    m_delegate->setDelegateItemForHierarchyValue(hierarchy);
    m_delegate->addColumnToHaveItemColumnList(1, { "Alpha", "Beta" }, KQItemDelegate::ComboBoxEditor);
    auto *combo = qobject_cast<KQTableComboBox *>(openEditor(1, 1));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), current);
    // Every case with a current entry expects Beta, the second item, so the expected index is 1;
    // no current entry means -1.
    QCOMPARE(combo->currentIndex(), current.isEmpty() ? -1 : 1);
}

void tst_KQItemDelegate::editorCoversTheCell()
{
    // Emitting itemEntered for (1,2) makes the table show its dummy button over that cell.
    Q_EMIT m_table->itemEntered(m_table->item(1, 2));
    QPushButton *dummy = m_table->findChild<QPushButton *>(QStringLiteral("dummyButton"));
    QVERIFY(dummy->isVisible());
    m_delegate->addRowToHaveItemRowList(1, { "x", "y" }, KQItemDelegate::ComboBoxEditor);
    auto *combo = qobject_cast<KQTableComboBox *>(openEditor(1, 2));
    QVERIFY(combo);
    // The combo box fills the cell exactly: its position and size are the cell's viewport
    // position, column width and row height.
    QCOMPARE(combo->geometry(),
        QRect(m_table->columnViewportPosition(2), m_table->rowViewportPosition(1), m_table->columnWidth(2),
            m_table->rowHeight(1)));
    // Opening the editor hides the dummy button.
    QVERIFY(!dummy->isVisible());
    // The popup opens without any further input.
    QTRY_VERIFY(combo->view()->isVisible());
    // Closing the combo box before the next editor opens leaves at most one editor open at a time.
    Q_EMIT m_delegate->closeEditor(combo);

    m_delegate->addRowToHaveItemRowList(2, { "4" }, KQItemDelegate::SpinBoxEditor);
    QWidget *spin = openEditor(2, 0);
    QVERIFY(qobject_cast<QSpinBox *>(spin));
    // A spin box, unlike the combo box, is expected to be shown in place at once.
    QVERIFY(spin->isVisible());
    QCOMPARE(spin->geometry(),
        QRect(m_table->columnViewportPosition(0), m_table->rowViewportPosition(2), m_table->columnWidth(0),
            m_table->rowHeight(2)));
}

// The editor opens on (1,1) while (0,1), (1,1), (2,1) are selected; (2,1) is
// not editable.
void tst_KQItemDelegate::pickingAnEntryPropagates()
{
    // These flags differ from the plain editable set by the drag flag; the checks below expect
    // that difference alone to keep the pick away from (2,1).
    m_table->item(2, 1)->setFlags(editable | Qt::ItemIsDragEnabled);
    // Column 1, rows 0 to 2, is selected, with (1,1) as the current cell.
    select(m_table, 1, 1, "0,1,2,1");
    m_delegate->addColumnToHaveItemColumnList(1, { "A", "B", "C" }, KQItemDelegate::ComboBoxEditor);
    QSignalSpy picked(m_delegate, &KQItemDelegate::delegateCellChanged);
    QStringList changes;
    connect(m_table, &QTableWidget::cellChanged, this,
        [&](int r, int c) { changes << QStringLiteral("%1,%2").arg(r).arg(c); });
    auto *combo = qobject_cast<KQTableComboBox *>(openEditor(1, 1));
    QVERIFY(combo);
    pick(combo, QStringLiteral("B"));
    // B reaches the edited cell and the selected (0,1); (2,1) keeps "h".
    QCOMPARE(grid(m_table), QStringLiteral("a|B|c/d|B|f/g|h|i"));
    QCOMPARE(picked.size(), 1);
    // The delegate's signal carries the edited cell's row, its column and the picked text.
    QCOMPARE(picked.first(), (QVariantList { 1, 1, QStringLiteral("B") }));
    // The table announces the cell it propagated to, and does not announce the cell it skipped.
    QVERIFY(changes.contains(QStringLiteral("0,1")));
    QVERIFY(!changes.contains(QStringLiteral("2,1")));
}

void tst_KQItemDelegate::spinBoxValuePropagates()
{
    // (0,0) and (1,0) are selected; column 0 opens a spin box that starts at 12.
    select(m_table, 0, 0, "0,0,1,0");
    m_delegate->addColumnToHaveItemColumnList(0, { "12" }, KQItemDelegate::SpinBoxEditor);
    QSignalSpy picked(m_delegate, &KQItemDelegate::delegateCellChanged);
    auto *spin = qobject_cast<QSpinBox *>(openEditor(0, 0));
    QVERIFY(spin);
    // One step up gives 13, which is written at once to both selected cells without a commit.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(grid(m_table), QStringLiteral("13|b|c/13|e|f/g|h|i"));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first(), (QVariantList { 0, 0, QStringLiteral("13") }));

    // Writing the other cell made it current, which closed the editor.
    QTRY_VERIFY(!m_table->indexWidget(index(0, 0)));

    // Closing an editor writes its clean text.
    select(m_table, 0, 0, "0,0,0,0");
    spin = qobject_cast<QSpinBox *>(openEditor(0, 0));
    QVERIFY(spin);
    // With the suffix the spin box shows "20 mm", but the cell receives the bare number "20".
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setValue(20);
    Q_EMIT m_delegate->commitData(spin);
    QCOMPARE(m_table->item(0, 0)->text(), QStringLiteral("20"));
}

void tst_KQItemDelegate::closingWithoutPickingIsSilent_data()
{
    QTest::addColumn<bool>("hierarchy");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("written");

    QTest::newRow("the combo box's text is written") << false << false << "y";
    QTest::newRow("hierarchy mode: a cell with an icon keeps its text") << true << true << "e";
    QTest::newRow("hierarchy mode: a plain cell takes the text") << true << false << "y";
}

// A commit without a user's pick writes the cell while the table emits neither cellChanged nor
// itemChanged. In hierarchy mode a cell with an icon keeps its text.
void tst_KQItemDelegate::closingWithoutPickingIsSilent()
{
    QFETCH(bool, hierarchy);
    QFETCH(bool, icon);
    QFETCH(QString, written);

    if (icon) {
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::blue);
        m_table->item(1, 1)->setIcon(QIcon(pixmap));
    }
    m_delegate->setDelegateItemForHierarchyValue(hierarchy);
    m_delegate->addRowColumnToHaveItemRowColumnList(1, 1, { "x", "y" }, KQItemDelegate::ComboBoxEditor);
    auto *combo = qobject_cast<KQTableComboBox *>(openEditor(1, 1));
    QVERIFY(combo);
    combo->setCurrentIndex(1); // not a user's pick: no activation
    QSignalSpy changed(m_table, &QTableWidget::cellChanged);
    QSignalSpy itemChanged(m_table, &QTableWidget::itemChanged);
    Q_EMIT m_delegate->commitData(combo);
    QCOMPARE(m_table->item(1, 1)->text(), written);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(itemChanged.size(), 0);
    // The writing must not leave the model's signals blocked once it is done.
    QVERIFY(!m_table->model()->signalsBlocked());
}

void tst_KQItemDelegate::hierarchyModePicks_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an empty entry clears the selected cells") << ""
                                                              << "a||c/d||f/g|h|i";
    QTest::newRow("a value goes to the cells selected when editing began") << "v"
                                                                           << "a|v|c/d|v|f/g|h|i";
}

void tst_KQItemDelegate::hierarchyModePicks()
{
    QFETCH(QString, entry);
    QFETCH(QString, expected);

    // Hierarchy mode is on, and the empty string is a real entry, so picking it clears cells.
    m_delegate->setDelegateItemForHierarchyValue(true);
    m_delegate->addColumnToHaveItemColumnList(1, { "", "v" }, KQItemDelegate::ComboBoxEditor);
    // (0,1) and (1,1) are selected when the editor opens.
    select(m_table, 1, 1, "0,1,1,1");
    QSignalSpy picked(m_delegate, &KQItemDelegate::delegateCellChanged);
    auto *combo = qobject_cast<KQTableComboBox *>(openEditor(1, 1));
    QVERIFY(combo);
    // The selection changes while the popup is open; the captured one counts.
    select(m_table, 1, 1, "1,1,2,1");
    pick(combo, entry);
    QCOMPARE(grid(m_table), expected);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first(), (QVariantList { 1, 1, entry }));
}

// A host opens the editor from the dummy button's double click; the popup
// then closes on the first request, and the value reaches the cells that were
// selected before the click.
void tst_KQItemDelegate::dummyButtonOpensANormalPopup()
{
    m_delegate->addColumnToHaveItemColumnList(2, { "p", "q" }, KQItemDelegate::ComboBoxEditor);
    // This connection stands in for a host that opens editors on double click.
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
        [this](int r, int c) { m_table->editItem(m_table->item(r, c)); });
    select(m_table, 0, 2, "0,2,1,2");
    Q_EMIT m_table->itemEntered(m_table->item(1, 2));
    QPushButton *dummy = m_table->findChild<QPushButton *>(QStringLiteral("dummyButton"));
    QVERIFY(dummy->isVisible());
    // One click on the dummy button is expected to leave an open combo box editor at (1,2).
    QTest::mouseClick(dummy, Qt::LeftButton);
    auto *combo = qobject_cast<KQTableComboBox *>(m_table->indexWidget(index(1, 2)));
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    pick(combo, QStringLiteral("q"));
    // "q" reaches (0,2) and (1,2), the cells selected before the click.
    QCOMPARE(grid(m_table), QStringLiteral("a|b|q/d|e|q/g|h|i"));
    QTRY_VERIFY(!combo->view()->isVisible());
}

void tst_KQItemDelegate::comboBoxIgnoresOneHideRequest()
{
    KQTableComboBox combo(m_window);
    combo.addItems({ "a", "b" });
    combo.show();
    // showPopup(false) makes the combo box ignore the next hidePopup(); only the second request
    // closes the popup.
    combo.showPopup(false);
    QTRY_VERIFY(combo.view()->isVisible());
    combo.hidePopup();
    QVERIFY(combo.view()->isVisible());
    combo.hidePopup();
    QTRY_VERIFY(!combo.view()->isVisible());

    KQTableComboBox honest(m_window);
    honest.addItems({ "a", "b" });
    honest.show();
    // With showPopup(true) the first hidePopup() closes the popup as usual.
    honest.showPopup(true);
    QTRY_VERIFY(honest.view()->isVisible());
    honest.hidePopup();
    QTRY_VERIFY(!honest.view()->isVisible());
}

KQT_TEST_MAIN(tst_KQItemDelegate)
#include "tst_kqitemdelegate.moc"
