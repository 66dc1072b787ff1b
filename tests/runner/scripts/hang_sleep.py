# SPDX-License-Identifier: BSD-3-Clause
# Holds the GUI thread: the host cannot answer, the runner must kill it.
import time; time.sleep(600)
macroplay.stop()
