# SPDX-License-Identifier: BSD-3-Clause
# markers: slow
# Never finishes: stopped at the timeout.
import time

time.sleep(600)
macroplay.stop()
