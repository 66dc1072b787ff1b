// SPDX-License-Identifier: BSD-3-Clause
#include "q3listbox.h"

#include "listbox/q3listbox_p.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

Q3ListBox::Q3ListBox(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // The viewport is set before any scroll bar setup, so that its class is the one scripts name
    // and painting and sizes use it.
    setViewport(new QAbstractScrollAreaWidget);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One arrow step scrolls exactly one row.
    verticalScrollBar()->setSingleStep(rowHeight());
    updateScrollBar();
}

Q3ListBox::~Q3ListBox() = default;

int Q3ListBox::rowHeight() const
{
    return fontMetrics().height() + 4;
}

void Q3ListBox::insertItem(const QString &text, int index)
{
    if (index < 0 || index > count())
        index = count();
    m_texts.insert(index, text);
    // The current row keeps its text: current 2, insert at 1, current becomes 3; a current of -1
    // stays -1.
    if (m_current >= index)
        ++m_current;
    updateScrollBar();
    viewport()->update();
}

void Q3ListBox::clear()
{
    m_texts.clear();
    m_current = -1;
    updateScrollBar();
    viewport()->update();
}

QString Q3ListBox::text(int index) const
{
    return m_texts.value(index);
}

void Q3ListBox::setCurrentItem(int index)
{
    // -1 clears the current row without a signal; an index out of range or unchanged does nothing.
    if (index < -1 || index >= count() || index == m_current)
        return;
    m_current = index;
    viewport()->update();
    if (index >= 0)
        Q_EMIT highlighted(index);
}

int Q3ListBox::itemAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() >= viewport()->width())
        return -1;
    // The scroll offset turns viewport y into content y: rows 20 high, bar at 50, y 15 gives 65,
    // row 3.
    const int y = pos.y() + verticalScrollBar()->value();
    if (y < 0)
        return -1;
    const int row = y / rowHeight();
    return row < count() ? row : -1;
}

QRect Q3ListBox::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return QRect();
    // Scrolled rows can lie outside the viewport; paintEvent skips them.
    return QRect(0, index * rowHeight() - verticalScrollBar()->value(), viewport()->width(), rowHeight());
}

void Q3ListBox::mousePressEvent(QMouseEvent *event)
{
    const int row = itemAt(event->position().toPoint());
    if (row >= 0)
        setCurrentItem(row);
    event->accept();
}

void Q3ListBox::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    for (int row = 0; row < count(); ++row) {
        const QRect rect = itemRect(row);
        if (!rect.intersects(viewport()->rect()))
            continue;
        const bool current = row == m_current;
        if (current)
            painter.fillRect(rect, palette().highlight());
        painter.setPen(current ? palette().highlightedText().color() : palette().text().color());
        painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_texts.at(row));
    }
}

void Q3ListBox::resizeEvent(QResizeEvent *event)
{
    // The base class resizes the viewport first, and the range depends on its new height.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void Q3ListBox::updateScrollBar()
{
    const int content = count() * rowHeight();
    verticalScrollBar()->setPageStep(viewport()->height());
    // 10 rows of 20 in a 150-pixel viewport give 0..50; content shorter than the viewport gives
    // 0..0.
    verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
}
