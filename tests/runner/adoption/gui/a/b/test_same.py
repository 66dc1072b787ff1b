# SPDX-License-Identifier: BSD-3-Clause
# Fails; a.b/test_same.py, of the same name, passes.
raise AssertionError('a/b/test_same.py fails')
