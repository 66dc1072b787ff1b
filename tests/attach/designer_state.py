# SPDX-License-Identifier: BSD-3-Clause
# What the inspection functions show of Qt Designer: the dialogs it shows and
# its Object Inspector, written whole to the file KQT_TEST_STATE_FILE names.
# Run by the probe while a session is recorded and by the replayed script.
import os

import kqt
import macroplay


def _designer_state():
    inspector = {'type': 'QTreeView', 'parent': {'name': 'qt_designer_objectinspector_dock'}}
    lines = ['new form dialog: %s' % kqt.exists({'type': 'QDialog', 'text': 'New Form'}),
             'save question: %s' % kqt.exists({'type': 'QMessageBox', 'text': 'Save Form?'}),
             'object inspector:']
    if kqt.exists(inspector):
        lines.append(macroplay.getTree(kqt.find(inspector).path))
    return '\n'.join(lines) + '\n'


def _write_state(path):
    with open(path + '.part', 'w') as f:
        f.write(_designer_state())
    os.replace(path + '.part', path)


_write_state(os.environ['KQT_TEST_STATE_FILE'])
