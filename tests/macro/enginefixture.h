// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "eventrecord/macroplayevent.h"

class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollBar;
class QStringListModel;
class QTabBar;
class QTableWidget;
class QTreeWidget;

// A window with one of each widget the engine has special knowledge of. The
// changed layout keeps every object name and the object tree, but differs
// in everything a recorded position depends on: sizes, the order of tabs,
// table columns and rows, list rows and tree rows.
class EngineFixture : public QWidget
{
    Q_OBJECT
public:
    enum Layout { Original, Changed };
    explicit EngineFixture(Layout layout = Original);

    QPushButton *button = nullptr;
    QTabBar *tabs = nullptr;
    QListView *list = nullptr;
    QStringListModel *listModel = nullptr;
    QTableWidget *table = nullptr;
    QTreeWidget *tree = nullptr;
    QLineEdit *edit = nullptr;
    QScrollBar *scroll = nullptr;
    QCheckBox *check = nullptr;
    int buttonClicks = 0;

    // Positions inside widgets, in the coordinates of the widget that
    // receives the mouse (viewports for item views).
    QPoint tabCentre(const QString &text) const;
    QPoint listItemCentre(const QString &text) const;
    QPoint tableCellPoint(const QString &text, QPoint offset = QPoint(5, 4)) const;
    QPoint headerSectionCentre(const QString &text) const;
    QPoint treeItemPoint(const QStringList &textPath, int dx = 6) const;
    // A point in the scroll bar's page area right of the handle.
    QPoint scrollPageRight() const;
};

// The fixture's standard user session, done with spontaneous input: click
// the button, the "Pins" tab, the list item "gamma", the table cell of
// column "Width" and row "R2", the tree item Nets/GND/GND.1, the line edit
// between its second and third character, type "xy" there, page the scroll
// bar right once and tick the check box.
void performStandardSession(EngineFixture &fixture);
// What is wrong with a fixture after that session (empty when nothing).
QStringList standardSessionMismatches(const EngineFixture &fixture);

// Records `actions` into `fileName` through the playback controller and
// returns 0 when recording could not start.
bool recordToFile(const QString &fileName, const std::function<void()> &actions);

// Writes a script file as the recorder does: header, the events, and the
// final "macroplay.stop()" unless `withStop` is false.
bool writeScript(const QString &fileName, const QList<macroplayEvent> &events, bool withStop = true);

// The events of a recorded script file, in order.
QList<macroplayEvent> readRecordedScript(const QString &fileName, QString *error = nullptr);

// The recorded events on `objectPathEnd` (a suffix of their object path)
// named `eventName`.
QList<macroplayEvent> eventsNamed(
    const QList<macroplayEvent> &events, const QString &eventName, const QString &objectPathEnd);
