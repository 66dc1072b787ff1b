# SPDX-License-Identifier: BSD-3-Clause
"""Object map of kqt-host: the widgets the scripts of this suite use, as kqt
targets. A change in the window's layout is mended here, once."""

main_window = {'name': 'kqtHostWindow', 'type': 'QMainWindow'}
tabs = {'name': 'mainTabs', 'window': main_window}
status = {'name': 'statusLabel', 'window': main_window}

# The Board page.
board_name = {'name': 'boardName', 'window': main_window}
show_grid = {'type': 'QCheckBox', 'text': 'Show grid', 'window': main_window}
zoom = {'type': 'QSlider', 'name': 'zoomSlider'}
apply_button = {'type': 'QPushButton', 'text': 'Apply', 'window': main_window}

# The Properties and Layers pages.
property_grid = {'name': 'propertyGrid', 'type': 'QTableWidget'}
clear_notes_button = {'name': 'clearNotesButton'}

# The Board Settings dialog (opened from the Tools menu).
board_settings = {'type': 'QDialog', 'text': 'Board Settings'}
settings_title = {'name': 'boardTitle', 'window': board_settings}
settings_layers = {'name': 'layerCount', 'window': board_settings}
settings_units = {'name': 'units', 'window': board_settings}
settings_ok = {'type': 'QPushButton', 'text': 'OK', 'window': board_settings}

# The question that Clear Notes asks.
clear_notes_question = {'type': 'QDialog', 'text': 'Clear Notes'}
answer_yes = {'type': 'QPushButton', 'text': 'Yes', 'window': clear_notes_question}
