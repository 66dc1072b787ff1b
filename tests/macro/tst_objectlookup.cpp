// SPDX-License-Identifier: BSD-3-Clause
#include "macro/keltaqtmacro.h"
#include "macro/widgetkinds/kqwidgetkind.h"

#include "kqtestmain.h"
#include "stderrcapture.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Stand-ins for the library's tables: the extended table names its parts
// for the macro engine; the old table class is unrelated to it.
class KQTableWidgetPlus : public QTableWidget
{
    Q_OBJECT
public:
    // Names the viewport and both scroll bars so that paths written for them carry these names.
    // The lookup rows then reach them through other names, such as LayerViewPort, AttrHScroll or
    // the former viewport name.
    explicit KQTableWidgetPlus(QWidget *parent)
        : QTableWidget(2, 2, parent)
    {
        viewport()->setObjectName(QStringLiteral("KQTableViewPort"));
        horizontalScrollBar()->setObjectName(QStringLiteral("KQTableHScroll"));
        verticalScrollBar()->setObjectName(QStringLiteral("KQTableVScroll"));
    }
};

// Has no names of its own. The three unnamed instances in init are the targets of
// deleteInUncreatedCellEditor as [1], [2] and [3]:KQTableWidget. The "#004" rows use the class
// name to reach the KQTableWidgetPlus named tbl.
class KQTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit KQTableWidget(QWidget *parent)
        : QTableWidget(2, 2, parent)
    {
    }
};

// A host's own scroll area, and the kind that knows older recordings named
// its viewport by the class Qt once gave viewports.
class BoardArea : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using QAbstractScrollArea::QAbstractScrollArea;
};

// Claims no object and describes nothing, so it takes part in lookups only through
// hadViewportClass. It is registered only for the duration of one lookup in
// hostKindOwnsFormerViewportName.
class BoardAreaKind : public KQWidgetKind
{
public:
    const char *name() const override { return "board area"; }
    bool claims(const QObject *) const override { return false; }
    void describe(Recording &) const override { }
    // Answers yes for any scroll area that inherits BoardArea, whatever the second object is.
    bool hadViewportClass(const QObject *scrollArea, const QObject *) const override
    {
        return scrollArea->inherits("BoardArea");
    }
};

// A distinct subclass, so "[1]go:QPushButton" matches it only once subclass matches are accepted,
// from mode 2 on.
class SubButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// The using-declaration lets the tests call the four-argument convertStringToQTObject, with its
// event and mode, through Probe.
struct Probe : KeltaQtMacro
{
    using KeltaQtMacro::convertStringToQTObject;
};

// Stored in the out parameter before each lookup and only ever compared, never dereferenced. A
// test can therefore tell whether a failing lookup wrote to it at all.
QObject *const Untouched = reinterpret_cast<QObject *>(quintptr(0x5a5a));

// Points at the test's m_traces between initTestCase and cleanupTestCase. While it is null,
// collectTraces forwards every message.
QStringList *s_traces = nullptr;
// The handler that was installed before collectTraces. It receives every message outside the
// lookup category and is restored in cleanupTestCase.
QtMessageHandler s_previousHandler = nullptr;

// Captures the text of "kqt.macro.lookup" messages in s_traces, so tests can read trace lines and
// rule numbers. All other messages go on to the previous handler unchanged.
void collectTraces(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // qstrcmp accepts a null category pointer, so messages logged without a category fall through
    // to the previous handler.
    if (s_traces && qstrcmp(context.category, "kqt.macro.lookup") == 0)
        s_traces->append(message);
    else
        s_previousHandler(type, context, message);
}

// Joins count copies of piece with '/'. For example, repeated("[1]:QObject", 3) gives
// "[1]:QObject/[1]:QObject/[1]:QObject", and a count of 0 gives an empty string.
QString repeated(const QString &piece, int count)
{
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces << piece;
    return pieces.join(QLatin1Char('/'));
}

// With deep itself as the first component, repeating "[1]:QObject" 63 times gives a 64-component
// path to deep63, which lookups accept. Repeating it 64 times reaches deep64 with 65 components,
// which malformedPaths expects to be rejected.
const int DeepChain = 64; // QObjects below the "deep" window: paths of up to 65 components

} // namespace

// init builds a fresh widget tree before every test function, and cleanup deletes it and checks
// that no window leaked. Lookups go through the four-argument call with modes 1 to 4 and through
// the two-argument public call. Results are 1 for found, 2 for not found and 3 for an event the
// replay should skip.
class tst_ObjectLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void lookup_data();
    void lookup();
    void lookupWithoutTraces_data();
    void lookupWithoutTraces();
    void parentlessWindowsFollowed_data();
    void parentlessWindowsFollowed();
    void pathsOfLiveObjectsRoundTrip();
    void malformedPaths_data();
    void malformedPaths();
    void deleteInUncreatedCellEditor_data();
    void deleteInUncreatedCellEditor();
    void activationEventsAreIgnored_data();
    void activationEventsAreIgnored();
    void likelyAlternatives();
    void hostKindOwnsFormerViewportName();
    void applicationObjectWhateverItsClass_data();
    void applicationObjectWhateverItsClass();
    void tracesFollowDebugLevel();
    void enumerationVisitsEveryObjectInPreOrder();

private:
    // Aborts the whole run on an unknown key, or on a key whose object has already been deleted
    // because its QPointer reads null. A typo in a data row therefore cannot pass as "not found".
    QObject *object(const QString &key) const;
    QStringList rulesTraced() const;

    // Parentless windows the test owns. cleanup deletes them, and each one's children go with it.
    // Any window created by a test must be added here, or the leak check in cleanup fails.
    QList<QWidget *> m_topLevels;
    // Maps the keys used in data rows to fixture objects. QPointer makes a deleted object read as
    // null.
    QHash<QString, QPointer<QObject>> m_objects;
    QStringList m_traces;
    // Windows that existed before the first test. cleanup requires exactly this set to remain
    // after each test.
    QSet<QWidget *> m_initialTopLevels;
};

void tst_ObjectLookup::initTestCase()
{
    // The lookups need the application object; the tests also use it directly as the object that
    // application paths must resolve to.
    QVERIFY(theQApp);
    const QWidgetList existing = QApplication::topLevelWidgets();
    m_initialTopLevels = QSet<QWidget *>(existing.begin(), existing.end());
    // Turns on debug output for the lookup category, so its trace lines reach collectTraces at
    // all.
    QLoggingCategory::setFilterRules(QStringLiteral("kqt.macro.lookup.debug=true"));
    // s_traces is set before the handler is installed, so collectTraces captures from the first
    // message on.
    s_traces = &m_traces;
    s_previousHandler = qInstallMessageHandler(collectTraces);
}

void tst_ObjectLookup::cleanupTestCase()
{
    // The handler is restored first, so no message can reach collectTraces after m_traces stops
    // being its target.
    qInstallMessageHandler(s_previousHandler);
    s_traces = nullptr;
}

// One fixture holds every shape: the tree of today's Qt and library widgets
// that recorded paths of older shapes must still find.
void tst_ObjectLookup::init()
{
    // Level 2 makes the lookup write traces, from which the lookup rows read the rules that
    // matched. cleanup resets the level to 0.
    KeltaQtMacro::setDebugLevel(2);
    m_traces.clear();

    // dlg must be the first entry of m_topLevels, because parentlessWindowsFollowed and
    // hostKindOwnsFormerViewportName take m_topLevels.first() as dlg.
    auto *dlg = new QDialog;
    dlg->setObjectName(QStringLiteral("dlg"));
    m_topLevels << dlg;
    // The three unnamed push buttons are the like siblings that ordinals count. The label between
    // them has another class and is skipped, so "[2]:QPushButton" is button2 and any unreachable
    // ordinal falls back to button3.
    m_objects[QStringLiteral("button1")] = new QPushButton(dlg);
    m_objects[QStringLiteral("label")] = new QLabel(dlg);
    m_objects[QStringLiteral("button2")] = new QPushButton(dlg);
    m_objects[QStringLiteral("button3")] = new QPushButton(dlg);
    // go and twin are named, so they are not like siblings of the unnamed buttons and do not shift
    // their ordinals.
    auto *go = new SubButton(dlg);
    go->setObjectName(QStringLiteral("go"));
    m_objects[QStringLiteral("go")] = go;
    // Shares its name with the twin dialogs. Mode 4 in likelyAlternatives lists it as one of the
    // two QPushButtons named twin.
    auto *twinButton = new QPushButton(dlg);
    twinButton->setObjectName(QStringLiteral("twin"));
    // 511 characters is the longest name a path may hold. The 512-character sibling created next
    // is the one object pathsOfLiveObjectsRoundTrip skips, apart from deep64.
    auto *longName = new QObject(dlg);
    longName->setObjectName(QString(511, QLatin1Char('n')));
    m_objects[QStringLiteral("longName")] = longName;
    (new QObject(dlg))->setObjectName(QString(512, QLatin1Char('m')));

    // Holds the #001 targets. The table, list and tree widgets each keep the viewport that older
    // paths named by its former class.
    auto *tableWidget = new QTableWidget(2, 2, dlg);
    m_objects[QStringLiteral("tableWidget.viewport")] = tableWidget->viewport();
    m_objects[QStringLiteral("listWidget.viewport")] = (new QListWidget(dlg))->viewport();
    m_objects[QStringLiteral("treeWidget.viewport")] = (new QTreeWidget(dlg))->viewport();
    // A plain table view, on which #001 must not act.
    new QTableView(dlg);
    auto *combo = new QComboBox(dlg);
    combo->addItem(QStringLiteral("one"));
    m_objects[QStringLiteral("combo.viewport")] = combo->view()->viewport(); // creates the pop-up container

    // Named tbl. Rule #004 maps "[1]tbl:KQTableWidget" to this table, and #001A, #001C, #005a and
    // #005b map its parts.
    auto *plus = new KQTableWidgetPlus(dlg);
    plus->setObjectName(QStringLiteral("tbl"));
    m_objects[QStringLiteral("plus")] = plus;
    m_objects[QStringLiteral("plus.viewport")] = plus->viewport();
    m_objects[QStringLiteral("plus.hbar")] = plus->horizontalScrollBar();
    m_objects[QStringLiteral("plus.vbar")] = plus->verticalScrollBar();

    // Old tables: the first with a cell widget in its viewport, the second
    // with an empty viewport, the third with a cell editor open.
    (new KQTableWidget(dlg))->setCellWidget(0, 0, new QComboBox);
    // This table and the ones on either side are counted in creation order as [1], [2] and
    // [3]:KQTableWidget by deleteInUncreatedCellEditor's table column.
    new KQTableWidget(dlg);
    auto *editing = new KQTableWidget(dlg);
    // Created without a parent; setCellWidget moves it into the third old table's viewport.
    auto *editor = new QLineEdit;
    editing->setCellWidget(0, 1, editor);
    m_objects[QStringLiteral("editor")] = editor;

    // addTab places the page inside the tab widget's stacked widget, so "#002" must map an older
    // path onto it. The tab bar is the target of "#002a".
    auto *tabs = new QTabWidget(dlg);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Page"));
    m_objects[QStringLiteral("tabs.page")] = page;
    m_objects[QStringLiteral("tabs.bar")] = tabs->tabBar();

    // This scroll bar is named KQTableHScroll like the tbl table's bar, so "#005a" can map the
    // name AttrHScroll onto it.
    auto *scrollArea = new QScrollArea(dlg);
    auto *namedBar = new QScrollBar(Qt::Horizontal);
    namedBar->setObjectName(QStringLiteral("KQTableHScroll"));
    scrollArea->setHorizontalScrollBar(namedBar); // moves it into the area's container
    m_objects[QStringLiteral("scrollArea.hbar")] = namedBar;

    // A top-level item view whose scroll bars sit in containers, so older paths that named them as
    // direct children reach them only through #003.
    auto *list = new QListView;
    list->setObjectName(QStringLiteral("list"));
    m_topLevels << list;
    m_objects[QStringLiteral("list.hbar")] = list->horizontalScrollBar();
    m_objects[QStringLiteral("list.vbar")] = list->verticalScrollBar();

    // Scroll bars both inside the containers and directly below the view.
    auto *mixed = new QListView;
    mixed->setObjectName(QStringLiteral("mixed"));
    m_topLevels << mixed;
    // Two scroll bars placed directly under the view, beside the two inside containers.
    new QScrollBar(mixed);
    // "[3]:QScrollBar" finds only these two direct scroll bars, so the lookup falls back to the
    // last one, this one. The two-argument call does not accept that fallback.
    m_objects[QStringLiteral("mixed.direct2")] = new QScrollBar(mixed);

    // A top-level table: #001 does not apply below it.
    auto *topTable = new QTableWidget(2, 2);
    topTable->setObjectName(QStringLiteral("toptable"));
    m_topLevels << topTable;

    // Rule #006 maps "[1]&Yes:QPushButton" under this box onto its Yes button. No such mapping
    // exists for "&No".
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
        QMessageBox::Yes | QMessageBox::No);
    m_topLevels << box;
    m_objects[QStringLiteral("box.yes")] = box->button(QMessageBox::Yes);

    // Like top-level windows are numbered in QApplication's order, which is
    // not the order of creation.
    for (int i = 1; i <= 2; ++i) {
        // Two parentless dialogs named twin. m_topLevels.mid below relies on them being the last
        // two entries appended so far.
        auto *twin = new QDialog;
        twin->setObjectName(QStringLiteral("twin"));
        m_topLevels << twin;
    }
    // The keys twin1 and twin2 come from findNumbering, so they follow QApplication's order of
    // top-level widgets rather than the order of creation.
    for (QWidget *twin : m_topLevels.mid(m_topLevels.size() - 2))
        m_objects[QStringLiteral("twin%1").arg(KeltaQtMacro::findNumbering(twin))] = twin;
    // child has a parent, so a path may reach it only through twin2, never as a window of its own.
    auto *child = new QDialog(static_cast<QWidget *>(object(QStringLiteral("twin2"))));
    child->setObjectName(QStringLiteral("child"));
    m_objects[QStringLiteral("child")] = child;
    (new QPushButton(child))->setObjectName(QStringLiteral("twin"));

    // The deep chain checks the limit on the number of path components.
    auto *deep = new QWidget;
    deep->setObjectName(QStringLiteral("deep"));
    m_topLevels << deep;
    QObject *level = deep;
    // Each new QObject becomes the child of the one before, giving deep1 to deep64 at depths 1 to
    // 64 below deep.
    for (int i = 1; i <= DeepChain; ++i) {
        level = new QObject(level);
        m_objects[QStringLiteral("deep%1").arg(i)] = level;
    }
}

void tst_ObjectLookup::cleanup()
{
    // Deleting each window also deletes its children, so objects still listed in m_objects turn
    // null, and then the hash is cleared.
    qDeleteAll(m_topLevels);
    m_topLevels.clear();
    m_objects.clear();
    KeltaQtMacro::setDebugLevel(0);
    const QWidgetList left = QApplication::topLevelWidgets();
    // Fails the test function if a window it created was never added to m_topLevels.
    QCOMPARE(QSet<QWidget *>(left.begin(), left.end()), m_initialTopLevels);
}

QObject *tst_ObjectLookup::object(const QString &key) const
{
    // A missing key and a deleted object both read as null here.
    QObject *found = m_objects.value(key);
    if (!found)
        qFatal("no fixture object %s", qPrintable(key));
    return found;
}

// The rule numbers in the order their trace lines appeared.
QStringList tst_ObjectLookup::rulesTraced() const
{
    // Captures the rule number, such as "#003", from lines of the form "MATCHED RULE #003 ..
    // explanation". Trace lines of any other form are ignored.
    static const QRegularExpression rule(QStringLiteral("^MATCHED RULE (#\\w+) \\.\\. "));
    QStringList rules;
    for (const QString &line : m_traces) {
        const QRegularExpressionMatch match = rule.match(line);
        if (match.hasMatch())
            rules << match.captured(1);
    }
    return rules;
}

void tst_ObjectLookup::lookup_data()
{
    QTest::addColumn<QString>("path");
    // An empty key makes lookup expect failure in every mode.
    QTest::addColumn<QString>("key"); // fixture object expected, empty for not found
    QTest::addColumn<int>("fromMode"); // first mode that finds it
    // Only the trace of the mode-3 call is compared, because lookup clears m_traces before each
    // mode.
    QTest::addColumn<QStringList>("rules"); // rules traced in mode 3

    // Path of the fixture's first top-level window, prefixed to most rows.
    const QString dlg = QStringLiteral("[1]dlg:QDialog");
    const QStringList none;

    // Ordinals among like siblings; an unreachable ordinal falls back to the
    // last like sibling.
    QTest::newRow("ordinal") << dlg + "/[2]:QPushButton"
                             << "button2" << 1 << none;
    QTest::newRow("unlike siblings do not count") << dlg + "/[1]:QLabel"
                                                  << "label" << 1 << none;
    QTest::newRow("ordinal too high") << dlg + "/[9]:QPushButton"
                                      << "button3" << 1 << none;
    QTest::newRow("ordinal zero") << dlg + "/[0]:QPushButton"
                                  << "button3" << 1 << none;
    QTest::newRow("ordinal negative") << dlg + "/[-1]:QPushButton"
                                      << "button3" << 1 << none;
    QTest::newRow("ordinal no number") << dlg + "/[x]:QPushButton"
                                       << "button3" << 1 << none;
    // Leading, doubled and trailing separators give empty pieces. These are dropped, so the path
    // still has two components.
    QTest::newRow("empty pieces skipped") << "/" + dlg + "//[2]:QPushButton/"
                                          << "button2" << 1 << none;
    // Only the text before the first ']' is read as the ordinal.
    QTest::newRow("text after a second ] ignored") << dlg + "/[2]]junk:QPushButton"
                                                   << "button2" << 1 << none;
    QTest::newRow("511-character name") << dlg + "/[1]" + QString(511, QLatin1Char('n')) + ":QObject"
                                        << "longName" << 1 << none;
    // deep plus 63 copies is 64 components, ending at deep63.
    QTest::newRow("64 components") << "[1]deep:QWidget/" + repeated("[1]:QObject", 63) << "deep63" << 1 << none;
    // go is a SubButton, so it matches only once subclass matches are accepted: mode 1 fails, and
    // modes 2 and 3 find it.
    QTest::newRow("subclass from mode 2") << dlg + "/[1]go:QPushButton"
                                          << "go" << 2 << none;
    QTest::newRow("no such child") << dlg + "/[1]nobody:QPushButton"
                                   << "" << 0 << none;

    // Top-level windows: exact name and class, ordinal without fallback,
    // parented windows only through their parent.
    QTest::newRow("top-level first twin") << "[1]twin:QDialog"
                                          << "twin1" << 1 << none;
    QTest::newRow("top-level second twin") << "[2]twin:QDialog"
                                           << "twin2" << 1 << none;
    // Unlike child ordinals, a top-level ordinal past the last like window finds nothing.
    QTest::newRow("top-level ordinal too high") << "[3]twin:QDialog"
                                                << "" << 0 << none;
    // Top-level windows need their exact class, even in modes that accept subclasses below them.
    QTest::newRow("top-level subclass never") << "[1]dlg:QWidget"
                                              << "" << 0 << none;
    QTest::newRow("parented window not top-level") << "[1]child:QDialog"
                                                   << "" << 0 << none;
    QTest::newRow("parented window through parent") << "[2]twin:QDialog/[1]child:QDialog"
                                                    << "child" << 1 << none;

    // Old tree shapes mapped onto today's.
    const QString oldViewport = QStringLiteral("[1]qt_scrollarea_viewport:QAbstractScrollAreaViewport");
    QTest::newRow("#001 table widget") << dlg + "/[1]:QTableWidget/" + oldViewport << "tableWidget.viewport" << 3
                                       << QStringList { "#001" };
    QTest::newRow("#001 list widget") << dlg + "/[1]:QListWidget/" + oldViewport << "listWidget.viewport" << 3
                                      << QStringList { "#001" };
    QTest::newRow("#001 tree widget") << dlg + "/[1]:QTreeWidget/" + oldViewport << "treeWidget.viewport" << 3
                                      << QStringList { "#001" };
    QTest::newRow("#001 combo box list") << dlg + "/[1]:QComboBox/[1]:QComboBoxPrivateContainer/[1]:QComboBoxListView/"
            + oldViewport << "combo.viewport"
                                         << 3 << QStringList { "#001" };
    // QTableView is not among the classes for which #001 maps the former viewport.
    QTest::newRow("#001 not for a plain table view") << dlg + "/[1]:QTableView/" + oldViewport << "" << 0 << none;
    // The same viewport path fails when the table is a top-level window rather than a child of
    // dlg.
    QTest::newRow("#001 not below a top-level table") << "[1]toptable:QTableWidget/" + oldViewport << "" << 0 << none;
    QTest::newRow("#001A") << dlg + "/[1]tbl:KQTableWidgetPlus/[1]LayerViewPort:QAbstractScrollAreaViewport"
                           << "plus.viewport" << 3 << QStringList { "#001A" };
    // Found from mode 3 on, yet no MATCHED RULE line is expected in the trace.
    QTest::newRow("#001B") << dlg + "/[1]tbl:KQTableWidgetPlus/[1]AttrViewPort:QAbstractScrollAreaViewport"
                           << "plus.viewport" << 3 << none;
    QTest::newRow("#001C") << dlg + "/[1]tbl:KQTableWidgetPlus/" + oldViewport << "plus.viewport" << 3
                           << QStringList { "#001C" };
    QTest::newRow("#002") << dlg + "/[1]:QTabWidget/[1]:QStackedWidget/[1]:QWidget"
                          << "tabs.page" << 3 << QStringList { "#002" };
    // #002 only handles the unnamed stacked widget; a named one is not mapped.
    QTest::newRow("#002 only unnamed") << dlg + "/[1]:QTabWidget/[1]pages:QStackedWidget"
                                       << "" << 0 << none;
    QTest::newRow("#002a") << dlg + "/[1]:QTabWidget/[1]:QTabBar"
                           << "tabs.bar" << 3 << QStringList { "#002a" };
    QTest::newRow("#003 first container") << "[1]list:QListView/[1]:QScrollBar"
                                          << "list.hbar" << 3 << QStringList { "#003" };
    // Reaching the second scroll bar makes #003 match twice.
    QTest::newRow("#003 second container") << "[1]list:QListView/[2]:QScrollBar"
                                           << "list.vbar" << 3 << QStringList { "#003", "#003" };
    // Both container bars are counted through #003, yet the third ordinal is not looked for inside
    // them. The lookup lands on the last direct bar from mode 1 on, by fallback.
    QTest::newRow("#003 counted containers are not looked through")
        << "[1]mixed:QListView/[3]:QScrollBar"
        << "mixed.direct2" << 1 << QStringList { "#003", "#003" };
    // A QScrollArea is no item view, so #003 does not apply and nothing is found.
    QTest::newRow("#003 only in item views") << dlg + "/[1]:QScrollArea/[1]:QScrollBar"
                                             << "" << 0 << none;
    QTest::newRow("#004") << dlg + "/[1]tbl:KQTableWidget"
                          << "plus" << 3 << QStringList { "#004" };
    // Rules chain along a path: #004 maps the table's class, then #001A maps its viewport.
    QTest::newRow("#004 then #001A") << dlg + "/[1]tbl:KQTableWidget/[1]LayerViewPort:QAbstractScrollAreaViewport"
                                     << "plus.viewport" << 3 << QStringList { "#004", "#001A" };
    QTest::newRow("#005 then #005a") << dlg + "/[1]:QScrollArea/[1]AttrHScroll:QScrollBar"
                                     << "scrollArea.hbar" << 3 << QStringList { "#005", "#005a" };
    QTest::newRow("#003 then #005a") << dlg + "/[1]tbl:KQTableWidgetPlus/[1]AttrHScroll:QScrollBar"
                                     << "plus.hbar" << 3 << QStringList { "#003", "#005a" };
    // Two #003 matches count the container bars, then #005b resolves the second ordinal to the
    // vertical bar.
    QTest::newRow("#003 then #005b") << dlg + "/[1]tbl:KQTableWidgetPlus/[2]:QScrollBar"
                                     << "plus.vbar" << 3 << QStringList { "#003", "#003", "#005b" };
    QTest::newRow("#006") << "[1]:QMessageBox/[1]&Yes:QPushButton"
                          << "box.yes" << 3 << QStringList { "#006" };
    // #006 maps only the "&Yes" text.
    QTest::newRow("#006 only for &Yes") << "[1]:QMessageBox/[1]&No:QPushButton"
                                        << "" << 0 << none;
}

void tst_ObjectLookup::lookup()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(int, fromMode);
    QFETCH(QStringList, rules);
    // A row with an empty key expects null, so every mode must fail.
    QObject *expected = key.isEmpty() ? nullptr : object(key);

    QEvent none(QEvent::None);
    // Modes 1 to 3 accept progressively more matches: exact, then subclasses, then the
    // special-case rules. Each mode is checked on the same path.
    for (int mode = 1; mode <= 3; ++mode) {
        m_traces.clear();
        // Reset before each mode, so a failing mode is shown to leave the out parameter alone.
        QObject *found = Untouched;
        const int result = Probe::convertStringToQTObject(path, &none, mode, &found);
        // For example, with fromMode 2 the subclass row gets result 2 and Untouched in mode 1,
        // then result 1 and go in modes 2 and 3.
        if (expected && mode >= fromMode) {
            QCOMPARE(result, 1);
            QCOMPARE(found, expected);
        } else {
            QCOMPARE(result, 2);
            QCOMPARE(found, Untouched);
        }
    }
    // m_traces now holds only the mode-3 call's trace, because it was cleared at the start of each
    // pass.
    QCOMPARE(rulesTraced(), rules);

    // Where the ordinal is beyond the like siblings, the lookup offers the
    // last of them as a stand-in that only a replayed event's facts may
    // take; a query finds nothing.
    static const QStringList standIns { QStringLiteral("ordinal too high"), QStringLiteral("ordinal zero"),
        QStringLiteral("ordinal negative"), QStringLiteral("ordinal no number"),
        QStringLiteral("#003 counted containers are not looked through") };
    // In these rows the four-argument call finds an object through the ordinal fallback, but the
    // two-argument call reports failure.
    const bool standIn = standIns.contains(QLatin1String(QTest::currentDataTag()));
    QObject *found = Untouched;
    // The two-argument call returns a bool and writes found only on success.
    QCOMPARE(KeltaQtMacro::convertStringToQTObject(path, &found), expected && !standIn);
    QCOMPARE(found, expected && !standIn ? expected : Untouched);
}

// Without traces the lookup takes shortcuts (top-level windows without a
// walk over all widgets); it must find what the traced lookup finds.
void tst_ObjectLookup::lookupWithoutTraces_data()
{
    // Reuses every lookup row, so each path is checked with and without traces.
    lookup_data();
}

void tst_ObjectLookup::lookupWithoutTraces()
{
    QFETCH(QString, path);
    QEvent none(QEvent::None);
    for (int mode = 1; mode <= 3; ++mode) {
        // The traced result is taken first, at level 2, and serves as the reference for the
        // untraced call that follows.
        KeltaQtMacro::setDebugLevel(2);
        QObject *traced = Untouched;
        const int tracedResult = Probe::convertStringToQTObject(path, &none, mode, &traced);
        KeltaQtMacro::setDebugLevel(0);
        // Cleared after the traced call, so the comparison below sees only what the untraced call
        // logged.
        m_traces.clear();
        QObject *found = Untouched;
        QCOMPARE(Probe::convertStringToQTObject(path, &none, mode, &found), tracedResult);
        QCOMPARE(found, traced);
        // At level 0 the lookup must log nothing in its category.
        QCOMPARE(m_traces, QStringList());
    }
}

namespace {

// What happens to the parentless windows between two lookups.
enum class WindowChange {
    CreatedLater,
    // An existing child becomes a window once setParent(nullptr) removes its parent.
    ChildMadeParentless,
    // A window stops being one when it is given a parent, and must then be found only through that
    // parent.
    WindowGivenParent,
    FlagsChanged,
    DeletedAndRecreated,
    TwinCreatedLater,
    Renamed,
};

} // namespace

void tst_ObjectLookup::parentlessWindowsFollowed_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("created after the first lookup") << int(WindowChange::CreatedLater);
    QTest::newRow("child made parentless") << int(WindowChange::ChildMadeParentless);
    QTest::newRow("window given a parent") << int(WindowChange::WindowGivenParent);
    QTest::newRow("window flags changed") << int(WindowChange::FlagsChanged);
    QTest::newRow("deleted and created again") << int(WindowChange::DeletedAndRecreated);
    QTest::newRow("like window created later") << int(WindowChange::TwinCreatedLater);
    QTest::newRow("window renamed") << int(WindowChange::Renamed);
}

// The windows a path can start from change all the time; the lookup without
// traces, which does not walk all widgets, must see every change the traced
// lookup (which does) sees, and the numbering of the written paths with it.
void tst_ObjectLookup::parentlessWindowsFollowed()
{
    // Each row first makes the untraced lookup see the windows in one state, then changes them and
    // checks that both lookups agree with the new state.
    QFETCH(int, change);
    KeltaQtMacro::setDebugLevel(0);
    QEvent none(QEvent::None);
    // Looks the path up in mode 1 at the requested trace level and always restores level 0
    // afterwards. It returns null for any result other than 1.
    const auto lookUp = [&](const QString &path, bool traced) {
        KeltaQtMacro::setDebugLevel(traced ? 2 : 0);
        QObject *found = nullptr;
        const int result = Probe::convertStringToQTObject(path, &none, 1, &found);
        KeltaQtMacro::setDebugLevel(0);
        return result == 1 ? found : nullptr;
    };
    // Names the widget and, when it has no parent, registers it in m_topLevels so cleanup deletes
    // it.
    const auto named = [this](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        if (!widget->parent())
            m_topLevels << widget;
        return widget;
    };
    // The windows of the fixture are known before anything changes.
    QCOMPARE(lookUp(QStringLiteral("[1]dlg:QDialog"), false), m_topLevels.first());

    // A parentless container, used both as a former and as a new parent.
    QWidget *holder = named(new QWidget, "holder");
    QList<QPointer<QWidget>> expected; // what [1]... [n]subject:Class name after the change
    QString subjectClass = QStringLiteral("QWidget");
    QStringList gone; // paths that name nothing after the change
    switch (WindowChange(change)) {
    case WindowChange::CreatedLater:
        expected << named(new QWidget, "subject");
        break;
    case WindowChange::ChildMadeParentless: {
        auto *button = new QPushButton(holder);
        button->setObjectName(QStringLiteral("subject"));
        QCOMPARE(lookUp(QStringLiteral("[1]holder:QWidget/[1]subject:QPushButton"), false), button);
        button->setParent(nullptr);
        m_topLevels << button;
        subjectClass = QStringLiteral("QPushButton");
        expected << button;
        gone << QStringLiteral("[1]holder:QWidget/[1]subject:QPushButton");
        break;
    }
    case WindowChange::WindowGivenParent: {
        auto *window = new QWidget;
        window->setObjectName(QStringLiteral("subject"));
        QCOMPARE(lookUp(QStringLiteral("[1]subject:QWidget"), false), window);
        // expected stays empty, so "[1]subject:QWidget" must now find nothing. The window is
        // deleted along with holder.
        window->setParent(holder);
        QCOMPARE(lookUp(QStringLiteral("[1]holder:QWidget/[1]subject:QWidget"), false), window);
        break;
    }
    case WindowChange::FlagsChanged: {
        QWidget *window = named(new QWidget, "subject");
        QCOMPARE(lookUp(QStringLiteral("[1]subject:QWidget"), false), window);
        // Changing the flags of a parentless widget leaves it a window, which must still be found.
        window->setWindowFlags(Qt::Tool);
        expected << window;
        break;
    }
    case WindowChange::DeletedAndRecreated: {
        auto *first = new QWidget;
        first->setObjectName(QStringLiteral("subject"));
        QCOMPARE(lookUp(QStringLiteral("[1]subject:QWidget"), false), first);
        // After the deletion the untraced lookup must not return the deleted window.
        delete first;
        QCOMPARE(lookUp(QStringLiteral("[1]subject:QWidget"), false), nullptr);
        expected << named(new QWidget, "subject");
        break;
    }
    case WindowChange::TwinCreatedLater: {
        QWidget *first = named(new QWidget, "subject");
        QCOMPARE(lookUp(QStringLiteral("[1]subject:QWidget"), false), first);
        QWidget *second = named(new QWidget, "subject");
        // Like windows are numbered in Qt's order of the top-level widgets.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget == first || widget == second)
                expected << widget;
        }
        break;
    }
    case WindowChange::Renamed: {
        QWidget *window = named(new QWidget, "before");
        QCOMPARE(lookUp(QStringLiteral("[1]before:QWidget"), false), window);
        window->setObjectName(QStringLiteral("subject"));
        expected << window;
        gone << QStringLiteral("[1]before:QWidget");
        break;
    }
    }

    // Goes one ordinal past the expected windows. For example, with two twins, [1] and [2] must
    // name them and [3] must name nothing.
    for (int ordinal = 1; ordinal <= expected.size() + 1; ++ordinal) {
        const QString path = QStringLiteral("[%1]subject:%2").arg(ordinal).arg(subjectClass);
        QObject *wanted = ordinal <= expected.size() ? expected.at(ordinal - 1).data() : nullptr;
        QCOMPARE(lookUp(path, true), wanted);
        QCOMPARE(lookUp(path, false), wanted);
        // The path written for a window must carry the same ordinal the lookup used to find it.
        if (wanted)
            QCOMPARE(KeltaQtMacro::convertQTObjectToString(wanted), path);
    }
    // Each path in gone named an object before the change and must find nothing after it.
    for (const QString &path : qAsConst(gone)) {
        QCOMPARE(lookUp(path, true), nullptr);
        QCOMPARE(lookUp(path, false), nullptr);
    }
}

void tst_ObjectLookup::pathsOfLiveObjectsRoundTrip()
{
    QList<QObject *> all;
    // The callback gets the list through the context pointer and appends every object visited.
    KeltaQtMacro::enumerateAllQObjects(
        [](void *context, QObject *object, int) { static_cast<QList<QObject *> *>(context)->append(object); }, &all);
    // A low count would mean the enumeration missed the fixture's objects.
    QVERIFY(all.size() > 200);
    int checked = 0;
    for (QObject *object : qAsConst(all)) {
        const QString path = KeltaQtMacro::convertQTObjectToString(object);
        // Skips the two fixture objects whose paths exceed the limits: deep64 with 65 components,
        // and the 512-character name.
        if (path.count(QLatin1Char('/')) >= 64 || object->objectName().size() > 511)
            continue; // beyond what a path can hold
        QObject *found = nullptr;
        QEvent none(QEvent::None);
        QCOMPARE(Probe::convertStringToQTObject(path, &none, 1, &found), 1);
        QVERIFY2(found == object, qPrintable(path));
        ++checked;
    }
    // Exactly those two may be skipped; every other live object must be found again from its own
    // path.
    QCOMPARE(checked, all.size() - 2); // the 65-component chain end and the 512-character name
}

void tst_ObjectLookup::malformedPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("only separators") << QStringLiteral("///");
    QTest::newRow("missing colon") << QStringLiteral("[1]dlg");
    QTest::newRow("missing ]") << QStringLiteral("[1dlg:QDialog");
    QTest::newRow("missing [") << QStringLiteral("1]dlg:QDialog");
    QTest::newRow("empty class") << QStringLiteral("[1]dlg:");
    // The second piece lacks its colon, so the whole path fails even though the first piece is
    // valid.
    QTest::newRow("bad piece below a good one") << QStringLiteral("[1]dlg:QDialog/[2]QPushButton");
    QTest::newRow("65 components") << "[1]deep:QWidget/" + repeated(QStringLiteral("[1]:QObject"), 64);
    QTest::newRow("512-character name") << "[1]dlg:QDialog/[1]" + QString(512, QLatin1Char('m')) + ":QObject";
    // The 512-character limit applies to class names as well as object names.
    QTest::newRow("512-character class") << "[1]dlg:QDialog/[1]:" + QString(512, QLatin1Char('Q'));
}

void tst_ObjectLookup::malformedPaths()
{
    QFETCH(QString, path);
    // A Delete key press is passed so that the special handling of Delete in mode 3 cannot make a
    // malformed path succeed.
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    StderrCapture stderrText;
    // Mode 4 is included: it writes likely alternatives to stderr, and for a malformed path it
    // must write nothing.
    for (int mode = 1; mode <= 4; ++mode) {
        QObject *found = Untouched;
        QCOMPARE(Probe::convertStringToQTObject(path, &deleteKey, mode, &found), 2);
        QCOMPARE(found, Untouched);
    }
    QObject *found = Untouched;
    QVERIFY(!KeltaQtMacro::convertStringToQTObject(path, &found));
    QCOMPARE(found, Untouched);
    QCOMPARE(stderrText.text(), QByteArray());
}

void tst_ObjectLookup::deleteInUncreatedCellEditor_data()
{
    // mode3Result is 3 for a Delete in the table whose viewport holds a cell widget. It is 1 where
    // the editor exists, and 2 otherwise.
    QTest::addColumn<int>("table"); // 1 cell widget, 2 empty viewport, 3 editor open
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mode3Result");

    QTest::newRow("Delete press") << 1 << int(QEvent::KeyPress) << int(Qt::Key_Delete) << 3;
    QTest::newRow("Delete release") << 1 << int(QEvent::KeyRelease) << int(Qt::Key_Delete) << 3;
    QTest::newRow("Delete shortcut override") << 1 << int(QEvent::ShortcutOverride) << int(Qt::Key_Delete) << 3;
    QTest::newRow("Backspace press") << 1 << int(QEvent::KeyPress) << int(Qt::Key_Backspace) << 2;
    QTest::newRow("letter press") << 1 << int(QEvent::KeyPress) << int(Qt::Key_A) << 2;
    QTest::newRow("Delete, empty viewport") << 2 << int(QEvent::KeyPress) << int(Qt::Key_Delete) << 2;
    QTest::newRow("Delete, editor open") << 3 << int(QEvent::KeyPress) << int(Qt::Key_Delete) << 1;
}

void tst_ObjectLookup::deleteInUncreatedCellEditor()
{
    QFETCH(int, table);
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, mode3Result);
    // The [%1] ordinal picks the table: [1] has a cell widget, [2] an empty viewport and [3] the
    // open editor.
    const QString path = QStringLiteral("[1]dlg:QDialog/[%1]:KQTableWidget/"
                                        "[1]qt_scrollarea_viewport:QAbstractScrollAreaViewport/[1]:QLineEdit")
                             .arg(table);
    QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier);

    QObject *found = Untouched;
    // The same found is reused, since modes 1 and 2 must both leave it Untouched.
    QCOMPARE(Probe::convertStringToQTObject(path, &event, 1, &found), 2);
    QCOMPARE(Probe::convertStringToQTObject(path, &event, 2, &found), 2);
    QCOMPARE(found, Untouched);
    m_traces.clear();
    // Cleared first, so only the mode-3 trace is searched for #007.
    QCOMPARE(Probe::convertStringToQTObject(path, &event, 3, &found), mode3Result);
    QCOMPARE(found, mode3Result == 1 ? object(QStringLiteral("editor")) : Untouched);
    // #007 is traced exactly when the lookup returns 3. A press, release or shortcut override of
    // Delete in table 1 gets it; other keys and tables do not.
    QCOMPARE(rulesTraced().contains(QStringLiteral("#007")), mode3Result == 3);
}

void tst_ObjectLookup::activationEventsAreIgnored_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    for (QEvent::Type type : { QEvent::WindowDeactivate, QEvent::ActivationChange }) {
        const QByteArray name = type == QEvent::WindowDeactivate ? "WindowDeactivate" : "ActivationChange";
        // The result is 3 whether or not the window exists: the lookup skips these events without
        // needing the object.
        QTest::newRow(name + ", object there") << int(type) << QStringLiteral("[1]dlg:QDialog/[1]:QLabel") << 3;
        QTest::newRow(name + ", object missing") << int(type) << QStringLiteral("[1]gone:QDialog") << 3;
        // The clipboard and the application object are still found for these events.
        QTest::newRow(name + ", clipboard") << int(type) << QStringLiteral("[1]:QClipboard") << 1;
        QTest::newRow(name + ", application") << int(type) << QStringLiteral("[1]:KQApplication") << 1;
    }
    // Unlike the other two, window activation is replayed normally and found.
    QTest::newRow("WindowActivate is replayed")
        << int(QEvent::WindowActivate) << QStringLiteral("[1]twin:QDialog") << 1;
}

void tst_ObjectLookup::activationEventsAreIgnored()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(int, result);
    QEvent event { QEvent::Type(type) };
    for (int mode = 1; mode <= 3; ++mode) {
        QObject *found = Untouched;
        QCOMPARE(Probe::convertStringToQTObject(path, &event, mode, &found), result);
        // found is written exactly when the result is 1.
        QCOMPARE(found != Untouched, result == 1);
    }
}

// A recording made in a program the library is attached to names the
// application object "[1]:QApplication"; one made in a program that links
// the library, "[1]:KQApplication". Either plays in either.
void tst_ObjectLookup::applicationObjectWhateverItsClass_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");

    QTest::newRow("recorded attached") << "[1]:QApplication" << true;
    QTest::newRow("recorded linked") << "[1]:KQApplication" << true;
    QTest::newRow("a base class of it") << "[1]:QGuiApplication" << true;
    QTest::newRow("the core application") << "[1]:QCoreApplication" << true;
    // The application's own class, read at run time, must match as well.
    QTest::newRow("its own class") << "[1]:" + QString::fromLatin1(theQApp->metaObject()->className()) << true;
    // A named component does not match the application object.
    QTest::newRow("another name") << "[1]otherApp:QApplication" << false;
    QTest::newRow("a class above the application") << "[1]:QObject" << false;
}

void tst_ObjectLookup::applicationObjectWhateverItsClass()
{
    QFETCH(QString, path);
    QFETCH(bool, found);

    QObject *object = Untouched;
    QCOMPARE(KeltaQtMacro::convertStringToQTObject(path, &object), found);
    // The application object found is QCoreApplication::instance() in every accepted row.
    QCOMPARE(object, found ? static_cast<QObject *>(QCoreApplication::instance()) : Untouched);
}

void tst_ObjectLookup::likelyAlternatives()
{
    // Application object and clipboard first: the one-component paths that
    // name no widget.
    QObject *found = nullptr;
    QVERIFY(KeltaQtMacro::convertStringToQTObject(QStringLiteral("[1]:QClipboard"), &found));
    QCOMPARE(found, QGuiApplication::clipboard());
    // With class KQApplication, the ordinal 3 and the name someName do not stop the lookup finding
    // the application.
    QVERIFY(KeltaQtMacro::convertStringToQTObject(QStringLiteral("[3]someName:KQApplication"), &found));
    QCOMPARE(found, theQApp);
    // The path written for the application must resolve back to it.
    QVERIFY(KeltaQtMacro::convertStringToQTObject(KeltaQtMacro::convertQTObjectToString(theQApp), &found));
    QCOMPARE(found, theQApp);
    found = Untouched;
    // The clipboard is found only as a single unnamed component.
    QVERIFY(!KeltaQtMacro::convertStringToQTObject(QStringLiteral("[1]named:QClipboard"), &found));
    QVERIFY(!KeltaQtMacro::convertStringToQTObject(QStringLiteral("[1]:QClipboard/[1]:QObject"), &found));
    QCOMPARE(found, Untouched);

    // Mode 4 lists every live object named and classed like the last
    // component, wherever it lives, one path per line.
    const QStringList expected {
        QStringLiteral("[1]dlg:QDialog/[1]twin:QPushButton"),
        QStringLiteral("[2]twin:QDialog/[1]child:QDialog/[1]twin:QPushButton"),
    };
    QEvent none(QEvent::None);
    {
        StderrCapture stderrText;
        // The first component names a missing window, so the lookup fails. Mode 4 then lists both
        // twin push buttons wherever they live, regardless of the [4] ordinal.
        QCOMPARE(
            Probe::convertStringToQTObject(QStringLiteral("[1]gone:QDialog/[4]twin:QPushButton"), &none, 4, &found), 2);
        QCOMPARE(found, Untouched);
        const QByteArray text = stderrText.text();
        QVERIFY(text.endsWith('\n'));
        // Dropping the final newline keeps split from adding an empty last element. The lines are
        // sorted because this test does not fix their order.
        QStringList lines = QString::fromLatin1(text.chopped(1)).split(QLatin1Char('\n'));
        lines.sort();
        QCOMPARE(lines, expected);
    }
    {
        StderrCapture stderrText;
        KeltaQtMacro::findQObjectByNameAndClass(QStringLiteral("go"), QStringLiteral("QPushButton"));
        KeltaQtMacro::findQObjectByNameAndClass(QStringLiteral("nobody"), QStringLiteral("QPushButton"));
        QCOMPARE(stderrText.text(), QByteArray()); // classes compare exactly; no match writes nothing
    }
    {
        StderrCapture stderrText;
        KeltaQtMacro::findQObjectByNameAndClass(QStringLiteral("go"), QStringLiteral("SubButton"));
        // An exact class match writes the matching object's path, one line ending in a newline.
        QCOMPARE(stderrText.text(), QByteArray("[1]dlg:QDialog/[1]go:SubButton\n"));
    }
}

// The rule for viewports of the former class asks the widget kinds, a
// host's kind too, which scroll areas it holds for.
void tst_ObjectLookup::hostKindOwnsFormerViewportName()
{
    // Child of dlg, so it is deleted with the fixture.
    auto *area = new BoardArea(m_topLevels.first());
    const QString path
        = QStringLiteral("[1]dlg:QDialog/[1]:BoardArea/[1]qt_scrollarea_viewport:QAbstractScrollAreaViewport");
    QEvent none(QEvent::None);
    QObject *found = Untouched;
    // Without a kind holding it, #001 does not map the former viewport name under BoardArea.
    QCOMPARE(Probe::convertStringToQTObject(path, &none, 3, &found), 2);
    QCOMPARE(found, Untouched);

    auto kind = std::make_unique<BoardAreaKind>();
    // Keeps a raw pointer for unregisterKind, because the unique_ptr is moved into the registry.
    const KQWidgetKind *registered = kind.get();
    KQWidgetKinds::registerKind(std::move(kind));
    m_traces.clear();
    const int result = Probe::convertStringToQTObject(path, &none, 3, &found);
    // Unregistered before the checks, so a failing QCOMPARE, which returns early, cannot leave the
    // kind registered for later tests.
    KQWidgetKinds::unregisterKind(registered);
    QCOMPARE(result, 1);
    QCOMPARE(found, area->viewport());
    QCOMPARE(rulesTraced(), QStringList { QStringLiteral("#001") });
}

void tst_ObjectLookup::tracesFollowDebugLevel()
{
    const QString path = QStringLiteral("[1]list:QListView/[2]:QScrollBar");
    QEvent none(QEvent::None);
    QObject *found = nullptr;

    // At level 1 the rules still apply in mode 3, but nothing is traced.
    KeltaQtMacro::setDebugLevel(1);
    m_traces.clear();
    QCOMPARE(Probe::convertStringToQTObject(path, &none, 3, &found), 1);
    QCOMPARE(found, object(QStringLiteral("list.vbar"))); // the rules work at every level
    QCOMPARE(m_traces, QStringList());

    // m_traces was left empty by the level-1 call, so everything in it now comes from this call.
    KeltaQtMacro::setDebugLevel(2);
    QCOMPARE(Probe::convertStringToQTObject(path, &none, 3, &found), 1);
    QVERIFY(!m_traces.isEmpty());
    // The first trace line is the header: the path, then the extra matches that mode 3 accepts.
    QCOMPARE(m_traces.first(),
        QStringLiteral("\n\n------------------------------------------------\n"
                       "Convert [1]list:QListView/[2]:QScrollBar to a live object\n"
                       "------------------------------------------------\n"
                       "will also accept Name + Subclas matches\n"
                       "will also accept Special Cases"));
    QVERIFY(m_traces.contains(QStringLiteral("Top Level Widget MATCHED")));
    QVERIFY(m_traces.contains(QStringLiteral("Doing SPECIAL CASES match on (4) children of list:QListView")));
    QVERIFY(m_traces.contains(QStringLiteral(
        "MATCHED RULE #003 .. QAbstractItemView subclasses QScrollbar's are now inside a container widget")));
    QVERIFY(m_traces.contains(QStringLiteral("NAME+CLASS MATCHED!")));
}

void tst_ObjectLookup::enumerationVisitsEveryObjectInPreOrder()
{
    // The fixture windows are deleted first, so the expected visit list holds only root's tree.
    qDeleteAll(m_topLevels);
    m_topLevels.clear();
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("root"));
    m_topLevels << root;
    auto *a = new QObject(root);
    a->setObjectName(QStringLiteral("a"));
    (new QObject(a))->setObjectName(QStringLiteral("a1"));
    (new QObject(root))->setObjectName(QStringLiteral("b"));
    (new QDialog(root))->setObjectName(QStringLiteral("owned")); // a window, but reached through its parent

    QStringList visits;
    KeltaQtMacro::enumerateAllQObjects(
        [](void *context, QObject *object, int level) {
            static_cast<QStringList *>(context)->append(QStringLiteral("%1:%2").arg(object->objectName()).arg(level));
        },
        &visits);
    // Pre-order with depth from root: each object comes before its children, and a's child a1
    // comes before a's sibling b.
    QCOMPARE(visits, QStringList({ "root:0", "a:1", "a1:2", "b:1", "owned:1" }));
}

KQT_TEST_MAIN(tst_ObjectLookup)

#include "tst_objectlookup.moc"
