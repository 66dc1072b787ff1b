# SPDX-License-Identifier: BSD-3-Clause
# A modal dialog answered from a helper function, twice in a loop: the
# script waits in the dialog's own loop for each step it takes there.
import kqt
import macroplay
from objects import board_settings, main_window, settings_ok, settings_title, status


def fill_board_settings(title):
    kqt.activate_menu('Tools/Board Settings...', window=main_window)
    kqt.type_text(settings_title, title)
    kqt.click(settings_ok)
    kqt.wait_until(lambda: not kqt.exists(board_settings), message='the dialog closes')


for title in ('Main board', 'Daughter board'):
    fill_board_settings(title)
    kqt.verify(status, 'text', 'Settings: %s/4/mm/free' % title)

macroplay.stop()
