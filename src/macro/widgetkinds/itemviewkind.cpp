// SPDX-License-Identifier: BSD-3-Clause
#include "macro/widgetkinds/itemviewkind.h"
#include "macro/widgetkinds/recordedevents_p.h"

#include "eventrecord/macroplayevent.h"
#include "kqtlogging.h"
#include "macro/macroreport_p.h"
#include "macro/replayevents_p.h"
#include "macro/widgetkinds/factmatch_p.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

using namespace KQtMacroReport;
using namespace KQtWidgetKindSupport;
using KQtMacroReplay::intParam;

namespace {

// The item view whose viewport this is; null when the parent is not one.
QAbstractItemView *viewOf(const QObject *viewport)
{
    return qobject_cast<QAbstractItemView *>(viewport->parent());
}

// Display text of the given index.
QString displayText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

// The view itself, which takes the keys; a header takes none worth checking.
bool isKeyTakingView(const QObject *object)
{
    // Header views are item views too, so they are excluded explicitly. Only the view itself
    // qualifies, not its viewport.
    return qobject_cast<const QAbstractItemView *>(object) && !qobject_cast<const QHeaderView *>(object);
}

// Builds a report name such as "row 2 column 1".
QString cellName(int row, int column)
{
    return QStringLiteral("row %1 column %2").arg(row).arg(column);
}

using Identity = KQWidgetKind::Identity;

// Follows the ancestors' texts from the top level down; each level must
// hold its text exactly once.
Identity parentFromTexts(const QAbstractItemModel *model, QObject *target, const QString &texts, QModelIndex *parent)
{
    // The texts are stored nearest ancestor first, so the walk starts at the last piece, the top
    // level. It searches column 0 of the rows under the ancestor found so far. Each level must be
    // Widened, meaning exactly one row matches; any other verdict returns that level's report.
    // `*parent` is written only when every level succeeds. For example, "Child#@@#Root" finds
    // "Root" at the top level, then "Child" under it.
    if (tracing(2))
        trace(2, "trying to use high level info [viewParentText=%s]\n", bytes(texts).constData());
    const QStringList pieces = texts.split(QLatin1String("#@@#"));
    QModelIndex candidate;
    for (int i = pieces.size() - 1; i >= 0; --i) {
        FactMatch match("viewParentText", pieces.at(i));
        const int rows = model->rowCount(candidate);
        for (int row = 0; row < rows; ++row)
            match.consider(row, displayText(model->index(row, 0, candidate)), QStringLiteral("row %1").arg(row));
        Identity level = match.decide(target, -1, displayText(candidate));
        if (level.status != Identity::Widened) {
            // The report shows the whole recorded path, not just the level that failed.
            level.recorded = texts;
            return level;
        }
        candidate = model->index(level.index, 0, candidate);
    }
    *parent = candidate;
    // Only the status is set, because identifyItem checks only identified() on this result.
    Identity found;
    found.status = Identity::Confirmed;
    return found;
}

// For example, "3 0" means row 0 at the top level, then row 3 under it. A piece that is not a
// number reads as row 0.
QModelIndex parentFromRows(const QAbstractItemModel *model, const QString &rows)
{
    // Nearest ancestor first, so the walk down starts at the last number.
    const QStringList pieces = rows.split(QLatin1Char(' '));
    QModelIndex parent;
    for (int i = pieces.size() - 1; i >= 0; --i)
        parent = model->index(pieces.at(i).toInt(), 0, parent);
    return parent;
}

// The sections whose header text is `wanted`.
QList<int> sectionsWithText(const QAbstractItemModel *model, Qt::Orientation orientation, const QString &wanted)
{
    // Counts only top-level columns or rows of the given model, in section order.
    QList<int> sections;
    const int count = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int i = 0; i < count; ++i) {
        if (model->headerData(i, orientation, Qt::DisplayRole).toString() == wanted)
            sections.append(i);
    }
    return sections;
}

// Used when a header text decides the cell. The search covers every top-level section, the
// recorded section is passed so it can still be confirmed, and live is its text when that section
// is in range.
Identity headerFact(QObject *target, const QAbstractItemModel *model, Qt::Orientation orientation, const char *fact,
    const QString &wanted, int recorded)
{
    FactMatch match(fact, wanted);
    const int count = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int i = 0; i < count; ++i)
        match.consider(i, model->headerData(i, orientation, Qt::DisplayRole).toString(),
            QStringLiteral("%1 %2").arg(orientation == Qt::Horizontal ? "column" : "row").arg(i));
    return match.decide(target, recorded,
        recorded >= 0 && recorded < count ? model->headerData(recorded, orientation, Qt::DisplayRole).toString()
                                          : QString());
}

// A table cell: the columns headed by `viewColHead` (or the recorded one),
// and in them the cell holding `viewText`. The recorded row (or the one
// headed by `viewRowHead`) wins when it still holds the text.
Identity identifyCell(const macroplayEvent &record, QObject *target, QTableView *table, const QModelIndex &parent)
{
    // The column header text, when recorded, replaces the recorded column with every column
    // carrying that text. A single row carrying the row header text becomes the preferred row. A
    // table without a horizontal header, or with no column carrying the text, fails at once.
    const QAbstractItemModel *model = table->model();
    const int recordedRow = intParam(record, QLatin1String("viewRow"), -1);
    const int recordedColumn = intParam(record, QLatin1String("viewCol"), -1);

    QList<int> columns { recordedColumn };
    const QString columnHead = record.param(QStringLiteral("viewColHead"));
    if (!columnHead.isEmpty()) {
        if (!table->horizontalHeader())
            return missing(target, "viewColHead", columnHead, QStringLiteral("(table has no horizontal header)"));
        columns = sectionsWithText(table->horizontalHeader()->model(), Qt::Horizontal, columnHead);
        if (columns.isEmpty())
            return headerFact(target, model, Qt::Horizontal, "viewColHead", columnHead, recordedColumn);
    }
    int preferredRow = recordedRow;
    QList<int> headedRows;
    const QString rowHead = record.param(QStringLiteral("viewRowHead"));
    if (!rowHead.isEmpty() && table->verticalHeader()) {
        headedRows = sectionsWithText(table->verticalHeader()->model(), Qt::Vertical, rowHead);
        if (headedRows.size() == 1)
            preferredRow = headedRows.first();
    }
    // The recorded column is kept if it is among the headed columns; otherwise the first headed
    // column is used.
    const int preferredColumn = columns.contains(recordedColumn) ? recordedColumn : columns.first();

    // Headers alone must then be unambiguous: several headed columns without the recorded one, or
    // a row header text not carried by exactly one row, make headerFact report the failure.
    if (!record.hasParam(QStringLiteral("viewText"))) {
        // Without the cell's text the headers alone identify it.
        if (columns.size() > 1 && !columns.contains(recordedColumn))
            return headerFact(target, model, Qt::Horizontal, "viewColHead", columnHead, recordedColumn);
        if (!rowHead.isEmpty() && table->verticalHeader() && headedRows.size() != 1)
            return headerFact(target, model, Qt::Vertical, "viewRowHead", rowHead, recordedRow);
        Identity identity;
        identity.status = Identity::Confirmed;
        identity.target = target;
        identity.item = model->index(preferredRow, preferredColumn, parent);
        return identity;
    }

    const QString text = record.param(QStringLiteral("viewText"));
    const QModelIndex atPosition = model->index(preferredRow, preferredColumn, parent);
    // The preferred cell still shows the text; index -1 is used because the result is carried in
    // `item`, not `index`.
    if (atPosition.isValid() && displayText(atPosition) == text) {
        Identity identity = confirmed(target, -1);
        identity.item = atPosition;
        return identity;
    }
    // The search covers every row under `parent` in each candidate column, and candidate numbers
    // are positions in `cells`. The preferred cell already failed, so the verdict is Widened,
    // Missing or Ambiguous.
    FactMatch match("viewText", text);
    QList<QModelIndex> cells;
    const int rows = model->rowCount(parent);
    for (int column : columns) {
        for (int row = 0; row < rows; ++row) {
            const QModelIndex cell = model->index(row, column, parent);
            match.consider(int(cells.size()), displayText(cell), cellName(row, column));
            cells.append(cell);
        }
    }
    Identity identity = match.decide(target, int(cells.indexOf(atPosition)), displayText(atPosition));
    // For example, if "Yes" is in rows 1 and 4 of column "Active" and only row 4 is headed "Bob",
    // the match is widened to that cell. The reported candidates stay those of the ambiguous
    // match.
    if (identity.status == Identity::Ambiguous && headedRows.size() == 1) {
        // Several cells hold the text; the row header may tell them apart.
        QList<int> headed;
        for (int candidate : match.matches()) {
            if (cells.at(candidate).row() == headedRows.first())
                headed.append(candidate);
        }
        if (headed.size() == 1) {
            identity.status = Identity::Widened;
            identity.index = headed.first();
        }
    }
    if (identity.identified())
        identity.item = cells.at(identity.index);
    return identity;
}

// A list, tree or pop-up row: the row under the parent whose text in the
// recorded column is `viewText`.
Identity identifyRow(
    const macroplayEvent &record, QObject *target, const QAbstractItemModel *model, const QModelIndex &parent)
{
    // With no text, or a negative column, the recorded position is trusted as Confirmed even if it
    // is not a valid index now; for mouse events, identify rejects an invalid item later.
    const int recordedRow = intParam(record, QLatin1String("viewRow"), -1);
    const int column = intParam(record, QLatin1String("viewCol"), -1);
    const QString text = record.param(QStringLiteral("viewText"));
    Identity identity;
    if (text.isEmpty() || column < 0) {
        identity.status = Identity::Confirmed;
        identity.target = target;
        identity.item = model->index(recordedRow, column, parent);
        return identity;
    }
    const QModelIndex atPosition = model->index(recordedRow, column, parent);
    // A row that still shows the text is confirmed without scanning the others.
    if (atPosition.isValid() && displayText(atPosition) == text) {
        identity = confirmed(target, recordedRow);
        identity.item = atPosition;
        return identity;
    }
    const int rows = model->rowCount(parent);
    trace(2, "trying viewText in %d rows\n", rows);
    FactMatch match("viewText", text);
    for (int row = 0; row < rows; ++row) {
        const QString live = displayText(model->index(row, column, parent));
        if (tracing(2))
            trace(2, "does viewText %s = %s ?\n", bytes(text).constData(), bytes(live).constData());
        match.consider(row, live, QStringLiteral("row %1").arg(row));
    }
    // A recorded row beyond the live row count is passed as -1, and the live text then comes from
    // an index outside the model.
    identity = match.decide(
        target, recordedRow < rows ? recordedRow : -1, displayText(model->index(recordedRow, column, parent)));
    if (identity.identified()) {
        if (tracing(2))
            trace(2, "using high level info [viewText=%s]\n", bytes(text).constData());
        identity.item = model->index(identity.index, column, parent);
    }
    return identity;
}

// A key that moves the current item of a view, without extending the
// selection: its destination is a recorded fact.
bool isNavigationKey(const QObject *receiver, const QEvent *event)
{
    // Only a press sent to the view itself counts, and only with no modifier other than the keypad
    // one. For example, Shift+Down, which extends the selection, is excluded.
    if (event->type() != QEvent::KeyPress || !isKeyTakingView(receiver))
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// The facts that name `index`: its row and column, its ancestors, its text
// and, in a table, its header texts.
void addItemFacts(macroplayEvent &record, const QAbstractItemView *view, const QModelIndex &index)
{
    // Row and column are always recorded, even as -1 for empty space, but no other facts follow
    // then. Ancestors are listed nearest first, as rows separated by spaces and texts separated by
    // "#@@#". Header texts are added only for a table with the matching header.
    record.addParam(QStringLiteral("viewRow"), index.row());
    record.addParam(QStringLiteral("viewCol"), index.column());
    if (index.row() == -1 || index.column() == -1)
        return;

    QStringList rows;
    QStringList texts;
    for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        rows.append(QString::number(ancestor.row()));
        texts.append(displayText(ancestor));
    }
    if (!rows.isEmpty())
        record.addParam(QStringLiteral("viewParent"), rows.join(QLatin1Char(' ')));
    if (!texts.isEmpty())
        record.addParam(QStringLiteral("viewParentText"), texts.join(QLatin1String("#@@#")));
    record.addParam(QStringLiteral("viewText"), displayText(index));

    if (auto *table = qobject_cast<const QTableView *>(view)) {
        const QAbstractItemModel *model = index.model();
        if (table->horizontalHeader())
            record.addParam(QStringLiteral("viewColHead"),
                model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        if (table->verticalHeader())
            record.addParam(QStringLiteral("viewRowHead"),
                model->headerData(index.row(), Qt::Vertical, Qt::DisplayRole).toString());
    }
}

// The item the recorded facts name in `view`: by its ancestors' texts and
// rows, then as a table cell or as a row. NoFacts without a recorded item.
Identity identifyItem(const macroplayEvent &record, QObject *target, QAbstractItemView *view)
{
    // A missing model, or a recorded row or column below 0, gives the unset identity, meaning no
    // facts.
    const QAbstractItemModel *model = view->model();
    if (!model || intParam(record, QLatin1String("viewRow"), -1) < 0
        || intParam(record, QLatin1String("viewCol"), -1) < 0) {
        Identity none;
        none.target = target;
        return none;
    }
    // The recorded ancestor rows give the parent first. Recorded ancestor texts, when present,
    // replace it, and a failure in that text walk ends the identification with its report.
    QModelIndex parent;
    if (record.hasParam(QStringLiteral("viewParent")))
        parent = parentFromRows(model, record.param(QStringLiteral("viewParent")));
    if (record.hasParam(QStringLiteral("viewParentText"))) {
        const Identity ancestors
            = parentFromTexts(model, target, record.param(QStringLiteral("viewParentText")), &parent);
        if (!ancestors.identified())
            return ancestors;
    }
    // Tables match cells by headers and text; every other view matches rows.
    auto *table = qobject_cast<QTableView *>(view);
    Identity identity
        = table ? identifyCell(record, target, table, parent) : identifyRow(record, target, model, parent);
    if (identity.identified())
        identity.target = target;
    return identity;
}

// A click moved to the same place inside the identified item.
KQWidgetKind::Correction correctClick(const macroplayEvent &record, const Identity &identity, const QEvent *event)
{
    // All four rectangle parameters must be present, or the click is not moved.
    static const char *const rectKeys[] = { "viewX", "viewY", "viewW", "viewH" };
    for (const char *key : rectKeys) {
        if (!record.hasParam(QLatin1String(key)))
            return {};
    }
    QAbstractItemView *view = viewOf(identity.target);
    const int viewX = intParam(record, QLatin1String("viewX"));
    const int viewY = intParam(record, QLatin1String("viewY"));
    const int viewW = intParam(record, QLatin1String("viewW"));
    const int viewH = intParam(record, QLatin1String("viewH"));
    // A rectangle without area gives no fractions to scale, so the click stays where it was
    // recorded.
    if (viewW <= 0 || viewH <= 0) {
        qCWarning(lcMacroReplay).noquote() << "recorded item rectangle of" << view->objectName() << "has no area;"
                                           << "the click is played at its recorded position";
        return {};
    }
    // The event is a mouse event here; its position is truncated to whole pixels.
    const QPointF recorded = static_cast<const QMouseEvent *>(event)->position();
    const int x = int(recorded.x());
    const int y = int(recorded.y());
    // The click's place inside the recorded item rectangle, as a fraction of its size.
    const float fx = float(x - viewX) / float(viewW);
    const float fy = float(y - viewY) / float(viewH);
    trace(2, "using high level info orig X%d Y%d in viewrect X%d Y%d W%d H%d\n", x, y, viewX, viewY, viewW, viewH);
    trace(2, "using high level info row%d col%d\n", identity.item.row(), identity.item.column());

    // Scrolled into view first, so visualRect gives viewport coordinates the click can reach.
    view->scrollTo(identity.item, QAbstractItemView::PositionAtTop);
    const QRect live = view->visualRect(identity.item);
    trace(2, "using high level info liverect X%d Y%d W%d H%d\n", live.x(), live.y(), live.width(), live.height());
    // For example, a recorded rectangle (0, 40, 200, 20) with a click at (50, 45) gives fractions
    // 0.25 and 0.25. A live rectangle (0, 100, 300, 20) then gives (75, 105).
    int newX = int(live.left() + live.width() * fx);
    // A click left of a tree's first-column item keeps its pixel offset instead of being scaled.
    if (x - viewX < 0 && qobject_cast<QTreeView *>(view) && identity.item.column() == 0)
        newX = live.left() + (x - viewX); // the tree draws its branch left of the item
    const int newY = int(live.top() + live.height() * fy);
    trace(2, "using high level info new X=%d Y=%d\n", newX, newY);
    return { KQWidgetKind::Correction::MoveTo, QPointF(newX, newY) };
}

} // namespace

const char *ItemViewKind::name() const
{
    return "item view";
}

// The viewport takes clicks and the view itself takes keys; both belong to this kind.
bool ItemViewKind::claims(const QObject *object) const
{
    return isViewportOf<QAbstractItemView>(object) || isKeyTakingView(object);
}

void ItemViewKind::describe(Recording &recording) const
{
    // A navigation key is delivered first, then the resulting current index is recorded. QPointer
    // guards against the view being destroyed during delivery; no rectangle facts are recorded for
    // keys.
    if (isNavigationKey(recording.receiver, recording.event)) {
        // Where the key leads is only known after it: the item it made
        // current is the fact.
        const QPointer<QAbstractItemView> view = static_cast<QAbstractItemView *>(recording.receiver);
        recording.deliverNow();
        if (view && view->currentIndex().isValid())
            addItemFacts(recording.record, view, view->currentIndex());
        return;
    }
    // Only mouse events on an item view's viewport carry item facts.
    if (!isMouseEvent(recording.event) || !isViewportOf<QAbstractItemView>(recording.receiver))
        return;
    macroplayEvent &record = recording.record;
    const QAbstractItemView *view = viewOf(recording.receiver);
    // The rectangle and facts of the item under the pointer are recorded. Width and height are
    // counted inclusively from the edges.
    const QModelIndex index = view->indexAt(mousePosition(recording.event));
    const QRect rect = view->visualRect(index);
    record.addParam(QStringLiteral("viewX"), rect.left());
    record.addParam(QStringLiteral("viewY"), rect.top());
    record.addParam(QStringLiteral("viewW"), rect.right() - rect.left() + 1);
    record.addParam(QStringLiteral("viewH"), rect.bottom() - rect.top() + 1);
    addItemFacts(record, view, index);
}

KQWidgetKind::Identity ItemViewKind::identify(const macroplayEvent &record, QObject *target, const QEvent *event) const
{
    // A navigation key with a recorded item text is identified on the view itself; one without a
    // text falls back to the base identification.
    if (isNavigationKey(target, event) && record.hasParam(QStringLiteral("viewText")))
        return identifyItem(record, target, static_cast<QAbstractItemView *>(target));
    if (!isViewportOf<QAbstractItemView>(target) || !isMouseEvent(event))
        return KQWidgetKind::identify(record, target, event);
    Identity identity = identifyItem(record, target, viewOf(target));
    // Results that did not identify an item, or that carry no facts, are returned as they are.
    if (!identity.identified() || identity.status == Identity::NoFacts)
        return identity;
    QAbstractItemView *view = viewOf(target);
    // An item that is gone, or whose rectangle is empty (for example in a hidden row or column),
    // fails as Missing. Its report falls back to "viewRow" with a name like "row 2 column 1" when
    // no other fact was set.
    if (!identity.item.isValid() || view->visualRect(identity.item).isEmpty()) {
        // Gone, or in a hidden row or column: a click there would hit
        // something else.
        const int row = intParam(record, QLatin1String("viewRow"));
        const int column = intParam(record, QLatin1String("viewCol"));
        if (identity.fact.isEmpty()) {
            identity.fact = QStringLiteral("viewRow");
            identity.recorded = cellName(row, column);
        }
        identity.status = Identity::Missing;
        identity.live = identity.item.isValid() ? QStringLiteral("(not shown)") : QStringLiteral("(no such item)");
    }
    return identity;
}

KQWidgetKind::Correction ItemViewKind::correct(
    const macroplayEvent &record, const Identity &identity, const QEvent *event) const
{
    // Without a target or a valid item, the event plays as recorded.
    if (!identity.target || !identity.item.isValid())
        return {};
    // For a navigation key, the correction makes the identified item current itself and reports
    // that the effect was performed.
    if (isNavigationKey(identity.target, event)) {
        // The key's destination moved with the items: the recorded item
        // becomes current as the key would have made it.
        static_cast<QAbstractItemView *>(identity.target.data())->setCurrentIndex(identity.item);
        return { Correction::Performed, {} };
    }
    return correctClick(record, identity, event);
}

std::optional<QString> ItemViewKind::editedValue(const QObject *object) const
{
    // Objects that are not key-taking views give nullopt. A view with no current item gives an
    // empty string. Otherwise each column of the current row's display text is joined, for example
    // "Bob | 42 | Yes".
    if (!isKeyTakingView(object))
        return std::nullopt;
    const auto *view = static_cast<const QAbstractItemView *>(object);
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return QString();
    // The whole row, so a key that reached another record with the same
    // text in one column still differs.
    QStringList texts;
    const QAbstractItemModel *model = current.model();
    for (int column = 0; column < model->columnCount(current.parent()); ++column)
        texts.append(displayText(current.siblingAtColumn(column)));
    return texts.join(QLatin1String(" | "));
}

// A single left click on an item selects it, in the view above the
// viewport the click was recorded on: a tree item by its path from the top.
KQWidgetKind::ReadableAction ItemViewKind::readableAction(const std::vector<macroplayEvent> &events, size_t first) const
{
    // This needs a recorded item text and a recognised click. Clicks in a combo box's pop-up are
    // not turned into an action here.
    const macroplayEvent &press = events[first];
    const auto click = KQWidgetKinds::recordedClick(events, first);
    if (!press.hasParam(QLatin1String("viewText")) || !click)
        return {};
    if (press.param(QLatin1String("object")).contains(QLatin1String(":QComboBoxPrivateContainer/")))
        return {};
    // Double clicks, drags, other buttons and modified clicks are kept as raw events, with the
    // reason given.
    if (click->doubleClick || click->dragged || click->button != QLatin1String("LeftButton")
        || click->modifiers.toInt() != 0)
        return KQtRecordedEvents::keptRaw(click->events,
            QStringLiteral("kqt selects an item with a plain left click; this one was a %1 on '%2'")
                .arg(KQtRecordedEvents::describeClick(*click), press.param(QLatin1String("viewText"))));
    // A string compare: only a recorded column "0" is accepted.
    if (press.param(QLatin1String("viewCol")) != QLatin1String("0"))
        return KQtRecordedEvents::keptRaw(click->events,
            QStringLiteral("kqt selects a row by its first column; this click hit column %1")
                .arg(press.param(QLatin1String("viewCol"))));
    // Ancestor texts are stored nearest first, so they are reversed and the item's own text is
    // appended. For example, "Child#@@#Root" with "Leaf" gives "Root/Child/Leaf". Empty ancestor
    // texts are dropped.
    QStringList path = press.param(QLatin1String("viewParentText")).split(QLatin1String("#@@#"), Qt::SkipEmptyParts);
    std::reverse(path.begin(), path.end());
    path.append(press.param(QLatin1String("viewText")));
    // Any '/' inside one text would split the path wrongly, so the click stays raw.
    if (std::any_of(path.cbegin(), path.cend(), [](const QString &text) { return text.contains(QLatin1Char('/')); }))
        return KQtRecordedEvents::keptRaw(
            click->events, QStringLiteral("an item text holds '/', which kqt reads as a tree path"));
    ReadableAction action;
    action.kind = ReadableAction::Call;
    action.events = click->events;
    action.function = QStringLiteral("select");
    action.arguments.append(KQtRecordedEvents::pythonLiteral(path.join(QLatin1Char('/'))));
    // A press recorded on a plain QWidget (the viewport) targets the object one level up, the
    // view.
    action.targetLevelsUp = KQWidgetKinds::recordedClass(press) == QLatin1String("QWidget") ? 1 : 0;
    return action;
}

// True for the item widget classes and their subclasses, and for a combo box's list view only when
// it is inside the pop-up container. The class names are checked with inherits, so no casts to
// these classes are needed.
bool ItemViewKind::hadViewportClass(const QObject *scrollArea, const QObject *container) const
{
    // The item widgets, and the list of a combo box's pop-up.
    return scrollArea->inherits("QTableWidget") || scrollArea->inherits("QListWidget")
        || scrollArea->inherits("QTreeWidget")
        || (scrollArea->inherits("QComboBoxListView") && container && container->inherits("QComboBoxPrivateContainer"));
}

std::optional<int> ItemViewKind::replayPause(const macroplayEvent &record, int eventType) const
{
    // A combo box's pop-up list takes a click only a while after it opens.
    if (eventType != QEvent::MouseButtonPress && eventType != QEvent::MouseButtonRelease)
        return std::nullopt;
    // Only presses and releases whose object path passes through both the pop-up container and its
    // list view are delayed, by the double-click interval in milliseconds; every other event gives
    // nullopt.
    const QString *path = record.paramValue(QLatin1String("object"));
    if (!path || !path->contains(QLatin1String("QComboBoxPrivateContainer"))
        || !path->contains(QLatin1String("QComboBoxListView")))
        return std::nullopt;
    return QApplication::doubleClickInterval();
}
