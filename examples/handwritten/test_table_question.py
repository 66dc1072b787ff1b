# SPDX-License-Identifier: BSD-3-Clause
# A table cell edited as a user does, and a question box answered "Yes".
import kqt
import macroplay
from objects import answer_yes, clear_notes_button, property_grid, status, tabs

kqt.select(tabs, 'Properties')
kqt.set_cell(property_grid, 'R2', 'Layer', 'Bottom')
kqt.wait_until(lambda: 'row: 2\ncolumn: Layer\nText: Bottom\n' in macroplay.getTable(kqt.find(property_grid).path),
               message='cell R2/Layer reads Bottom')

kqt.select(tabs, 'Layers')
kqt.click(clear_notes_button)

kqt.click(answer_yes)
kqt.wait_until(lambda: kqt.find(status).value == 'Notes cleared', message='the notes are cleared')

macroplay.stop()
