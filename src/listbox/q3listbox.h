// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include "kqt_export.h"

// The little of the old Qt 3 list box that legacy dialogs and their recorded
// scripts still rely on: a scrolling column of text rows, one current row,
// and the rectangle of a row, which replay uses to aim a click at a row
// given by number. Its viewport's class, QAbstractScrollAreaWidget, is the
// one such scripts name.
class KQT_EXPORT Q3ListBox : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit Q3ListBox(QWidget *parent = nullptr);
    ~Q3ListBox() override;

    int count() const { return int(m_texts.size()); }
    // Appends when `index` is negative or past the end.
    void insertItem(const QString &text, int index = -1);
    void clear();
    QString text(int index) const;

    int currentItem() const { return m_current; }
    void setCurrentItem(int index);
    // The row under a point of the viewport, -1 for none.
    int itemAt(const QPoint &pos) const;
    // Viewport coordinates of a row; a null rectangle when there is no such row.
    QRect itemRect(int index) const;

Q_SIGNALS:
    void highlighted(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight() const;
    void updateScrollBar();

    QStringList m_texts;
    int m_current = -1;
};
