# SPDX-License-Identifier: BSD-3-Clause
# --------------------------------------------------------------
# Checking what the kqt-host window and its Board Settings dialog show.
#
#   kqt-host --play examples/inspect_dialog.py
#
# macroplay.getDlg, getDlgStatus, getTable, getTabs and getTree answer with
# plain text, getPropertyValue with "name: value\n", setComboBox with
# "true" or "false"; a path that finds nothing gives an empty answer.
# mv_autotest.dumpQtObjectPath writes an XML snapshot. A failing assert is
# a failed run: the host exits with status 1.
# --------------------------------------------------------------

import os, tempfile
import mv_autotest

MAIN = '[1]kqtHostWindow:HostWindow'
TABS = MAIN + '/[1]mainSplitter:QSplitter/[1]mainTabs:QTabWidget'
TAB_BAR = TABS + '/[1]qt_tabwidget_tabbar:QTabBar'
PAGES = TABS + '/[1]qt_tabwidget_stackedwidget:QStackedWidget'
GRID = PAGES + '/[1]propertyGrid:KQTableWidgetPlus'
TREE = MAIN + '/[1]mainSplitter:QSplitter/[1]designPane:QWidget/[1]designTree:KQDesignViewTree'
SETTINGS_BUTTON = PAGES + '/[1]boardPage:QWidget/[1]settingsButton:QPushButton'
DIALOG = MAIN + '/[1]boardSettingsDialog:BoardSettingsDialog'
UNITS = DIALOG + '/[1]units:QComboBox'
SNAP = DIALOG + '/[1]snapToGrid:QCheckBox'
CANCEL = DIALOG + '/[1]buttons:QDialogButtonBox/[2]:QPushButton'

# The main window: tabs, the property table and the design tree.
tabs = macroplay.getTabs(TABS)
print(tabs)
assert tabs.startswith('\n=======\nTab Bar\n=======\n\n'), tabs
assert tabs.count('-----------\n') == 5 and 'Text: Board\nEnabled: true\n-----------\n' in tabs, tabs

table = macroplay.getTable(GRID)
assert table.count('-----------\n') == 20, table  # four components of five cells, row by row
assert 'row: 1\ncolumn: Reference\nText: R1\nEditable: false\n' in table, table
assert 'row: 3\ncolumn: Value\nText: 100n\nEditable: true\n' in table, table

tree = macroplay.getTree(TREE)
assert tree.startswith('|-(0) TREE (KQDesignViewTree) HEADER Items\n|--(1) Electrical Nets\n|---(2) <Dummy Item>\n'), tree

assert macroplay.getPropertyValue(GRID, 'rowCount') == 'rowCount: 4\n'
assert macroplay.getTable(MAIN + '/[1]noSuchTable:QTableWidget') == '\n=======\nTable:\n=======\n\n'

# Open the modal Board Settings dialog: bring the Board tab forward, then
# click its button. Replay finds the tab and the button by their texts.
macroplay.event('QT', {'object': TAB_BAR, 'eventName': 'MouseButtonPress', 'tabText': 'Board', 'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.event('QT', {'object': SETTINGS_BUTTON, 'eventName': 'MouseButtonPress', 'buttonText': 'Board Settings...', 'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.event('QT', {'object': SETTINGS_BUTTON, 'eventName': 'MouseButtonRelease', 'buttonText': 'Board Settings...', 'button': 'LeftButton', 'buttons': 'NoButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.suspend(250)

# The dialog, while its modal loop runs.
dialog = macroplay.getDlg(DIALOG)
print(dialog)
assert dialog.startswith('|-(0) DIALOG (BoardSettingsDialog) Title (Board Settings)\n'), dialog
assert '|--(1) Snap to grid (snapToGrid) \n' in dialog, dialog

status = macroplay.getDlgStatus(DIALOG)
print(status)
assert 'Text: units\nEnabled Status: true\nEditable Status: false\nComboBox Text: *selected* mm, mil, inch\n' in status, status
assert 'Text: snapToGrid\nCheck Status: false\nEnabled Status: true\n' in status, status

assert macroplay.setComboBox(UNITS, 2) == 'true'
assert macroplay.getPropertyValue(UNITS, 'currentText') == 'currentText: inch\n'
assert macroplay.getPropertyValue(SNAP, 'noSuchProperty') == 'noSuchProperty: WARNING: Unable to find the property\n'

snapshot = os.path.join(tempfile.mkdtemp(prefix='kqt-inspect-'), 'board_settings.xml')
assert mv_autotest.dumpQtObjectPath(DIALOG, snapshot, DUMP_TYPE_RECURSIVE)
xml = open(snapshot, encoding='utf-8').read()
assert '<Title>Board Settings</Title>' in xml and '<Text>Snap to grid</Text>' in xml, xml
print('snapshot written to ' + snapshot)

# Close the dialog with Cancel.
macroplay.event('QT', {'object': CANCEL, 'eventName': 'MouseButtonPress', 'buttonText': 'Cancel', 'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.event('QT', {'object': CANCEL, 'eventName': 'MouseButtonRelease', 'buttonText': 'Cancel', 'button': 'LeftButton', 'buttons': 'NoButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.suspend(250)
assert macroplay.getDlg(DIALOG) == ''

macroplay.stop()
