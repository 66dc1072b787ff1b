# SPDX-License-Identifier: BSD-3-Clause
assert macroplay.getPropertyValue('[1]myWindow:QWidget/[1]name:QLineEdit', 'text') == 'text: hello\n'
macroplay.stop()
