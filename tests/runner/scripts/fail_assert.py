# SPDX-License-Identifier: BSD-3-Clause
# A failing check: the run goes on to stop(), but the host reports the
# uncaught exception and exits with status 1.
total = 41
assert total == 42, 'the total should be 42'
macroplay.stop()
