# SPDX-License-Identifier: BSD-3-Clause
# Plays to the end: the runner must report it as passed.
total = sum(range(10))
print('total', total)
macroplay.stop()
