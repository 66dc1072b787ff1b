# SPDX-License-Identifier: BSD-3-Clause
# A click on the host's button, then a check of what it did. One statement a
# line: the event loop delivers each event before the next line runs.
macroplay.event('QT', {'object': '[1]myWindow:QWidget/[1]greet:QPushButton', 'eventName': 'MouseButtonPress', 'button': 'LeftButton', 'buttons': 'LeftButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
macroplay.event('QT', {'object': '[1]myWindow:QWidget/[1]greet:QPushButton', 'eventName': 'MouseButtonRelease', 'button': 'LeftButton', 'buttons': 'NoButton', 'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
assert macroplay.getPropertyValue('[1]myWindow:QWidget/[1]name:QLineEdit', 'text') == 'text: hello\n'
macroplay.stop()
