# SPDX-License-Identifier: BSD-3-Clause
# markers: smoke
# Fails a check: the host leaves pictures of its windows as evidence.
import kqt

kqt.verify({'name': 'statusLabel', 'type': 'QLabel'}, 'text', 'a text the label never shows')
macroplay.stop()
