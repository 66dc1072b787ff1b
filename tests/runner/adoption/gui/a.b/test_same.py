# SPDX-License-Identifier: BSD-3-Clause
# Passes; a/b/test_same.py, of the same name, fails.
macroplay.stop()
