# SPDX-License-Identifier: BSD-3-Clause
"""Steps the scripts of this suite share. kqt-run puts the scripts' folder
on the import path, so they import this module as it is; with
--pattern 'test_*.py' it is not played itself."""
import macroplay


def finish_with_total(total):
    """Checks the total a script worked out, then ends the run."""
    assert total == 45, 'the total is %d, not 45' % total
    macroplay.stop()
