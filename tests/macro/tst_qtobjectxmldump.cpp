// SPDX-License-Identifier: BSD-3-Clause
#include "app/kq8bittext.h"
#include "kqtestmain.h"
#include "macro/keltaqtmacro.h"
#include "macro/qtobjectxmldump.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Builds an icon from one size×size pixmap of a single colour. With size 5 the swatch tests expect
// an Icon element giving its width, height and colour. Sizes 4 and 6 give no Icon element.
QIcon filledIcon(int size, const QColor &colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

// Each test builds a window, hands it to m_window and dumps it through dump(). It then checks the
// XML, either byte for byte or by looking for fragments that pin down the elements and their
// indentation, and so their nesting.
class tst_QtObjectXmlDump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dialogDepths_data();
    void dialogDepths();
    void noteOncePerDump();
    void table();
    void hiddenHeaders();
    void swatchIcons_data();
    void swatchIcons();
    void cannotWrite_data();
    void cannotWrite();
    void byPath();
    void standardWidgets_data();
    void standardWidgets();
    void messageBox();

private:
    QDialog *buildExportDialog();
    QTableWidget *buildNetTable();
    QByteArray dump(QObject *object, qtDumpType_t type);

    // Recreated for every test in init(), so each test writes its dump.xml into a directory of its
    // own.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the top-level window a test builds; reset() deletes any earlier window. Every child is
    // parented to it, so deleting it frees the whole tree.
    std::unique_ptr<QWidget> m_window;
};

void tst_QtObjectXmlDump::init()
{
    // A fresh directory per test keeps a file written by one test from being read by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_QtObjectXmlDump::cleanup()
{
    // The window goes first, so the check below counts only top-level widgets that were never
    // handed to m_window. The stack button in cannotWrite is gone by then.
    m_window.reset();
    m_dir.reset();
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a fixture window outlived its test");
}

// Writes the dump to dump.xml in the test directory and returns the file's bytes. On either
// failure it returns a marker text instead, so the caller's comparison fails and prints what went
// wrong. Each call overwrites the same file.
QByteArray tst_QtObjectXmlDump::dump(QObject *object, qtDumpType_t type)
{
    const QString fileName = m_dir->filePath(QStringLiteral("dump.xml"));
    if (!dumpQtObject(object, fileName, type))
        return "dumpQtObject failed";
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot read the dump";
    return file.readAll();
}

// Check box, two push buttons, two unsupported widgets (one with a child) and a layout.
QDialog *tst_QtObjectXmlDump::buildExportDialog()
{
    // Owned by m_window at once; every widget below is parented to the dialog or to its panel.
    auto *dialog = new QDialog;
    m_window.reset(dialog);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setWindowTitle(QStringLiteral("Export"));
    auto *layout = new QVBoxLayout(dialog);
    auto *check = new QCheckBox(QStringLiteral("Export nets"), dialog);
    check->setObjectName(QStringLiteral("exportCheck"));
    // Shows up as <Checked>True</Checked> in the expected XML.
    check->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    // A disabled button is written with <Enabled>False</Enabled>, while the others are True.
    ok->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *hint = new QLabel(QStringLiteral("Choose"), dialog);
    hint->setObjectName(QStringLiteral("hint"));
    // QFrame has no writer, so it is dumped as an UnsupportedObject. Its child still appears in a
    // recursive dump.
    auto *panel = new QFrame(dialog);
    panel->setObjectName(QStringLiteral("panel"));
    // Parented to the panel, not the dialog, so it shows up only at recursive depth, nested one
    // level deeper inside the panel's element.
    auto *apply = new QPushButton(QStringLiteral("Apply"), panel);
    apply->setObjectName(QStringLiteral("applyButton"));
    (new QHBoxLayout(panel))->addWidget(apply);
    for (QWidget *widget : { static_cast<QWidget *>(check), static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel),
             static_cast<QWidget *>(hint), static_cast<QWidget *>(panel) })
        layout->addWidget(widget);
    // The dialog is shown first and only the cancel button hidden afterwards. So cancel alone
    // reports <Hidden>True</Hidden>.
    dialog->show();
    cancel->hide();
    return dialog;
}

void tst_QtObjectXmlDump::dialogDepths_data()
{
    // The dialog's own element, left open. Each row below appends its children and then closes it
    // with tail. A Path joins "[1]name:Class" segments with "/", from the top-level object down.
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?>
<Object>
  <Class>QDialog</Class>
  <Path>[1]exportDialog:QDialog</Path>
  <Title>Export</Title>
  <Enabled>True</Enabled>
  <Hidden>False</Hidden>
)";
    // The dialog's direct children in creation order, each indented one level. The explanatory
    // INFORMATION note is attached to the first unsupported object, here the panel.
    const QByteArray widgets = R"(  <Object>
    <Class>QCheckBox</Class>
    <Path>[1]exportDialog:QDialog/[1]exportCheck:QCheckBox</Path>
    <Text>Export nets</Text>
    <Checked>True</Checked>
    <Enabled>True</Enabled>
    <Hidden>False</Hidden>
  </Object>
  <Object>
    <Class>QPushButton</Class>
    <Path>[1]exportDialog:QDialog/[1]okButton:QPushButton</Path>
    <Text>OK</Text>
    <Enabled>False</Enabled>
    <Hidden>False</Hidden>
  </Object>
  <Object>
    <Class>QPushButton</Class>
    <Path>[1]exportDialog:QDialog/[1]cancelButton:QPushButton</Path>
    <Text>Cancel</Text>
    <Enabled>True</Enabled>
    <Hidden>True</Hidden>
  </Object>
  <Object>
    <Class>QLabel</Class>
    <Path>[1]exportDialog:QDialog/[1]hint:QLabel</Path>
    <Text>Choose</Text>
    <Enabled>True</Enabled>
    <Hidden>False</Hidden>
  </Object>
  <UnsupportedObject>
    <Class>QFrame</Class>
    <Path>[1]exportDialog:QDialog/[1]panel:QFrame</Path>
    <INFORMATION>
      <LINE>  To add support for this unsupported Qt object, and others in this  </LINE>
      <LINE>  file, add a writer to src/macro/qtobjectxmldump_widgets.cpp  </LINE>
    </INFORMATION>
)";
    // Indented two levels, since the button sits inside the panel's UnsupportedObject element.
    const QByteArray panelChildren = R"(    <Object>
      <Class>QPushButton</Class>
      <Path>[1]exportDialog:QDialog/[1]panel:QFrame/[1]applyButton:QPushButton</Path>
      <Text>Apply</Text>
      <Enabled>True</Enabled>
      <Hidden>False</Hidden>
    </Object>
)";
    // Closes the panel element after whatever children the depth allows.
    const QByteArray panelEnd = "  </UnsupportedObject>\n";
    const QByteArray tail = "</Object>\n";

    // The type is stored as an int and cast back to qtDumpType_t in the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    // Object-only depth writes the dialog's own fields and no children, so head is followed
    // directly by tail.
    QTest::newRow("object only") << int(DUMP_TYPE_OBJECT_ONLY) << head + tail;
    // The layouts are written as "object only", which gives nothing.
    QTest::newRow("immediates") << int(DUMP_TYPE_OBJ_PLUS_IMMEDIATES) << head + widgets + panelEnd + tail;
    // Recursive depth adds the button inside the panel, between the panel's note and its closing
    // tag.
    QTest::newRow("recursive") << int(DUMP_TYPE_RECURSIVE) << head + widgets + panelChildren + panelEnd + tail;
}

void tst_QtObjectXmlDump::dialogDepths()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QDialog *dialog = buildExportDialog();
    QCOMPARE(dump(dialog, qtDumpType_t(type)), expected);
}

void tst_QtObjectXmlDump::noteOncePerDump()
{
    // A plain QWidget with two QFrame children: all three lack a writer.
    auto *window = new QWidget;
    m_window.reset(window);
    window->setObjectName(QStringLiteral("plainWindow"));
    new QFrame(window);
    new QFrame(window);

    // Dumping twice checks that the note is written once in each dump, not once per process.
    for (int round = 0; round < 2; ++round) {
        const QByteArray xml = dump(window, DUMP_TYPE_RECURSIVE);
        // The window plus its two frames give three unsupported objects.
        QCOMPARE(xml.count("<UnsupportedObject>"), 3);
        QCOMPARE(xml.count("<INFORMATION>"), 1);
        // The note belongs to the first unsupported object, the window itself.
        QVERIFY(xml.indexOf("<INFORMATION>") < xml.indexOf("<Class>QFrame</Class>"));
    }
}

// Two rows, three columns: fonts, colours, selection, a missing item,
// swatch icons, a hidden row and a hidden column.
QTableWidget *tst_QtObjectXmlDump::buildNetTable()
{
    // Two rows, three columns, no parent; m_window owns it.
    auto *table = new QTableWidget(2, 3);
    m_window.reset(table);
    table->setObjectName(QStringLiteral("netTable"));
    // The line break in the second label is written as a backslash followed by n. The expected raw
    // string shows it as Width\n(mm) on one line.
    table->setHorizontalHeaderLabels(
        { QStringLiteral("Net"), QStringLiteral("Width\n(mm)"), QStringLiteral("Colour") });
    table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *net = new QTableWidgetItem(QStringLiteral("GND"));
    net->setToolTip(QStringLiteral("ground net"));
    QFont boldItalic;
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    net->setFont(boldItalic);
    // Leaving out Qt::ItemIsEditable gives <Editable>False</Editable>. Items with the default
    // flags report True.
    net->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(0, 0, net);

    auto *width = new QTableWidgetItem(QStringLiteral("0.2"));
    QFont underlined;
    underlined.setUnderline(true);
    width->setFont(underlined);
    table->setItem(0, 1, width);

    auto *swatch = new QTableWidgetItem;
    swatch->setIcon(filledIcon(5, Qt::red));
    // The value 3 stored under role 40 appears as <Level>3</Level> inside the icon's Inheritance
    // element.
    swatch->setData(40, 3);
    table->setItem(0, 2, swatch);

    // (1, 0) has no item.

    auto *coloured = new QTableWidgetItem(QStringLiteral("0.3"));
    // Explicit colours are written as #rrggbb: yellow is #ffff00, and 0x10, 0x20, 0x30 is #102030.
    // Items without them report #000000.
    coloured->setBackground(QColor(Qt::yellow));
    coloured->setForeground(QColor(0x10, 0x20, 0x30));
    table->setItem(1, 1, coloured);

    // Red with a single green pixel at (4,4), so not one colour: the expected XML has no Icon
    // element for cell (1,2).
    QImage spotted(5, 5, QImage::Format_RGB32);
    spotted.fill(Qt::red);
    spotted.setPixel(4, 4, qRgb(0, 255, 0));
    auto *spottedItem = new QTableWidgetItem;
    spottedItem->setIcon(QIcon(QPixmap::fromImage(spotted)));
    table->setItem(1, 2, spottedItem);

    // The hidden column marks column 1's cells Hidden True in both rows. The hidden row marks only
    // its RowData Hidden True, and its cells keep their column's state.
    table->setColumnHidden(1, true);
    table->setRowHidden(1, true);
    table->show();
    // Selected after showing; the expected XML reports Selected True only for this cell.
    net->setSelected(true);
    return table;
}

void tst_QtObjectXmlDump::table()
{
    QTableWidget *table = buildNetTable();
    // Bold plus italic gives FontItalic then FontBold, underline gives FontUnderline, and the
    // default font gives FontNormal. The missing item at (1,0) is written as <Item>NULL</Item>.
    // <RowHeader> holds the vertical header's default label, one more than the row index.
    const QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<Object>
  <Class>QTableWidget</Class>
  <Path>[1]netTable:QTableWidget</Path>
  <ColumnCount>3</ColumnCount>
  <RowCount>2</RowCount>
  <Hidden>False</Hidden>
  <SelectionBehavior>SelectRows</SelectionBehavior>
  <ColumnHeader>
    <HeaderLabel>
      <Column>0</Column>
      <Label>Net</Label>
    </HeaderLabel>
    <HeaderLabel>
      <Column>1</Column>
      <Label>Width\n(mm)</Label>
    </HeaderLabel>
    <HeaderLabel>
      <Column>2</Column>
      <Label>Colour</Label>
    </HeaderLabel>
  </ColumnHeader>
  <RowData>
    <Row>0</Row>
    <RowHeader>1</RowHeader>
    <Hidden>False</Hidden>
    <Data>
      <Column>0</Column>
      <Text>GND</Text>
      <Tooltip>ground net</Tooltip>
      <FontItalic/>
      <FontBold/>
      <BGcolor>#000000</BGcolor>
      <FGcolor>#000000</FGcolor>
      <Selected>True</Selected>
      <Editable>False</Editable>
      <Hidden>False</Hidden>
    </Data>
    <Data>
      <Column>1</Column>
      <Text>0.2</Text>
      <Tooltip></Tooltip>
      <FontUnderline/>
      <BGcolor>#000000</BGcolor>
      <FGcolor>#000000</FGcolor>
      <Selected>False</Selected>
      <Editable>True</Editable>
      <Hidden>True</Hidden>
    </Data>
    <Data>
      <Column>2</Column>
      <Text></Text>
      <Tooltip></Tooltip>
      <FontNormal/>
      <BGcolor>#000000</BGcolor>
      <FGcolor>#000000</FGcolor>
      <Selected>False</Selected>
      <Editable>True</Editable>
      <Hidden>False</Hidden>
      <Icon>
        <Inheritance>
          <Width>5</Width>
          <Height>5</Height>
          <Colour>#ff0000</Colour>
          <Level>3</Level>
        </Inheritance>
      </Icon>
    </Data>
  </RowData>
  <RowData>
    <Row>1</Row>
    <RowHeader>2</RowHeader>
    <Hidden>True</Hidden>
    <Data>
      <Column>0</Column>
      <Item>NULL</Item>
    </Data>
    <Data>
      <Column>1</Column>
      <Text>0.3</Text>
      <Tooltip></Tooltip>
      <FontNormal/>
      <BGcolor>#ffff00</BGcolor>
      <FGcolor>#102030</FGcolor>
      <Selected>False</Selected>
      <Editable>True</Editable>
      <Hidden>True</Hidden>
    </Data>
    <Data>
      <Column>2</Column>
      <Text></Text>
      <Tooltip></Tooltip>
      <FontNormal/>
      <BGcolor>#000000</BGcolor>
      <FGcolor>#000000</FGcolor>
      <Selected>False</Selected>
      <Editable>True</Editable>
      <Hidden>False</Hidden>
    </Data>
  </RowData>
</Object>
)";
    // The table's whole state fits in its own element at object-only depth.
    QCOMPARE(dump(table, DUMP_TYPE_OBJECT_ONLY), expected);
    // Children of a table never appear, whatever the depth.
    QCOMPARE(dump(table, DUMP_TYPE_RECURSIVE), expected);
}

void tst_QtObjectXmlDump::hiddenHeaders()
{
    // Hiding both headers drops the ColumnHeader block and every RowHeader line, but the row data
    // is still written.
    QTableWidget *table = buildNetTable();
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    const QByteArray xml = dump(table, DUMP_TYPE_OBJECT_ONLY);
    QVERIFY(xml.contains("<RowData>"));
    QVERIFY(!xml.contains("<ColumnHeader>"));
    QVERIFY(!xml.contains("<RowHeader>"));
}

void tst_QtObjectXmlDump::swatchIcons_data()
{
    // Each row gives the item's icon, an optional role-40 value and the expected Icon fragment.
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QByteArray>("expected"); // empty: no icon element

    // Opaque blue with one nearly transparent pixel at the centre, same RGB everywhere.
    QImage translucent(5, 5, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 0, 255, 255));
    translucent.setPixel(2, 2, qRgba(0, 0, 255, 10));

    // Indented for a Data element inside RowData. It has no Level element, because these rows set
    // no role-40 value.
    const QByteArray blue = "<Icon>\n"
                            "        <Inheritance>\n"
                            "          <Width>5</Width>\n"
                            "          <Height>5</Height>\n"
                            "          <Colour>#0000ff</Colour>\n"
                            "        </Inheritance>\n"
                            "      </Icon>";
    QTest::newRow("uniform 5x5") << filledIcon(5, Qt::blue) << QByteArray() << blue;
    // The translucent pixel keeps the same RGB, so the icon still counts as uniform blue.
    QTest::newRow("only the colour counts, not the alpha")
        << QIcon(QPixmap::fromImage(translucent)) << QByteArray() << blue;
    // Only a 5×5 swatch is reported; both 6×6 and 4×4 blue icons give no Icon element.
    QTest::newRow("6x6") << filledIcon(6, Qt::blue) << QByteArray() << QByteArray();
    QTest::newRow("4x4") << filledIcon(4, Qt::blue) << QByteArray() << QByteArray();
    // A role-40 value without an icon does not make an Icon element either.
    QTest::newRow("no icon") << QIcon() << QByteArray("7") << QByteArray();
}

void tst_QtObjectXmlDump::swatchIcons()
{
    QFETCH(QIcon, icon);
    QFETCH(QByteArray, level);
    QFETCH(QByteArray, expected);
    auto *table = new QTableWidget(1, 1);
    m_window.reset(table);
    table->setObjectName(QStringLiteral("swatches"));
    auto *item = new QTableWidgetItem;
    item->setIcon(icon);
    // A null level skips setData; the "no icon" row stores "7" as a string.
    if (!level.isNull())
        item->setData(40, QString::fromLatin1(level));
    table->setItem(0, 0, item);

    const QByteArray xml = dump(table, DUMP_TYPE_OBJECT_ONLY);
    // Confirms the item itself was written before looking for its icon.
    QVERIFY(xml.contains("<FontNormal/>"));
    // An empty expected fragment means the check is that no Icon element appears at all.
    if (expected.isEmpty())
        QVERIFY(!xml.contains("<Icon>"));
    else
        QVERIFY2(xml.contains(expected), xml.constData());
}

void tst_QtObjectXmlDump::cannotWrite_data()
{
    // Two targets that cannot be opened for writing: a file in a folder that does not exist, and
    // the temporary directory itself.
    QTest::addColumn<QString>("fileName");
    QTest::newRow("missing folder") << QStringLiteral("missing/dump.xml");
    QTest::newRow("a folder") << QStringLiteral(".");
}

void tst_QtObjectXmlDump::cannotWrite()
{
    QFETCH(QString, fileName);
    // A stack widget that is never shown; it is destroyed when the test returns, before cleanup()
    // counts top-level widgets.
    QPushButton button(QStringLiteral("OK"));
    button.setObjectName(QStringLiteral("okButton"));
    const QString target = m_dir->filePath(fileName);
    QVERIFY(!dumpQtObject(&button, target, DUMP_TYPE_RECURSIVE));
    // A failed dump does not create the missing folder.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("missing"))));

    // No object, no file: an existing file keeps its content.
    const QString kept = m_dir->filePath(QStringLiteral("kept.xml"));
    {
        // The file is closed at the end of this block, so its content is on disk before the dump
        // is tried.
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("previous snapshot");
    }
    // With a null object the call fails and leaves the existing file as it was.
    QVERIFY(!dumpQtObject(nullptr, kept, DUMP_TYPE_RECURSIVE));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous snapshot"));
}

void tst_QtObjectXmlDump::byPath()
{
    // The recursive dump of the dialog object is the reference that the path-based dump must match
    // byte for byte.
    QDialog *dialog = buildExportDialog();
    const QByteArray direct = dump(dialog, DUMP_TYPE_RECURSIVE);

    const QString fileName = m_dir->filePath(QStringLiteral("by-path.xml"));
    // dumpQtObjectPath takes the file name as 8-bit text, converted here with KQ8BitText.
    const QByteArray file8Bit = KQ8BitText::fromUnicode(fileName);
    // The path string names the dialog the same way its <Path> element does.
    QVERIFY(dumpQtObjectPath("[1]exportDialog:QDialog", file8Bit.constData(), DUMP_TYPE_RECURSIVE));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), direct);
    // Removed so the next check can tell whether a failed lookup creates the file.
    file.remove();

    // A path that matches no object fails and writes no file. A null path or a null file name also
    // fails.
    QVERIFY(!dumpQtObjectPath("[1]noSuchDialog:QDialog", file8Bit.constData(), DUMP_TYPE_RECURSIVE));
    QVERIFY(!QFile::exists(fileName));
    QVERIFY(!dumpQtObjectPath(nullptr, file8Bit.constData(), DUMP_TYPE_RECURSIVE));
    QVERIFY(!dumpQtObjectPath("[1]exportDialog:QDialog", nullptr, DUMP_TYPE_RECURSIVE));
}

// Each standard widget inside a main window, with the elements that show its value.
void tst_QtObjectXmlDump::standardWidgets_data()
{
    QTest::addColumn<QByteArray>("expected");

    // The é of the line edit's text is written as its two UTF-8 bytes, \xc3\xa9. The six-space
    // indent places the edit two levels below the window, inside the central widget.
    QTest::newRow("line edit") << QByteArray(
        "<Class>QLineEdit</Class>\n"
        "      <Path>[1]main:QMainWindow/[1]central:QWidget/[1]edit:QLineEdit</Path>\n"
        "      <Text>R\xc3\xa9sistance</Text>\n      <ReadOnly>False</ReadOnly>\n"
        "      <Enabled>True</Enabled>\n      <Hidden>False</Hidden>\n    </Object>");
    // A text edit keeps its line break as a real newline, unlike the table header label. It
    // reports ReadOnly True here.
    QTest::newRow("text edit") << QByteArray("<Text>two\nlines</Text>\n      <ReadOnly>True</ReadOnly>");
    // The combo box lists every item in order after its current text and index. It is disabled in
    // the fixture.
    QTest::newRow("combo box") << QByteArray(
        "<CurrentText>inch</CurrentText>\n      <CurrentIndex>1</CurrentIndex>\n"
        "      <Editable>False</Editable>\n      <Items>\n        <Item>mm</Item>\n"
        "        <Item>inch</Item>\n      </Items>\n      <Enabled>False</Enabled>");
    // The spin box Text includes the suffix, while Value holds the plain number.
    QTest::newRow("spin box") << QByteArray("<Text>6 layers</Text>\n      <Value>6</Value>\n");
    QTest::newRow("slider") << QByteArray(
        "<Value>150</Value>\n      <Minimum>10</Minimum>\n      <Maximum>400</Maximum>");
    // With no object name, the path segment is "[1]:QRadioButton", with nothing before the colon.
    QTest::newRow("unnamed radio button") << QByteArray(
        "<Class>QRadioButton</Class>\n"
        "      <Path>[1]main:QMainWindow/[1]central:QWidget/[1]:QRadioButton</Path>\n      <Text>Metric</Text>\n"
        "      <Checkable>True</Checkable>\n      <Checked>True</Checked>");
    // A tree item writes one Cell per column, and its child items are nested inside it with their
    // own Row numbering.
    QTest::newRow("multi-column tree") << QByteArray(
        "<ColumnCount>2</ColumnCount>\n      <ColumnHeader>\n"
        "        <HeaderLabel>\n          <Column>0</Column>\n          <Label>Net</Label>\n        </HeaderLabel>\n"
        "        <HeaderLabel>\n          <Column>1</Column>\n          <Label>Pins</Label>\n        </HeaderLabel>\n"
        "      </ColumnHeader>\n      <Item>\n        <Row>0</Row>\n        <Cell>\n          <Column>0</Column>\n"
        "          <Text>GND</Text>\n        </Cell>\n        <Cell>\n          <Column>1</Column>\n"
        "          <Text>12</Text>\n        </Cell>\n        <Item>\n          <Row>0</Row>\n          <Cell>\n"
        "            <Column>0</Column>\n            <Text>C1</Text>\n          </Cell>\n");
    QTest::newRow("main window") << QByteArray(
        "<Object>\n  <Class>QMainWindow</Class>\n  <Path>[1]main:QMainWindow</Path>\n"
        "  <Title>Editor</Title>\n  <Enabled>True</Enabled>\n  <Hidden>False</Hidden>\n");
    // The menu title and entries drop the & mnemonic marker. The separator adds no Entry, and the
    // menu reports Hidden True because it has not been popped up.
    QTest::newRow("menu") << QByteArray("<Title>File</Title>\n      <Enabled>True</Enabled>\n"
                                        "      <Hidden>True</Hidden>\n      <Entries>\n        <Entry>Save</Entry>\n"
                                        "        <Entry>Quit</Entry>\n      </Entries>\n");
    // Indented one level deeper than the menu, so the action is nested inside the menu's element.
    // It reports its shortcut and that it is disabled.
    QTest::newRow("action") << QByteArray("<Text>Save</Text>\n        <Shortcut>Ctrl+S</Shortcut>\n"
                                          "        <Checkable>False</Checkable>\n        <Checked>False</Checked>\n"
                                          "        <Enabled>False</Enabled>\n        <Hidden>False</Hidden>");
}

void tst_QtObjectXmlDump::standardWidgets()
{
    QFETCH(QByteArray, expected);
    // The main window owns every widget below once they are placed in its menu bar or central
    // widget.
    auto *window = new QMainWindow;
    m_window.reset(window);
    window->setObjectName(QStringLiteral("main"));
    window->setWindowTitle(QStringLiteral("Editor"));
    QMenu *file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction *save = file->addAction(QStringLiteral("&Save"));
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    save->setEnabled(false);
    // Leaves only Save and Quit as entries in the expected menu output.
    file->addSeparator();
    file->addAction(QStringLiteral("&Quit"));

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    auto *layout = new QVBoxLayout(central);
    auto *edit = new QLineEdit(QStringLiteral("R\u00e9sistance"));
    edit->setObjectName(QStringLiteral("edit"));
    auto *notes = new QTextEdit;
    notes->setObjectName(QStringLiteral("notes"));
    notes->setPlainText(QStringLiteral("two\nlines"));
    notes->setReadOnly(true);
    auto *units = new QComboBox;
    units->setObjectName(QStringLiteral("units"));
    units->addItems({ QStringLiteral("mm"), QStringLiteral("inch") });
    units->setCurrentIndex(1);
    units->setEnabled(false);
    auto *layers = new QSpinBox;
    layers->setObjectName(QStringLiteral("layers"));
    layers->setSuffix(QStringLiteral(" layers"));
    layers->setValue(6);
    auto *zoom = new QSlider(Qt::Horizontal);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setRange(10, 400);
    zoom->setValue(150);
    auto *metric = new QRadioButton(QStringLiteral("Metric"));
    metric->setChecked(true);
    auto *nets = new QTreeWidget;
    nets->setObjectName(QStringLiteral("nets"));
    nets->setHeaderLabels({ QStringLiteral("Net"), QStringLiteral("Pins") });
    // The inner item is the child of the GND row, giving the nested Item in the tree's expected
    // output.
    new QTreeWidgetItem(new QTreeWidgetItem(nets, { QStringLiteral("GND"), QStringLiteral("12") }),
        { QStringLiteral("C1"), QStringLiteral("2") });
    for (QWidget *widget : { static_cast<QWidget *>(edit), static_cast<QWidget *>(notes), static_cast<QWidget *>(units),
             static_cast<QWidget *>(layers), static_cast<QWidget *>(zoom), static_cast<QWidget *>(metric),
             static_cast<QWidget *>(nets) })
        layout->addWidget(widget);
    // Reparents the central widget, so its path becomes main → central → widget.
    window->setCentralWidget(central);
    window->show();

    // Recursive depth reaches the menu's action and the tree nested under the window.
    const QByteArray xml = dump(window, DUMP_TYPE_RECURSIVE);
    QVERIFY2(xml.contains(expected), xml.constData());
}

void tst_QtObjectXmlDump::messageBox()
{
    // A question box with Yes and No buttons, owned by m_window like the other fixtures.
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Clear Notes"),
        QStringLiteral("Clear all design notes?"), QMessageBox::Yes | QMessageBox::No);
    m_window.reset(box);
    box->setInformativeText(QStringLiteral("They cannot be restored."));
    box->show();
    // Object-only depth is enough: the message box's text, informative text and button labels, in
    // button order, come in its own element after Enabled and Hidden.
    const QByteArray xml = dump(box, DUMP_TYPE_OBJECT_ONLY);
    QVERIFY2(xml.contains("<Title>Clear Notes</Title>\n  <Enabled>True</Enabled>\n  <Hidden>False</Hidden>\n"
                          "  <Text>Clear all design notes?</Text>\n"
                          "  <InformativeText>They cannot be restored.</InformativeText>\n"
                          "  <Buttons>\n    <Button>Yes</Button>\n    <Button>No</Button>\n  </Buttons>\n</Object>"),
        xml.constData());
}

KQT_TEST_MAIN(tst_QtObjectXmlDump)

#include "tst_qtobjectxmldump.moc"
