# SPDX-License-Identifier: BSD-3-Clause
"""pytest tests of kqt-host's window, run inside the host by
play_pytest.py: each test opens and answers modal dialogs from its own
helper functions, as the host's event loop runs around it."""
import kqt
from objects import (answer_yes, board_settings, clear_notes_button, clear_notes_question,
                     main_window, settings_ok, settings_title, settings_units, status, tabs)

settings_cancel = {'type': 'QPushButton', 'text': 'Cancel', 'window': board_settings}


def open_board_settings():
    kqt.activate_menu('Tools/Board Settings...', window=main_window)
    kqt.wait_for(settings_title)


def wait_closed(dialog):
    kqt.wait_until(lambda: not kqt.exists(dialog), message='the dialog closes')


def test_settings_from_a_helper():
    open_board_settings()
    kqt.type_text(settings_title, 'Pytest board')
    kqt.select(settings_units, 'mil')
    kqt.click(settings_ok)
    wait_closed(board_settings)
    kqt.verify(status, 'text', 'Settings: Pytest board/4/mil/free')


def test_settings_cancelled():
    open_board_settings()
    kqt.click(settings_cancel)
    wait_closed(board_settings)
    kqt.verify(status, 'text', 'Settings cancelled')


def test_question_answered():
    kqt.select(tabs, 'Layers')
    kqt.click(clear_notes_button)
    kqt.click(answer_yes)
    wait_closed(clear_notes_question)
    kqt.verify(status, 'text', 'Notes cleared')
