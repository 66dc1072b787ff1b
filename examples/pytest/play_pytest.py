# SPDX-License-Identifier: BSD-3-Clause
# Runs the pytest tests of this folder inside kqt-host, on its live window:
#
#   cd examples/pytest
#   PYTHONPATH=../handwritten ../../build/host/kqt-host -platform offscreen --play play_pytest.py
#
# The tests open modal dialogs and answer them from their own functions; the
# run passes only when every test passes.
import sys

import macroplay
import pytest

sys.dont_write_bytecode = True  # nothing written beside the tests
status = pytest.main(['-q', '-p', 'no:cacheprovider', 'test_board_dialogs.py'])
assert status == pytest.ExitCode.OK, 'pytest ended with %s' % status
macroplay.stop()
