# SPDX-License-Identifier: BSD-3-Clause
# Says whether the runner asked the host to regenerate the script.
import os
print('qt_macros_regen=%s' % os.environ.get('qt_macros_regen'))
macroplay.stop()
