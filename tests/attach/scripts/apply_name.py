# SPDX-License-Identifier: BSD-3-Clause
# The attach fixture: a name typed and applied shows in the status label.
import kqt

kqt.type_text({'name': 'nameEdit'}, 'Grace')
kqt.click({'type': 'QPushButton', 'text': 'Apply'})
kqt.wait_until(lambda: kqt.find({'name': 'statusLabel'}).text == 'applied: Grace', 5)
macroplay.stop()
