# A click on the host's button, then a check of what it did.
WINDOW = '[1]myWindow:MyWindow'
for name in ('MouseButtonPress', 'MouseButtonRelease'):
    macroplay.event('QT', {'object': WINDOW + '/[1]greet:QPushButton', 'eventName': name, 'button': 'LeftButton',
                           'buttons': 'LeftButton' if name == 'MouseButtonPress' else 'NoButton',
                           'x': '5', 'y': '5', 'modifiers': '0', 'delay': '0'})
assert macroplay.getPropertyValue(WINDOW + '/[1]name:QLineEdit', 'text') == 'text: hello\n'
macroplay.stop()
