// SPDX-License-Identifier: BSD-3-Clause
#include "tables/kqfixedlisteventfilter.h"

#include "tables/kqfixedlistview.h"
#include "tables/kqtablewidgetplus.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

namespace {

// Single step, in pixels, for both vertical scroll bars; both views scroll per pixel (set below),
// so one wheel or arrow step moves list and table by the same distance.
constexpr int ScrollStep = 20;

// The position on one scroll bar matching `value` on another, in proportion
// to their maxima.
int proportionalValue(int value, int fromMaximum, int toMaximum)
{
    // A source bar with no range, or at its top, maps to 0, which also keeps the division below
    // from dividing by zero.
    if (value < 1 || fromMaximum <= 0)
        return 0;
    // Scales by the ratio of maxima, truncating toward zero: value 50 with fromMaximum 200 and
    // toMaximum 400 gives 400 / 200 * 50 = 100.
    return int(std::trunc(double(toMaximum) / double(fromMaximum) * double(value)));
}

} // namespace

KQFixedListEventFilter::KQFixedListEventFilter(QObject *parent, KQFixedListView *list, KQTableWidgetPlus *table)
    : QObject(parent)
    , m_list(list)
    , m_table(table)
{
    // Without both widgets nothing is wired up; the slots later return early because the guarded
    // pointers are null.
    if (!list || !table)
        return;
    table->setLineWidth(0);
    table->setContentsMargins(0, 0, 0, 0);
    list->setContentsMargins(0, 0, 0, 0);
    // The table's line width was just set to 0, so the list copies 0 and neither frame offsets its
    // contents.
    list->setLineWidth(table->lineWidth());
    list->installEventFilter(this);

    list->header()->setObjectName(QStringLiteral("header1"));
    list->header()->installEventFilter(this);

    QMargins margins = table->contentsMargins();
    // The table's left contents margin is set to the list's column width.
    margins.setLeft(list->columnWidth(0));
    table->setContentsMargins(margins);
    table->setMouseTracking(true);
    table->installEventFilter(this);
    table->verticalHeader()->hide();
    table->setUsedWithFixedTreeView(true);

    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->verticalScrollBar()->setSingleStep(ScrollStep);
    table->verticalScrollBar()->setSingleStep(ScrollStep);

    // Each bar drives the other through the slots below; m_scrollGuard stops the resulting
    // valueChanged from echoing back.
    connect(
        list->verticalScrollBar(), &QScrollBar::valueChanged, this, &KQFixedListEventFilter::viewScrollValueChanged);
    connect(
        table->verticalScrollBar(), &QScrollBar::valueChanged, this, &KQFixedListEventFilter::tableScrollValueChanged);
    connect(list->header(), &QHeaderView::sectionResized, this, &KQFixedListEventFilter::updateListHeaderSize);
    connect(
        table->horizontalHeader(), &QHeaderView::sectionResized, this, &KQFixedListEventFilter::updateTableHeaderSize);
}

KQFixedListEventFilter::~KQFixedListEventFilter() = default;

bool KQFixedListEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Exact class names: subclasses of either do not count.
    if (event->type() == QEvent::Resize) {
        // Only the list's header and the table have this filter installed with a class named here;
        // the list itself is filtered too but matches neither name.
        const char *className = watched->metaObject()->className();
        if (qstrcmp(className, "QHeaderView") == 0)
            updateListViewSize(true);
        else if (qstrcmp(className, "KQTableWidgetPlus") == 0)
            updateListViewSize(false);
    }
    // Events are observed only and always passed on.
    return QObject::eventFilter(watched, event);
}

void KQFixedListEventFilter::updateListHeaderSize()
{
    updateListViewSize(true);
}

void KQFixedListEventFilter::updateTableHeaderSize()
{
    updateListViewSize(false);
}

void KQFixedListEventFilter::updateTableAndListHeaderSize()
{
    updateListViewSize(true);
    updateListViewSize(false);
}

void KQFixedListEventFilter::updateListViewSize(bool fromList)
{
    // Setting geometry, column widths and section sizes emits sectionResized and Resize again,
    // which re-enter here; the guard ends that loop.
    if (m_sizeGuard || !m_list || !m_table)
        return;
    m_sizeGuard = true;
    // Example: a 300-pixel table whose horizontal bar is visible and 16 pixels high gives 300 - 16
    // - 4 = 280, so the list stops above the bar; a table without columns uses its viewport height
    // instead.
    int height = m_table->height() - 4;
    if (m_table->columnCount() == 0)
        height = m_table->viewport()->height();
    else if (m_table->horizontalScrollBar()->isVisible())
        height = m_table->height() - m_table->horizontalScrollBar()->height() - 4;

    // pos() is in the parent's coordinates, so the list is placed one pixel inside the table's
    // corner only when both share a parent.
    const QPoint origin = m_table->pos() + QPoint(1, 1);
    if (fromList) {
        m_list->setGeometry(QRect(origin, QSize(m_list->columnWidth(0), height)));
        // The table's first column is made one pixel wider than the list.
        m_table->setColumnWidth(0, m_list->width() + 1);
    } else {
        // Where column 1 begins, which is the width of what precedes it; -1 when there is no such
        // section. Example: 121 gives a list, and list column, 120 pixels wide.
        const int column1 = m_table->horizontalHeader()->sectionPosition(1);
        if (column1 > 0) {
            m_list->setGeometry(QRect(origin, QSize(column1 - 1, height)));
            m_list->header()->resizeSection(0, column1 - 1);
        }
    }
    // Keeps the list drawn above the table it covers.
    m_list->raise();
    m_sizeGuard = false;
}

void KQFixedListEventFilter::viewScrollValueChanged(int value)
{
    if (m_scrollGuard || !m_list || !m_table)
        return;
    m_scrollGuard = true;
    QScrollBar *tableBar = m_table->verticalScrollBar();
    // The list's value is scaled into the table's range, since the two can have different maxima.
    tableBar->setValue(proportionalValue(value, m_list->verticalScrollBar()->maximum(), tableBar->maximum()));
    m_scrollGuard = false;
}

void KQFixedListEventFilter::tableScrollValueChanged(int value)
{
    if (m_scrollGuard || !m_list || !m_table)
        return;
    m_scrollGuard = true;
    QScrollBar *listBar = m_list->verticalScrollBar();
    // The same scaling in the other direction.
    listBar->setValue(proportionalValue(value, m_table->verticalScrollBar()->maximum(), listBar->maximum()));
    m_scrollGuard = false;
}
