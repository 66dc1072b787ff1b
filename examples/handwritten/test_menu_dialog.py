# SPDX-License-Identifier: BSD-3-Clause
# A menu that opens a modal dialog, answered from the script: each statement
# runs in its turn, so the statements after the menu run while the dialog
# waits for its answer.
import kqt
import macroplay
from objects import (board_settings, main_window, settings_layers, settings_ok, settings_title,
                     settings_units, status)

kqt.activate_menu('Tools/Board Settings...', window=main_window)

# The dialog appears once the menu click has been delivered: wait for it.
kqt.wait_for(settings_title)
kqt.type_text(settings_title, 'Main board')
kqt.key(settings_layers, 'Ctrl+A')
kqt.type_text(settings_layers, '6')
kqt.select(settings_units, 'inch')
kqt.click(settings_ok)

kqt.wait_until(lambda: not kqt.exists(board_settings), message='the dialog closes')
kqt.verify(status, 'text', 'Settings: Main board/6/inch/free')

macroplay.stop()
