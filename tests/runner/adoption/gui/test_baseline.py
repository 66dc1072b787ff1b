# SPDX-License-Identifier: BSD-3-Clause
# markers: smoke, pictures
# Finds what lies beside it: its own path, a data file and the committed
# baseline picture, all by relative names.
import os

import kqt

here = os.path.dirname(__file__)
assert os.path.isabs(__file__) and os.path.basename(__file__) == 'test_baseline.py', __file__
assert not os.path.islink(__file__), '__file__ is the script itself, not a link to it: ' + __file__
assert os.path.isfile(os.path.join(here, 'helpers.py')), here
with open('status-label-name.txt') as data:
    label = data.read().strip()
assert kqt.exists({'name': label, 'type': 'QLabel'}), label
kqt.compare_screenshot({'type': 'QSlider', 'name': 'zoomSlider'}, 'zoom.png', tolerance=0.05)
macroplay.stop()
