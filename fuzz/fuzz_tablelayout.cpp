// SPDX-License-Identifier: BSD-3-Clause
// Remembered column layouts ("title=width" entries under "Tables"): arbitrary
// stored entries restored onto a table widget, a table view and a tree view,
// with and without the stripping of parenthesised title suffixes.
//
// Input: the first byte picks the stripping; the rest, split at line feeds,
// is the stored list. Checks: every view keeps all its columns, each shown
// once, and storing the layout again gives one entry per column.
#include "fuzzapp.h"

#include "settings/kqsettings.h"
#include "settings/kqtablelayout.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>

#include <memory>

namespace {

const QString name = QStringLiteral("fuzzLayout");
const QStringList titles = { QStringLiteral("Name"), QStringLiteral("Length (mm)"), QStringLiteral("Type"),
    QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("  Width  (mil) "), QString() };

struct Views
{
    QTableWidget table;
    QStandardItemModel model;
    QTableView tableView;
    QTreeView treeView;

    Views()
        : table(3, int(titles.size()))
        , model(3, int(titles.size()))
    {
        // The last column has no header item in the table widget.
        for (int c = 0; c + 1 < titles.size(); ++c)
            table.setHorizontalHeaderItem(c, new QTableWidgetItem(titles.at(c)));
        model.setHorizontalHeaderLabels(titles);
        tableView.setModel(&model);
        treeView.setModel(&model);
    }
};

void checkHeader(const QHeaderView *header, const char *view, const QStringList &stored)
{
    const int count = int(titles.size());
    if (header->count() != count)
        KQtFuzz::fail("a restored view lost or gained columns", QLatin1String(view) + "\n" + stored.join("\n"));
    QList<bool> seen(count, false);
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= count || seen.at(logical))
            KQtFuzz::fail(
                "a restored view shows a column twice or not at all", QLatin1String(view) + "\n" + stored.join("\n"));
        seen[logical] = true;
        if (header->sectionSize(logical) < 0)
            KQtFuzz::fail("a restored column has a negative width", QLatin1String(view) + "\n" + stored.join("\n"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KQtFuzz::startApplication({ false, false });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool strip = data[0] & 1;
    const QStringList stored = KQtFuzz::latin1(data + 1, size - 1).split(QLatin1Char('\n'));
    KQSettingsWriteStringListQ(QStringLiteral("Tables/") + name, stored);

    const auto views = std::make_unique<Views>();
    KQSettingsRestoreTableSetup(&views->table, name);
    checkHeader(views->table.horizontalHeader(), "table widget", stored);
    KQSettingsRestoreTableSetup(&views->tableView, &views->model, name, strip);
    checkHeader(views->tableView.horizontalHeader(), "table view", stored);
    KQSettingsRestoreTreeSetup(&views->treeView, &views->model, name, strip);
    checkHeader(views->treeView.header(), "tree view", stored);

    if (KQSettingsGenerateTreeOrTableSetupStringList(&views->treeView, &views->model).size() != titles.size())
        KQtFuzz::fail("the restored tree does not store one entry per column", stored.join("\n"));
    return 0;
}
