# SPDX-License-Identifier: BSD-3-Clause
# Lives one folder down: a folder given to the runner is searched recursively.
words = ' '.join(['kqt', 'run'])
macroplay.stop()
