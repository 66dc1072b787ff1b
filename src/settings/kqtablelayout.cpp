// SPDX-License-Identifier: BSD-3-Clause
#include "settings/kqtablelayout.h"

#include "settings/kqsettings.h"

#include <QHeaderView>
#include <QRegExp>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>

namespace {

QString layoutKey(const QString &name)
{
    return QStringLiteral("Tables/") + name;
}

// "Length (mm)" and "Length (inch)" both become "Length" when stripping.
QString normalisedTitle(QString title, bool strip)
{
    if (strip) {
        // The leftmost match is taken, so with several groups the title is cut at the first one.
        // For example, "Rate (a) (b)" becomes "Rate".
        QRegExp suffix(QStringLiteral("\\s*\\(.+\\)\\s*$"));
        suffix.setMinimal(true);
        const int at = suffix.indexIn(title);
        if (at >= 0)
            title.truncate(at);
    }
    // Outer whitespace is trimmed and inner runs of whitespace become one space, so spacing
    // differences do not stop a match.
    return title.simplified();
}

// One stored entry: the title before the last "=", the width after it up to
// an optional ",". A width that is not a plain decimal number is left out.
struct LayoutEntry
{
    QString title;
    // -1 means no usable width; the entry can still match a column by title.
    int width = -1;
};

bool parseEntry(const QString &entry, LayoutEntry &parsed)
{
    // The last "=" is used, so a title that contains "=" survives. For example, "a=b=120,x" gives
    // title "a=b" and width 120.
    const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    parsed.title = entry.left(equals);
    QStringView widthText = QStringView(entry).mid(equals + 1);
    const qsizetype comma = widthText.indexOf(QLatin1Char(','));
    if (comma >= 0)
        widthText = widthText.left(comma);
    bool ok = false;
    const int width = widthText.toInt(&ok, 10);
    // A negative width is treated like non-numeric text. Either way the entry is still accepted,
    // for its title.
    parsed.width = ok && width >= 0 ? width : -1;
    return true;
}

QHeaderView *columnHeader(QAbstractItemView *view)
{
    // Only table and tree views have a column header here; any other view gets null and is
    // skipped.
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

void setColumnWidth(QAbstractItemView *view, int column, int width)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        table->setColumnWidth(column, width);
    else if (auto *tree = qobject_cast<QTreeView *>(view))
        tree->setColumnWidth(column, width);
}

int columnWidth(QAbstractItemView *view, int column)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->columnWidth(column);
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->columnWidth(column);
    return 0;
}

QString columnTitle(QAbstractItemModel *model, int logical, bool strip)
{
    return normalisedTitle(model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(), strip);
}

void storeItemViewSetup(QAbstractItemView *view, QAbstractItemModel *model, const QString &name)
{
    const QStringList entries = KQSettingsGenerateTreeOrTableSetupStringList(view, model);
    // An empty list is not written, so a stored layout survives a view with no columns or no
    // model.
    if (!entries.isEmpty())
        KQSettingsWriteStringListQ(layoutKey(name), entries);
}

// Each stored column is looked for at its stored visual position and after
// it, never before. A match is swapped into place when the stored layout
// covers exactly the current columns; its width goes to the matched column.
void restoreItemViewSetup(QAbstractItemView *view, QAbstractItemModel *model, const QString &name, bool strip)
{
    if (!model)
        return;
    const QStringList entries = KQSettingsReadStringListQ(layoutKey(name));
    if (entries.isEmpty())
        return;
    const int columns = model->columnCount();
    // Columns are moved only when the stored list has exactly as many entries as the model has
    // columns. Otherwise only widths are restored.
    const bool reorder = entries.size() == columns;
    QHeaderView *header = columnHeader(view);
    if (!header)
        return;
    for (int i = 0; i < entries.size(); ++i) {
        LayoutEntry entry;
        if (!parseEntry(entries.at(i), entry) || entry.title.isEmpty())
            continue;
        const QString title = normalisedTitle(entry.title, strip);
        // The search starts at i because the positions before i already hold the stored columns
        // 0..i-1.
        for (int visual = i; visual < columns; ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical < 0 || columnTitle(model, logical, strip) != title)
                continue;
            // swapSections exchanges visual positions. For example, stored [B, A] against current
            // [A, B]: B is found at visual 1 and swapped to 0, then A is already at 1.
            if (visual != i && reorder)
                header->swapSections(i, visual);
            // The width goes to the logical column, which stays correct after the swap.
            if (entry.width >= 0)
                setColumnWidth(view, logical, entry.width);
            break;
        }
    }
}

} // namespace

QStringList KQSettingsGenerateTreeOrTableSetupStringList(QAbstractItemView *view, QAbstractItemModel *model)
{
    QStringList entries;
    // A null view, a view without a column header, or a null model gives an empty list.
    QHeaderView *header = view ? columnHeader(view) : nullptr;
    if (!header || !model)
        return entries;
    const int columns = model->columnCount();
    for (int visual = 0; visual < columns; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0)
            continue;
        // Titles are always stripped when stored, whatever strip is at restore time.
        entries << columnTitle(model, logical, true) + QLatin1Char('=') + QString::number(columnWidth(view, logical));
    }
    return entries;
}

void KQSettingsStoreTreeSetup(QTreeView *view, QAbstractItemModel *model, const QString &name)
{
    storeItemViewSetup(view, model, name);
}

void KQSettingsStoreTableSetup(QTableView *view, QAbstractItemModel *model, const QString &name)
{
    storeItemViewSetup(view, model, name);
}

void KQSettingsRestoreTreeSetup(QTreeView *view, QAbstractItemModel *model, const QString &name, bool strip)
{
    restoreItemViewSetup(view, model, name, strip);
}

void KQSettingsRestoreTreeSetup(QTreeView *view, QAbstractItemModel *model, const QString &name, int *, bool strip)
{
    // The int pointer is ignored; this overload behaves like the one without it.
    restoreItemViewSetup(view, model, name, strip);
}

void KQSettingsRestoreTableSetup(QTableView *view, QAbstractItemModel *model, const QString &name, bool strip)
{
    restoreItemViewSetup(view, model, name, strip);
}

void KQSettingsRestoreTableSetup(QTableView *view, QAbstractItemModel *model, const QString &name, int *, bool strip)
{
    restoreItemViewSetup(view, model, name, strip);
}

void KQSettingsStoreTableSetup(QTableWidget *table, const QString &name)
{
    QStringList entries;
    for (int column = 0; column < table->columnCount(); ++column) {
        // Columns without a header item are left out. Raw header text is stored, without stripping
        // or simplifying.
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(column))
            entries << header->text() + QLatin1Char('=') + QString::number(table->columnWidth(column));
    }
    // Unlike storeItemViewSetup, an empty list is written too, replacing any stored layout.
    KQSettingsWriteStringListQ(layoutKey(name), entries);
}

void KQSettingsRestoreTableSetup(QTableWidget *table, const QString &name)
{
    const QStringList entries = KQSettingsReadStringListQ(layoutKey(name));
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(column);
        if (!header)
            continue;
        // Entries are matched by "<header text>=" occurring anywhere in the entry. If several
        // entries match and have a width, the last one wins.
        const QString key = header->text() + QLatin1Char('=');
        int width = -1;
        for (const QString &text : entries) {
            LayoutEntry entry;
            if (text.contains(key) && parseEntry(text, entry) && entry.width >= 0)
                width = entry.width;
        }
        if (width >= 0)
            table->setColumnWidth(column, width);
    }
}

void KQSettingsRestoreTableSetup(QTableWidget *table, const QString &name, int *)
{
    KQSettingsRestoreTableSetup(table, name);
}
