// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QTableWidget>

#include "kqt_export.h"

// A spreadsheet-like table: keyboard copy, cut, paste and delete over
// rectangular selections, and propagation of one cell's edit to every
// selected editable cell.
//
// Only cells whose item flags are exactly selectable | editable | enabled
// take part in paste, delete and propagation. Clipboard text is TAB
// separated, rows joined by LF, with no trailing LF.
//
// The Control key is tracked from the Control key events the table itself
// receives (not from modifier flags), so a replayed Control press followed by
// a plain C key still copies.
class KQT_EXPORT KQTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    KQTableWidget(int rows, int columns, QWidget *parent);
    explicit KQTableWidget(QWidget *parent = nullptr);

    // The next cellChanged is not propagated into the selection when false;
    // the switch turns itself back on after that one edit.
    void editEnabled(bool enabled) { m_editEnabled = enabled; }
    // Halts a running propagation at the next eligible cell of each range.
    void stopChanging() { m_stopRequested = true; }
    // For good: Delete and Backspace are swallowed and do nothing.
    void disableDeleteAndBackspaceKeys() { m_deleteKeysEnabled = false; }
    void setValidateType(int type) { m_validateType = type; }
    int validateType() const { return m_validateType; }
    // For good: the size hints cover the whole content.
    void showAll() { m_showAll = true; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Fills a cell without emitting cellChanged or itemChanged. It hides
    // QTableWidget::setItem(), which a QTableWidget pointer still reaches.
    void setItem(int row, int column, QTableWidgetItem *item);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private Q_SLOTS:
    void changeSelected(int row, int col);

private:
    void initializeTable();
    bool editEnabled() const { return m_editEnabled; }
    bool handleKey(QKeyEvent *event);
    void copySelected();
    void pasteSelected();
    void pasteBlock(const QString &text, int top, int left);
    void deleteSelected();
    bool selectionIsRectangular(int &top, int &bottom, int &left, int &right) const;
    static int colSize(const QString &text);
    static int rowSize(const QString &text);

    bool m_editEnabled = true;
    bool m_stopRequested = false;
    bool m_deleteKeysEnabled = true;
    bool m_controlHeld = false;
    bool m_clearing = false;
    int m_validateType = 0;
    bool m_showAll = false;
};
