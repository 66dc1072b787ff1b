# SPDX-License-Identifier: BSD-3-Clause
# The Board page: typing (any Unicode), a check box, the Apply button, and a
# screenshot comparison of the zoom slider. Written by hand with kqt only.
import kqt
import macroplay
from objects import apply_button, board_name, show_grid, status, tabs, zoom

kqt.select(tabs, 'Board')
kqt.type_text(board_name, 'Rev B \u2013 \u03a9 \u8a2d\u5b9a')
kqt.click(apply_button)
kqt.wait_until(lambda: kqt.find(status).value == 'Applied: Rev B \u2013 \u03a9 \u8a2d\u5b9a',
               timeout=5, message='the status line shows the applied name')

kqt.check(show_grid)
kqt.verify(show_grid, 'value', True)

# The slider looks as it did once it is back at its value (it has the
# keyboard focus in both pictures).
kqt.key(zoom, 'Left')
kqt.key(zoom, 'Right')
kqt.screenshot(zoom, 'zoom-at-100.png')
kqt.key(zoom, 'Right')
kqt.verify(zoom, 'value', 101)
kqt.key(zoom, 'Left')
kqt.verify(zoom, 'value', 100)
kqt.compare_screenshot(zoom, 'zoom-at-100.png')

macroplay.stop()
