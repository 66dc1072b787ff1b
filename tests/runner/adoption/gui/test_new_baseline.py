# SPDX-License-Identifier: BSD-3-Clause
# markers: pictures
# Compares with a baseline nobody committed: the check fails, and the
# picture written in its place is kept with the evidence.
import kqt

kqt.compare_screenshot({'type': 'QSlider', 'name': 'zoomSlider'}, 'zoom-new.png')
macroplay.stop()
