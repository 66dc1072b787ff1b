// The item-view case of the high-level replay.
#include "macro/highlevelreplay_p.h"

#include "kqtlogging.h"
#include "macro/keltaqtmacro.h"
#include "macro/macroplayevent.h"
#include "macro/macroreport_p.h"
#include "macro/replayevents_p.h"

#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>

using namespace KQtMacroReport;

namespace KQtMacroReplay {
namespace {

// Every text comparison and trace in this file reads items through the display role, so a match
// means the text shown, not edit or user data.
QString displayText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

// Texts matched against a recorded one: how many matched, the last match,
// and the "[text] " list of every candidate for the not-found report.
struct TextMatch
{
    int count = 0;
    // Stays -1 when nothing matched; with duplicates it ends at the highest candidate, because
    // every caller considers candidates in ascending order.
    int last = -1;
    QByteArray choices;

    // Each candidate is added to choices whether or not it matches, so header texts A and B give
    // "[A] [B] ". Matching is exact and case-sensitive.
    void consider(int candidate, const QString &text, const QString &wanted)
    {
        choices += "[" + bytes(text) + "] ";
        if (text == wanted) {
            ++count;
            last = candidate;
        }
    }
};

QByteArray quoted(const QString &text)
{
    return "'" + bytes(text) + "'";
}

void reportDuplicated(const char *what, const QString &text, const QObject *view)
{
    reportWarning("QT MACRO: WARNING " + QByteArray(what) + " " + quoted(text) + " DUPLICATED on " + nameAndClass(view)
        + "\n" + position());
}

// Missing texts go to reportNotFound with the candidate list and positionWithFile(); duplicates
// above are only warnings carrying position().
void reportMissing(const char *what, const QString &text, const QObject *view, const QByteArray &choices)
{
    reportNotFound("QT MACRO:" + QByteArray(what) + " " + quoted(text) + " NOT FOUND on " + nameAndClass(view) + "\n"
        + "choices were : " + choices + "\n" + positionWithFile());
}

// The logical section a header click was aimed at, -1 for none.
int headerSection(const macroplayEvent &record, QHeaderView *header)
{
    const QAbstractItemModel *model = header->model();
    int section = -1;
    // headerText comes first. Only when it matched nothing (last stays -1), or is absent, does the
    // recorded headerIndex decide, so a renamed header falls back to its old position.
    if (record.hasParam(QStringLiteral("headerText"))) {
        const QString wanted = record.param(QStringLiteral("headerText"));
        TextMatch match;
        for (int i = 0; i < header->count(); ++i)
            match.consider(i, model->headerData(i, header->orientation(), Qt::DisplayRole).toString(), wanted);
        if (match.count > 1)
            reportDuplicated("Table Header Text", wanted, header);
        else if (match.count == 0)
            reportMissing("Table Header Text", wanted, header, match.choices);
        section = match.last; // of several equal sections the last is used
    }
    if (section == -1 && record.hasParam(QStringLiteral("headerIndex")))
        section = intParam(record, QStringLiteral("headerIndex"));
    // An out-of-range index gives -1, for example headerIndex 5 on a three-section header, and the
    // caller then tries the item path.
    return section >= 0 && section < header->count() ? section : -1;
}

// viewParent lists row numbers nearest ancestor first, all in column 0: "2 0" is row 0 at top
// level, then row 2 beneath it.
QModelIndex parentFromRows(const QAbstractItemModel *model, const QString &rows)
{
    // Nearest ancestor first, so the walk down starts at the last number.
    const QStringList pieces = rows.split(QLatin1Char(' '));
    QModelIndex parent;
    for (int i = pieces.size() - 1; i >= 0; --i)
        parent = model->index(pieces.at(i).toInt(), 0, parent);
    return parent;
}

// Follows the ancestors' texts from the top level down. False when a level
// has no row, or several rows, with its text.
bool parentFromTexts(const QAbstractItemModel *model, const QString &texts, QModelIndex *parent, bool *missing)
{
    // Pieces come nearest ancestor first, as in parentFromRows, so the loop walks them backwards
    // from the top level.
    const QStringList pieces = texts.split(QLatin1String("#@@#"));
    QModelIndex candidate;
    bool failed = false;
    *missing = false;
    // A failed level leaves candidate unchanged, so the levels below are searched under the last
    // ancestor found. missing is set if any level had no match, otherwise a failure means a
    // duplicate.
    for (int i = pieces.size() - 1; i >= 0; --i) {
        TextMatch match;
        const int rows = model->rowCount(candidate);
        for (int row = 0; row < rows; ++row)
            match.consider(row, displayText(model->index(row, 0, candidate)), pieces.at(i));
        if (match.count == 1) {
            candidate = model->index(match.last, 0, candidate);
        } else {
            failed = true;
            if (match.count == 0)
                *missing = true;
        }
    }
    // When any level failed, *parent keeps whatever viewParent already gave it.
    if (!failed)
        *parent = candidate;
    return !failed;
}

// The column (or row) whose header text is `wanted`, else `recorded`.
int sectionByHeaderText(const QAbstractItemModel *model, Qt::Orientation orientation, const QString &wanted,
    int recorded, const QObject *view)
{
    const bool columns = orientation == Qt::Horizontal;
    const char *what = columns ? "Table Column Header" : "Table Row Header";
    TextMatch match;
    // Only top-level rows or columns of the header's model are counted.
    const int count = columns ? model->columnCount() : model->rowCount();
    for (int i = 0; i < count; ++i)
        match.consider(i, model->headerData(i, orientation, Qt::DisplayRole).toString(), wanted);
    if (match.count == 1) {
        trace(2, columns ? "using high level info [viewColHead=%s]\n" : "using high level info [viewRowHead=%s]\n",
            bytes(wanted).constData());
        return match.last;
    }
    if (match.count > 1)
        reportDuplicated(what, wanted, view);
    else
        reportMissing(what, wanted, view, match.choices);
    // recorded may itself be -1 when viewCol or viewRow was absent; the caller then gives up.
    return recorded;
}

// Searches only the children of parent in the given column, so in a tree the row is matched among
// siblings. On no match or several matches, the recorded row is kept.
int rowByText(const QAbstractItemModel *model, const QModelIndex &parent, int column, const QString &wanted,
    int recorded, const QObject *view)
{
    const int rows = model->rowCount(parent);
    trace(2, "trying viewText in %d rows\n", rows);
    TextMatch match;
    for (int row = 0; row < rows; ++row) {
        const QString text = displayText(model->index(row, column, parent));
        trace(2, "does viewText %s = %s ?\n", bytes(wanted).constData(), bytes(text).constData());
        match.consider(row, text, wanted);
    }
    if (match.count == 1) {
        trace(2, "using high level info [viewText=%s]\n", bytes(wanted).constData());
        return match.last;
    }
    if (match.count > 1)
        reportDuplicated("List text", wanted, view);
    else
        reportMissing("List text", wanted, view, match.choices);
    return recorded;
}

void traceMissingItem(const QAbstractItemModel *model, const QModelIndex &parent, const QModelIndex &item)
{
    // The early return avoids formatting every row's text when tracing is below level 2.
    if (!tracing(2))
        return;
    trace(2, "model index viewRect = 0 \n");
    if (parent.isValid())
        trace(2, "parentMI is valid\nparentMI text %s\n", bytes(displayText(parent)).constData());
    else
        trace(2, "parentMI is NOT valid\n");
    if (item.isValid())
        trace(2, "mi is valid\nmi text %s\n", bytes(displayText(item)).constData());
    else
        trace(2, "mi is NOT valid\n");
    // Lists only the top-level rows of column 0, whatever parent was.
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row)
        trace(
            2, "data at row (%d/%d) col 0 text %s\n", row, rows, bytes(displayText(model->index(row, 0))).constData());
}

} // namespace

// Returns 1 after moving the mouse event in *event onto the live position of the recorded header
// section or item, and 0 to leave it at its recorded position.
int replayItemViewInformation(const macroplayEvent &record, QObject *target, QAbstractItemView *view, QEvent **event)
{
    if (!isMouseEvent((*event)->type()))
        return 0;
    QAbstractItemModel *model = view->model();
    if (!model)
        return 0;

    // A header view is itself an item view, so it is tried first. When no section is found, it
    // falls through to the generic item path.
    if (auto *header = qobject_cast<QHeaderView *>(view)) {
        const int section = headerSection(record, header);
        if (section != -1) {
            // The centre of the section in viewport coordinates: a section at x 100 with width 80
            // gives 140, and the other axis takes the middle of the header.
            const int along = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
            const bool horizontal = header->orientation() == Qt::Horizontal;
            const QPointF point
                = horizontal ? QPointF(along, header->height() / 2) : QPointF(header->width() / 2, along);
            moveMouseEvent(event, point, target);
            return 1;
        }
    }

    // An invalid index stands for the model's root, so without viewParent the rows are top-level
    // rows.
    QModelIndex parent;
    if (record.hasParam(QStringLiteral("viewParent")))
        parent = parentFromRows(model, record.param(QStringLiteral("viewParent")));
    // A resolved text path overrides viewParent; a failed one leaves the row-based parent in
    // place.
    if (record.hasParam(QStringLiteral("viewParentText"))) {
        const QString texts = record.param(QStringLiteral("viewParentText"));
        trace(2, "trying to use high level info [viewParentText=%s]\n", bytes(texts).constData());
        bool missing = false;
        if (!parentFromTexts(model, texts, &parent, &missing)) {
            if (missing)
                reportNotFound("QT MACRO:viewParentText " + quoted(texts) + " NOT FOUND on " + nameAndClass(view) + "\n"
                    + positionWithFile());
            else
                reportWarning("QT MACRO: WARNING viewParentText" + quoted(texts) + " DUPLICATED on "
                    + nameAndClass(view) + "\n" + position());
        }
    }

    int row = intParam(record, QStringLiteral("viewRow"), -1);
    int column = intParam(record, QStringLiteral("viewCol"), -1);

    // In tables, header text wins over the recorded index. A missing horizontal header is
    // reported, while a missing vertical header silently keeps the recorded row.
    if (auto *table = qobject_cast<QTableView *>(view)) {
        const QString columnHead = record.param(QStringLiteral("viewColHead"));
        if (!columnHead.isEmpty()) {
            if (!table->horizontalHeader())
                reportNotFound("QT MACRO:Table Column Header " + quoted(columnHead)
                    + " NOT FOUND - Table has no horizontal header\n");
            else
                column
                    = sectionByHeaderText(table->horizontalHeader()->model(), Qt::Horizontal, columnHead, column, view);
        }
        const QString rowHead = record.param(QStringLiteral("viewRowHead"));
        if (!rowHead.isEmpty() && table->verticalHeader())
            row = sectionByHeaderText(table->verticalHeader()->model(), Qt::Vertical, rowHead, row, view);
    }

    const QString text = record.param(QStringLiteral("viewText"));
    // Lists and trees match the item's own text; tables rely on their headers instead.
    if ((qobject_cast<QListView *>(view) || qobject_cast<QTreeView *>(view)) && !text.isEmpty())
        row = rowByText(model, parent, column, text, row, view);

    // The recorded item rectangle is needed to scale the position, so without all four values the
    // event stays as recorded.
    static const char *const rectKeys[] = { "viewX", "viewY", "viewW", "viewH" };
    for (const char *key : rectKeys) {
        if (!record.hasParam(QLatin1String(key)))
            return 0;
    }
    if (row == -1 || column == -1)
        return 0;

    const int viewX = intParam(record, QStringLiteral("viewX"));
    const int viewY = intParam(record, QStringLiteral("viewY"));
    const int viewW = intParam(record, QStringLiteral("viewW"));
    const int viewH = intParam(record, QStringLiteral("viewH"));
    // A zero width or height would divide by zero in fx or fy below.
    if (viewW <= 0 || viewH <= 0) {
        qCWarning(lcMacroReplay).noquote() << "recorded item rectangle of" << nameAndClass(view) << "has no area;"
                                           << "the click is played at its recorded position";
        return 0;
    }
    const QPointF recorded = static_cast<QMouseEvent *>(*event)->position();
    const int x = int(recorded.x());
    const int y = int(recorded.y());
    // The click's relative place inside the recorded rectangle: x 130 in a rectangle at 100 with
    // width 60 gives 0.5. Clicks outside it give values below 0 or above 1.
    const float fx = float(x - viewX) / float(viewW);
    const float fy = float(y - viewY) / float(viewH);
    trace(2, "using high level info orig X%d Y%d in viewrect X%d Y%d W%d H%d\n", x, y, viewX, viewY, viewW, viewH);
    trace(2, "using high level info row%d col%d\n", row, column);

    const QModelIndex item = model->index(row, column, parent);
    QRect live = view->visualRect(item);
    if (live.isEmpty()) {
        traceMissingItem(model, parent, item);
        // Aiming at the corner of an empty rectangle would hit another item;
        // the recorded position is the better guess.
        reportNotFound("QT MACRO:Item row " + QByteArray::number(row) + " col " + QByteArray::number(column)
            + " NOT FOUND on " + nameAndClass(view) + "\n" + positionWithFile());
        return 0;
    }
    // Scrolling moves the item, so its rectangle is read again afterwards.
    view->scrollTo(item, QAbstractItemView::PositionAtTop);
    live = view->visualRect(item);
    trace(2, "using high level info liverect X%d Y%d W%d H%d\n", live.x(), live.y(), live.width(), live.height());

    // Example: live left 10, width 200 and fx 0.5 give 110.
    int newX = int(live.left() + live.width() * fx);
    // A negative offset in a tree's first column keeps the same pixel distance (-12 stays -12)
    // rather than a fraction of the new width.
    if (x - viewX < 0 && qobject_cast<QTreeView *>(view) && column == 0)
        newX = live.left() + (x - viewX); // the tree draws its branch left of the item
    const int newY = int(live.top() + live.height() * fy);
    trace(2, "using high level info new X=%d Y=%d\n", newX, newY);
    moveMouseEvent(event, QPointF(newX, newY), target);
    return 1;
}

} // namespace KQtMacroReplay
