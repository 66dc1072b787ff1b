// SPDX-License-Identifier: BSD-3-Clause
#include "settings/kqsettings.h"
#include "settings/kqtablelayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QProcess>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

// Column layouts stored through the settings store. The store reads AUTOTEST
// once, at initialisation, so automated runs are checked in a child process
// of this same binary ("--autotest-child").
class tst_KQTableLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void generatedListFollowsTheVisualOrder();
    void onlyTablesAndTrees();
    void roundTripRestoresOrderAndWidths();
    void restoreWithAnotherColumnCountMovesNothing();
    void restoreEntries_data();
    void restoreEntries();
    void tableViewOverloads();
    void tableWidgetStoresRawTitles();
    void tableWidgetRestore_data();
    void tableWidgetRestore();
    void automatedRunsStoreNothing();
};

namespace {

// The store's data opened directly for organisation "Kelta", application "tables", so tests can
// check full key paths such as "1.0/Tables/...".
QSettings raw()
{
    return QSettings(QStringLiteral("Kelta"), QStringLiteral("tables"));
}

// A tree with the given titles, each column `width` wide unless given.
std::unique_ptr<QTreeWidget> tree(const QStringList &titles, const QList<int> &widths = {})
{
    auto view = std::make_unique<QTreeWidget>();
    view->setColumnCount(int(titles.size()));
    view->setHeaderLabels(titles);
    // With stretching off, the last column keeps the width that was set, so the widths compared
    // below are exact.
    view->header()->setStretchLastSection(false);
    for (int c = 0; c < titles.size(); ++c)
        view->setColumnWidth(c, widths.value(c, 50));
    return view;
}

// "title=width" per visual position.
QStringList layout(QTreeView *view)
{
    QStringList columns;
    QHeaderView *header = view->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        // The list is built in visual order with full header titles, units included, so it shows
        // the result of a restore as the user sees it.
        const int logical = header->logicalIndex(visual);
        columns << view->model()->headerData(logical, Qt::Horizontal).toString() + QLatin1Char('=')
                + QString::number(view->columnWidth(logical));
    }
    return columns;
}

} // namespace

void tst_KQTableLayout::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsSet("AUTOTEST"));
    // Version 1 and 0 give the key prefix "1.0/".
    KQSettingsInit("tables", 1, 0);
}

void tst_KQTableLayout::generatedListFollowsTheVisualOrder()
{
    auto view = tree({ "Name", "Length (mm)", "Type" }, { 100, 80, 60 });
    view->header()->moveSection(2, 0);
    // After the move the visual order is Type, Name, Length; the list follows it, and the " (mm)"
    // unit is removed, so "Length (mm)" is stored as "Length=80".
    QCOMPARE(KQSettingsGenerateTreeOrTableSetupStringList(view.get(), view->model()),
        (QStringList { "Type=60", "Name=100", "Length=80" }));
}

void tst_KQTableLayout::onlyTablesAndTrees()
{
    QListView list;
    QStandardItemModel model(2, 2);
    list.setModel(&model);
    // A list view is neither a table nor a tree, so nothing is produced; a null model or a null
    // view also gives an empty list.
    QVERIFY(KQSettingsGenerateTreeOrTableSetupStringList(&list, &model).isEmpty());
    auto view = tree({ "A" });
    QVERIFY(KQSettingsGenerateTreeOrTableSetupStringList(view.get(), nullptr).isEmpty());
    QVERIFY(KQSettingsGenerateTreeOrTableSetupStringList(nullptr, &model).isEmpty());
}

void tst_KQTableLayout::roundTripRestoresOrderAndWidths()
{
    auto stored = tree({ "Name", "Length (mm)", "Type" }, { 100, 80, 60 });
    stored->header()->moveSection(2, 0);
    KQSettingsStoreTreeSetup(stored.get(), stored->model(), QStringLiteral("net list"));
    closeAppSettings();
    QCOMPARE(raw().value(QStringLiteral("1.0/Tables/net list")).toStringList(),
        (QStringList { "Type=60", "Name=100", "Length=80" }));

    // A later run whose unit changed, in the first order.
    auto restored = tree({ "Name", "Length (inch)", "Type" });
    // Passing true removes the unit before comparing, so "Length (inch)" matches the stored
    // "Length", takes width 80 and keeps its own full title.
    KQSettingsRestoreTreeSetup(restored.get(), restored->model(), QStringLiteral("net list"), true);
    QCOMPARE(layout(restored.get()), (QStringList { "Type=60", "Name=100", "Length (inch)=80" }));

    // Without stripping the unit the length column is not recognised.
    auto unstripped = tree({ "Name", "Length (inch)", "Type" });
    KQSettingsRestoreTreeSetup(unstripped.get(), unstripped->model(), QStringLiteral("net list"), nullptr, false);
    // "Length (inch)" matches no entry and keeps 50, but the matched Type and Name are still moved
    // into place.
    QCOMPARE(layout(unstripped.get()), (QStringList { "Type=60", "Name=100", "Length (inch)=50" }));
}

// Reordering needs exactly as many stored entries as columns; columns are
// looked for only at or after their stored position, and a found column gets
// its width even where it stands.
void tst_KQTableLayout::restoreWithAnotherColumnCountMovesNothing()
{
    KQSettingsWriteStringListQ(QStringLiteral("Tables/four"), { "Type=60", "Name=100", "Length=80" });
    auto view = tree({ "Name", "Length (mm)", "Type", "Layer" });
    KQSettingsRestoreTreeSetup(view.get(), view->model(), QStringLiteral("four"), true);
    // With three entries for four columns, nothing is moved. Type is found at or after its stored
    // position 0 and gets 60 where it stands. Name, stored at position 1, is not found, because it
    // stands at position 0. Length, stored at 2, stands at 1, so it is not found either, and both
    // keep 50.
    QCOMPARE(layout(view.get()), (QStringList { "Name=50", "Length (mm)=50", "Type=60", "Layer=50" }));
}

void tst_KQTableLayout::restoreEntries_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("further comma-separated fields are ignored")
        << QStringList { "Net=120,1", "Pins=30" } << QStringList { "Net=120", "Pins=30" };
    QTest::newRow("width that is not a number")
        << QStringList { "Net=abc", "Pins=3x" } << QStringList { "Net=50", "Pins=50" };
    QTest::newRow("negative width") << QStringList { "Net=-5", "Pins=30" } << QStringList { "Net=50", "Pins=30" };
    QTest::newRow("entry without = is skipped")
        << QStringList { "Net", "Pins=30" } << QStringList { "Net=50", "Pins=30" };
    QTest::newRow("entry with an empty title is skipped")
        << QStringList { "=70", "Net=30" } << QStringList { "Net=50", "Pins=50" };
    QTest::newRow("titles compared simplified")
        << QStringList { "  Net  =40", "Pins=30" } << QStringList { "Net=40", "Pins=30" };
    QTest::newRow("title holding = is cut at the last =")
        << QStringList { "Net=x=40", "Pins=30" } << QStringList { "Net=50", "Pins=30" };
    QTest::newRow("unknown titles are ignored")
        << QStringList { "Gone=10", "Pins=30" } << QStringList { "Net=50", "Pins=30" };
    QTest::newRow("swap brings a column forward")
        << QStringList { "Pins=30", "Net=40" } << QStringList { "Pins=30", "Net=40" };
    QTest::newRow("nothing stored") << QStringList {} << QStringList { "Net=50", "Pins=50" };
}

void tst_KQTableLayout::restoreEntries()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);

    // Every data row writes the same key, so each row sees only its own stored list.
    KQSettingsWriteStringListQ(QStringLiteral("Tables/entries"), stored);
    auto view = tree({ "Net", "Pins" });
    KQSettingsRestoreTreeSetup(view.get(), view->model(), QStringLiteral("entries"), true);
    QCOMPARE(layout(view.get()), expected);
}

void tst_KQTableLayout::tableViewOverloads()
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({ "A", "B (um)", "C" });
    QTableView stored;
    stored.setModel(&model);
    stored.setColumnWidth(0, 31);
    stored.setColumnWidth(1, 32);
    stored.setColumnWidth(2, 33);
    stored.horizontalHeader()->moveSection(0, 2);
    KQSettingsStoreTableSetup(&stored, &model, QStringLiteral("view"));
    // The model overload also stores in visual order with the unit removed: "B (um)" becomes
    // "B=32".
    QCOMPARE(KQSettingsReadStringListQ(QStringLiteral("Tables/view")), (QStringList { "B=32", "C=33", "A=31" }));

    QTableView restored;
    restored.setModel(&model);
    int ignored = 0;
    KQSettingsRestoreTableSetup(&restored, &model, QStringLiteral("view"), &ignored, true);
    QCOMPARE(restored.horizontalHeader()->logicalIndex(0), 1);
    QCOMPARE(restored.horizontalHeader()->logicalIndex(1), 2);
    // The visual order B, C, A is restored, and each width stays with its logical column (A=31,
    // B=32, C=33).
    QCOMPARE(restored.horizontalHeader()->logicalIndex(2), 0);
    QCOMPARE(restored.columnWidth(0), 31);
    QCOMPARE(restored.columnWidth(1), 32);
    QCOMPARE(restored.columnWidth(2), 33);
}

void tst_KQTableLayout::tableWidgetStoresRawTitles()
{
    QTableWidget table(1, 3);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Len (mm)")));
    table.setHorizontalHeaderItem(2, new QTableWidgetItem(QStringLiteral("Net")));
    table.setColumnWidth(0, 70);
    table.setColumnWidth(2, 90);
    table.horizontalHeader()->moveSection(2, 0);
    KQSettingsStoreTableSetup(&table, QStringLiteral("widget"));
    // The widget overload keeps the unit and lists columns in logical order, not visual order, so
    // Len comes before Net even though Net was moved first. Column 1 has no header item and does
    // not appear.
    QCOMPARE(KQSettingsReadStringListQ(QStringLiteral("Tables/widget")), (QStringList { "Len (mm)=70", "Net=90" }));

    // Even an empty layout is written.
    QTableWidget bare(1, 2);
    // A table with no header items still writes the key, holding an empty list.
    KQSettingsStoreTableSetup(&bare, QStringLiteral("bare"));
    closeAppSettings();
    QVERIFY(raw().contains(QStringLiteral("1.0/Tables/bare")));
}

void tst_KQTableLayout::tableWidgetRestore_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("widthB");
    QTest::addColumn<int>("widthAB");

    // Width 50 is the starting width of both columns.
    QTest::newRow("AB=50 after B's entry also sets B") << QStringList { "B=30", "AB=60" } << 60 << 60;
    QTest::newRow("B's own entry last wins for B") << QStringList { "AB=60", "B=30" } << 30 << 60;
    // "B=x" is skipped, so B keeps 30 from the earlier entry, and AB, which no entry contains,
    // keeps its starting 50.
    QTest::newRow("width that is not a number is skipped") << QStringList { "B=30", "B=x" } << 30 << 50;
    QTest::newRow("further fields are ignored") << QStringList { "B=40,2" } << 40 << 50;
    QTest::newRow("nothing stored") << QStringList {} << 50 << 50;
}

void tst_KQTableLayout::tableWidgetRestore()
{
    QFETCH(QStringList, stored);
    QFETCH(int, widthB);
    QFETCH(int, widthAB);

    KQSettingsWriteStringListQ(QStringLiteral("Tables/substring"), stored);
    QTableWidget table(1, 3);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("B")));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("AB")));
    for (int c = 0; c < 3; ++c)
        table.setColumnWidth(c, 50);
    KQSettingsRestoreTableSetup(&table, QStringLiteral("substring"), nullptr);
    QCOMPARE(table.columnWidth(0), widthB);
    QCOMPARE(table.columnWidth(1), widthAB);
    // Column 2 has no header item, so no entry changes it.
    QCOMPARE(table.columnWidth(2), 50);
}

void tst_KQTableLayout::automatedRunsStoreNothing()
{
    {
        QSettings s = raw();
        s.setValue(QStringLiteral("1.0Autotest/Tables/preset"), QStringList { "Net=77" });
        s.remove(QStringLiteral("1.0Autotest/Tables/stored"));
        // Any earlier "stored" keys in both trees are removed first, so the checks after the child
        // can only see the child's writes.
        s.remove(QStringLiteral("1.0/Tables/stored"));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AUTOTEST"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--autotest-child") });
    QVERIFY(child.waitForFinished(30000));
    // The child's restore reads the preset from the isolated tree, so the tree column changes from
    // 40 to 77.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("restored=77\n"));
    QCOMPARE(child.exitCode(), 0);
    QSettings s = raw();
    QVERIFY(!s.contains(QStringLiteral("1.0Autotest/Tables/stored")));
    // Both store calls in the automated child leave no "stored" key in either tree.
    QVERIFY(!s.contains(QStringLiteral("1.0/Tables/stored")));
}

static int autotestChild(int argc, char **argv)
{
    // The offscreen platform is set before QApplication is built, so the child can create widgets
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KQSettingsInit("tables", 1, 0);
    auto view = tree({ "Net" }, { 40 });
    KQSettingsStoreTreeSetup(view.get(), view->model(), QStringLiteral("stored"));
    QTableWidget table(1, 1);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Net")));
    KQSettingsStoreTableSetup(&table, QStringLiteral("stored"));
    KQSettingsRestoreTreeSetup(view.get(), view->model(), QStringLiteral("preset"), true);
    closeAppSettings();
    std::printf("restored=%d\n", view->columnWidth(0));
    return 0;
}

int main(int argc, char *argv[])
{
    // The child branch comes before the parent's QApplication, because autotestChild builds its
    // own after setting the platform.
    if (argc > 1 && qstrcmp(argv[1], "--autotest-child") == 0)
        return autotestChild(argc, argv);
    QApplication app(argc, argv);
    tst_KQTableLayout tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_kqtablelayout.moc"
