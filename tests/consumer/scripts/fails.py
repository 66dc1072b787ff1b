assert macroplay.getPropertyValue('[1]myWindow:MyWindow/[1]name:QLineEdit', 'text') == 'text: hello\n'
macroplay.stop()
