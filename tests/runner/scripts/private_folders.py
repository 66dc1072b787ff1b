# SPDX-License-Identifier: BSD-3-Clause
# Each run must have its own working folder and settings tree: this script
# fails if another run's file is where it works, or if the settings are not
# beside that folder.
import os
assert not os.path.exists('marker'), 'another run left its file here'
open('marker', 'w').write('taken')
run_folder = os.path.dirname(os.getcwd())
assert os.environ['XDG_CONFIG_HOME'].startswith(run_folder), os.environ['XDG_CONFIG_HOME']
assert os.environ.get('AUTOTEST') == '1'
macroplay.stop()
